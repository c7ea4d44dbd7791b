/*
 * Keeps dark pages in a profile's documents by way of two scripts that the profile injects at each
 * document's creation, frames included. One runs in the program's own world (kWorld) and keeps the
 * dark sheet in a style element and an adopted sheet; the other runs in the page's world and wraps
 * matchMedia. Set replaces both scripts by name, so only documents made afterwards see the new
 * state. ApplyTo then carries the state into a page already shown: it calls the function the style
 * script leaves on the window, and reloads when some frame could not be reached. Set should run
 * before ApplyTo, because ApplyTo reads the state that Set stores.
 */
#include "shell/browser/DarkPages.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace fw::shell {

namespace {

// Name under which the style script is kept in the profile's collection; Replace finds and removes
// earlier copies by this name.
constexpr char kStyleScriptName[] = "fw-dark-pages";
// Name of the matchMedia script, which is present in the collection only while dark pages are on.
constexpr char kMediaScriptName[] = "fw-dark-media";

// The program's dark style sheet for pages without a dark scheme of their own, for the
// screen only (a print is the page as its author made it). Every rule
// carries the weight of an id (":not(#fw-dark-pages)"), so that only a page's own rules that
// insist as much restyle it again. Pictures and what holds them are left out of every rule;
// only the page's backdrop (a paper texture behind the whole page, on the root or the body)
// goes with its colour: light text over a light texture cannot be read.
constexpr char kSheet[] =
    "@media screen{"
    ":root:not(#fw-dark-pages){color-scheme:dark !important;"
    "background-color:#1b1b1d !important;color:#dcdcdc !important}"
    ":root:not(#fw-dark-pages),:root:not(#fw-dark-pages)>body:not(#fw-dark-pages)"
    "{background-image:none !important}"
    ":root:not(#fw-dark-pages) :not(img,picture,video,canvas,svg,svg *,object,embed,iframe,"
    "frame,audio,input[type=image]){background-color:transparent !important;"
    "color:#dcdcdc !important;border-color:#5a5a5e !important;"
    "outline-color:#5a5a5e !important;text-shadow:none !important}"
    ":root:not(#fw-dark-pages) :is(input,textarea,select,button):not([type=image])"
    ":not(#fw-dark-pages){background-color:#2a2a2e !important;color:#e8e8e8 !important}"
    ":root:not(#fw-dark-pages) a:any-link:not(#fw-dark-pages){color:#8ab4f8 !important}"
    ":root:not(#fw-dark-pages) a:visited:not(#fw-dark-pages){color:#c58af9 !important}"
    ":root:not(#fw-dark-pages) a:any-link:not(#fw-dark-pages) :not(img,svg,svg *)"
    ":not(#fw-dark-pages){color:inherit !important}"
    ":root:not(#fw-dark-pages) ::selection{background-color:#3d5a8a !important;"
    "color:#ffffff !important}}";

// Runs in the program's world of every document (frames included), from the document's
// creation on. The element it keeps is plain DOM, shared with the page; the state and the
// functions are not (a page's script does not see this world). `fwDarkOn` and `fwSheet`
// are put in front of it.
constexpr char kStyleScript[] = R"JS(
(function () {
    'use strict';
    if (typeof window.__fwDarkPages === 'function') { window.__fwDarkPages(fwDarkOn); return; }
    var on = fwDarkOn;
    var wanted = fwSheet;
    var style = null;
    var adopted = null, adoptedText = null;
    var pending = false;
    var DARK = /\(\s*prefers-color-scheme\s*:\s*dark\s*\)/i;
    var MINE = /#fw-dark-pages/;
    function rewrite(media) {
        return media.replace(/\(\s*prefers-color-scheme\s*:\s*dark\s*\)/gi, '(min-width: 0px)');
    }
    function texts(rules) {
        var out = [];
        for (var i = 0; i < rules.length; ++i) out.push(rules[i].cssText);
        return out.join('\n');
    }
    function collect(rules, found, depth) {
        if (!rules || depth > 8) return;
        for (var i = 0; i < rules.length; ++i) {
            var rule = rules[i];
            try {
                if (rule.type === CSSRule.STYLE_RULE) {
                    if (MINE.test(rule.selectorText)) return; // a copy of the program's sheet
                    if (/dark/i.test(rule.style.getPropertyValue('color-scheme'))) found.own = true;
                } else if (rule.type === CSSRule.MEDIA_RULE && DARK.test(rule.media.mediaText)) {
                    found.own = true;
                    found.rules.push('@media ' + rewrite(rule.media.mediaText) + '{' +
                                     texts(rule.cssRules) + '}');
                } else if (rule.type === CSSRule.IMPORT_RULE) {
                    sheetRules(rule.styleSheet, found, depth + 1);
                } else if (rule.cssRules) {
                    collect(rule.cssRules, found, depth + 1);
                }
            } catch (e) {}
        }
    }
    function sheetRules(sheet, found, depth) {
        // The program's own sheets are not the page's: the element it keeps, and the
        // adopted sheet, which the engine at times lists among the document's sheets.
        if (!sheet || sheet === adopted || (style && sheet.ownerNode === style)) return;
        var rules;
        try { rules = sheet.cssRules; } catch (e) { return; } // another origin's sheet
        var media = sheet.media ? sheet.media.mediaText : '';
        if (DARK.test(media)) {
            found.own = true;
            found.rules.push('@media ' + rewrite(media) + '{' + texts(rules) + '}');
            return;
        }
        collect(rules, found, depth);
    }
    // The page's own dark scheme: the sheet that makes it apply, or the program's sheet
    // when the page has none.
    function sheetFor() {
        var found = { own: false, rules: [] };
        try {
            var meta = document.querySelector('meta[name="color-scheme" i]');
            if (meta && /dark/i.test(meta.content)) found.own = true;
            var root = document.documentElement;
            if (root && root.style && /dark/i.test(root.style.getPropertyValue('color-scheme')))
                found.own = true;
            var sheets = document.styleSheets;
            for (var i = 0; i < sheets.length; ++i) sheetRules(sheets[i], found, 0);
        } catch (e) {}
        if (!found.own) return fwSheet;
        return '@media screen{:root{color-scheme:dark !important}\n' + found.rules.join('\n') +
               '}';
    }
    // The same sheet adopted by the document as well: a page's content security policy
    // refuses a style element but not an adopted sheet, which comes after every sheet of
    // the document.
    function adopt() {
        try {
            if (!adopted) {
                adopted = new CSSStyleSheet();
                adoptedText = null;
            }
            if (adoptedText !== wanted) {
                adopted.replaceSync(wanted);
                adoptedText = wanted;
            }
            if (adopted.disabled) adopted.disabled = false;
            var list = document.adoptedStyleSheets;
            if (list.indexOf(adopted) < 0) document.adoptedStyleSheets = list.concat([adopted]);
        } catch (e) {}
    }
    function unadopt() {
        try {
            var list = document.adoptedStyleSheets;
            if (adopted && list.indexOf(adopted) >= 0)
                document.adoptedStyleSheets = list.filter(function (s) { return s !== adopted; });
        } catch (e) {}
    }
    function place() {
        if (!on) {
            if (style && style.parentNode) style.parentNode.removeChild(style);
            unadopt();
            return;
        }
        adopt();
        var root = document.documentElement;
        if (!root) return;
        if (!style) {
            style = document.createElement('style');
            watchStyle();
        }
        if (style.textContent !== wanted) style.textContent = wanted;
        if (style.attributes.length) {
            while (style.attributes.length) style.removeAttribute(style.attributes[0].name);
        }
        if (style.disabled) style.disabled = false;
        // Last in the document, after the page's own sheets.
        if (style.parentNode !== root || root.lastElementChild !== style) root.appendChild(style);
        if (style.sheet && style.sheet.disabled) style.sheet.disabled = false;
    }
    function check() {
        pending = false;
        if (!on) return;
        wanted = sheetFor();
        place();
    }
    function later() {
        if (pending) return;
        pending = true;
        setTimeout(check, 50);
    }
    function watchStyle() {
        new MutationObserver(function () { if (on) place(); })
            .observe(style, { attributes: true, childList: true, characterData: true,
                              subtree: true });
    }
    new MutationObserver(function (records) {
        if (!on) return;
        place();
        for (var i = 0; i < records.length; ++i) {
            var added = records[i].addedNodes;
            for (var j = 0; j < added.length; ++j) {
                if (added[j] === style) continue;
                var name = added[j].nodeName;
                if (name === 'STYLE' || name === 'LINK' || name === 'META') { later(); return; }
            }
        }
    }).observe(document, { childList: true, subtree: true });
    document.addEventListener('DOMContentLoaded', check, true);
    window.addEventListener('load', check, true);
    document.addEventListener('load', function (event) {
        if (event.target && event.target.nodeName === 'LINK') later();
    }, true);
    // The state of the document and of the frames of its origin; returns how many frames
    // could not be reached.
    window.__fwDarkPages = function (value) {
        on = !!value;
        if (on) wanted = sheetFor();
        place();
        var missed = 0;
        var count = 0;
        try { count = window.frames.length; } catch (e) {}
        for (var i = 0; i < count; ++i) {
            try {
                var frame = window.frames[i];
                if (typeof frame.__fwDarkPages === 'function') missed += frame.__fwDarkPages(on);
                else if (frame.document && frame.document.documentElement) missed += 1;
            } catch (e) { missed += 1; }
        }
        return missed;
    };
    place();
})();
)JS";

