#include "core/Error.h"

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <string>

namespace {

// An error carried across threads becomes text only where it is shown.
TEST(Error, MessageOfACarriedError) {
    struct Case {
        const char* what;
        std::exception_ptr error;
        std::string message;
    };
    const Case cases[] = {
        {"no error", nullptr, ""},
        {"one of the family", std::make_exception_ptr(fw::FormatError("a.exe: trailer: short")),
         "a.exe: trailer: short"},
        {"another std::exception", std::make_exception_ptr(std::bad_alloc()),
         std::bad_alloc().what()},
        {"no std::exception", std::make_exception_ptr(42), "unknown error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::MessageOf(c.error), c.message) << c.what;
}

} // namespace
