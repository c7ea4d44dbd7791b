#include "shell/browser/PageBridge.h"

#include "core/PathOps.h"
#include "feedback/FormAction.h"
#include "shell/model/NavigationRules.h"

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

QString JsonText(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Catches clicks on special links before the engine follows them, and the submissions of
// forms whose action is a form action of the eBook.
QString BridgeScript() {
    QFile channelJs(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString source;
    if (channelJs.open(QIODevice::ReadOnly)) source = QString::fromUtf8(channelJs.readAll());
    QJsonArray names;
    for (const SpecialLink& link : kSpecialLinks)
        names.append(QString::fromLatin1(link.name.data(), qsizetype(link.name.size())));
    QJsonArray keywords;
    for (std::string_view word : feedback::FormActionKeywords())
        keywords.append(QString::fromLatin1(word.data(), qsizetype(word.size())));
    QJsonArray scheme{QString::fromLatin1(kContentScheme.data(), qsizetype(kContentScheme.size()))};
    source += QStringLiteral(R"JS(
(function () {
    var names = %1, keywords = %2, scheme = %3[0];
    // The engine gives the channel to the top document only: a frame's calls go to the
    // top document's script as messages, which passes on the calls it knows.
    var relay = 'fw-page-bridge-call';
    var host = null, waiting = [];
    function toHost(work) { if (host) work(host); else waiting.push(work); }
    function pass(name, args) {
        if (name === 'specialLink' && args.length === 1 && typeof args[0] === 'string')
            toHost(function (h) { h.specialLink(args[0]); });
        else if (name === 'formSubmitted' && args.length === 3 &&
                 args.every(function (a) { return typeof a === 'string'; }))
            toHost(function (h) { h.formSubmitted(args[0], args[1], args[2]); });
    }
    // Only the eBook's own documents use the bridge: a document of the content scheme, not
    // one a script made (about:blank, srcdoc, blob:) nor one of another origin (data:).
    function ownDocument(win) {
        try {
            return String(win.location.href).substring(0, scheme.length).toLowerCase() === scheme;
        } catch (e) {
            return false;
        }
    }
    // A relayed call comes from a frame of this page whose document is the eBook's own.
    function fromOwnFrame(event) {
        var source = event.source;
        if (!source || event.origin !== window.location.origin) return false;
        try {
            if (source.top !== window) return false;
        } catch (e) {
            return false;
        }
        return ownDocument(source);
    }
    function call(name, args) {
        if (!ownDocument(window)) return;
        if (window === window.top) pass(name, args);
        else window.top.postMessage({ kind: relay, name: name, args: args }, '*');
    }
    if (window === window.top) {
        if (typeof qt !== 'undefined' && qt.webChannelTransport) {
            new QWebChannel(qt.webChannelTransport, function (channel) {
                host = channel.objects.fwHost;
                waiting.forEach(function (work) { work(host); });
                waiting = [];
            });
        }
        window.addEventListener('message', function (event) {
            var data = event.data;
            if (!data || data.kind !== relay || !Array.isArray(data.args)) return;
            if (!ownDocument(window) || !fromOwnFrame(event)) return;
            pass(String(data.name), data.args);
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
        call('specialLink', [found]);
    }, true);

    function isFormAction(url) {
        if (url.substring(0, scheme.length).toLowerCase() !== scheme) return false;
        var last = url.substring(Math.max(url.lastIndexOf('/'), url.lastIndexOf('\\')) + 1);
        last = last.toUpperCase();
        for (var i = 0; i < keywords.length; i++)
            if (last.substring(0, keywords[i].length) === keywords[i]) return true;
        return false;
    }
    // A form's fields shadow its own properties (an input named "action" is form.action):
    // the form is read through the prototypes' own functions instead.
    function getter(proto, name) {
        var d = Object.getOwnPropertyDescriptor(proto, name);
        return function (obj) { return d.get.call(obj); };
    }
    var formAction = getter(HTMLFormElement.prototype, 'action');
    var formTarget = getter(HTMLFormElement.prototype, 'target');
    var attribute = Element.prototype.getAttribute, hasAttribute = Element.prototype.hasAttribute;
    var listen = EventTarget.prototype.addEventListener;
    var unlisten = EventTarget.prototype.removeEventListener;
    var query = Document.prototype.querySelector;
    function lineEnds(text) { return String(text).replace(/\r\n|\r|\n/g, '\r\n'); }
    function encodedFields(form, submitter) {
        var fields = new URLSearchParams();
        new FormData(form).forEach(function (value, name) {
            if (typeof value !== 'string') value = value && value.name ? value.name : '';
            fields.append(lineEnds(name), lineEnds(value));
        });
        if (submitter && submitter.name && !submitter.disabled)
            fields.append(lineEnds(submitter.name), lineEnds(submitter.value || ''));
        return fields.toString();
    }
    function frameOf(form, submitter) {
        var target = (submitter && attribute.call(submitter, 'formtarget')) || formTarget(form);
        if (!target) {
            var base = query.call(document, 'base[target]');
            if (base) target = base.target;
        }
        if (!target || target === '_self') return window !== window.top ? window.name : '';
        return target.charAt(0) === '_' ? '' : target;
    }
    // The page's own handlers come first: this listener is added to the form while the
    // event is on its way there, so it runs after those the form had.
    window.addEventListener('submit', function (event) {
        var form = event.target;
        if (!(form instanceof HTMLFormElement)) return;
        var submitter = event.submitter || null;
        var last = function (e) {
            unlisten.call(form, 'submit', last);
            if (e !== event || e.defaultPrevented) return;
            if (String(attribute.call(form, 'method') || '').toLowerCase() === 'dialog') return;
            var action = submitter && hasAttribute.call(submitter, 'formaction')
                             ? submitter.formAction : formAction(form);
            action = String(action);
            if (!isFormAction(action)) return;
            e.preventDefault();
            var fields = encodedFields(form, submitter), frame = frameOf(form, submitter);
            call('formSubmitted', [action, fields, frame]);
        };
        listen.call(form, 'submit', last);
    }, true);
})();
)JS")
                  .arg(JsonText(names), JsonText(keywords), JsonText(scheme));
    return source;
}

// What a form can hand over: an action URL, its urlencoded fields (printable ASCII), a
// frame name.
constexpr qsizetype kMaxActionLength = 8192;
constexpr qsizetype kMaxFieldsLength = 16 * 1024 * 1024;
constexpr qsizetype kMaxFrameLength = 255;

bool PrintableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

bool NoControls(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

} // namespace

void PageBridge::InstallOn(QWebEnginePage* page) {
    page_ = page;
    installed_ = true;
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
    links.setName(QStringLiteral("fw-page-bridge"));
    links.setSourceCode(BridgeScript());
    links.setInjectionPoint(QWebEngineScript::DocumentCreation);
    links.setWorldId(QWebEngineScript::ApplicationWorld);
    links.setRunsOnSubFrames(true);
    page->scripts().insert(links);
}

bool PageBridge::CallerIsEBookDocument() const {
    if (!installed_) return true; // no page: nothing calls but the program itself
    // The channel is the top document's: its document must be one of the eBook's own.
    return page_ && page_->url().toString().startsWith(QString::fromLatin1(
                        kContentScheme.data(), qsizetype(kContentScheme.size())));
}

void PageBridge::specialLink(const QString& name) {
    if (!CallerIsEBookDocument()) return;
    // Only a name of the table itself; a URL that ends in one is no name.
    if (!SpecialLinkCommand(name.toStdString()).empty()) emit SpecialLinkClicked(name);
}

void PageBridge::formSubmitted(const QString& action, const QString& fields, const QString& frame) {
    if (!CallerIsEBookDocument()) return;
    if (action.size() > kMaxActionLength || fields.size() > kMaxFieldsLength ||
        frame.size() > kMaxFrameLength || !NoControls(action) || !PrintableAscii(fields) ||
        !NoControls(frame))
        return;
    if (!EBookFormActionUrl(action.toStdString())) return;
    emit FormSubmitted(action, fields, frame);
}

} // namespace fw::shell