// Runs in the page's own world while dark pages are on: matchMedia answers as a browser
// whose reader prefers dark colours.
constexpr char kMediaScript[] = R"JS(
(function () {
    'use strict';
    var original = window.matchMedia;
    if (typeof original !== 'function') return;
    window.matchMedia = function matchMedia(query) {
        var text = String(query)
            .replace(/\(\s*prefers-color-scheme\s*:\s*dark\s*\)/gi, '(min-width: 0px)')
            .replace(/\(\s*prefers-color-scheme\s*:\s*light\s*\)/gi,
                     '(max-width: 0px) and (min-width: 1px)');
        return original.call(window, text);
    };
})();
)JS";

// A JavaScript string literal of `text`.
QString JsString(const QString& text) {
    // Builds a single-quoted literal. For example, the text a'b becomes 'a\'b', and a newline
    // becomes the two characters \n.
    QString out = QStringLiteral("'");
    for (QChar c : text) {
        // A backslash or a quote gets a backslash in front of it, so it cannot end the literal or
        // start an escape of its own.
        if (c == u'\\' || c == u'\'')
            out += u'\\', out += c;
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'<')
            out += QStringLiteral("\\x3c");
        else
            out += c;
    }
    // Other characters, '\r' included, are copied as they stand.
    return out + u'\'';
}

