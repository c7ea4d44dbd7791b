/*
 * Runs whole form actions against a site in a temporary folder. A real content server serves its
 * pages, and a fake shell records messages, errors, pages, saves and mails. Each test posts form
 * text to an action URL. It then checks the returned next page, what the shell recorded, and the
 * submission stack that actions share between runs. The fixture sets the mail server and sender
 * that the mail actions need.
 */
#include "feedback/FormActions.h"
#include "FakeShell.h"
#include "core/Messages.h"
#include "core/TempFiles.h"
#include "feedback/FeedbackFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fw::test {
namespace {

using namespace fw::feedback;
using Entry = SubmissionStack::Entry;

class FormActionsTest : public ::testing::Test {
protected:
    // The members are built in declaration order, so the server exists before the shell and the
    // actions take references to it.
    FormActionsTest() : shell(server), actions(shell, server) {
        server.ServeFromDisk();
        // The form's page is the one previewed: its folder is what the preview reads.
        server.SetCurrentDocument(site / "index.htm");
        // Puts back the default message texts, such as "Ok", before each test.
        ResetMessageTexts();
        shell.smtpServer = "mail.example:2525";
        shell.options.EmailFrom = "shop@example.org";
    }

    // The action URL of a form in the site folder.
    std::string Url(const std::string& action) const { return "fv32pp:" + site / action; }
    std::optional<PageTarget> Run(const std::string& action, const std::string& posted) {
        return actions.Run(Url(action), posted);
    }
    std::vector<Entry> Entries() const { return actions.Stack().Entries(); }
    // Shown, printed, saved or mailed: anything beyond messages.
    bool NothingDone() const {
        return shell.shown.empty() && shell.printed.empty() && shell.saveRequests.empty() &&
               shell.mails.empty() && shell.mailProgram.empty();
    }

    // The site folder is declared first, so it exists as long as the server that reads from it.
    TempDir site;
    content::ContentServer server;
    FakeShell shell;
    FormActions actions;
};

TEST_F(FormActionsTest, TheStackKeepsOneEntryPerKeyLastSubmittedLast) {
    // A STACK action with no next page returns none.
    EXPECT_EQ(Run("STACK?q1", "a=1&b=&&c=%00"), std::nullopt);
    Run("STACK?q2", "c=3");
    // Keys match without regard to case: "Q1" replaces "q1", takes the new spelling and moves to
    // the end.
    Run("STACK?Q1", "a=9");
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"q2", {"c=3"}}, {"Q1", {"a=9"}}}));

    // Empty answers leave no entry, and remove the earlier one of their key.
    Run("STACK?q3", "&&");
    // A key posted with no answers removes its earlier entry and adds none.
    Run("STACK?q2", "");
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"Q1", {"a=9"}}}));

    // A next page comes back as the site path with an empty frame. Stacking alone shows no message
    // and produces nothing.
    EXPECT_EQ(Run("STACK?q4+next.htm", "x=1"), (PageTarget{site / "next.htm", ""}));
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(NothingDone());
}

TEST_F(FormActionsTest, StackfShowsItsMessageInsteadOfANextPage) {
    EXPECT_EQ(Run("STACKF?q1+Thanks%20for%20answering", "a=1"), std::nullopt);
    // With no text after the key, STACKF shows the default message "Ok".
    EXPECT_EQ(Run("STACKF?q2", "b=2"), std::nullopt);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"Thanks for answering", "Ok"}));
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(FormActionsTest, AnInvalidCardNumberShowsMessageTwoAndNothingElseHappens) {
    WriteFile(site / "receipt.htm", "<p>receipt</p>");
    shell.savePath = site / "answers.fwd";
    Run("STACK?first", "a=1");
    const std::vector<Entry> before = Entries();
    // Every kind of action is tried, including pure stacking. The card field is checked before any
    // of them does anything.
    for (const char* action : {"PRINTC?receipt.htm+thanks.htm", "GENERATE?receipt.htm",
                               "FILEC?Save", "SMTPC?orders@example.org", "MAPI?orders@example.org",
                               "STACKF?first+Thanks", "STACK?second"}) {
        SCOPED_TRACE(action);
        shell.messages.clear();
        EXPECT_EQ(Run(action, "name=Ann&validcreditcard=4111+1111+1111+1112"), std::nullopt);
        EXPECT_EQ(shell.messages,
                  std::vector<std::string>{"Credit Card number 4111 1111 1111 1112 is invalid"});
        EXPECT_TRUE(shell.errors.empty());
        EXPECT_TRUE(NothingDone());
        EXPECT_EQ(Entries(), before);
    }
    // The save path was set, yet no file was written.
    EXPECT_FALSE(std::filesystem::exists(site / "answers.fwd"));

    // A valid number, or none, passes; the number is judged on its digits alone.
    shell.messages.clear();
    // The field name is matched in any case, and dashes are ignored when judging the number.
    Run("STACK?card", "VALIDCREDITCARD=4111-1111-1111-1111&x=1");
    Run("STACK?nocard", "VALIDCREDITCARD=&y=2");
    EXPECT_TRUE(shell.messages.empty());
    // The card field itself is not stacked: only "y=2" is kept.
    EXPECT_EQ(Entries().back(), (Entry{"nocard", {"y=2"}}));
}

