// The real prompts (the toolkit's boxes), as a reader would get them: the text of a box is
// shown as it is, whatever markup a page or a file name puts in it.
#include "ShellTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

class RealPrompts : public ::testing::Test {
protected:
    void SetUp() override { SetPrompts(nullptr); }
    void TearDown() override { SetPrompts(&TestPrompts()); }

    // Runs `look` on the modal box once it is up, then closes it with `close`.
    void WhenShown(std::function<void(QWidget*)> look, std::function<void(QWidget*)> close) {
        QTimer::singleShot(0, [look = std::move(look), close = std::move(close)] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            look(box);
            close(box);
        });
    }
};

TEST_F(RealPrompts, MarkupInATextIsShownAsText) {
    const QString text = QStringLiteral("<b>bold</b> <img src='/etc/x.png'> a & b");
    auto rejectBox = [](QWidget* box) { static_cast<QDialog*>(box)->reject(); };
    auto plainBox = [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), text);
    };
    WhenShown(plainBox, rejectBox);
    CurrentPrompts().Message(nullptr, text);
    WhenShown(plainBox, rejectBox);
    CurrentPrompts().Error(nullptr, text);
    WhenShown(plainBox, [](QWidget* box) {
        static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    EXPECT_TRUE(CurrentPrompts().Confirm(nullptr, text));
    WhenShown(plainBox, [](QWidget* box) {
        static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(CurrentPrompts().WarnYesNo(nullptr, text));

    // A page's prompt(): the question is escaped, the answer comes back.
    WhenShown(
        [&](QWidget* widget) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->labelText().contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt;")));
            EXPECT_EQ(dialog->textValue(), QStringLiteral("start"));
            dialog->setTextValue(QStringLiteral("answer"));
        },
        [](QWidget* box) { static_cast<QDialog*>(box)->accept(); });
    QString value = QStringLiteral("start");
    EXPECT_TRUE(CurrentPrompts().AskText(nullptr, text, value));
    EXPECT_EQ(value, QStringLiteral("answer"));
}

} // namespace
} // namespace fw::shell::test
