/*
 * Chooses the interface language from the messages locale and installs the matching compiled
 * translation on the application. MessagesLocale picks the environment variable that governs
 * messages, and KeepsBuiltInChinese reduces its value to the language part. InterfaceLocale and
 * InstallInterfaceLanguage each read the environment again, so they agree only while it stays
 * unchanged between their calls.
 */
#include "shell/language/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTranslator>

#include <cstdlib>

namespace fw::shell {

namespace {

Q_LOGGING_CATEGORY(lcLanguage, "folioweaver.language")

// Where the build puts the compiled translations (qt_add_translations).
constexpr char kEnglishTranslation[] = ":/i18n/folioweaver_en.qm";
constexpr char kChineseTranslation[] = ":/i18n/folioweaver_zh_CN.qm";

} // namespace

bool KeepsBuiltInChinese(std::string_view locale) {
    // The language part: what comes before the territory, codeset or modifier.
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    return language.empty() || language == "C" || language == "POSIX" || language == "zh";
}

std::string MessagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string is skipped, so LC_ALL="" falls through to LC_MESSAGES
        // and then LANG.
        if (value && *value) return value;
    }
    return "C";
}

bool LoadEnglishInterface(QTranslator& translator) {
    return translator.load(QString::fromLatin1(kEnglishTranslation));
}

bool LoadChineseInterface(QTranslator& translator) {
    return translator.load(QString::fromLatin1(kChineseTranslation));
}

QLocale InterfaceLocale() {
    return KeepsBuiltInChinese(MessagesLocale()) ? QLocale(QLocale::Chinese, QLocale::China)
                                                 : QLocale(QLocale::English);
}

bool InstallInterfaceLanguage(QCoreApplication& application) {
    const bool english = !KeepsBuiltInChinese(MessagesLocale());
    // The application is the translator's parent, so the translator lives as long as the
    // application; on a failed load it is deleted at once so that no unused translator stays among
    // the application's children.
    auto* translator = new QTranslator(&application);
    if (!(english ? LoadEnglishInterface(*translator) : LoadChineseInterface(*translator))) {
        qCWarning(lcLanguage) << "the interface's translation is missing from the program";
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // True only when English was loaded and installed; an installed Chinese translation and a
    // failed load both give false.
    return english;
}

} // namespace fw::shell
