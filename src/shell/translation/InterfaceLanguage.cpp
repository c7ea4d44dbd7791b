/*
 * Decides at start whether the interface keeps its built-in Chinese strings or gets the compiled
 * English translation, going by the messages locale taken from the environment.
 */
#include "shell/translation/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTranslator>

#include <cstdlib>

namespace fw::shell {

namespace {

Q_LOGGING_CATEGORY(lcLanguage, "folioweaver.language")

// Where the build puts the compiled English translation (qt_add_translations).
constexpr char kEnglishTranslation[] = ":/i18n/folioweaver_en.qm";

} // namespace

// For example, "zh_CN.UTF-8" gives "zh" and keeps Chinese, "en_US" gives "en" and switches to
// English, and "C", "POSIX" or an empty value keeps Chinese; with no separator, find_first_of
// gives npos and the whole string is used.
bool KeepsBuiltInChinese(std::string_view locale) {
    // The language part: what comes before the territory, codeset or modifier.
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    return language.empty() || language == "C" || language == "POSIX" || language == "zh";
}

std::string MessagesLocale() {
    // The first set, non-empty variable wins, so LC_ALL overrides LC_MESSAGES, which overrides
    // LANG; with none set, "C" keeps Chinese.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "C";
}

bool LoadEnglishInterface(QTranslator& translator) {
    return translator.load(QString::fromLatin1(kEnglishTranslation));
}

bool InstallInterfaceLanguage(QCoreApplication& application) {
    if (KeepsBuiltInChinese(MessagesLocale())) return false;
    // The application owns the translator; if it fails to load, it is deleted here so no empty
    // translator stays behind.
    auto* translator = new QTranslator(&application);
    if (!LoadEnglishInterface(*translator)) {
        qCWarning(lcLanguage) << "the English interface is missing from the program";
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace fw::shell
