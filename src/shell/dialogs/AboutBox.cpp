#include "shell/dialogs/AboutBox.h"

#include "shell/language/PlainTexts.h"
#include "shell/language/ShellText.h"
#include "shell/platform/Desktop.h"
#include "shell/platform/Prompts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace fw::shell {

namespace {

QLabel* PlainLabel(const std::string& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(PlainText(text));
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* window, const reader::WebHelp& web, const QString& signer)
    : QDialog(window), web_(web) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(Folioweaver::tr("关于"));
    setMinimumWidth(492);

    auto* column = new QVBoxLayout(this);
    column->addWidget(PlainLabel(reader::AboutVersionLine(), "lVersion", this));
    column->addWidget(PlainLabel(
        reader::AboutPlatformLine(qVersion(), qWebEngineVersion(), qWebEngineChromiumVersion()),
        "lPlatform", this));
    auto* signedBy = new QLabel(this);
    signedBy->setObjectName(QStringLiteral("lSigner"));
    signedBy->setTextFormat(Qt::PlainText);
    signedBy->setTextInteractionFlags(Qt::TextSelectableByMouse);
    signedBy->setText(Folioweaver::tr("Signed by %1").arg(signer));
    signedBy->setVisible(!signer.isEmpty());
    column->addWidget(signedBy);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    column->addWidget(bevel);

    auto* site = new QLabel(this);
    site->setObjectName(QStringLiteral("Label2"));
    site->setTextFormat(Qt::RichText);
    site->setText(QStringLiteral("<a href=\"site\">%1</a>")
                      .arg(QString::fromStdString(web_.home).toHtmlEscaped()));
    site->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    site->setVisible(web_.offered);
    connect(site, &QLabel::linkActivated, this, [this] {
        if (web_.offered) CurrentDesktop().OpenUrl(QUrl(QString::fromStdString(web_.home)));
    });
    column->addWidget(site);
    column->addStretch(1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(Folioweaver::tr("确定"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    row->addStretch(1);
    column->addLayout(row);
}

void AboutBox::Show(QWidget* window, const reader::WebHelp& web, const QString& signer) {
    AboutBox box(window, web, signer);
    CurrentPrompts().RunDialog(box);
}

} // namespace fw::shell
