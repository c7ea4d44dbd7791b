// Forms of an eBook's pages submitted in the window: the form actions run on the answers
// the engine's forms hold, only the reader's own submissions take them out of the window,
// and forms to outside servers go to the desktop as before.
#include "PageTestSupport.h"

#include "authoring/OptionsModel.h"
#include "common/PdfText.h"
#include "common/TempDir.h"
#include "compress/ItemCoder.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "feedback/FeedbackFile.h"
#include "feedback/FeedbackTestSupport.h"
#include "feedback/SmtpMail.h"
#include "shell/browser/PageBridge.h"
#include "shell/forms/FormSubmissions.h"
#include "shell/forms/SendingDialog.h"
#include "shell/language/InterfaceLanguage.h"
#include "shell/model/PresentedBook.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

using fw::test::ReadText;

// A template page: a repeat block over the "item" fields, and single fields.
const char* const kReceipt = "<html><head><meta charset=utf-8><title>Receipt</title></head><body>"
                             "<ul><!--@FWREPEAT@--><li><!--@item@--></li><!--@FWREPEND@--></ul>"
                             "<p id=who><!--@who@--></p><p id=size><!--@size@--></p></body></html>";

// A page that the template pass fills in: stored coded, as the compiler stores pages (a
// file stored unchanged passes as it is).
StoredFile Template(const std::string& name, const std::string& text) {
    std::vector<uint8_t> stored;
    compress::ItemCoder().CompressBytes(std::vector<uint8_t>(text.begin(), text.end()), stored,
                                        compress::kMethodLh5);
    return {name, std::string(stored.begin(), stored.end()), false};
}

// A page with one form: `action`, its fields (HTML), and a submit button "go".
std::string FormPage(const char* title, const std::string& action, const std::string& fields,
                     const char* method = "post") {
    return std::string("<html><head><meta charset=utf-8><title>") + title +
           "</title></head><body><form id=f method=" + method + " action=\"" + action + "\">" +
           fields + "<button id=go type=submit>Send</button></form></body></html>";
}

const char* const kOrderFields =
    "<input name=item value=Apple><input name=item value=Pear><input name=item value='Plum'>"
    "<input name=who value='Ann &amp; Bo 中文 +%'>";

// A window on an eBook that records `smtpServer` as its mail server: its home page
// `index`, the template receipt.htm and the page thanks.htm.
std::unique_ptr<MainWindow> OpenMailPages(const std::string& smtpServer, OptionsRecord options,
                                          const std::string& index, const char* title = "Order") {
    TestEBookSpec spec;
    spec.files = {{"/src/site/index.htm", index},
                  Template("/src/site/receipt.htm", kReceipt),
                  {"/src/site/thanks.htm", "<title>Thanks</title>"}};
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.tail.SmtpServer = smtpServer;
    spec.options = options;
    spec.id = NextEBookId();
    const std::string path = TestFolder() + "/mail-" + std::to_string(spec.id[15]) + ".ebook";
    WriteTestEBook(path, spec);
    auto form = std::make_unique<MainWindow>(path, QStringList());
    form->show();
    form->activateWindow();
    EXPECT_TRUE(WaitFor([&] { return form->Shown(); }, 60000));
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == title; }, 60000))
        << form->windowTitle().toStdString();
    return form;
}

class FormSubmissionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }

    // Counts the window's submissions as they end.
    void Watch(MainWindow& form) {
        QObject::connect(&form.Forms(), &FormSubmissions::SubmissionDone, &form.Forms(),
                         [this] { ++done_; });
    }
    // The reader clicks the element and the submission it makes has been run.
    void ReaderSubmits(MainWindow& form, const char* id = "go") {
        const int before = done_;
        const auto at = ElementPoint(Browser(form), id);
        ASSERT_TRUE(at);
        ClickAt(Browser(form), *at);
        EXPECT_TRUE(WaitFor([&] { return done_ > before; }));
    }
    static std::string PageText(MainWindow& form, const char* script) {
        return RunScript(Browser(form), QString::fromLatin1(script)).toString().toStdString();
    }

    int done_ = 0;
};

// GENERATE shows the template filled in with what the engine's form posted: every item of
// the repeat block, and text with "&", "+", "%" and Chinese as it was typed. Fields named
// like the form's own properties (action, target, method) change nothing.
TEST_F(FormSubmissionsTest, GenerateShowsTheFilledInTemplate) {
    auto form =
        OpenPages({{"/src/site/index.htm",
                    FormPage("Order", "GENERATE?receipt.htm",
                             std::string(kOrderFields) + "<input type=hidden name=action value=a>"
                                                         "<input type=hidden name=target value=t>"
                                                         "<input type=hidden name=method value=m>"
                                                         "<select name=size><option>S"
                                                         "<option selected>L</select>")},
                   Template("/src/site/receipt.htm", kReceipt)},
                  "Order");
    Watch(*form);
    ReaderSubmits(*form);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "Receipt"; }));
    EXPECT_EQ(PageText(*form, "Array.from(document.querySelectorAll('li'))"
                              ".map(function (e) { return e.textContent; }).join('|')"),
              "Apple|Pear|Plum");
    EXPECT_EQ(PageText(*form, "document.getElementById('who').textContent"), "Ann & Bo 中文 +%");
    EXPECT_EQ(PageText(*form, "document.getElementById('size').textContent"), "L");
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
}

