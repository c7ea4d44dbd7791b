#pragma once
// The fixture of the explorer bar's kept pages (history and favorites): an eBook of a few
// pages, its window, and the tree of one pane, read and clicked as the reader does.

#include "ShellTestSupport.h"

#include "shell/MainWindow.h"
#include "shell/browser/BrowserView.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fw::shell::test {

class KeptPagesFixture : public ::testing::Test {
protected:
    using Names = std::vector<std::string>;

    // `treeName`: the objectName of the pane's tree.
    explicit KeptPagesFixture(const char* treeName) : treeName_(treeName) {}

    void SetUp() override {
        registry_ = UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }

    // Writes an eBook of a few pages (a new identifier each time) and returns its path.
    std::string WriteEBook(const OptionsRecord& options = {}) {
        TestEBookSpec spec;
        spec.files = {{"/src/site/index.htm", "<title>Home</title>"},
                      {"/src/site/a.htm", "<title>A</title>"},
                      {"/src/site/b.htm", "<title>B</title>"},
                      {"/src/site/c.htm", "<title>C</title>"},
                      {"/src/site/rd.htm", "<title>R&amp;D</title>"},
                      {"/src/site/same1.htm", "<title>Same</title>"},
                      {"/src/site/same2.htm", "<title>Same</title>"}};
        spec.tail.HomePage = "index.htm";
        spec.tail.SourceRoot = "/src/site";
        spec.options = options;
        spec.id = NextEBookId();
        ids_.push_back(spec.id);
        const std::string path =
            TestFolder() + "/kept-pages-" + std::to_string(spec.id[15]) + ".ebook";
        WriteTestEBook(path, spec);
        return path;
    }

    // Starts the eBook and waits for its first page, `title` (an eBook started again opens
    // the page it was left on).
    void Show(const std::string& path, const QString& title = QStringLiteral("Home")) {
        form_.reset();
        form_ = std::make_unique<MainWindow>(path, QStringList());
        form_->show();
        ASSERT_TRUE(WaitFor([&] { return form_->Shown(); }));
        ASSERT_TRUE(WaitFor([&] { return form_->windowTitle() == title; }, 60000));
    }

    BrowserView* Browser() const { return Control<BrowserView>(*form_, "WebBrowser1"); }
    QTreeWidget* Tree() const { return Control<QTreeWidget>(*form_, treeName_); }
    std::string Url() const { return Browser()->LocationURL().toStdString(); }

    // Shows a page of the site and waits for it.
    void Visit(const char* file, const QString& title) {
        Browser()->NavigatePage(std::string("/src/site/") + file);
        ASSERT_TRUE(WaitFor([&] {
            return Url() == std::string("fv32pp:/src/site/") + file &&
                   form_->windowTitle() == title;
        }));
    }

    Names TreeNames() const {
        Names names;
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            names.push_back(Tree()->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    void ClickNode(const char* caption) {
        const QList<QTreeWidgetItem*> nodes = Tree()->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(nodes.size(), 1) << caption;
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                          Tree()->visualItemRect(nodes[0]).center());
    }

    std::string registry_;
    std::vector<EBookIdBytes> ids_;
    std::unique_ptr<MainWindow> form_;

private:
    const char* treeName_;
};

} // namespace fw::shell::test
