#include "shell/language/AccessibleNames.h"

#include "shell/language/ShellText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QWidget>

namespace fw::shell {

namespace {

// What the reader hears for a control that shows no text of its own: its name, then what
// it is for. Keyed by objectName ("Window/name" where the name is not the window's own
// alone); objectNames are the design's and never translated.
struct ExplicitText {
    const char* objectName;
    const char* name;
    const char* description;
};

constexpr ExplicitText kExplicitTexts[] = {
    {"Form1", QT_TRANSLATE_NOOP("Folioweaver", "Folioweaver"),
     QT_TRANSLATE_NOOP("Folioweaver", "The window showing the page")},
    {"WebBrowser1", QT_TRANSLATE_NOOP("Folioweaver", "Page"),
     QT_TRANSLATE_NOOP("Folioweaver", "The page being read")},
    {"HostPanel", QT_TRANSLATE_NOOP("Folioweaver", "Page"),
     QT_TRANSLATE_NOOP("Folioweaver", "The page being read")},
    {"PageHistory", QT_TRANSLATE_NOOP("Folioweaver", "Pages visited"),
     QT_TRANSLATE_NOOP("Folioweaver", "Opens a page visited before")},
    {"LeftHost", QT_TRANSLATE_NOOP("Folioweaver", "Explorer bar"),
     QT_TRANSLATE_NOOP("Folioweaver", "History, favorites and search of this eBook")},
    {"ebSearch", QT_TRANSLATE_NOOP("Folioweaver", "Words to search for"),
     QT_TRANSLATE_NOOP("Folioweaver", "The words the search looks for in this eBook")},
    {"cbSearchWhere", QT_TRANSLATE_NOOP("Folioweaver", "Search in"),
     QT_TRANSLATE_NOOP("Folioweaver", "Where the search looks: titles, keywords or all text")},
    {"sPC", QT_TRANSLATE_NOOP("Folioweaver", "Search results"),
     QT_TRANSLATE_NOOP("Folioweaver", "One tab for each search")},
    {"ResultTree", QT_TRANSLATE_NOOP("Folioweaver", "Pages found"),
     QT_TRANSLATE_NOOP("Folioweaver", "The pages this search found; Enter opens one")},
    {"ebFind", QT_TRANSLATE_NOOP("Folioweaver", "Find in page"),
     QT_TRANSLATE_NOOP("Folioweaver", "The text to find in the page being read")},
    {"FindBar", QT_TRANSLATE_NOOP("Folioweaver", "Find bar"),
     QT_TRANSLATE_NOOP("Folioweaver", "Finds text in the page being read")},
    {"histTree", QT_TRANSLATE_NOOP("Folioweaver", "History"),
     QT_TRANSLATE_NOOP("Folioweaver", "The pages read, by title; Enter opens one")},
    {"Favlist", QT_TRANSLATE_NOOP("Folioweaver", "Favorites"),
     QT_TRANSLATE_NOOP("Folioweaver", "The pages kept as favorites; Enter opens one")},
    {"mtbPopup", QT_TRANSLATE_NOOP("Folioweaver", "Tool bar menu"),
     QT_TRANSLATE_NOOP("Folioweaver", "Shows or hides the tool bar's text labels")},
    {"msPopup", QT_TRANSLATE_NOOP("Folioweaver", "Search results menu"),
     QT_TRANSLATE_NOOP("Folioweaver", "Removes a search's results")},
    {"MailPopupMenu", QT_TRANSLATE_NOOP("Folioweaver", "Mail menu"),
     QT_TRANSLATE_NOOP("Folioweaver", "Reads mail or news")},
    {"FontPopupMenu", QT_TRANSLATE_NOOP("Folioweaver", "Font size menu"),
     QT_TRANSLATE_NOOP("Folioweaver", "Sets the size of the page's text")},
    {"PageControl1", QT_TRANSLATE_NOOP("Folioweaver", "Compiler options"),
     QT_TRANSLATE_NOOP("Folioweaver", "The pages of the compiler options")},
    {"ebHiddenDirs", QT_TRANSLATE_NOOP("Folioweaver", "Added folders"),
     QT_TRANSLATE_NOOP("Folioweaver", "Folders compiled into the eBook beside the source folder")},
    {"DirList", QT_TRANSLATE_NOOP("Folioweaver", "Added folders"),
     QT_TRANSLATE_NOOP("Folioweaver", "Folders compiled into the eBook beside the source folder")},
    {"SourceText", QT_TRANSLATE_NOOP("Folioweaver", "Page source"),
     QT_TRANSLATE_NOOP("Folioweaver", "The HTML source of the page")},
    {"Memo1", QT_TRANSLATE_NOOP("Folioweaver", "Sending log"),
     QT_TRANSLATE_NOOP("Folioweaver", "What happened while the form's answers were sent")},
    {"fSplash", QT_TRANSLATE_NOOP("Folioweaver", "Folioweaver"),
     QT_TRANSLATE_NOOP("Folioweaver", "The eBook's splash screen while it starts")},
    {"AboutBox/Label2", QT_TRANSLATE_NOOP("Folioweaver", "Product site"),
     QT_TRANSLATE_NOOP("Folioweaver", "Opens the product's web site")},
    {"NetworkBar", QT_TRANSLATE_NOOP("Folioweaver", "Network bar"),
     QT_TRANSLATE_NOOP("Folioweaver", "Whether this eBook's pages may reach the network")},
};

const ExplicitText* ExplicitFor(const QWidget* widget) {
    const QByteArray name = widget->objectName().toLatin1();
    if (name.isEmpty()) return nullptr;
    const QWidget* window = widget->window();
    const QByteArray qualified =
        (window ? window->objectName().toLatin1() : QByteArray()) + '/' + name;
    for (const ExplicitText& text : kExplicitTexts)
        if (name == text.objectName || qualified == text.objectName) return &text;
    return nullptr;
}

// Dynamic properties: the name and description set here, so that only they are worked out
// again and a name a part set itself stays.
constexpr const char* kNameSet = "fwAccessibleNameSet";
constexpr const char* kDescriptionSet = "fwAccessibleDescriptionSet";

// A tool tip as plain text (a tool tip may be rich text, or plain text handed over as such).
QString PlainTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip.simplified();
    return QTextDocumentFragment::fromHtml(tip).toPlainText().simplified();
}

// The engine's own widgets inside the browser view: their accessibility is the engine's.
bool InsideBrowserView(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (up->inherits("QWebEngineView")) return true;
    return false;
}

// A label whose buddy is `widget`: the toolkit names the widget by it.
const QLabel* BuddyLabel(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (!parent) return nullptr;
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == widget) return label;
    return nullptr;
}

