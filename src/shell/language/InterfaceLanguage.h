#pragma once
// The language of the interface, chosen once at start. The design's Chinese texts are the
// built-in interface; they stay for Chinese locales (zh, zh_CN, zh_TW.UTF-8 ...) and for
// the C/POSIX locale (C, C.UTF-8, POSIX, or no locale set at all). Every other locale gets
// the English translation, built from translations/folioweaver_en.ts into the program's
// resources. The program's own texts that the design does not have are written in English;
// the Chinese interface shows them in Chinese (translations/folioweaver_zh_CN.ts). An
// eBook's own translation file is applied later, on top of either.

#include <string>
#include <string_view>

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace fw::shell {

// Whether `locale` (a POSIX locale name: language[_territory][.codeset][@modifier])
// keeps the built-in Chinese interface.
bool KeepsBuiltInChinese(std::string_view locale);

// The locale that decides the language of messages: LC_ALL, else LC_MESSAGES, else LANG
// (the first one set and not empty); "C" when none is.
std::string MessagesLocale();

// The locale of the interface's language, for the order of the lists the reader reads
// (the keyword index): Chinese (China) where the built-in Chinese is kept, else English.
QLocale InterfaceLocale();

// Loads the English translation of the interface into `translator`; false when the
// program's resources lack it.
bool LoadEnglishInterface(QTranslator& translator);

// Loads the Chinese of the program's own English texts (the design's Chinese texts are
// their own source) into `translator`; false when the program's resources lack it.
bool LoadChineseInterface(QTranslator& translator);

// Installs the English translation on `application` unless the messages locale keeps the
// built-in Chinese; then it installs the Chinese of the program's own English texts.
// Returns whether English was installed.
bool InstallInterfaceLanguage(QCoreApplication& application);

} // namespace fw::shell