// A page in GBK: its answers are kept in UTF-8 (what feedback files and mails hold), and its
// GBK template shows them as typed.
TEST_F(FormSubmissionsTest, APageInGbkFillsItsGbkTemplate) {
    QStringEncoder gbk("GBK");
    const auto inGbk = [&gbk](const char* utf8) {
        const QByteArray bytes = gbk.encode(QString::fromUtf8(utf8));
        return bytes.toStdString();
    };
    auto form = OpenPages(
        {{"/src/site/index.htm",
          inGbk("<html><head><meta charset=gbk><title>订单</title></head><body>"
                "<form id=f method=post action='GENERATE?receipt.htm'>"
                "<input name=who value='张三 &amp; 李四'><input name=item value='茶'>"
                "<button id=go type=submit>Send</button></form></body></html>")},
         Template("/src/site/receipt.htm",
                  inGbk("<html><head><meta charset=gbk><title>收据</title></head><body>"
                        "<ul><!--@FWREPEAT@--><li><!--@item@--></li><!--@FWREPEND@--></ul>"
                        "<p id=who><!--@who@--></p></body></html>"))},
        "订单");
    Watch(*form);
    ReaderSubmits(*form);
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == QStringLiteral("收据"); }));
    EXPECT_EQ(PageText(*form, "document.getElementById('who').textContent"), "张三 & 李四");
    EXPECT_EQ(PageText(*form, "document.querySelector('li').textContent"), "茶");
    ASSERT_EQ(form->Forms().Stack().Entries().size(), 1u);
    const auto& kept = form->Forms().Stack().Entries()[0];
    EXPECT_NE(std::find(kept.fields.begin(), kept.fields.end(), "who=张三 & 李四"),
              kept.fields.end());
}

// STACK keeps the first form's answers and shows its next page; GENERATE on that page shows
// both forms' answers. The first form is sent with GET and a click, the second with POST
// and the Enter key.
TEST_F(FormSubmissionsTest, StackThenGenerateCombinesTwoForms) {
    auto form = OpenPages({{"/src/site/index.htm", FormPage("First", "STACK?one+second.htm",
                                                            "<input name=who value=Ann>", "get")},
                           {"/src/site/second.htm",
                            FormPage("Second", "GENERATE?receipt.htm",
                                     "<input name=item value=Tea><input name=item value=Cake>")},
                           Template("/src/site/receipt.htm", kReceipt)},
                          "First");
    Watch(*form);
    ReaderSubmits(*form);
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Second"; }));
    EXPECT_EQ(form->Forms().Stack().Entries().size(), 1u);
    // The reader sends the second form with Enter in its field.
    const int before = done_;
    RunScript(Browser(*form), QStringLiteral("document.querySelector('input').focus()"));
    PressKey(Browser(*form), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_TRUE(WaitFor([&] { return done_ > before; }));
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Receipt"; }));
    EXPECT_EQ(PageText(*form, "Array.from(document.querySelectorAll('li'))"
                              ".map(function (e) { return e.textContent; }).join('|')"),
              "Tea|Cake");
    EXPECT_EQ(PageText(*form, "document.getElementById('who').textContent"), "Ann");
}

// Submissions that stop with a message: nothing else happens (no dialog, no file, no
// mail, no next page, the stack as it was).
TEST_F(FormSubmissionsTest, StoppedSubmissionsShowTheirMessageAndNothingElse) {
    struct Case {
        const char* action;
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {"FILEC?Save+next.htm",
         "<input name=who value=Ann><input name=VALIDCREDITCARD value='4111 1111 1111 1112'>",
         "Credit Card number 4111 1111 1111 1112 is invalid"},
        // The window of an eBook without a mail server.
        {"SMTPC?orders@example.com+next.htm", "<input name=who value=Ann>",
         feedback::kNoSmtpServerMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TestPrompts().Clear();
        TestPrompts().fileAnswers = {QString::fromStdString(TestFolder() + "/never.fwd")};
        auto form = OpenPages(
            {{"/src/site/index.htm", FormPage("Order", "STACK?first", "<input name=a value=1>")},
             {"/src/site/second.htm", FormPage("Pay", c.action, c.fields)},
             {"/src/site/next.htm", "<title>Next</title>"}},
            "Order");
        Watch(*form);
        ReaderSubmits(*form);
        Browser(*form)->NavigatePage("/src/site/second.htm");
        ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Pay"; }));
        ReaderSubmits(*form);
        EXPECT_EQ(TestPrompts().messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(TestPrompts().errors.isEmpty());
        EXPECT_EQ(TestPrompts().fileAnswers.size(), 1);        // no save dialog
        EXPECT_EQ(TestPrompts().dialogs.size(), 0);            // no sending dialog
        EXPECT_EQ(form->Forms().Stack().Entries().size(), 1u); // the first form's answers only
        WaitFor([] { return false; }, 300);
        EXPECT_EQ(form->windowTitle().toStdString(), "Pay");
    }
}

// FILE writes the feedback file where the save dialog's answer says: plain, and enciphered
// under the eBook's key.
TEST_F(FormSubmissionsTest, FileSavesTheAnswersThroughTheSaveDialog) {
    for (const bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "enciphered" : "plain");
        TestPrompts().Clear();
        OptionsRecord options;
        options.EncryptFeedback = encrypt;
        options.EncryptionKey = "k3y-of-the-book";
        const std::string path = TestFolder() + (encrypt ? "/answers-e.fwe" : "/answers-p.fwd");
        TestPrompts().fileAnswers = {QString::fromStdString(path)};
        auto form = OpenPages(
            {{"/src/site/index.htm", FormPage("Survey", "FILEC?Save%20your%20answers+done.htm",
                                              "<input name=who value='Ann Lee'><input name=empty>"
                                              "<textarea name=note>two\nlines</textarea>")},
             {"/src/site/done.htm", "<title>Done</title>"}},
            "Survey", options, encrypt ? "file-e" : "file-p");
        Watch(*form);
        ReaderSubmits(*form);
        EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "Done"; }));
        EXPECT_EQ(TestPrompts().messages, QStringList{"Save your answers"});
        std::vector<uint8_t> bytes = fw::test::ReadFile(path);
        if (encrypt) feedback::DecipherFeedback(bytes, options.EncryptionKey);
        const std::string ebook =
            QFileInfo(QString::fromStdString(form->Book().Program().file)).fileName().toStdString();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
                  "who=Ann Lee\r\nnote=two\r\nlines\r\nPresentationFileName=" + ebook + "\r\n");
        EXPECT_EQ(form->Forms().Stack().Entries().size(), 0u); // FILEC empties it
    }
}

