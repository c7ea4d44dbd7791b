#include "shell/browser/FetchShim.h"

#include "content/ContentUrl.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QtGlobal>

namespace fw::shell {

namespace {

const char* kScript = R"JS(
(function () {
    'use strict';
    var engineFetch = window.fetch;
    if (typeof engineFetch !== 'function') return;
    var scheme = %1;
    function aborted() { return new DOMException('The user aborted a request.', 'AbortError'); }
    function responseHeaders(xhr) {
        var headers = new Headers();
        xhr.getAllResponseHeaders().trim().split(/[\r\n]+/).forEach(function (line) {
            var colon = line.indexOf(':');
            if (colon <= 0) return;
            try { headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim()); }
            catch (e) {}
        });
        return headers;
    }
    function storedFetch(request) {
        return new Promise(function (resolve, reject) {
            var signal = request.signal;
            if (signal && signal.aborted) { reject(aborted()); return; }
            var noBody = request.method === 'GET' || request.method === 'HEAD';
            (noBody ? Promise.resolve(null) : request.arrayBuffer()).then(function (body) {
                var xhr = new XMLHttpRequest();
                xhr.open(request.method, request.url, true);
                xhr.responseType = 'arraybuffer';
                request.headers.forEach(function (value, name) {
                    try { xhr.setRequestHeader(name, value); } catch (e) {}
                });
                xhr.onload = function () {
                    var status = xhr.status >= 200 && xhr.status <= 599 ? xhr.status : 200;
                    var empty = request.method === 'HEAD' || status === 204 || status === 304;
                    var response = new Response(empty ? null : xhr.response, {
                        status: status, statusText: xhr.statusText, headers: responseHeaders(xhr)
                    });
                    try {
                        Object.defineProperty(response, 'url',
                            { value: xhr.responseURL || request.url });
                    } catch (e) {}
                    resolve(response);
                };
                xhr.onerror = xhr.ontimeout = function () {
                    reject(new TypeError('Failed to fetch'));
                };
                xhr.onabort = function () { reject(aborted()); };
                if (signal) signal.addEventListener('abort', function () { xhr.abort(); });
                xhr.send(body);
            }, reject);
        });
    }
    var fetch = function fetch(input, init) {
        var request;
        try { request = new Request(input, init); }
        catch (e) { return engineFetch.apply(this, arguments); }
        if (request.url.slice(0, scheme.length).toLowerCase() !== scheme)
            return engineFetch.apply(this, arguments);
        return storedFetch(request);
    };
    try {
        Object.defineProperty(window, 'fetch',
            { value: fetch, writable: true, configurable: true, enumerable: true });
    } catch (e) {
        window.fetch = fetch;
    }
})();
)JS";

} // namespace

QString FetchShimScript() {
    const QString scheme = QString::fromLatin1(content::kSchemePrefix.data(),
                                               qsizetype(content::kSchemePrefix.size()));
    return QString::fromUtf8(kScript).arg(QStringLiteral("'%1'").arg(scheme.toLower()));
}

void InstallFetchShim(QWebEngineProfile* profile) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    (void)profile; // the scheme allows fetch() itself
#else
    QWebEngineScript script;
    script.setName(QStringLiteral("fw-fetch"));
    script.setSourceCode(FetchShimScript());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    profile->scripts()->insert(script);
#endif
}

} // namespace fw::shell