TEST_F(FormActionsTest, GenerateShowsTheTemplateFilledWithEveryStackedForm) {
    WriteFile(site / "receipt.htm",
              "<h1><!--@name@--></h1><ul><!--@FWREPEAT@--><li><!--@item@--> x "
              "<!--@qty@--></li><!--@FWREPEND@--></ul><!--@PresentationFileName@-->"
              "<!--@unknown@-->");
    Run("STACK?order1", "item=pen&qty=2");
    Run("STACK?order2", "item=ink&qty=5");
    EXPECT_EQ(Run("GENERATEC?receipt.htm", "name=Ann"), std::nullopt);

    ASSERT_EQ(shell.shown.size(), 1u);
    // Named markers are filled from the posted fields. The repeat block is written once per
    // stacked form. PresentationFileName becomes the last element of the executable's path,
    // "Orders". An unknown marker stays as it was.
    EXPECT_EQ(shell.shown[0], "<h1>Ann</h1><ul><li>pen x 2</li><li>ink x 2</li></ul>Orders"
                              "<!--@unknown@-->");
    // GENERATEC cleared the stack, and the busy calls balanced out to zero.
    EXPECT_TRUE(actions.Stack().Empty());
    EXPECT_EQ(shell.busy, 0);
    EXPECT_TRUE(shell.errors.empty());
    // Once the action is done, pages pass unchanged again.
    const content::ServeResult later = server.Serve(content::MakeContentUrl(site / "receipt.htm"));
    EXPECT_NE(std::string(later.data.begin(), later.data.end()).find("<!--@name@-->"),
              std::string::npos);
}

TEST_F(FormActionsTest, PrintWithoutMarkersPrintsThePageUnchangedButStacksTheFields) {
    WriteFile(site / "plain.htm", "<p>Thank you</p>");
    EXPECT_EQ(Run("PRINT?plain.htm+thanks.htm(main)", "a=1"),
              (PageTarget{site / "thanks.htm", "main"}));
    EXPECT_EQ(shell.printed, std::vector<std::string>{"<p>Thank you</p>"});
    // The fields are stacked under the page's name as their key.
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"plain.htm", {"a=1"}}}));
}

TEST_F(FormActionsTest, APageThatIsNotProducedOrPrintedLeavesTheStackAndShowsNoNextPage) {
    WriteFile(site / "bad.htm", "<!--@FWREPEND@--><!--@FWREPEAT@--><!--@a@-->");
    WriteFile(site / "good.htm", "<p><!--@a@--></p>");
    Run("STACK?keep", "k=1");
    const std::vector<Entry> before = Entries();

    // Markers in the wrong order are an error: nothing is shown, and the stack is not cleared
    // despite the C.
    EXPECT_EQ(Run("GENERATEC?bad.htm+next.htm", "a=1"), std::nullopt);
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_NE(shell.errors[0].find("Unbalanced repeat markers"), std::string::npos);
    EXPECT_EQ(Run("PRINTC?missing.htm+next.htm", "a=1"), std::nullopt);
    ASSERT_EQ(shell.errors.size(), 2u);
    EXPECT_NE(shell.errors[1].find("No such file"), std::string::npos);
    EXPECT_TRUE(shell.shown.empty());
    EXPECT_TRUE(shell.printed.empty());

    // A print the reader cancels shows no error but still yields no next page.
    shell.pageOutcome = PageOutcome::Cancelled;
    EXPECT_EQ(Run("PRINTC?good.htm+next.htm", "a=1"), std::nullopt);
    EXPECT_EQ(shell.errors.size(), 2u);
    shell.pageOutcome = PageOutcome::Failed;
    EXPECT_EQ(Run("GENERATEC?good.htm+next.htm", "a=1"), std::nullopt);
    ASSERT_EQ(shell.errors.size(), 3u);
    // A page that fails to show reports its path.
    EXPECT_EQ(shell.errors[2], "Cannot show " + site / "good.htm");
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(shell.busy, 0);
}

