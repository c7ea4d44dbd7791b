#include "shell/window/StatusBarPart.h"

#include "shell/language/ShellText.h"
#include "shell/model/WindowRules.h"
#include "shell/window/ProgressPanel.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace fw::shell {

StatusBarPart::StatusBarPart(QWidget* window) : QStatusBar(window) {
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(true);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("StatusPanel0"));
    text_->setTextFormat(Qt::PlainText); // link names and page texts are no markup
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    progress_ = new ProgressPanel(this);
    product_ = new QLabel(QStringLiteral("Folioweaver 2000"), this);
    product_->setObjectName(QStringLiteral("StatusPanel2"));
    // The panel is 100 pixels wide, or as wide as its name in the desktop's font.
    product_->setFixedWidth(
        std::max(100, product_->fontMetrics().horizontalAdvance(product_->text()) +
                          2 * product_->fontMetrics().averageCharWidth()));
    product_->setAlignment(Qt::AlignCenter);
    signer_ = new QLabel(this);
    signer_->setObjectName(QStringLiteral("StatusSigner"));
    signer_->setTextFormat(Qt::PlainText);
    signer_->setEnabled(false); // quiet: drawn as the style draws what is not in use
    signer_->hide();
    addWidget(text_, 1);
    addPermanentWidget(signer_);
    addPermanentWidget(progress_);
    addPermanentWidget(product_);
    window->installEventFilter(this);
}

void StatusBarPart::SetStatusText(const QString& text) {
    link_.clear();
    text_->setText(text);
}

void StatusBarPart::SetLinkText(const QString& text) {
    text_->setText(text);
    link_ = text;
}

void StatusBarPart::ClearLinkText() {
    if (!link_.isEmpty() && text_->text() == link_) text_->clear();
    link_.clear();
}

void StatusBarPart::ShowProgress(int progress, int progressMax) {
    progress_->ShowProgress(progress, progressMax);
}

void StatusBarPart::ClearProductText() {
    product_->clear();
}

void StatusBarPart::SetSigner(const QString& fingerprint) {
    signer_->setText(fingerprint.isEmpty() ? QString()
                                           : Folioweaver::tr("Signed by %1").arg(fingerprint));
    signer_->setVisible(!fingerprint.isEmpty());
}

bool StatusBarPart::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == parent()) {
        const int width = static_cast<QWidget*>(watched)->frameGeometry().width();
        text_->setMaximumWidth(std::max(0, StatusTextPanelWidth(width)));
    }
    return QStatusBar::eventFilter(watched, event);
}

} // namespace fw::shell