// While authoring, the preview's form actions use the page's settings as the options
// dialog stores them (here: feedback enciphered under the page's key), and mail has no
// server to go to.
TEST_F(FormSubmissionsTest, AuthoringPreviewUsesThePagesSettings) {
    const std::string root = TestFolder() + "/authoring-forms";
    const std::string program = root + "/program/folioweaver";
    const std::string page = root + "/site/index.htm";
    fw::test::WriteFile(program, "driver stand-in\n");
    fw::test::WriteFile(page, FormPage("Survey", "FILE?Save", "<input name=who value=Ann>"));
    fw::test::WriteFile(root + "/site/mail.htm",
                        FormPage("Mail", "SMTP?orders@example.com", "<input name=who value=Ann>"));
    {
        Registry registry;
        authoring::OptionsModel model;
        model.LoadDialog(registry, ProfileKey(page));
        model.SetChecked("cbEncryptFeedback", true);
        model.SetText("ebEncryptionKey", "preview-key");
        model.Confirm(registry, ProfileKey(page));
    }
    const std::string saved = root + "/answers.fwe";
    TestPrompts().fileAnswers = {QString::fromStdString(saved)};
    auto form = std::make_unique<MainWindow>(program, QStringList{QString::fromStdString(page)});
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->Shown() && form->windowTitle() == "Survey"; }, 60000));
    Watch(*form);
    ReaderSubmits(*form);
    std::vector<uint8_t> bytes = fw::test::ReadFile(saved);
    feedback::DecipherFeedback(bytes, "preview-key");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "who=Ann\r\nPresentationFileName=folioweaver\r\n");

    Browser(*form)->NavigatePage(root + "/site/mail.htm");
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Mail"; }));
    ReaderSubmits(*form);
    EXPECT_EQ(TestPrompts().messages.last().toStdString(), feedback::kNoSmtpServerMessage);
    EXPECT_TRUE(TestPrompts().dialogs.isEmpty());
}

// A form posted to an SMTP action reaches the mail server with the posted fields, through
// the sending dialog and its log; a recipient the server refuses is shown as a failure,
// with no next page and the stack as it was.
TEST_F(FormSubmissionsTest, SmtpMailsThePostedFields) {
    FW_NEED_PYTHON(python);
    fw::test::TempDir dir;
    fw::test::MailServer server(python, dir, {"--refuse", "refused@example.com"});
    OptionsRecord options;
    options.InlineEmail = true;
    options.EmailFrom = "book@example.com";
    QStringList logs;
    for (int i = 0; i < 2; ++i) {
        TestPrompts().dialogAnswers.push_back([&logs](QDialog& dialog) {
            const int result = dialog.exec(); // closes itself when the attempt has ended
            logs.append(dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText());
            return result;
        });
    }
    const std::string fields = "<input name=who value='Ann Lee'><input name=qty value=3>";
    auto form =
        OpenMailPages(server.Address(), options,
                      FormPage("Order", "SMTPC?orders@example.com+thanks.htm", fields) +
                          "<form method=post action='SMTPC?refused@example.com+thanks.htm'>" +
                          fields + "<button id=refused type=submit>Send</button></form>");
    Watch(*form);
    ReaderSubmits(*form, "refused");
    ASSERT_EQ(TestPrompts().errors.size(), 1);
    EXPECT_TRUE(TestPrompts().errors[0].contains(QStringLiteral("refused@example.com")))
        << TestPrompts().errors[0].toStdString();
    EXPECT_TRUE(form->Forms().Stack().Empty()); // as it was before
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(form->windowTitle().toStdString(), "Order");
    EXPECT_TRUE(server.Mails().empty());

    TestPrompts().errors.clear();
    ReaderSubmits(*form);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "Thanks"; }));
    EXPECT_EQ(TestPrompts().dialogs, (QStringList{"TfEmail", "TfEmail"}));
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].envelope,
              (std::vector<std::string>{"book@example.com", "orders@example.com"}));
    EXPECT_EQ(mails[0].subject, "Order from Folioweaver");
    EXPECT_NE(mails[0].body.find("who=Ann Lee\r\nqty=3\r\n"), std::string::npos) << mails[0].body;
    ASSERT_EQ(logs.size(), 2);
    EXPECT_FALSE(logs[0].contains(QStringLiteral("Sending data - OK"))) << logs[0].toStdString();
    EXPECT_TRUE(logs[1].contains(QStringLiteral("Sending data - OK"))) << logs[1].toStdString();
}