TEST_F(FormActionsTest, ABadEscapeRunsNoAction) {
    Run("STACK?keep", "k=1");
    // STACKC is no keyword, so the URL is ignored and its bad escape is never decoded or reported.
    EXPECT_EQ(Run("STACKC?q+next.htm", "a=%G1"), std::nullopt); // no such keyword: ignored
    EXPECT_EQ(Run("SMTPC?orders@example.org+next.htm", "a=1&b=%G1"), std::nullopt);
    // A bad escape in a real action's fields is reported once, and the action does nothing.
    EXPECT_EQ(shell.errors, std::vector<std::string>{"Illegal character in hex string"});
    EXPECT_EQ(Entries(), (std::vector<Entry>{{"keep", {"k=1"}}}));
    EXPECT_TRUE(NothingDone());
}

TEST_F(FormActionsTest, FileSavesTheStackedAnswersWhereTheReaderChooses) {
    Run("STACK?s", "a=1");
    shell.savePath = site / "answers.fwd";
    EXPECT_EQ(Run("FILEC?Save%20your%20answers+done.htm", "q=yes"),
              (PageTarget{site / "done.htm", ""}));
    // The saved text is the stacked answers, then the current form's answers, then the
    // PresentationFileName line, each ending in CRLF.
    EXPECT_EQ(ReadText(site / "answers.fwd"), "a=1\r\nq=yes\r\nPresentationFileName=Orders\r\n");
    ASSERT_EQ(shell.saveRequests.size(), 1u);
    // The dialog title is the action's argument with its escapes decoded.
    EXPECT_EQ(shell.saveRequests[0].title, "Save your answers");
    EXPECT_EQ(shell.saveRequests[0].fileName, "*.fwd");
    EXPECT_EQ(shell.saveRequests[0].defaultExtension, ".fwd");
    EXPECT_EQ(shell.saveRequests[0].filter, "Folioweaver 数据|*.fwd");
    // FILEC clears the stack after a successful save.
    EXPECT_TRUE(actions.Stack().Empty());

    shell.options.EncryptFeedback = true;
    shell.options.EncryptionKey = "k";
    shell.savePath = site / "answers.fwe";
    Run("FILE?Save", "q=no");
    // With encryption on, the dialog offers ".fwe" files and the saved bytes are enciphered with
    // the key from the options.
    EXPECT_EQ(shell.saveRequests[1].fileName, "*.fwe");
    EXPECT_EQ(shell.saveRequests[1].filter, "Folioweaver 加密数据|*.fwe");
    std::vector<uint8_t> bytes = ReadFile(site / "answers.fwe");
    DecipherFeedback(bytes, "k");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "q=no\r\nPresentationFileName=Orders\r\n");
}

TEST_F(FormActionsTest, ASaveThatIsCancelledOrFailsKeepsTheStackAndShowsNoNextPage) {
    Run("STACK?keep", "k=1");
    const std::vector<Entry> before = Entries();
    WriteFile(site / "Orders", "the program");
    shell.executable = site / "Orders";

    // No path means the reader cancelled: no error, and no next page.
    shell.savePath.reset(); // cancelled
    EXPECT_EQ(Run("FILEC?Save+done.htm", "a=1"), std::nullopt);
    EXPECT_TRUE(shell.errors.empty());
    // A path in a folder that does not exist fails with an error that names the path.
    shell.savePath = site / "no/such/folder/a.fwd";
    EXPECT_EQ(Run("FILEC?Save+done.htm", "a=1"), std::nullopt);
    // The running program's own file is refused as a target and left as it was.
    shell.savePath = site / "Orders";
    EXPECT_EQ(Run("FILEC?Save+done.htm", "a=1"), std::nullopt);
    EXPECT_EQ(ReadText(site / "Orders"), "the program");
    ASSERT_EQ(shell.errors.size(), 2u);
    EXPECT_NE(shell.errors[0].find(site / "no/such/folder/a.fwd"), std::string::npos);
    EXPECT_NE(shell.errors[1].find("running program"), std::string::npos);
    // All three runs asked for a path, the cancelled one included.
    EXPECT_EQ(shell.saveRequests.size(), 3u);

    // A key of the wrong length is refused before the reader is asked for a file.
    shell.options.EncryptFeedback = true;
    shell.options.EncryptionKey = std::string(57, 'k');
    shell.savePath = site / "a.fwe";
    // The key is checked before anything else, so no save dialog is shown and no file is written.
    EXPECT_EQ(Run("FILEC?Save+done.htm", "a=1"), std::nullopt);
    EXPECT_EQ(shell.errors.back(), "Blowfish: Key must be between 1 and 56 bytes long");
    EXPECT_EQ(shell.saveRequests.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(site / "a.fwe"));
    EXPECT_EQ(Entries(), before);
}

