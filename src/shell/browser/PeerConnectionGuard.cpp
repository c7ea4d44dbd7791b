#include "shell/browser/PeerConnectionGuard.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace fw::shell {

namespace {

const char* kScript = R"JS(
(function () {
    'use strict';
    var names = ['RTCPeerConnection', 'webkitRTCPeerConnection'];
    function clean(win, depth) {
        try {
            for (var i = 0; i < names.length; ++i)
                if (names[i] in win) delete win[names[i]];
        } catch (e) { return; } // another origin's frame: its own document cleans it
        if (depth > 16) return;
        var frames = 0;
        try { frames = win.length; } catch (e) {}
        for (var j = 0; j < frames; ++j) {
            try { clean(win[j], depth + 1); } catch (e) {}
        }
    }
    clean(window, 0);
    try {
        new MutationObserver(function () { clean(window, 0); })
            .observe(document, { childList: true, subtree: true });
    } catch (e) {}
})();
)JS";

} // namespace

QString PeerConnectionGuardScript() {
    return QString::fromUtf8(kScript);
}

void InstallPeerConnectionGuard(QWebEngineProfile* profile) {
    QWebEngineScript script;
    script.setName(QStringLiteral("fw-peer-connections"));
    script.setSourceCode(PeerConnectionGuardScript());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    profile->scripts()->insert(script);
}

} // namespace fw::shell
