/*
 * Marks for lupdate the messages that the Qt-free layers produce, and translates them when the
 * window shows them. Each marked text sits beside a static_assert that ties it to the plain
 * layer's constant, so a change to either side stops the build. kMarked gathers the texts for
 * PlainText, which translates the first one that begins the message and appends the rest
 * unchanged.
 */
#include "shell/language/PlainTexts.h"

#include "authoring/Driver.h"
#include "authoring/EBookWriter.h"
#include "feedback/SmtpMail.h"
#include "reader/HelpCommands.h"
#include "shell/language/ShellText.h"

#include <QtGlobal>

namespace fw::shell {

namespace {

// The marked texts, each beside the constant it must equal.
constexpr const char* kNoOutputFile = QT_TRANSLATE_NOOP("Folioweaver", "必须给出一个输出文件名");
// The comparison runs at compile time, so a text changed on one side only fails the build instead
// of silently going untranslated.
static_assert(std::string_view(kNoOutputFile) == authoring::kNoOutputFileMessage);
constexpr const char* kInvalidIcon =
    QT_TRANSLATE_NOOP("Folioweaver", "无效的图标,必须是 16 位图标, 766 字节大小");
static_assert(std::string_view(kInvalidIcon) == authoring::kInvalidIconMessage);
constexpr const char* kProduct = QT_TRANSLATE_NOOP("Folioweaver", "产品 Folioweaver 2000 ");
static_assert(std::string_view(kProduct) == reader::kProductText);
constexpr const char* kNotInPresentation =
    QT_TRANSLATE_NOOP("Folioweaver", "Only available in compiled presentation");
static_assert(std::string_view(kNotInPresentation) == reader::kNotInPresentation);
// The save dialog of a form's answers (feedback/FormActions: "name|pattern").
constexpr const char* kEncryptedDataFilter =
    QT_TRANSLATE_NOOP("Folioweaver", "Folioweaver 加密数据|*.fwe");
// The two filters have no constant in a plain layer to check against; they are marked here for
// lupdate and for PlainText.
constexpr const char* kDataFilter = QT_TRANSLATE_NOOP("Folioweaver", "Folioweaver 数据|*.fwd");
// A mail form action of an eBook that names no mail server (feedback/SmtpMail).
constexpr const char* kNoSmtpServer =
    QT_TRANSLATE_NOOP("Folioweaver", "No Email Server Specified in Compiler Options");
static_assert(std::string_view(kNoSmtpServer) == feedback::kNoSmtpServerMessage);

// PlainText takes the first prefix that matches, so a marked text that begins another must come
// after it.
constexpr const char* kMarked[] = {kNoOutputFile,      kInvalidIcon,         kProduct,
                                   kNotInPresentation, kEncryptedDataFilter, kDataFilter,
                                   kNoSmtpServer};

} // namespace

QString PlainText(std::string_view text) {
    for (const char* marked : kMarked) {
        const std::string_view source(marked);
        // A message that begins with a marked text, such as kInvalidIcon followed by " a.ico",
        // becomes the translation of kInvalidIcon followed by " a.ico" decoded as UTF-8.
        if (text.starts_with(source))
            return Folioweaver::tr(marked) +
                   QString::fromUtf8(text.data() + source.size(),
                                     qsizetype(text.size() - source.size()));
    }
    // A message with no marked prefix is shown whole, decoded as UTF-8 and untranslated.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace fw::shell
