// A kept page (a history entry, a favorite) is named by a page's title and holds the page's
// URL, both chosen by pages: what it holds is checked before the window goes anywhere. An
// entry that names a command of the window, a program or a page the eBook lacks is not
// opened, and the reader is told.
#include "KeptPagesFixture.h"

#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "reader/Favorites.h"
#include "shell/browsing/NavigationController.h"
#include "shell/explorer/FavoritesPane.h"
#include "shell/explorer/HistoryPane.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace fw::shell::test {
namespace {

struct KeptEntry {
    const char* name;
    const char* url;
};

const KeptEntry kRefused[] = {
    {"Exit", "fv32pp:/src/site/a.htm#FWEXIT"},
    {"Program", "fv32pp:/src/site/%3Erun.sh"},
    {"Missing", "fv32pp:/src/site/missing.htm"},
};

// How each pane's entries are kept and opened.
template <class Pane> struct KeptPane;

template <> struct KeptPane<HistoryPane> {
    static constexpr char kTree[] = "histTree";
    static constexpr char kName[] = "HistoryPane";
    static void KeepInStore(const std::string&, const EBookIdBytes&) {}
    // The visits the window records.
    static void KeepInWindow(MainWindow& form) {
        for (const KeptEntry& entry : kRefused)
            emit form.Navigation().PageRecorded(entry.name, entry.url);
    }
    static void ShowPane(MainWindow& form) { Item(form, "mBarHistory")->trigger(); }
    // A click on the entry's node.
    template <class Fixture> static void Open(Fixture& test, const char* name) {
        test.ClickNode(name);
    }
};

template <> struct KeptPane<FavoritesPane> {
    static constexpr char kTree[] = "Favlist";
    static constexpr char kName[] = "FavoritesPane";
    static void KeepInStore(const std::string& file, const EBookIdBytes& id) {
        Registry registry(file);
        reader::Favorites favorites(registry, BuildEBookKeys(id).favoritesKey);
        for (const KeptEntry& entry : kRefused)
            favorites.Add(entry.name, entry.url);
    }
    static void KeepInWindow(MainWindow&) {}
    static void ShowPane(MainWindow&) {}
    // The item of the Favorites menu as it drops down.
    template <class Fixture> static void Open(Fixture& test, const char* name) {
        auto* menu = Control<QMenu>(*test.form_, "mFavorites");
        emit menu->aboutToShow();
        QAction* item = nullptr;
        for (QAction* candidate : menu->actions())
            if (candidate->text() == QString::fromUtf8(name)) item = candidate;
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }
};

template <class Pane> class KeptPageRefusalTest : public KeptPagesFixture {
public:
    KeptPageRefusalTest() : KeptPagesFixture(KeptPane<Pane>::kTree) {}
    using KeptPagesFixture::ClickNode;
    using KeptPagesFixture::form_;
};

struct PaneNames {
    template <class Pane> static std::string GetName(int) { return KeptPane<Pane>::kName; }
};
using Panes = ::testing::Types<HistoryPane, FavoritesPane>;
TYPED_TEST_SUITE(KeptPageRefusalTest, Panes, PaneNames);

TYPED_TEST(KeptPageRefusalTest, AnEntryOpensOnlyAPageOfTheEBook) {
    using Kept = KeptPane<TypeParam>;
    const std::string path = this->WriteEBook();
    Kept::KeepInStore(this->registry_, this->ids_[0]);
    this->Show(path);
    Kept::KeepInWindow(*this->form_);
    Kept::ShowPane(*this->form_);
    QSignalSpy ended(this->form_.get(), &MainWindow::ApplicationEnd);
    for (const KeptEntry& entry : kRefused) {
        Control<QLabel>(*this->form_, "StatusPanel0")->clear();
        Kept::Open(*this, entry.name);
        QTest::qWait(200);
        EXPECT_EQ(this->Url(), "fv32pp:/src/site/index.htm") << entry.name;
        EXPECT_TRUE(Control<QLabel>(*this->form_, "StatusPanel0")->text().contains("not opened"))
            << entry.name;
    }
    EXPECT_EQ(ended.size(), 0);
    EXPECT_TRUE(this->form_->isVisible());
    EXPECT_TRUE(TestDesktop().programs.isEmpty());
    EXPECT_TRUE(TestDesktop().opened.isEmpty());
}

} // namespace
} // namespace fw::shell::test
