#pragma once
// fetch() of the eBook's own files. This engine (Qt 6.4) refuses fetch() of a custom
// scheme whatever the scheme's flags say ("Failed to fetch"), while XMLHttpRequest of the
// same URL works; pages written for today's browsers load their data with fetch(). Each
// document of the profile therefore gets a small script in the page's own world, before
// its scripts run, that answers fetch() of a "fv32pp:" URL through XMLHttpRequest (method,
// headers, body, abort signal, status, headers and bytes of the answer) and hands every
// other URL to the engine's fetch(). A newer Qt has the scheme's own switch for it
// (FetchApiAllowed, set by RegisterContentScheme), and then no script is installed.
// Workers keep the engine's fetch().

#include <QString>

class QWebEngineProfile;

namespace fw::shell {

// Installs the script on every page of `profile` (nothing where the engine allows fetch()
// of the scheme itself).
void InstallFetchShim(QWebEngineProfile* profile);

// The script itself.
QString FetchShimScript();

} // namespace fw::shell
