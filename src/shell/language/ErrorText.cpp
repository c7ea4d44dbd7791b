/*
 * Turns a thrown exception, or a captured one, into the message shown in the interface's language.
 */
#include "shell/language/ErrorText.h"

#include "core/Error.h"
#include "shell/language/PlainTexts.h"

namespace fw::shell {

QString ErrorText(const std::exception& error) {
    return PlainText(error.what());
}

QString ErrorText(const std::exception_ptr& error) {
    return PlainText(MessageOf(error));
}

} // namespace fw::shell