TEST_F(FormActionsTest, SmtpMailsTheAnswersInlineOrAttached) {
    const std::string text = "a=1\r\nPresentationFileName=Orders\r\n";
    shell.options.InlineEmail = true;
    // With inline mail, the answers are the mail body and nothing is attached.
    EXPECT_EQ(Run("SMTPC?orders@example.org+sent.htm", "a=1"), (PageTarget{site / "sent.htm", ""}));
    ASSERT_EQ(shell.mails.size(), 1u);
    // The server and sender come from the shell and options. The subject is built from the window
    // caption.
    EXPECT_EQ(shell.mails[0].server, "mail.example:2525");
    EXPECT_EQ(shell.mails[0].sender, "shop@example.org");
    EXPECT_EQ(shell.mails[0].recipient, "orders@example.org");
    EXPECT_EQ(shell.mails[0].subject, "Order form from Folioweaver");
    EXPECT_EQ(shell.mails[0].body, text);
    EXPECT_EQ(shell.mails[0].attachment, "");
    EXPECT_TRUE(actions.Stack().Empty());

    // Attached: a data file in the private folder while the mail is sent, gone after.
    shell.options.InlineEmail = false;
    Run("SMTP?orders@example.org", "a=1");
    ASSERT_EQ(shell.mails.size(), 2u);
    const std::string attached = shell.mails[1].attachment;
    // Attached answers go to a ".fwd" file in the temporary folder. FakeShell read it while
    // sending, and it is deleted once the send returns.
    EXPECT_EQ(std::filesystem::path(attached).parent_path(), TempFolder());
    EXPECT_EQ(std::filesystem::path(attached).extension(), ".fwd");
    EXPECT_EQ(shell.attachmentsSeen.at(0), text);
    EXPECT_FALSE(std::filesystem::exists(attached));

    // Enciphered data is never text: it is attached even when inline mail is chosen.
    shell.options = {};
    shell.options.EmailFrom = "";
    shell.options.InlineEmail = true;
    shell.options.EncryptFeedback = true;
    shell.options.EncryptionKey = "key";
    // Encryption forces an attachment even though inline mail is on.
    Run("SMTPC?orders@example.org", "a=1");
    ASSERT_EQ(shell.mails.size(), 3u);
    // An empty sender falls back to the built-in address.
    EXPECT_EQ(shell.mails[2].sender, "ebook@localhost"); // no sender given: the built-in one
    EXPECT_EQ(std::filesystem::path(shell.mails[2].attachment).extension(), ".fwe");
    std::string seen = shell.attachmentsSeen.at(1);
    std::vector<uint8_t> bytes(seen.begin(), seen.end());
    DecipherFeedback(bytes, "key");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    EXPECT_TRUE(shell.errors.empty());
}

TEST_F(FormActionsTest, AMailThatIsNotSentKeepsTheStackAndShowsNoNextPage) {
    Run("STACK?keep", "k=1");
    const std::vector<Entry> before = Entries();

    shell.sendMail = [](const SmtpMail&) {
        SmtpResult r;
        r.outcome = SendOutcome::Failed;
        r.error = "Mail to orders@example.org not sent: RCPT failed: 550";
        return r;
    };
    // A failed send shows the sender's error text, removes the attachment and leaves the stack.
    EXPECT_EQ(Run("SMTPC?orders@example.org+sent.htm", "a=1"), std::nullopt);
    EXPECT_EQ(shell.errors,
              std::vector<std::string>{"Mail to orders@example.org not sent: RCPT failed: 550"});
    EXPECT_FALSE(std::filesystem::exists(shell.mails.at(0).attachment));

    shell.sendMail = [](const SmtpMail&) {
        SmtpResult r;
        r.outcome = SendOutcome::Aborted;
        return r;
    };
    // An abort leaves the stack and yields no next page, but shows nothing.
    EXPECT_EQ(Run("SMTPC?orders@example.org+sent.htm", "a=1"), std::nullopt);
    EXPECT_EQ(shell.errors.size(), 1u); // the reader's own abort is no error

    // A server name of blanks counts as none: a message is shown and no mail is sent.
    shell.smtpServer = " ";
    EXPECT_EQ(Run("SMTPC?orders@example.org+sent.htm", "a=1"), std::nullopt);
    EXPECT_EQ(shell.messages,
              std::vector<std::string>{"No Email Server Specified in Compiler Options"});
    EXPECT_EQ(shell.mails.size(), 2u);
    EXPECT_EQ(Entries(), before);
}

