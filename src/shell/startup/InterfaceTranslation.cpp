#include "shell/startup/InterfaceTranslation.h"

#include "core/Messages.h"
#include "core/StoredName.h"
#include "reader/Translation.h"
#include "shell/explorer/SearchPane.h"
#include "shell/language/AccessibleNames.h"
#include "shell/model/PresentedBook.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLoggingCategory>
#include <QTextDocument>
#include <QToolButton>

#include <map>
#include <string>

namespace fw::shell {

namespace {

Q_LOGGING_CATEGORY(lcTranslation, "folioweaver.translation", QtWarningMsg)

using reader::ControlKind;
using reader::TextTarget;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString ForLog(const std::string& text) {
    return QString::fromStdString(EscapeControls(text));
}

ControlKind KindOf(QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object))
        return action->isSeparator() ? ControlKind::Other : ControlKind::MenuItem;
    if (qobject_cast<QToolButton*>(object)) return ControlKind::ToolButton;
    if (qobject_cast<QCheckBox*>(object)) return ControlKind::CheckBox;
    if (qobject_cast<QAbstractButton*>(object)) return ControlKind::Button;
    return ControlKind::Other;
}

// A tool tip that shows exactly the text: one the toolkit would take for rich text is
// handed over as rich text that renders it literally.
QString PlainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString TextOf(QObject* control) {
    if (auto* action = qobject_cast<QAction*>(control)) return action->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    return {};
}

QString ToolTipOf(QObject* control) {
    if (auto* action = qobject_cast<QAction*>(control)) return action->toolTip();
    if (auto* widget = qobject_cast<QWidget*>(control)) return widget->toolTip();
    return {};
}

void SetText(QObject* control, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

void SetToolTip(QObject* control, const QString& toolTip) {
    if (auto* action = qobject_cast<QAction*>(control))
        action->setToolTip(toolTip);
    else if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setToolTip(toolTip);
}

// The window's named controls: for the plan, each name with its kind (a control that can
// take a text wins over another object of the same name, such as the menu widget behind a
// menu's item); for applying it, every object of that name and kind.
struct WindowControls {
    reader::ControlNames names;
    std::map<std::string, std::vector<QObject*>> objects;
};

WindowControls FindControls(QObject* window) {
    WindowControls found;
    for (QObject* object : window->findChildren<QObject*>()) {
        const std::string name = object->objectName().toStdString();
        if (name.empty()) continue;
        const ControlKind kind = KindOf(object);
        auto [at, added] = found.names.try_emplace(name, kind);
        if (!added && at->second == ControlKind::Other) at->second = kind;
        if (kind != ControlKind::Other) found.objects[name].push_back(object);
    }
    return found;
}

} // namespace

InterfaceTranslation::InterfaceTranslation(QObject* window, const PresentedBook& book)
    : window_(window), book_(book) {}

void InterfaceTranslation::ApplyTranslation() {
    if (!book_.PresentationMode()) return;
    Restore();
    // The names assistive technology reads follow the captions and tool tips set here.
    struct NameAgain {
        QObject* window;
        ~NameAgain() { NameControls(qobject_cast<QWidget*>(window)); }
    } nameAgain{window_};
    const reader::LoadedTranslation loaded = reader::LoadTranslation(book_.TranslationBlock());
    if (!loaded.problem.empty()) qCWarning(lcTranslation).noquote() << ForLog(loaded.problem);
    if (!loaded.file) return;
    const WindowControls controls = FindControls(window_);
    const reader::TranslationPlan plan = reader::PlanTranslation(*loaded.file, controls.names);
    for (const reader::TextChange& change : plan.changes) {
        const auto objects = controls.objects.find(change.objectName);
        if (objects == controls.objects.end()) continue;
        const QString text = Text(change.text);
        for (QObject* control : objects->second) {
            if (change.target != TextTarget::Hint) {
                Remember(control, false, TextOf(control));
                SetText(control, text);
            }
            if (change.target != TextTarget::Caption) {
                Remember(control, true, ToolTipOf(control));
                SetToolTip(control, PlainToolTip(text));
            }
        }
    }
    ApplyScopeList(plan);
    reader::ApplyMessages(plan);
    for (const std::string& note : plan.notes)
        qCInfo(lcTranslation).noquote() << ForLog(note);
}

void InterfaceTranslation::ApplyScopeList(const reader::TranslationPlan& plan) {
    const reader::ScopeListTexts& scope = plan.scope;
    auto* pane = window_->findChild<SearchPane*>();
    if (!pane || !(scope.titles || scope.keywords || scope.allText || scope.keywordsRemoved))
        return;
    scopeChanged_ = pane;
    if (scope.keywordsRemoved) pane->RemoveKeywordsEntry();
    using search::SearchScope;
    if (scope.titles) pane->SetScopeText(SearchScope::Titles, Text(*scope.titles));
    if (scope.keywords) pane->SetScopeText(SearchScope::Keywords, Text(*scope.keywords));
    if (scope.allText) pane->SetScopeText(SearchScope::AllText, Text(*scope.allText));
}

void InterfaceTranslation::Remember(QObject* control, bool hint, const QString& before) {
    for (const Replaced& r : replaced_)
        if (r.control == control && r.hint == hint) return; // the first text is the design's
    replaced_.push_back({control, hint, before});
}

void InterfaceTranslation::Restore() {
    for (auto r = replaced_.rbegin(); r != replaced_.rend(); ++r) {
        if (!r->control) continue;
        if (r->hint)
            SetToolTip(r->control, r->before);
        else
            SetText(r->control, r->before);
    }
    replaced_.clear();
    if (scopeChanged_) scopeChanged_->RestoreScopeList();
    scopeChanged_.clear();
    ResetMessageTexts();
}

} // namespace fw::shell
