#pragma once
// The browser's options ("TfBrowserOptions", View > Options): what a reader may set for the
// embedded browser. Pictures ("cbShowPictures"), scripts ("cbRunScripts", with a note that
// some eBooks need them), smooth scrolling ("cbSmoothScrolling"), the standard and the
// fixed-width font family ("cbStandardFont", "cbFixedFont"), the minimum font size
// ("seMinimumFontSize", 0 none), "bDefaults" (Restore defaults: the controls show the
// engine's own options), "OKBtn" and "CancelBtn". Below the fonts, whether the pages of the
// eBook being read (in the authoring window: of the page previewed) may reach the network
// ("cbNetwork": ask first, allowed, blocked; "lNetworkHosts" names the hosts its pages
// tried); Restore defaults leaves it as it is, it is no option of the engine. It only shows
// and returns options; the browser part applies and keeps them.

#include "reader/NetworkConsent.h"
#include "shell/model/BrowserOptions.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace fw::shell {

class BrowserOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `options` are the reader's; `defaults` the engine's own, with its font families named
    // (an empty family of `options` is the default's).
    BrowserOptionsDialog(const BrowserOptions& options, BrowserOptions defaults, QWidget* parent);

    // The options the controls show; a family that is the default's is empty (it follows
    // the engine).
    BrowserOptions Options() const;
    // The controls show the engine's own options.
    void RestoreDefaults();

    // The network answer of the eBook (`forEBook`, else of the previewed page) and the hosts
    // its pages tried.
    void ShowNetwork(reader::NetworkAnswer answer, bool forEBook,
                     const std::vector<std::string>& hosts);
    // The network answer the control shows.
    reader::NetworkAnswer Network() const;

private:
    void ShowOptions(const BrowserOptions& options);

    BrowserOptions defaults_;
    QCheckBox* pictures_ = nullptr;
    QCheckBox* scripts_ = nullptr;
    QCheckBox* smooth_ = nullptr;
    QComboBox* standardFont_ = nullptr;
    QComboBox* fixedFont_ = nullptr;
    QSpinBox* minimumSize_ = nullptr;
    QLabel* networkLabel_ = nullptr;
    QComboBox* network_ = nullptr;
    QLabel* networkHosts_ = nullptr;
};

} // namespace fw::shell