TEST_F(FormActionsTest, AddressesAndSubjectsThatCouldCarryHeadersAreRefused) {
    struct Case {
        const char* what;
        std::string action, caption, sender, expected;
    };
    // Each case puts a line break or a second address into the recipient, sender or subject, or
    // starts the mail program's recipient with an option or parameters.
    const Case cases[] = {
        {"recipient with a line break", "SMTP?a@example.org\r\nBcc: x@example.org", "Order form",
         "shop@example.org", "recipient address holds a line break"},
        {"second recipient", "SMTP?a@example.org,x@example.org", "Order form", "shop@example.org",
         "not a single plain mail address"},
        {"caption with a line break", "SMTP?a@example.org", "Order\nform", "shop@example.org",
         "subject holds a line break"},
        {"sender with a line break", "SMTP?a@example.org", "Order form",
         "shop@example.org\rBcc: x@example.org", "sender address holds a line break"},
        {"mail program option", "MAPI?--attach=x", "Order form", "shop@example.org",
         "may not start with"},
        {"mail program parameters", "SMAPI?a@example.org?attach=notes.txt", "Order form",
         "shop@example.org", "not a single plain mail address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.errors.clear();
        shell.caption = c.caption;
        shell.options.EmailFrom = c.sender;
        // The refusal comes before the fields are stacked or anything is sent.
        EXPECT_EQ(actions.Run(Url(c.action + "+sent.htm"), "a=1"), std::nullopt);
        ASSERT_EQ(shell.errors.size(), 1u);
        EXPECT_NE(shell.errors[0].find(c.expected), std::string::npos) << shell.errors[0];
        EXPECT_TRUE(NothingDone());
        EXPECT_TRUE(actions.Stack().Empty());
    }
}

TEST_F(FormActionsTest, MapiHandsTheMailToTheMailProgram) {
    const std::string text = "a=1\r\nPresentationFileName=Orders\r\n";
    shell.options.InlineEmail = true;
    EXPECT_EQ(Run("MAPIC?orders@example.org+sent.htm", "a=1"), (PageTarget{site / "sent.htm", ""}));
    ASSERT_EQ(shell.mailProgram.size(), 1u);
    // MAPI asks for the mail program's dialog and SMAPI does not. The subject here is built
    // differently from the one SMTP uses.
    EXPECT_TRUE(shell.mailProgram[0].showDialog);
    EXPECT_EQ(shell.mailProgram[0].recipient, "orders@example.org");
    EXPECT_EQ(shell.mailProgram[0].subject, "响应从Order form");
    EXPECT_EQ(shell.mailProgram[0].body, text);
    EXPECT_EQ(shell.mailProgram[0].attachment, "");

    // Attached: the mail program reads the file later, so it stays until the program
    // ends (on the list of temporary files).
    shell.options.InlineEmail = false;
    Run("SMAPI?orders@example.org", "a=1");
    ASSERT_EQ(shell.mailProgram.size(), 2u);
    const MailProgramRequest& attached = shell.mailProgram[1];
    EXPECT_FALSE(attached.showDialog);
    // When the answers are attached, the body is a fixed text rather than the answers.
    EXPECT_EQ(attached.body, "附属数据");
    EXPECT_EQ(ReadText(attached.attachment), text);
    const auto kept = TempFiles().Paths();
    // The attachment is not deleted after the call. It stays on the temporary-file list, since the
    // mail program may read it after OpenMailProgram returns.
    EXPECT_NE(std::find(kept.begin(), kept.end(), attached.attachment), kept.end());

    // A mail program that fails: message 1 with its code; the file is removed at once.
    Run("STACK?keep", "k=1");
    const std::vector<Entry> before = Entries();
    shell.mailProgramCode = 3;
    // A nonzero code from the mail program is reported as a message, not an error. The stack and
    // the next page are handled as for any other failure.
    EXPECT_EQ(Run("MAPIC?orders@example.org+sent.htm", "a=1"), std::nullopt);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"EMail via MAPI failed with MAPI code 3"});
    EXPECT_FALSE(std::filesystem::exists(shell.mailProgram.at(2).attachment));
    EXPECT_EQ(Entries(), before);
}

} // namespace
} // namespace fw::test
