#pragma once
// The about box ("AboutBox", TAboutBox of the design): the product and version line
// ("lVersion"), the versions of Qt and of the browser engine the program runs on
// ("lPlatform"), the key a signed eBook is signed with ("lSigner", shown only for a signed
// eBook), a divider ("Bevel1"), the product's web site as a link ("Label2", shown only when
// the build names the site; a click opens it with the desktop's handler) and the OK button
// ("Button1").
//
// Shown modally through the Prompts seam (Show), which tests answer.

#include "reader/HelpCommands.h"

#include <QDialog>

namespace fw::shell {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // `signer`: the fingerprint of the key the eBook presented is signed with; empty for
    // none.
    AboutBox(QWidget* window, const reader::WebHelp& web, const QString& signer = {});

    // Shows the about box over `window` until it is closed.
    static void Show(QWidget* window, const reader::WebHelp& web, const QString& signer = {});

private:
    reader::WebHelp web_;
};

} // namespace fw::shell