// Abort in the sending dialog ends the attempt: the failure is shown, nothing counts as
// sent, no next page, the stack as it was.
TEST_F(FormSubmissionsTest, AbortInTheSendingDialog) {
    // A server that takes the connection and never greets.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent,
                     [&] { held.append(silent.nextPendingConnection()); });
    QString status;
    TestPrompts().dialogAnswers.push_back([&](QDialog& dialog) {
        auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        EXPECT_TRUE(WaitFor([&] { return !memo->toPlainText().isEmpty() && !held.isEmpty(); }));
        status = dialog.findChild<QLabel*>(QStringLiteral("StatusLine"))->text();
        dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        return dialog.result();
    });
    auto form = OpenMailPages(
        QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()).toStdString(), {},
        FormPage("Order", "SMTPC?orders@example.com+thanks.htm", "<input name=who value=Ann>"));
    Watch(*form);
    ReaderSubmits(*form);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Connecting to 127.0.0.1")))
        << status.toStdString();
    ASSERT_EQ(TestPrompts().errors.size(), 1);
    EXPECT_TRUE(TestPrompts().errors[0].contains(QStringLiteral("orders@example.com")))
        << TestPrompts().errors[0].toStdString();
    EXPECT_EQ(form->Forms().Stack().Entries().size(), 0u); // as it was before the submission
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(form->windowTitle().toStdString(), "Order");
}

