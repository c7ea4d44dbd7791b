// The options dialogs' button rows, as Qt's dialogs behave: Enter presses the button that
// has the focus, whichever button of the row it is, and Enter on another control presses
// OK.
#include "ShellTestSupport.h"

#include "shell/authoring/CompilerOptionsDialog.h"
#include "shell/dialogs/BrowserOptionsDialog.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace fw::shell::test {
namespace {

// Builds each dialog in the table, presses Return on one control, and checks which button fired
// and how the dialog ended. MakeDialog maps the name "fOptions" to a CompilerOptionsDialog; any
// other name gets a BrowserOptionsDialog with default options. Each case shows the dialog and
// waits until it is exposed. It then puts a click spy on each of the four button names that the
// dialog has, and spies on accepted and rejected. Finally it focuses the named control, sends
// Return, and compares the spies and the dialog's visibility with the case.
std::unique_ptr<QDialog> MakeDialog(std::string_view name) {
    if (name == "fOptions") return std::make_unique<CompilerOptionsDialog>(nullptr);
    return std::make_unique<BrowserOptionsDialog>(BrowserOptions{}, BrowserOptions{}, nullptr);
}

// Open means neither accepted nor rejected fired, so the dialog must still be visible.
enum class Ends { Accepted, Rejected, Open };

TEST(DialogButtonsTest, EnterPressesTheFocusedButtonElseOk) {
    const struct {
        const char* dialog;  // objectName
        const char* focused; // the control that has the focus
        const char* pressed; // the button Enter presses
        Ends ends;
    } cases[] = {
        {"fOptions", "OKBtn", "OKBtn", Ends::Accepted},
        {"fOptions", "CancelBtn", "CancelBtn", Ends::Rejected},
        {"fOptions", "bHelp", "bHelp", Ends::Open},
        {"fOptions", "ebOutputFile", "OKBtn", Ends::Accepted},
        {"TfBrowserOptions", "OKBtn", "OKBtn", Ends::Accepted},
        {"TfBrowserOptions", "CancelBtn", "CancelBtn", Ends::Rejected},
        {"TfBrowserOptions", "bDefaults", "bDefaults", Ends::Open},
        {"TfBrowserOptions", "cbShowPictures", "OKBtn", Ends::Accepted},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.dialog) + " " + c.focused;
        std::unique_ptr<QDialog> dialog = MakeDialog(c.dialog);
        // Any name other than "fOptions" falls through to the browser dialog, so this check
        // catches a case whose dialog name matches no dialog.
        ASSERT_EQ(dialog->objectName(), QString::fromLatin1(c.dialog));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << what;
        std::map<std::string, std::unique_ptr<QSignalSpy>> clicks;
        // Each dialog has only some of these names, and a null control is skipped, so only the
        // buttons that exist get a spy.
        for (const char* name : {"OKBtn", "CancelBtn", "bHelp", "bDefaults"})
            if (auto* button = Control<QPushButton>(*dialog, name))
                clicks[name] = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
        QSignalSpy accepted(dialog.get(), &QDialog::accepted);
        QSignalSpy rejected(dialog.get(), &QDialog::rejected);

        QWidget* focused = Control(*dialog, c.focused);
        ASSERT_NE(focused, nullptr) << what;
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);

        // Exactly the expected button must have one click; every other spied button must have
        // none.
        for (const auto& [name, spy] : clicks)
            EXPECT_EQ(spy->count(), name == c.pressed ? 1 : 0) << what << ": " << name;
        EXPECT_EQ(accepted.count(), c.ends == Ends::Accepted ? 1 : 0) << what;
        EXPECT_EQ(rejected.count(), c.ends == Ends::Rejected ? 1 : 0) << what;
        // A press that accepts or rejects hides the dialog, so visibility must match Ends::Open.
        EXPECT_EQ(dialog->isVisible(), c.ends == Ends::Open) << what;
    }
}

} // namespace
} // namespace fw::shell::test