// Puts one script per name in the collection: every script of that name is removed first, so
// calling Set again never leaves two copies of the same script.
void Replace(QWebEngineScriptCollection& scripts, const char* name, const QString& source,
             int world) {
    for (const QWebEngineScript& old : scripts.find(QString::fromLatin1(name)))
        scripts.remove(old);
    // An empty source only removes the script. This is how Set turns the media script off.
    if (source.isEmpty()) return;
    QWebEngineScript script;
    script.setName(QString::fromLatin1(name));
    script.setSourceCode(source);
    // DocumentCreation makes the script run before any script of the page. The style script relies
    // on this, so it can watch the document from its start.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // `world` is kWorld for the style script and the main world for the media script. A wrapped
    // matchMedia has to live in the page's own world, because only there do the page's scripts see
    // it.
    script.setWorldId(quint32(world));
    // Without this, documents in frames would keep their light look.
    script.setRunsOnSubFrames(true);
    scripts.insert(script);
}

} // namespace

QColor DarkPages::Background() {
    // The same colour as the background that kSheet gives the root element, so the page's backdrop
    // and its painted document match.
    return QColor(0x1b, 0x1b, 0x1d);
}

// Writes the state and the sheet as variables in front of the script. Running it a second time in
// a document where the script has already run only passes fwDarkOn to that document's
// __fwDarkPages and leaves the existing watchers alone.
QString DarkPages::StyleScript(bool on) {
    // With on set to true, the result begins "var fwDarkOn = true; var fwSheet = '@media
    // screen{...}';", with kSheet escaped by JsString.
    return QStringLiteral("var fwDarkOn = %1; var fwSheet = %2;")
               .arg(on ? QStringLiteral("true") : QStringLiteral("false"),
                    JsString(QString::fromLatin1(kSheet))) +
           QString::fromUtf8(kStyleScript);
}

QString DarkPages::MediaScript() {
    // The media script takes no variables: it answers as a dark-preferring browser whenever it is
    // present.
    return QString::fromUtf8(kMediaScript);
}

void DarkPages::Set(bool on) {
    // Stored first, because ApplyTo reads on_ to pick the background and the argument for
    // __fwDarkPages.
    on_ = on;
    QWebEngineScriptCollection& scripts = *profile_->scripts();
    // The style script stays installed in both states: with fwDarkOn set to false, a new document
    // still gets the watcher, and __fwDarkPages can later switch it on without a reload.
    Replace(scripts, kStyleScriptName, StyleScript(on), kWorld);
    // Removed when off. A document that already ran it keeps its wrapped matchMedia until that
    // document is replaced.
    Replace(scripts, kMediaScriptName, on ? MediaScript() : QString(), QWebEngineScript::MainWorld);
}

void DarkPages::ApplyTo(QWebEnginePage* page) const {
    // A null page is ignored.
    if (!page) return;
    // The page's own background shows before a document paints and around an empty one. It is
    // white when dark pages are off.
    page->setBackgroundColor(on_ ? Background() : QColor(Qt::white));
    // Runs in kWorld, the only world where __fwDarkPages exists. The expression yields 0 when the
    // function is absent, so such a document leads to no reload. The returned count is the number
    // of frames that threw an error, or that have a document but no function of their own, added
    // up over nested frames. For example, a page with one frame of another origin returns 1, and
    // the page is reloaded so that its new documents pick up the state from the profile's scripts.
    // The QPointer skips the reload when the page is destroyed before the result arrives.
    page->runJavaScript(QStringLiteral("typeof window.__fwDarkPages === 'function' ? "
                                       "window.__fwDarkPages(%1) : 0")
                            .arg(on_ ? QStringLiteral("true") : QStringLiteral("false")),
                        quint32(kWorld),
                        [page = QPointer<QWebEnginePage>(page)](const QVariant& missed) {
                            // A frame of another origin is out of reach: the page is shown
                            // again, and its new documents take the state.
                            if (page && missed.toInt() > 0)
                                page->triggerAction(QWebEnginePage::Reload);
                        });
}

} // namespace fw::shell