// PRINT prints the filled-in template on the hidden print page, through the print dialog
// (answered with a PDF file).
TEST_F(FormSubmissionsTest, PrintPrintsTheFilledInTemplate) {
    const std::string pdf = TestFolder() + "/receipt.pdf";
    TestPrompts().printAnswers = {QString::fromStdString(pdf)};
    auto form = OpenPages(
        {{"/src/site/index.htm", FormPage("Order", "PRINTC?receipt.htm+thanks.htm", kOrderFields)},
         Template("/src/site/receipt.htm", kReceipt),
         {"/src/site/thanks.htm", "<title>Thanks</title>"}},
        "Order");
    Watch(*form);
    ReaderSubmits(*form);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "Thanks"; }));
    EXPECT_EQ(TestPrompts().printDialogs, 1);
    const std::string text = fw::test::PdfPageText(pdf, 1);
    for (const char* word : {"Apple", "Pear", "Plum", "Ann"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
}

// The receipt page prints by itself: its dialogs are answered (alert closed, confirm and
// prompt cancelled) without showing, and the print goes on.
TEST_F(FormSubmissionsTest, AReceiptThatAsksPrintsWithoutAsking) {
    const std::string pdf = TestFolder() + "/asking-receipt.pdf";
    TestPrompts().printAnswers = {QString::fromStdString(pdf)};
    const std::string receipt =
        "<html><head><meta charset=utf-8><title>Receipt</title></head><body>"
        "<p><!--@item@--></p><script>alert('Printing');"
        "document.write('<p>asked ' + confirm('Sure?') + ' ' + prompt('Name?', 'Ann') + "
        "'</p>');</script></body></html>";
    auto form =
        OpenPages({{"/src/site/index.htm", FormPage("Order", "PRINT?receipt.htm", kOrderFields)},
                   Template("/src/site/receipt.htm", receipt)},
                  "Order");
    Watch(*form);
    ReaderSubmits(*form);
    EXPECT_EQ(TestPrompts().printDialogs, 1);
    EXPECT_TRUE(TestPrompts().pageDialogs.empty());
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    const std::string text = fw::test::PdfPageText(pdf, 1);
    EXPECT_NE(text.find("Apple"), std::string::npos) << text;
    EXPECT_NE(text.find("asked false null"), std::string::npos) << text;
}

// The reader closes the window while a form action waits: while the GENERATE page asks
// (alert) as it loads, and while the receipt's print dialog is up. The code that waits
// goes on with the window's browsers afterwards: the window goes out of sight at once and
// closes when the action has ended, its page taken down quietly (no fault shown) and a
// receipt already chosen still printed.
TEST_F(FormSubmissionsTest, TheWindowClosesWhileAnActionWaits) {
    struct Case {
        const char* what;
        const char* action;
        const char* receipt;
        bool closeInPrintDialog;
    };
    const Case cases[] = {
        {"GENERATE of a page that asks while it loads", "GENERATE?receipt.htm+thanks.htm",
         "<html><head><meta charset=utf-8><title>Receipt</title></head><body>"
         "<p><!--@item@--></p><script>alert('Loading');</script><p>more</p></body></html>",
         false},
        {"PRINT with the print dialog up", "PRINTC?receipt.htm+thanks.htm", kReceipt, true},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPrompts().Clear();
        const std::string pdf = TestFolder() + "/closing-" + std::to_string(++run) + ".pdf";
        TestPrompts().printAnswers = {QString::fromStdString(pdf)};
        auto form = OpenPages({{"/src/site/index.htm", FormPage("Order", c.action, kOrderFields)},
                               Template("/src/site/receipt.htm", c.receipt),
                               {"/src/site/thanks.htm", "<title>Thanks</title>"}},
                              "Order");
        MainWindow* window = form.get();
        if (c.closeInPrintDialog)
            TestPrompts().whilePrintDialog = [window] { window->close(); };
        else
            TestPrompts().pageDialogAnswer = [window](const PageDialogRequest& request) {
                window->close();
                return PageDialogAnswer{true, request.value, false};
            };
        Watch(*form);
        ReaderSubmits(*form);
        EXPECT_TRUE(WaitFor([&] { return !form->isVisible() && !Browser(*form); }));
        WaitFor([] { return false; }, 300);
        EXPECT_NE(form->windowTitle(), QStringLiteral("Thanks"));
        EXPECT_TRUE(TestPrompts().errors.isEmpty())
            << TestPrompts().errors.join('\n').toStdString();
        if (c.closeInPrintDialog) {
            EXPECT_EQ(TestPrompts().printDialogs, 1);
            const std::string text = fw::test::PdfPageText(pdf, 1);
            EXPECT_NE(text.find("Apple"), std::string::npos) << text;
        } else {
            EXPECT_EQ(TestPrompts().pageDialogs.size(), 1u);
        }
    }
}

// A page's script submits forms at load: the actions that take answers out of the window
// do not run (whether the engine submits them itself or through the submit event); STACK
// does, but its next page, a document for another program, is not handed out.
TEST_F(FormSubmissionsTest, AScriptsSubmissionsRunNothingThatLeavesTheWindow) {
    TestPrompts().fileAnswers = {QString::fromStdString(TestFolder() + "/script.fwd")};
    TestPrompts().printAnswers = {QString::fromStdString(TestFolder() + "/script.pdf")};
    auto form = OpenPages(
        {{"/src/site/index.htm",
          "<title>Quiz</title>"
          "<form id=a method=post action='FILE?save'><input name=x value=1></form>"
          "<form id=b method=post action='PRINT?receipt.htm'><input name=x value=2></form>"
          "<form id=c method=post action='SMTP?a@example.com'><input name=x value=3></form>"
          "<form id=d method=post action='MAPI?a@example.com'><input name=x value=4></form>"
          "<form id=e method=post action='FILE?again'><input name=x value=5></form>"
          "<form id=s method=post action='STACK?quiz+manual.pdf'><input name=x value=6></form>"
          "<script>"
          "['a', 'b', 'c', 'd'].forEach(function (id) {"
          "  document.getElementById(id).requestSubmit(); });"
          "document.getElementById('s').requestSubmit();"
          "setTimeout(function () { document.getElementById('e').submit(); }, 0);"
          "</script>"},
         {"/src/site/receipt.htm", kReceipt},
         {"/src/site/manual.pdf", "%PDF-1.4 stand-in"}},
        "Quiz");
    // The STACK form goes last: when it is on the stack, the others have been handled.
    const auto stacked = [&] {
        const auto& entries = form->Forms().Stack().Entries();
        return !entries.empty() && entries.back().key == "quiz";
    };
    EXPECT_TRUE(WaitFor(stacked, 10000));
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(form->Forms().Stack().Lines(), std::vector<std::string>{"x=6"});
    EXPECT_EQ(TestPrompts().fileAnswers.size(), 1);
    EXPECT_EQ(TestPrompts().printDialogs, 0);
    EXPECT_TRUE(TestPrompts().dialogs.isEmpty());
    EXPECT_TRUE(TestPrompts().messages.isEmpty())
        << TestPrompts().messages.join('\n').toStdString();
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    EXPECT_TRUE(TestDesktop().mailPrograms.isEmpty());
    EXPECT_TRUE(TestDesktop().opened.isEmpty());
    EXPECT_EQ(form->windowTitle().toStdString(), "Quiz");
}

// The next page of a form action is the page's choice, whoever submits the form: it never
// starts a program or leaves the window, however it is spelt (an escaped ">", a stored
// document), and neither does the page a GENERATE action shows. A forged message to the
// bridge's relay gets no more.
TEST_F(FormSubmissionsTest, ANextPageNeverStartsAProgramOrLeavesTheWindow) {
    const std::string submitAtLoad =
        "<script>onload = function () { document.getElementById('f').requestSubmit(); };"
        "</script>";
    const std::string forgeAtLoad =
        "<script>onload = function () { window.postMessage({ kind: 'fw-page-bridge-call',"
        "  name: 'formSubmitted', args: [location.href.replace(/[^/]*$/, '') +"
        "  'STACK?forged+%3Erun%20one', 'a=1', ''] }, '*'); };</script>";
    struct Case {
        const char* what;
        std::string page;
        bool reader;
        bool runs = true; // false: no form action of the eBook, nothing runs
    };
    const Case cases[] = {
        {"a script's GENERATE whose next page is an escaped program link",
         FormPage("Case", "GENERATE?receipt.htm+%3Erun%20one", "<input name=item value=1>") +
             submitAtLoad,
         false},
        {"a forged message to the relay", "<title>Case</title>" + forgeAtLoad, false},
        {"the reader's STACK whose next page is a program link",
         FormPage("Case", "STACK?q+%3Erun%20one", "<input name=a value=1>"), true},
        {"the reader's STACK whose next page is a program, in lower case",
         FormPage("Case", "STACK?q+%3erun", "<input name=a value=1>"), true},
        {"the reader's STACK whose next page is a stored document",
         FormPage("Case", "STACK?q+manual.pdf", "<input name=a value=1>"), true},
        {"the reader's GENERATE of a stored page whose name makes a program link",
         FormPage("Case", "GENERATE?%3Eprog.htm", "<input name=a value=1>"), true},
        {"the reader's form in a folder whose name makes a program link",
         FormPage("Case", "%3Etools/STACK?q+next.htm", "<input name=a value=1>"), true, false},
    };
    auto form = OpenPages({{"/src/site/index.htm", "<title>Start</title>"},
                           Template("/src/site/receipt.htm", kReceipt),
                           {"/src/site/manual.pdf", "%PDF-1.4 stand-in"},
                           {"/src/site/>prog.htm", "<title>Prog</title>"},
                           {"/src/site/>tools/next.htm", "<title>Next</title>"},
                           {"/src/site/case0.htm", cases[0].page},
                           {"/src/site/case1.htm", cases[1].page},
                           {"/src/site/case2.htm", cases[2].page},
                           {"/src/site/case3.htm", cases[3].page},
                           {"/src/site/case4.htm", cases[4].page},
                           {"/src/site/case5.htm", cases[5].page},
                           {"/src/site/case6.htm", cases[6].page}},
                          "Start");
    Watch(*form);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDesktop().Clear();
        const int before = done_;
        const QString page = QStringLiteral("case%1.htm").arg(index++);
        Browser(*form)->NavigatePage("/src/site/" + page.toStdString());
        if (c.reader) {
            ASSERT_TRUE(WaitFor([&] {
                return Browser(*form)->LocationURL().endsWith(page) && !Browser(*form)->Busy() &&
                       form->windowTitle() == "Case";
            }));
            if (c.runs) {
                ReaderSubmits(*form);
            } else {
                const auto at = ElementPoint(Browser(*form), "go");
                ASSERT_TRUE(at);
                ClickAt(Browser(*form), *at);
            }
        }
        if (c.runs) {
            EXPECT_TRUE(WaitFor([&] { return done_ > before; }));
        }
        WaitFor([] { return false; }, 500);
        EXPECT_TRUE(TestDesktop().programs.isEmpty())
            << TestDesktop().programs.join('\n').toStdString();
        EXPECT_TRUE(TestDesktop().opened.isEmpty());
        EXPECT_TRUE(TestDesktop().selves.isEmpty());
        EXPECT_TRUE(form->isVisible());
    }
    // A next page that is a page of the window is still shown, as before.
    Browser(*form)->NavigatePage("/src/site/index.htm");
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Start"; }));
    const int before = done_;
    RunScript(Browser(*form),
              QStringLiteral("window.postMessage({ kind: 'fw-page-bridge-call', name: "
                             "'formSubmitted', args: [location.href.replace(/[^/]*$/, '') + "
                             "'STACK?fine', 'a=1', ''] }, '*')"));
    EXPECT_TRUE(WaitFor([&] { return done_ > before; }));
    EXPECT_EQ(form->Forms().Stack().Entries().back().key, "fine");
}

