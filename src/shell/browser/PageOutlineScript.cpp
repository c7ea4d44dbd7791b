#include "shell/browser/PageOutlineScript.h"

#include "core/PathOps.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace fw::shell {

namespace {

// What the two scripts share: the isolated world's state, the document read and its
// headings.
QString Prelude() {
    return QStringLiteral(R"JS(
    var scheme = %1, maxHeadings = %2, maxChars = %3;
    var state = window.__fwOutline ||
        (window.__fwOutline = { ids: new WeakMap(), next: 1, last: null });
    function own(win) {
        try {
            return !!win && !!win.document &&
                String(win.location.href).substring(0, scheme.length).toLowerCase() === scheme;
        } catch (e) {
            return false;
        }
    }
    function idOf(doc) {
        var id = state.ids.get(doc);
        if (!id) { id = state.next++; state.ids.set(doc, id); }
        return id;
    }
    function headingsOf(doc) {
        var found = [];
        var all = doc.querySelectorAll('h1,h2,h3,h4');
        for (var i = 0; i < all.length && found.length < maxHeadings; i++) {
            var h = all[i];
            if (h.getClientRects().length === 0) continue;
            found.push(h);
        }
        return found;
    }
    // The frames of a page, depth first, the eBook's own only (at most a few levels and
    // a few hundred frames, however many a page makes).
    function framesBelow(win, depth, into) {
        if (depth > 6 || into.length >= 256) return into;
        var list;
        try { list = win.document.querySelectorAll('frame,iframe'); } catch (e) { return into; }
        for (var i = 0; i < list.length; i++) {
            var child = list[i].contentWindow;
            if (into.length >= 256) break;
            if (!own(child)) continue;
            into.push(child);
            framesBelow(child, depth + 1, into);
        }
        return into;
    }
    function documentRead() {
        var win = window;
        for (var depth = 0; depth < 8; depth++) {
            var active = win.document.activeElement;
            if (!active || !/^i?frame$/i.test(active.tagName)) break;
            var child = active.contentWindow;
            if (!own(child)) break;
            win = child;
        }
        if (win !== window || headingsOf(document).length > 0) return win;
        var frames = framesBelow(window, 0, []);
        if (state.last && frames.indexOf(state.last) >= 0) return state.last;
        for (var i = 0; i < frames.length; i++)
            if (headingsOf(frames[i].document).length > 0) return frames[i];
        return window;
    }
    function windowOf(id) {
        if (own(window) && state.ids.get(document) === id) return window;
        var frames = framesBelow(window, 0, []);
        for (var i = 0; i < frames.length; i++)
            if (state.ids.get(frames[i].document) === id) return frames[i];
        return null;
    }
)JS")
        .arg(QStringLiteral("'") +
             QString::fromLatin1(kContentScheme.data(), qsizetype(kContentScheme.size())) +
             QStringLiteral("'"))
        .arg(kOutlineMaxHeadings)
        .arg(kOutlineMaxHeadingChars);
}

} // namespace

QString OutlineReadScript(std::uint64_t knownDocument, std::uint64_t knownSignature) {
    return QStringLiteral("(function (knownDocument, knownSignature) {") + Prelude() +
           QStringLiteral(R"JS(
    if (!own(window)) return { document: 0, signature: 0, headings: [] };
    var win = documentRead();
    if (win !== window) state.last = win;
    var doc = win.document, list = headingsOf(doc);
    var texts = [], signature = list.length;
    for (var i = 0; i < list.length; i++) {
        var text = String(list[i].textContent || '').substring(0, maxChars);
        var level = Number(list[i].tagName.charAt(1));
        texts.push([level, text]);
        for (var j = 0; j < text.length; j++)
            signature = (signature * 31 + text.charCodeAt(j)) % 4294967291;
        signature = (signature * 31 + level) % 4294967291;
    }
    // The heading read: the last one at the top of the view or above it (a heading scrolled
    // to lies at the top); before the first, the first; at the end of a page scrolled down,
    // the last one in view (the last headings never reach the top there).
    function lastAbove(limit) {
        var found = -1, low = 0, high = list.length - 1;
        while (low <= high) {
            var middle = (low + high) >> 1;
            if (list[middle].getBoundingClientRect().top <= limit) { found = middle; low = middle + 1; }
            else high = middle - 1;
        }
        return found;
    }
    var current = list.length > 0 ? Math.max(0, lastAbove(8)) : -1;
    var scroller = doc.scrollingElement;
    if (list.length > 0 && scroller && scroller.scrollTop > 0 &&
        scroller.scrollTop + win.innerHeight >= scroller.scrollHeight - 2)
        current = Math.max(current, lastAbove(win.innerHeight - 8));
    var id = idOf(doc);
    var answer = { document: id, signature: signature, current: current };
    if (id !== knownDocument || signature !== knownSignature) answer.headings = texts;
    return answer;
}))JS") + QStringLiteral("(%1, %2)").arg(knownDocument).arg(knownSignature);
}

QString OutlineScrollScript(std::uint64_t document, int index) {
    return QStringLiteral("(function (id, index) {") + Prelude() + QStringLiteral(R"JS(
    var win = windowOf(id);
    if (!win) return false;
    var list = headingsOf(win.document);
    if (index < 0 || index >= list.length) return false;
    list[index].scrollIntoView({ block: 'start' });
    return true;
}))JS") + QStringLiteral("(%1, %2)").arg(document).arg(index);
}

std::optional<OutlineAnswer> ParseOutlineAnswer(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = value.toMap();
    const auto whole = [&](const char* name) -> std::optional<std::uint64_t> {
        const QVariant v = map.value(QLatin1String(name));
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || d < 0 || d > 9007199254740991.0 || d != double(std::uint64_t(d)))
            return std::nullopt;
        return std::uint64_t(d);
    };
    OutlineAnswer answer;
    const auto document = whole("document");
    const auto signature = whole("signature");
    if (!document || !signature) return std::nullopt;
    answer.document = *document;
    answer.signature = *signature;
    bool ok = false;
    const int current = map.value(QStringLiteral("current")).toInt(&ok);
    if (ok && current >= 0 && current < kOutlineMaxHeadings) answer.current = std::size_t(current);
    const QVariant headings = map.value(QStringLiteral("headings"));
    if (headings.isValid()) {
        if (headings.typeId() != QMetaType::QVariantList) return std::nullopt;
        const QVariantList list = headings.toList();
        std::vector<reader::OutlineHeading> kept;
        kept.reserve(std::size_t(std::min<qsizetype>(list.size(), kOutlineMaxHeadings)));
        for (const QVariant& item : list) {
            if (kept.size() == std::size_t(kOutlineMaxHeadings)) break;
            const QVariantList pair = item.toList();
            if (pair.size() != 2) continue;
            const int level = pair[0].toInt();
            if (level < 1 || level > 4) continue;
            const QString text = pair[1].toString().left(kOutlineMaxHeadingChars);
            kept.push_back({level, text.toStdString()});
        }
        answer.headings = std::move(kept);
    }
    return answer;
}

} // namespace fw::shell