// The name the toolkit gives `widget` without one set: its own text.
QString OwnName(const QWidget* widget) {
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return CaptionHeard(button->text());
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return Qt::mightBeRichText(label->text()) ? PlainTip(label->text())
                                                  : label->text().simplified();
    if (auto* box = qobject_cast<const QGroupBox*>(widget)) return CaptionHeard(box->title());
    if (auto* menu = qobject_cast<const QMenu*>(widget)) return CaptionHeard(menu->windowTitle());
    if (widget->isWindow()) return widget->windowTitle().simplified();
    if (const QLabel* buddy = BuddyLabel(widget)) return CaptionHeard(buddy->text());
    return {};
}

// The text of a label beside `widget` in its parent's layout: the form's label of the
// field, the cell left of it in a grid, the item before it in a row.
QString LabelBeside(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (!layout) return {};
    // The layout holding the widget may be nested.
    QList<QLayout*> layouts{layout};
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        QLayout* current = layouts[i];
        const int index = current->indexOf(const_cast<QWidget*>(widget));
        if (index < 0) {
            for (int j = 0; j < current->count(); ++j)
                if (QLayout* inner = current->itemAt(j)->layout()) layouts.append(inner);
            continue;
        }
        QWidget* before = nullptr;
        if (auto* form = qobject_cast<QFormLayout*>(current)) {
            before = form->labelForField(const_cast<QWidget*>(widget));
        } else if (auto* grid = qobject_cast<QGridLayout*>(current)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            if (column > 0)
                if (QLayoutItem* item = grid->itemAtPosition(row, column - 1))
                    before = item->widget();
        } else if (qobject_cast<QBoxLayout*>(current) && index > 0) {
            before = current->itemAt(index - 1)->widget();
        }
        if (auto* label = qobject_cast<QLabel*>(before)) return CaptionHeard(label->text());
        return {};
    }
    return {};
}

// The caption of the tab that shows `widget`, when it is a page of a tab widget.
QString TabCaption(const QWidget* widget) {
    auto* stack = qobject_cast<const QStackedWidget*>(widget->parentWidget());
    auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs) return {};
    const int index = tabs->indexOf(const_cast<QWidget*>(widget));
    return index < 0 ? QString() : CaptionHeard(tabs->tabText(index));
}

// The control a toolkit part of a composite control belongs to: a combo box for its edit
// and its drop-down list (inside a popup of the combo box's own), a spin box for its edit,
// a tab widget for its tab bar; null for any other widget.
QWidget* OwnerOf(const QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    if (!parent) return nullptr;
    if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)) return parent;
    if (qobject_cast<const QTabBar*>(widget) && qobject_cast<QTabWidget*>(parent)) return parent;
    if (qobject_cast<const QAbstractItemView*>(widget))
        for (QWidget* up = parent; up; up = up->parentWidget())
            if (auto* combo = qobject_cast<QComboBox*>(up)) return combo;
    return nullptr;
}

QString DerivedName(const QWidget* widget);