// Answers are text: what a reader types (markup, a picture whose error runs a script, a
// script) shows in the filled-in page as typed, in a UTF-8 and a GBK template alike, and
// runs nothing there.
TEST_F(FormSubmissionsTest, AnswersFillTheTemplateAsText) {
    QStringEncoder gbk("GBK");
    const auto inGbk = [&gbk](const std::string& utf8) {
        const QByteArray bytes = gbk.encode(QString::fromStdString(utf8));
        return bytes.toStdString();
    };
    const std::string who = "<u>x</u><img src=nothing.png onerror=\"document.title='ran'\">";
    const std::string item = "<script>document.title='ran'</script>中";
    const auto escaped = [](const std::string& text) {
        return QString::fromStdString(text).toHtmlEscaped().replace('\'', "&#39;").toStdString();
    };
    const std::string fields = "<input name=who value=\"" + escaped(who) +
                               "\"><input name=item value=\"" + escaped(item) + "\">";
    for (const bool inGbkPages : {false, true}) {
        SCOPED_TRACE(inGbkPages ? "GBK" : "UTF-8");
        const char* charset = inGbkPages ? "gbk" : "utf-8";
        const std::string index = std::string("<html><head><meta charset=") + charset +
                                  "><title>Order</title></head><body><form id=f method=post "
                                  "action='GENERATE?receipt.htm'>" +
                                  fields +
                                  "<button id=go type=submit>Send</button></form></body></html>";
        const std::string receipt =
            std::string("<html><head><meta charset=") + charset +
            "><title>Receipt</title></head><body><ul><!--@FWREPEAT@--><li><!--@item@--></li>"
            "<!--@FWREPEND@--></ul><p id=who title=\"<!--@who@-->\"><!--@who@--></p>"
            "</body></html>";
        auto form =
            OpenPages({{"/src/site/index.htm", inGbkPages ? inGbk(index) : index},
                       Template("/src/site/receipt.htm", inGbkPages ? inGbk(receipt) : receipt)},
                      "Order");
        Watch(*form);
        ReaderSubmits(*form);
        ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Receipt"; }));
        EXPECT_EQ(PageText(*form, "document.getElementById('who').textContent"), who);
        EXPECT_EQ(PageText(*form, "document.getElementById('who').title"), who);
        EXPECT_EQ(PageText(*form, "document.querySelector('li').textContent"), item);
        EXPECT_EQ(PageText(*form, "String(document.querySelectorAll('u, img, script').length)"),
                  "0");
        WaitFor([] { return false; }, 300);
        EXPECT_EQ(form->windowTitle().toStdString(), "Receipt");
    }
}

// Frames of another origin (a data: frame), and documents a script makes (srcdoc, blob:),
// cannot use the page bridge: a message they forge to the relay neither ends the eBook nor
// submits a form. A frame of the eBook's own still can.
TEST_F(FormSubmissionsTest, OnlyTheEBooksOwnDocumentsUseTheBridge) {
    const QString forge = QStringLiteral(
        "var relay = 'fw-page-bridge-call', site = 'fv32pp:/src/site/';"
        "parent.postMessage({ kind: relay, name: 'specialLink', args: ['#FWEXIT'] }, '*');"
        "parent.postMessage({ kind: relay, name: 'formSubmitted',"
        "  args: [site + 'STACK?forged', 'a=1', ''] }, '*');"
        "parent.postMessage({ kind: 'posted' }, '*');");
    auto form = OpenPages(
        {{"/src/site/index.htm",
          "<title>Frames</title>"
          "<iframe id=data></iframe><iframe id=srcdoc></iframe><iframe id=blob></iframe>"
          "<iframe id=blank></iframe>"
          "<script>var posted = 0;"
          "addEventListener('message', function (e) {"
          "  if (e.data && e.data.kind === 'posted') ++posted; });"
          "</script>"},
         {"/src/site/own.htm",
          "<script>parent.postMessage({ kind: 'fw-page-bridge-call', name: 'formSubmitted',"
          "  args: ['fv32pp:/src/site/STACK?own', 'a=1', ''] }, '*');</script>"}},
        "Frames");
    Watch(*form);
    QSignalSpy ended(form.get(), &MainWindow::ApplicationEnd);
    // Each frame's script forges the calls: a data: frame, a srcdoc document, a blob:
    // document, and the blank document of a frame running a script the page gave it.
    RunScript(Browser(*form),
              QStringLiteral("(function (script) {"
                             "  var html = '<script>' + script + '</' + 'script>';"
                             "  document.getElementById('data').src ="
                             "      'data:text/html,' + encodeURIComponent(html);"
                             "  document.getElementById('srcdoc').srcdoc = html;"
                             "  document.getElementById('blob').src = URL.createObjectURL("
                             "      new Blob([html], { type: 'text/html' }));"
                             "  document.getElementById('blank').contentWindow.eval(script);"
                             "})(%1)")
                  .arg(QString::fromUtf8(QJsonDocument(QJsonArray{forge})
                                             .toJson(QJsonDocument::Compact)
                                             .mid(1)
                                             .chopped(1))));
    ASSERT_TRUE(WaitFor([&] { return RunScript(Browser(*form), "posted").toInt() == 4; }))
        << RunScript(Browser(*form), "posted").toInt();
    // The eBook's own frame, after them: its submission arrives.
    const int before = done_;
    RunScript(Browser(*form),
              QStringLiteral("var own = document.createElement('iframe');"
                             "own.src = 'own.htm'; document.body.appendChild(own);"));
    ASSERT_TRUE(WaitFor([&] { return done_ > before; }));
    WaitFor([] { return false; }, 500);
    std::vector<std::string> keys;
    for (const auto& entry : form->Forms().Stack().Entries())
        keys.push_back(entry.key);
    EXPECT_EQ(keys, std::vector<std::string>{"own"});
    EXPECT_EQ(ended.size(), 0);
    EXPECT_TRUE(form->isVisible());
}

