#pragma once
// The navigation rules' context for the window's eBook, for every part that asks the rules
// about a URL (the navigation controller, kept locations, form actions' next pages).

#include "shell/navigation/NavigationRules.h"

namespace fw::shell {

class EBookSession;

// Stored files the browser cannot show are those of the session's catalog that need an
// outside program (none while authoring). `session` must outlive the context.
NavigationContext NavigationContextOf(const EBookSession& session);

} // namespace fw::shell
