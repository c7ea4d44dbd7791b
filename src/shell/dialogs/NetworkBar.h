#pragma once
// The question bar above the page ("NetworkBar"), as browsers ask for a permission: the
// first time a page of the eBook tries to reach a network address while the reader has not
// answered, "This eBook wants to reach example.org" (the host of that first request) with
// "Allow" ("bNetworkAllow") and "Block" ("bNetworkBlock"); the question is "lNetworkQuestion".
// Until the reader allows, every such request is refused (the window's profile asks
// reader::NetworkConsent for each one); the bar is shown once per eBook and window, and
// stays until it is answered.
//
// The answer is the eBook's, kept in the Registry under its network key; in the authoring
// window, the previewed source page's (kPreviewNetworkKey), and the bar says "This page
// wants to reach ...". What the window presents is followed whenever the program navigates
// (before the navigation reaches the engine, so that no request of the new page is judged
// by the answer of the page before) and at each page load: another eBook opened in the
// window, or another page opened for preview, brings its own answer.
// View > Options changes the answer too (BrowserOptionsPart, through Choose). An answer
// that lets the page reach more (or less) than before reloads the page.

#include "reader/NetworkConsent.h"

#include <QFrame>

#include <string>
#include <vector>

class QLabel;

namespace fw::shell {

class BrowserHost;
class PresentedBook;
class SettingsStore;

class NetworkBar : public QFrame {
    Q_OBJECT
public:
    NetworkBar(const PresentedBook& book, SettingsStore& settings, BrowserHost& host,
               QWidget* parent);

    // The answer in force for what the window presents.
    reader::NetworkAnswer Answer();
    // The hosts pages tried since the eBook (or previewed page) was opened, each once.
    std::vector<std::string> Hosts() const;
    // Whether the answer is an eBook's (else a previewed page's).
    bool ForEBook() const;

    // The reader's answer: in force at once, kept, the bar taken down; the page is reloaded
    // when the answer lets it reach more, or less, than before.
    void Choose(reader::NetworkAnswer answer);

signals:
    // The bar asks about `host`.
    void Asked(const QString& host);

private:
    void Ask();
    // The answer of what the window presents now, loaded when that changed.
    void FollowPresented();

    const PresentedBook& book_;
    SettingsStore& settings_;
    BrowserHost& host_;
    reader::NetworkConsent& consent_;
    QLabel* question_ = nullptr;
    // Where the answer in force is kept: a Registry key and value (empty key: nowhere, a
    // preview without a page), and whether any is followed yet.
    std::string key_, value_;
    bool following_ = false;
};

} // namespace fw::shell
