#pragma once
// Dark pages on a window's profile: while on, every document of the profile (frames too)
// gets a style sheet that gives it a dark background and light text, and pages are told
// that the reader prefers dark colours.
//
// - A page with a dark scheme of its own (a "color-scheme" that names dark, or rules for
//   prefers-color-scheme: dark) keeps its own look: its dark rules are made to apply and
//   nothing else of it is restyled. Its scripts see prefers-color-scheme: dark through
//   matchMedia (as it stood when the document was made).
// - Any other page gets the program's dark style sheet: dark backgrounds, light text and
//   borders. Pictures are never touched: img, picture, video, canvas, svg, objects and
//   frames keep their own pixels, and background images stay as they are (no filter
//   anywhere).
// - Only the screen: a print is the page as its author made it.
// The style lives in an element the program keeps in the document from a world of its
// own: a page's script that removes it or changes it sees it come back, as the page's
// own style sheets can still restyle the page as any page can restyle itself. The same
// sheet is adopted by the document too, which a page's content security policy does not
// refuse.
//
// Set works at once: new documents get the state through the profile's scripts, shown
// documents through the program's world in the page (every frame of the page's origin;
// a page with a frame of another origin is reloaded), and the page's own background (what
// shows before a document paints, and around an empty one) follows.

#include <QColor>
#include <QString>

class QWebEnginePage;
class QWebEngineProfile;

namespace fw::shell {

class DarkPages {
public:
    explicit DarkPages(QWebEngineProfile* profile) : profile_(profile) {}
    DarkPages(const DarkPages&) = delete;
    DarkPages& operator=(const DarkPages&) = delete;

    bool On() const { return on_; }
    // Dark pages on or off for the profile's new documents.
    void Set(bool on);
    // The state in force applied to a page shown now (its documents and its background).
    void ApplyTo(QWebEnginePage* page) const;

    // The background of pages while dark pages are on.
    static QColor Background();
    // The world the program keeps the style from (no page script runs in it).
    static constexpr int kWorld = 11;
    // The scripts (for the tests).
    static QString StyleScript(bool on);
    static QString MediaScript();

private:
    QWebEngineProfile* profile_;
    bool on_ = false;
};

} // namespace fw::shell
