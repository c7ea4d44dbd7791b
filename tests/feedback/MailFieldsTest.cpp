#include "feedback/MailFields.h"
#include "feedback/MailProgram.h"
#include "feedback/SmtpMail.h"

#include <gtest/gtest.h>

namespace {

using namespace fw::feedback;

TEST(MailFields, AddressesAreSinglePlainAddresses) {
    struct Case {
        std::string address;
        const char* refusal; // nullptr: accepted
    };
    const Case cases[] = {
        {"orders@example.org", nullptr},
        {"first.last+tag@sub.example.org", nullptr},
        {"a%40b", nullptr}, // escapes are used as written
        {"postmaster", nullptr},
        {"", "is empty"},
        {"a@example.org\r\nBcc: b@example.org", "line break or another control character"},
        {"a@example.org\tx", "line break or another control character"},
        {std::string("a\0b@example.org", 15), "line break or another control character"},
        {"a@example.org, b@example.org", "not a single plain mail address"},
        {"a@example.org;b@example.org", "not a single plain mail address"},
        {"Ann <a@example.org>", "not a single plain mail address"},
        {"mailto:a@example.org", "not a single plain mail address"},
        {"a@example.org?attach=x", "not a single plain mail address"},
        {"ä@example.org", "not a single plain mail address"},
        {"-a@example.org", "may not start with"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        if (!c.refusal) {
            EXPECT_NO_THROW(CheckMailAddress(c.address, "recipient"));
            continue;
        }
        try {
            CheckMailAddress(c.address, "recipient");
            ADD_FAILURE() << "accepted";
        } catch (const MailRefusedError& e) {
            EXPECT_NE(std::string(e.what()).find("the recipient address"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(CheckHeaderText("Bestellung: 订单 (2)", "subject"));
    EXPECT_THROW(CheckHeaderText("a\nb", "subject"), MailRefusedError);
    EXPECT_THROW(CheckHeaderText("a\x7f", "subject"), MailRefusedError);
}

TEST(MailFields, Subjects) {
    EXPECT_EQ(SmtpSubject("Order form"), "Order form from Folioweaver");
    EXPECT_EQ(SmtpSubject("C:\\site\\order.htm"), "order.htm from Folioweaver");
    EXPECT_EQ(SmtpSubject("fv32pp:/home/ann/site/order.htm"), "order.htm from Folioweaver");
    EXPECT_EQ(SmtpSubject("Step: two"), " two from Folioweaver");
    EXPECT_EQ(MailProgramSubject("Order"), "响应从Order");
    // At most 255 characters, never half a character.
    const std::string subject = MailProgramSubject(std::string(300, 'x') + "中");
    EXPECT_EQ(subject, "响应从" + std::string(252, 'x'));
    EXPECT_EQ(MailProgramSubject(std::string(251, 'x') + "中中"),
              "响应从" + std::string(251, 'x') + "中");
}

TEST(MailFields, HeaderValuesAreEncodedWordsWhenNotPlainAscii) {
    EXPECT_EQ(EncodeHeaderValue("Order form from Folioweaver"), "Order form from Folioweaver");
    EXPECT_EQ(EncodeHeaderValue("订单"), "=?UTF-8?B?6K6i5Y2V?=");
    EXPECT_EQ(EncodeHeaderValue("=?x?="), "=?UTF-8?B?PT94Pz0=?=");
    // Long text: several words, each whole characters and within the line limit.
    const std::string encoded = EncodeHeaderValue(std::string(40, 'a') + "中文中文中文");
    EXPECT_EQ(encoded, "=?UTF-8?B?" + Base64(std::string(40, 'a') + "中") + "?= =?UTF-8?B?" +
                           Base64("文中文中文") + "?=");
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("fo"), "Zm8=");
    EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
}

TEST(MailFields, SmtpServers) {
    struct Case {
        const char* text;
        std::optional<SmtpServerAddress> address;
    };
    const Case cases[] = {
        {"mail.example.org", SmtpServerAddress{"mail.example.org", 25}},
        {"mail.example.org:587", SmtpServerAddress{"mail.example.org", 587}},
        {" 127.0.0.1:2525 ", SmtpServerAddress{"127.0.0.1", 2525}},
        {"[::1]:2525", SmtpServerAddress{"[::1]", 2525}},
        {"[::1]", SmtpServerAddress{"[::1]", 25}},
        {"", std::nullopt},
        {"mail.example.org:", std::nullopt},
        {"mail.example.org:0", std::nullopt},
        {"mail.example.org:65536", std::nullopt},
        {"mail.example.org:25x", std::nullopt},
        {"user@mail.example.org", std::nullopt},
        {"mail.example.org/path", std::nullopt},
        {"smtp://mail.example.org", std::nullopt},
        {"-mail", std::nullopt},
        {"[::1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSmtpServer(c.text), c.address) << c.text;
}

TEST(MailProgram, XdgEmailGetsSubjectBodyAttachmentAndTheRecipientLast) {
    MailProgramRequest request;
    request.recipient = "orders@example.org";
    request.subject = "响应从Order";
    request.body = "a=1\r\n";
    EXPECT_EQ(XdgEmailArguments(request),
              (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "响应从Order", "--body",
                                        "a=1\r\n", "orders@example.org"}));
    request.attachment = "/tmp/folioweaver-x/1234.fwd";
    request.body = "附属数据";
    EXPECT_EQ(XdgEmailArguments(request),
              (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "响应从Order", "--body",
                                        "附属数据", "--attach", "/tmp/folioweaver-x/1234.fwd",
                                        "orders@example.org"}));
}

} // namespace
