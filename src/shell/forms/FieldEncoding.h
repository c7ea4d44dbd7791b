#pragma once
// A form's fields in the character set the engine would post them in. The page script
// encodes fields as UTF-8 (the only encoding its tools have); the engine posts the fields
// of a page in another character set (a page in GBK, or a form's accept-charset) in that
// character set, and a character it cannot hold as "&#N;" (its decimal code point). A
// template page in GBK then gets the answers in GBK, as its own text is.

#include <QByteArray>
#include <QString>

namespace fw::shell {

// `fields` is urlencoded text ("name=value" pairs joined by "&", UTF-8 escaped);
// `charset` the character set's name. Returns the same pairs with names and values in that
// character set, escaped as a form escapes them (letters, digits and "*-._" as they are, a
// blank as "+", every other byte "%XX"). UTF-8, UTF-16 (whose pages post UTF-8), an empty
// or unknown name: the text unchanged.
QByteArray FieldsInCharset(const QByteArray& fields, const QString& charset);

} // namespace fw::shell