// Forms in frames: the next page goes to the frame the action names, else to the form's
// own frame.
TEST_F(FormSubmissionsTest, NextPagesOfFormsInFrames) {
    auto form = OpenPages(
        {{"/src/site/index.htm",
          "<title>Frames</title><frameset cols='50%,50%'><frame name=menu src=menu.htm>"
          "<frame name=main src=blank.htm></frameset>"},
         {"/src/site/menu.htm",
          FormPage("Menu", "STACK?q+thanks.htm(main)", "<input name=a value=1>")},
         {"/src/site/blank.htm", FormPage("Blank", "STACK?r+thanks.htm", "<input name=b value=2>")},
         {"/src/site/thanks.htm", "<title>Thanks</title><p id=t>thanks</p>"}},
        "Frames");
    Watch(*form);
    BrowserView* browser = Browser(*form);
    const auto frameTitle = [&](int index) {
        return RunScript(browser,
                         QStringLiteral("(function () { try { return window.frames[%1]"
                                        ".document.title; } catch (e) { return 'x'; } })()")
                             .arg(index))
            .toString();
    };
    ASSERT_TRUE(WaitFor([&] { return frameTitle(0) == "Menu" && frameTitle(1) == "Blank"; }));
    // The reader submits the menu's form (a key in the page stands for the click).
    const auto submitIn = [&](int index) {
        const int before = done_;
        Browser(*form)->Page()->NoteReaderInput();
        RunScript(browser, QStringLiteral("window.frames[%1].document.getElementById('f')"
                                          ".requestSubmit()")
                               .arg(index));
        EXPECT_TRUE(WaitFor([&] { return done_ > before; }));
    };
    submitIn(0);
    EXPECT_TRUE(WaitFor([&] { return frameTitle(1) == "Thanks"; }));
    EXPECT_EQ(frameTitle(0), "Menu");
    RunScript(browser, QStringLiteral("window.frames[1].location.href = 'blank.htm'"));
    ASSERT_TRUE(WaitFor([&] { return frameTitle(1) == "Blank"; }));
    submitIn(1);
    EXPECT_TRUE(WaitFor([&] { return frameTitle(1) == "Thanks"; }));
    EXPECT_EQ(frameTitle(0), "Menu");
    EXPECT_EQ(form->Forms().Stack().Entries().size(), 2u);
}

// The page bridge takes a submission only for an internal URL whose last element starts with
// an action keyword, with fields as a form encodes them and a frame name; whatever else a
// script hands it is dropped.
TEST(PageBridgeForms, OnlyFormsOfTheEBooksActionsPass) {
    struct Case {
        QString action, fields, frame;
        bool passes;
    };
    const QString site = QStringLiteral("fv32pp:/src/site/");
    const Case cases[] = {
        {site + "SMTPC?a@example.com+thanks.htm(main)", "a=1&b=%E4%B8%AD+x", "menu", true},
        {site + "generate?receipt.htm", "", "", true},
        {"http://example.com/SMTP?a@example.com", "a=1", "", false},
        {"file:///tmp/FILE?x", "a=1", "", false},
        {site + "notes.txt", "a=1", "", false},
        {site + "SMTP?a@example.com/page.htm", "a=1", "", false}, // the last element decides
        {site + "STACK?q", QString::fromUtf8("a=中"), "", false}, // no form sends raw text
        {site + "STACK?q", "a=1\r\nb=2", "", false},
        {site + "STACK?q", "a=1", "main\n", false},
        {site + "STACK?q" + QString(9000, 'x'), "a=1", "", false},
        {site + "STACK?q", "a=1", QString(300, 'f'), false},
    };
    PageBridge bridge;
    QList<QStringList> passed;
    QObject::connect(&bridge, &PageBridge::FormSubmitted, &bridge,
                     [&](const QString& a, const QString& f, const QString& t) {
                         passed.append({a, f, t});
                     });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.left(80).toStdString());
        passed.clear();
        bridge.formSubmitted(c.action, c.fields, c.frame);
        ASSERT_EQ(passed.size(), c.passes ? 1 : 0);
        if (c.passes) {
            EXPECT_EQ(passed[0], (QStringList{c.action, c.fields, c.frame}));
        }
    }
}

