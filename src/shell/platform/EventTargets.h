#pragma once
// Whose event it is, for the application-wide event filters. Every object's events pass
// such a filter, some while their object is being destroyed or belongs to the engine's
// own classes, so the object seen is only compared as a pointer, never called.

#include <QObject>
#include <QWidget>

namespace fw::shell {

// `watched` as `root` itself or one of its descendant widgets in the same window; null
// for every other object.
inline QWidget* WidgetWithin(const QObject* watched, QWidget* root) {
    if (!watched || !root) return nullptr;
    if (watched == root) return root;
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        if (widget == watched) return widget->window() == root->window() ? widget : nullptr;
    return nullptr;
}

} // namespace fw::shell
