#pragma once
// The window's texts. Each is written in the design's Chinese (or, where the design has
// none, in the program's own English) and translated where it is shown, all in one
// context, "Folioweaver": through Folioweaver::tr at the point of display, and marked
// with QT_TRANSLATE_NOOP("Folioweaver", ...) where a table holds it, so that lupdate finds
// every one of them for translations/folioweaver_en.ts. Which translation (if any) is
// installed is decided once at start (language/InterfaceLanguage).
//
// Texts defined in the plain layers (which know nothing of Qt) are translated where the
// shell shows them; language/PlainTexts marks them for lupdate.

#include <QCoreApplication>

#include <string>
#include <string_view>

// Outside every namespace, so that lupdate and the running program agree on the context.
class Folioweaver {
    Q_DECLARE_TR_FUNCTIONS(Folioweaver)
};

namespace fw::shell {

// A caption a table holds (marked with QT_TRANSLATE_NOOP) in the interface's language.
inline QString TableCaption(std::string_view caption) {
    return Folioweaver::tr(std::string(caption).c_str());
}

} // namespace fw::shell
