#include "shell/dialogs/BrowserOptionsDialog.h"

#include "shell/language/ShellText.h"
#include "shell/platform/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fw::shell {

namespace {

QCheckBox* Check(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A list of the installed families (only the fixed-width ones when `fixed`).
QComboBox* FamilyList(QWidget* parent, const char* name, bool fixed) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const QString& family : QFontDatabase::families())
        if (!fixed || QFontDatabase::isFixedPitch(family)) list->addItem(family);
    return list;
}

// Shows `family` (added at the top when it is not installed, so that it is kept as it is).
void ShowFamily(QComboBox* list, const std::string& family) {
    const QString name = QString::fromStdString(family);
    int at = list->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at < 0) {
        list->insertItem(0, name);
        at = 0;
    }
    list->setCurrentIndex(at);
}

// The family shown, empty when it is the default's.
std::string ChosenFamily(const QComboBox* list, const std::string& engineFamily) {
    const std::string family = list->currentText().toStdString();
    if (family == engineFamily || !BrowserOptions::UsableFamily(family)) return {};
    return family;
}

} // namespace

BrowserOptionsDialog::BrowserOptionsDialog(const BrowserOptions& options, BrowserOptions defaults,
                                           QWidget* parent)
    : QDialog(parent), defaults_(std::move(defaults)) {
    setObjectName(QStringLiteral("TfBrowserOptions"));
    setWindowTitle(Folioweaver::tr("浏览器选项"));
    auto* column = new QVBoxLayout(this);

    auto* pages = new QGroupBox(Folioweaver::tr("网页"), this);
    auto* pageColumn = new QVBoxLayout(pages);
    pictures_ = Check(pages, "cbShowPictures", Folioweaver::tr("显示图片(&P)"));
    scripts_ = Check(pages, "cbRunScripts", Folioweaver::tr("运行脚本(&S)"));
    auto* note = new QLabel(Folioweaver::tr("有些电子书需要脚本才能正常工作."), pages);
    note->setObjectName(QStringLiteral("lScriptsNote"));
    note->setWordWrap(true);
    note->setIndent(20);
    smooth_ = Check(pages, "cbSmoothScrolling", Folioweaver::tr("平滑滚动(&M)"));
    pageColumn->addWidget(pictures_);
    pageColumn->addWidget(scripts_);
    pageColumn->addWidget(note);
    pageColumn->addWidget(smooth_);
    column->addWidget(pages);

    auto* fonts = new QGroupBox(Folioweaver::tr("字体"), this);
    auto* form = new QFormLayout(fonts);
    standardFont_ = FamilyList(fonts, "cbStandardFont", false);
    fixedFont_ = FamilyList(fonts, "cbFixedFont", true);
    minimumSize_ = new QSpinBox(fonts);
    minimumSize_->setObjectName(QStringLiteral("seMinimumFontSize"));
    minimumSize_->setRange(0, BrowserOptions::kLargestMinimumFontSize);
    minimumSize_->setSpecialValueText(Folioweaver::tr("无"));
    form->addRow(Folioweaver::tr("标准字体(&F):"), standardFont_);
    form->addRow(Folioweaver::tr("等宽字体(&X):"), fixedFont_);
    form->addRow(Folioweaver::tr("最小字号(&Z):"), minimumSize_);
    column->addWidget(fonts);

    // The eBook's own answer, not an option of the engine.
    auto* network = new QGroupBox(Folioweaver::tr("Network"), this);
    auto* networkForm = new QFormLayout(network);
    network_ = new QComboBox(network);
    network_->setObjectName(QStringLiteral("cbNetwork"));
    // In the order of reader::NetworkAnswer.
    network_->addItem(Folioweaver::tr("Ask first"));
    network_->addItem(Folioweaver::tr("Allowed"));
    network_->addItem(Folioweaver::tr("Blocked"));
    networkLabel_ = new QLabel(network);
    networkLabel_->setBuddy(network_);
    networkHosts_ = new QLabel(network);
    networkHosts_->setObjectName(QStringLiteral("lNetworkHosts"));
    networkHosts_->setTextFormat(Qt::PlainText); // hosts a page named
    networkHosts_->setWordWrap(true);
    networkForm->addRow(networkLabel_, network_);
    networkForm->addRow(networkHosts_);
    column->addWidget(network);
    ShowNetwork(reader::NetworkAnswer::Unasked, true, {});

    column->addLayout(DialogButtonRow(*this, {{"bDefaults", Folioweaver::tr("恢复默认值(&D)")}}));
    connect(findChild<QPushButton*>(QStringLiteral("bDefaults")), &QPushButton::clicked, this,
            &BrowserOptionsDialog::RestoreDefaults);

    ShowOptions(options);
}

void BrowserOptionsDialog::ShowOptions(const BrowserOptions& options) {
    pictures_->setChecked(options.showPictures);
    scripts_->setChecked(options.runScripts);
    smooth_->setChecked(options.smoothScrolling);
    ShowFamily(standardFont_,
               options.standardFont.empty() ? defaults_.standardFont : options.standardFont);
    ShowFamily(fixedFont_, options.fixedFont.empty() ? defaults_.fixedFont : options.fixedFont);
    minimumSize_->setValue(options.minimumFontSize);
}

void BrowserOptionsDialog::RestoreDefaults() {
    ShowOptions(defaults_);
}

void BrowserOptionsDialog::ShowNetwork(reader::NetworkAnswer answer, bool forEBook,
                                       const std::vector<std::string>& hosts) {
    networkLabel_->setText(forEBook ? Folioweaver::tr("This eBook's pages reach the network:")
                                    : Folioweaver::tr("This page reaches the network:"));
    network_->setCurrentIndex(int(answer));
    QStringList names;
    for (const std::string& host : hosts)
        names.append(QString::fromStdString(host));
    networkHosts_->setText(names.isEmpty() ? QString()
                                           : Folioweaver::tr("Tried: %1").arg(names.join(", ")));
    networkHosts_->setVisible(!names.isEmpty());
}

reader::NetworkAnswer BrowserOptionsDialog::Network() const {
    return reader::NetworkAnswer(network_->currentIndex());
}

BrowserOptions BrowserOptionsDialog::Options() const {
    BrowserOptions options;
    options.showPictures = pictures_->isChecked();
    options.runScripts = scripts_->isChecked();
    options.smoothScrolling = smooth_->isChecked();
    options.standardFont = ChosenFamily(standardFont_, defaults_.standardFont);
    options.fixedFont = ChosenFamily(fixedFont_, defaults_.fixedFont);
    options.minimumFontSize = minimumSize_->value();
    return options;
}

} // namespace fw::shell
