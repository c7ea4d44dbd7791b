#pragma once
// The navigation rules' context for the window's eBook, for every part that asks the rules
// about a URL (the navigation controller, kept locations, form actions' next pages, search
// hits).

#include "shell/model/NavigationRules.h"

namespace fw::shell {

class PresentedBook;

// Stored files the browser cannot show are those of the book's catalog that need an outside
// program (none while authoring). `book` must outlive the context.
NavigationContext NavigationContextOf(const PresentedBook& book);

} // namespace fw::shell