// The sending dialog in the English interface.
TEST(SendingDialogLanguage, TheDialogReadsInTheInterfacesLanguage) {
    QTranslator english;
    ASSERT_TRUE(LoadEnglishInterface(english));
    QCoreApplication::installTranslator(&english);
    {
        SendingDialog dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Sending...");
        EXPECT_EQ(Control<QLabel>(dialog, "StatusLine")->text().toStdString(),
                  "Trying to send the data");
        EXPECT_EQ(Control<QPushButton>(dialog, "Button1")->text().toStdString(), "Abort");
    }
    QCoreApplication::removeTranslator(&english);
    SendingDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("正在传送..."));
}

// What the sender throws (memory, say) crosses to the caller of Send once the worker has
// ended, instead of ending the program; the steps reported before it reach the dialog.
TEST_F(FormSubmissionsTest, WhatTheSenderThrowsReachesTheCallerOfSend) {
    int sends = 0;
    SendingDialog dialog(nullptr,
                         [&](const feedback::SmtpMail&, const feedback::SmtpProgress& progress) {
                             ++sends;
                             progress.log("Connecting to mail.example.com");
                             throw std::bad_alloc();
                             return feedback::SmtpResult{};
                         });
    feedback::SmtpMail mail;
    mail.server = "mail.example.com";
    mail.sender = "ann@example.com";
    mail.recipient = "orders@example.com";
    EXPECT_THROW(dialog.Send(mail), std::bad_alloc);
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(Control<QPlainTextEdit>(dialog, "Memo1")->toPlainText().toStdString(),
              "Connecting to mail.example.com");
    EXPECT_THROW(dialog.Send(mail), std::bad_alloc); // the dialog may be used again
    EXPECT_EQ(sends, 2);
}

// A form to an outside server goes to the desktop, as a link there does.
TEST_F(FormSubmissionsTest, AFormToAnOutsideServerGoesToTheDesktop) {
    auto form =
        OpenPages({{"/src/site/index.htm", FormPage("Order", "http://orders.example.com/submit",
                                                    "<input name=a value=1>")}},
                  "Order");
    const auto at = ElementPoint(Browser(*form), "go");
    ASSERT_TRUE(at);
    ClickAt(Browser(*form), *at);
    ASSERT_TRUE(WaitFor([] { return !TestDesktop().opened.isEmpty(); }));
    EXPECT_EQ(TestDesktop().opened[0].host(), "orders.example.com");
    EXPECT_EQ(form->Forms().Stack().Entries().size(), 0u);
}

// MAPI hands the answers to the desktop's mail program (xdg-email with subject, body and
// recipient); a mail program that fails shows message 1.
TEST_F(FormSubmissionsTest, MapiHandsTheMailToTheMailProgram) {
    OptionsRecord options;
    options.InlineEmail = true;
    auto form =
        OpenPages({{"/src/site/index.htm", FormPage("Order", "MAPIC?orders@example.com+thanks.htm",
                                                    "<input name=who value='Ann Lee'>")},
                   {"/src/site/thanks.htm", "<title>Thanks</title>"}},
                  "Order", options);
    Watch(*form);
    ReaderSubmits(*form);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "Thanks"; }));
    ASSERT_EQ(TestDesktop().mailPrograms.size(), 1);
    const QStringList& line = TestDesktop().mailPrograms[0];
    ASSERT_GE(line.size(), 7);
    EXPECT_EQ(line[0], "xdg-email");
    EXPECT_EQ(line[line.indexOf("--subject") + 1], QStringLiteral("响应从Order"));
    EXPECT_TRUE(line[line.indexOf("--body") + 1].startsWith("who=Ann Lee\r\n"));
    EXPECT_EQ(line.last(), "orders@example.com");

    TestDesktop().mailProgramStatus = 3;
    Browser(*form)->NavigatePage("/src/site/index.htm");
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Order"; }));
    ReaderSubmits(*form);
    EXPECT_EQ(TestPrompts().messages, QStringList{"EMail via MAPI failed with MAPI code 3"});
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(form->windowTitle().toStdString(), "Order");
}

// The mail button drops down Mail and News: mail opens "mailto:" on the desktop, news its
// news program, or says that there is none.
TEST_F(FormSubmissionsTest, MailAndNewsCommands) {
    auto form = OpenPages({{"/src/site/index.htm", "<title>Home</title>"}}, "Home");
    auto* popup = Control<QMenu>(*form, "MailPopupMenu");
    ASSERT_NE(popup, nullptr);
    QAction* mail = Item(*form, "mpMail");
    QAction* news = Item(*form, "mpNews");
    ASSERT_TRUE(mail && news);
    EXPECT_EQ(mail->text(), Item(*form, "mMail")->text());
    EXPECT_EQ(news->text(), Item(*form, "mNews")->text());
    Control<QToolButton>(*form, "bMail")->click();
    EXPECT_TRUE(WaitFor([&] { return popup->isVisible(); }));
    popup->hide();

    mail->trigger();
    ASSERT_EQ(TestDesktop().opened.size(), 1);
    EXPECT_EQ(TestDesktop().opened[0].toString(), "mailto:");
    news->trigger();
    EXPECT_EQ(TestPrompts().errors, QStringList{"Newsreader not available or configured"});
    EXPECT_EQ(TestDesktop().opened.size(), 1);
    TestDesktop().urlHandlers = {"news"};
    news->trigger();
    ASSERT_EQ(TestDesktop().opened.size(), 2);
    EXPECT_EQ(TestDesktop().opened[1].scheme(), "news");
    EXPECT_EQ(TestPrompts().errors.size(), 1);
}

} // namespace
} // namespace fw::shell::test