// A name worked out from what the reader sees of `widget`; empty when it shows nothing.
QString DerivedName(const QWidget* widget) {
    if (const ExplicitText* text = ExplicitFor(widget))
        if (text->name) return Folioweaver::tr(text->name);
    if (QString tip = PlainTip(widget->toolTip()); !tip.isEmpty()) return tip;
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        if (!edit->placeholderText().isEmpty()) return edit->placeholderText().simplified();
    if (auto* menu = qobject_cast<const QMenu*>(widget))
        if (QString title = CaptionHeard(menu->title()); !title.isEmpty()) return title;
    if (QString tab = TabCaption(widget); !tab.isEmpty()) return tab;
    if (QString label = LabelBeside(widget); !label.isEmpty()) return label;
    // The edit or drop-down list of a combo box, a spin box's edit, a tab widget's tab bar:
    // their owner's (worked out here when the owner is not named yet: children show first).
    if (QWidget* owner = OwnerOf(widget)) {
        const QString name = AccessibleName(owner);
        return name.isEmpty() ? DerivedName(owner) : name;
    }
    // A control in a group box of its own: the box's title says what it holds.
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (auto* box = qobject_cast<const QGroupBox*>(up)) {
            if (QString title = CaptionHeard(box->title()); !title.isEmpty()) return title;
            break;
        }
    // The toolkit's menu of the menu bar's items that do not fit.
    if (qobject_cast<const QMenu*>(widget) && qobject_cast<QMenuBar*>(widget->parentWidget()))
        return Folioweaver::tr("More menus");
    if (QString status = widget->statusTip().simplified(); !status.isEmpty()) return status;
    return {};
}

void NameOne(QWidget* widget) {
    if (InsideBrowserView(widget)) return;

    // What was set here before is worked out again from today's texts.
    const QString nameSet = widget->property(kNameSet).toString();
    if (!nameSet.isEmpty() && widget->accessibleName() == nameSet) widget->setAccessibleName({});
    const QString descriptionSet = widget->property(kDescriptionSet).toString();
    if (!descriptionSet.isEmpty() && widget->accessibleDescription() == descriptionSet)
        widget->setAccessibleDescription({});

    if (AccessibleName(widget).isEmpty()) {
        const QString name = DerivedName(widget);
        if (!name.isEmpty()) widget->setAccessibleName(name);
        widget->setProperty(kNameSet, name);
    } else {
        widget->setProperty(kNameSet, QVariant());
    }
    if (AccessibleDescription(widget).isEmpty()) {
        QString description;
        if (const ExplicitText* text = ExplicitFor(widget); text && text->description)
            description = Folioweaver::tr(text->description);
        if (description.isEmpty()) description = widget->statusTip().simplified();
        if (description.isEmpty()) description = AccessibleName(widget);
        if (!description.isEmpty()) widget->setAccessibleDescription(description);
        widget->setProperty(kDescriptionSet, description);
    } else {
        widget->setProperty(kDescriptionSet, QVariant());
    }
    // A combo box's drop-down list is made when first asked for (a screen reader asks for
    // it before it ever shows): made now, it is named with its combo box.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        if (QAbstractItemView* list = combo->view()) NameOne(list);
}

class NameFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only events a live widget receives: the object is whole when they arrive.
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                // A window names its whole tree (hidden pages included); a widget shown
                // later (a new result tab, a bar) names itself, as each of its children
                // shown with it does.
                if (widget->isWindow())
                    NameControls(widget);
                else
                    NameOne(widget);
            }
            break;
        case QEvent::LanguageChange:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                NameControls(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

QString CaptionHeard(QString text) {
    static const QRegularExpression mnemonic(QStringLiteral("\\(&[^&)]\\)"));
    text.remove(mnemonic);
    QString heard;
    heard.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') heard += u'&', ++i;
            continue;
        }
        heard += text[i];
    }
    return heard.simplified();
}

QString AccessibleName(const QWidget* widget) {
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    return OwnName(widget);
}

QString AccessibleDescription(const QWidget* widget) {
    if (!widget->accessibleDescription().isEmpty()) return widget->accessibleDescription();
    return PlainTip(widget->toolTip());
}

void WatchAccessibleNames() {
    static NameFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new NameFilter(qApp);
    qApp->installEventFilter(filter);
}

void NameEmptyCells(QTreeWidget& tree) {
    const QTreeWidgetItem* header = tree.headerItem();
    for (int row = 0; row < tree.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = tree.topLevelItem(row);
        for (int column = 0; column < tree.columnCount(); ++column) {
            if (!item->text(column).isEmpty()) continue;
            item->setData(column, Qt::AccessibleTextRole,
                          Folioweaver::tr("%1: none").arg(header->text(column)));
        }
    }
}

void NameControls(QWidget* window) {
    if (!window) return;
    NameOne(window);
    for (QWidget* widget : window->findChildren<QWidget*>())
        NameOne(widget);
}

} // namespace fw::shell
