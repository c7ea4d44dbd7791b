#include "shell/browser/PageBridge.h"

#include "shell/navigation/NavigationRules.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace fw::shell {

namespace {

// The page's external object is its own document.
const char* kExternalScript = R"JS(
(function () {
    try {
        Object.defineProperty(window, 'external',
            { value: document, writable: true, configurable: true });
    } catch (e) {
        try { window.external = document; } catch (e2) {}
    }
})();
)JS";

// Catches clicks on special links before the engine follows them.
QString SpecialLinkScript() {
    QFile channelJs(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString source;
    if (channelJs.open(QIODevice::ReadOnly)) source = QString::fromUtf8(channelJs.readAll());
    QJsonArray names;
    for (const SpecialLink& link : kSpecialLinks)
        names.append(QString::fromLatin1(link.name.data(), qsizetype(link.name.size())));
    source += QStringLiteral(R"JS(
(function () {
    var names = %1;
    var host = null, waiting = [];
    if (typeof qt !== 'undefined' && qt.webChannelTransport) {
        new QWebChannel(qt.webChannelTransport, function (channel) {
            host = channel.objects.fwHost;
            waiting.forEach(function (url) { host.specialLink(url); });
            waiting = [];
        });
    }
    document.addEventListener('click', function (event) {
        var node = event.target;
        while (node && !(node.href !== undefined && node.tagName &&
                         /^(a|area)$/i.test(node.tagName)))
            node = node.parentNode;
        if (!node) return;
        var url = String(node.href);
        var found = null;
        for (var i = 0; i < names.length; i++) {
            if (url.length >= names[i].length &&
                url.substring(url.length - names[i].length) === names[i])
                found = names[i];
        }
        if (found === null) return;
        event.preventDefault();
        if (host) host.specialLink(found); else waiting.push(found);
    }, true);
})();
)JS")
                  .arg(QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)));
    return source;
}

} // namespace

void PageBridge::InstallOn(QWebEnginePage* page) {
    auto* channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("fwHost"), this);
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    QWebEngineScript external;
    external.setName(QStringLiteral("fw-external"));
    external.setSourceCode(QString::fromUtf8(kExternalScript));
    external.setInjectionPoint(QWebEngineScript::DocumentCreation);
    external.setWorldId(QWebEngineScript::MainWorld);
    external.setRunsOnSubFrames(true);
    page->scripts().insert(external);

    QWebEngineScript links;
    links.setName(QStringLiteral("fw-special-links"));
    links.setSourceCode(SpecialLinkScript());
    links.setInjectionPoint(QWebEngineScript::DocumentCreation);
    links.setWorldId(QWebEngineScript::ApplicationWorld);
    links.setRunsOnSubFrames(true);
    page->scripts().insert(links);
}

void PageBridge::specialLink(const QString& name) {
    // Only a name of the table itself; a URL that ends in one is no name.
    if (!SpecialLinkCommand(name.toStdString()).empty()) emit SpecialLinkClicked(name);
}

} // namespace fw::shell
