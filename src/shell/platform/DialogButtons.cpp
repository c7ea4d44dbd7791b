#include "shell/platform/DialogButtons.h"

#include "shell/language/ShellText.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace fw::shell {

namespace {

QPushButton* MakeButton(QDialog& dialog, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, &dialog);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void AddExtras(QDialog& dialog, QHBoxLayout& row, std::initializer_list<DialogButton> buttons) {
    for (const DialogButton& extra : buttons) {
        row.addWidget(MakeButton(dialog, extra.name, extra.caption));
    }
}

} // namespace

QHBoxLayout* DialogButtonRow(QDialog& dialog, std::initializer_list<DialogButton> leading,
                             std::initializer_list<DialogButton> trailing) {
    auto* row = new QHBoxLayout;
    AddExtras(dialog, *row, leading);
    row->addStretch(1);
    QPushButton* ok = MakeButton(dialog, "OKBtn", Folioweaver::tr("确定"));
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(dialog, "CancelBtn", Folioweaver::tr("取消"));
    row->addWidget(ok);
    row->addWidget(cancel);
    AddExtras(dialog, *row, trailing);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return row;
}

} // namespace fw::shell
