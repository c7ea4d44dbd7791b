/*
 * Shows one compile report as a non-modal dialog: a summary label with the counts and a flat list
 * with one row per report line. ShowReport replaces both each time and raises the dialog, so one
 * instance can be reused for later compiles. Activating a row emits PageChosen with the full path
 * kept under kPathRole, which is not the page text shown in the column.
 */
#include "shell/authoring/CompileReportDialog.h"

#include "shell/language/AccessibleNames.h"
#include "shell/language/ShellText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace fw::shell {

namespace {

// The order must follow ReportKind's values, because KindText indexes by size_t(kind). The texts
// are only marked for translation here and are translated when they are looked up.
constexpr std::array<const char*, authoring::kReportKinds> kKindTexts = {
    QT_TRANSLATE_NOOP("Folioweaver", "missing"),
    QT_TRANSLATE_NOOP("Folioweaver", "letter case"),
    QT_TRANSLATE_NOOP("Folioweaver", "absolute path"),
    QT_TRANSLATE_NOOP("Folioweaver", "outside address"),
    QT_TRANSLATE_NOOP("Folioweaver", "unreached page"),
    QT_TRANSLATE_NOOP("Folioweaver", "program link"),
    QT_TRANSLATE_NOOP("Folioweaver", "special link"),
    QT_TRANSLATE_NOOP("Folioweaver", "form action"),
};

// The row's page is kept under this role.
constexpr int kPathRole = Qt::UserRole;

} // namespace

CompileReportDialog::CompileReportDialog(QWidget* window) : QDialog(window) {
    setObjectName(QStringLiteral("fCompileReport"));
    setWindowTitle(Folioweaver::tr("Compile report"));
    setModal(false);
    resize(760, 420);

    auto* column = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("lReportSummary"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    column->addWidget(summary_);

    rows_ = new QTreeWidget(this);
    rows_->setObjectName(QStringLiteral("lvReport"));
    rows_->setRootIsDecorated(false);
    rows_->setUniformRowHeights(true);
    rows_->setSortingEnabled(false);
    rows_->setHeaderLabels({Folioweaver::tr("Page"), Folioweaver::tr("Line"),
                            Folioweaver::tr("Kind"), Folioweaver::tr("Target")});
    rows_->header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(rows_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // Column 0 shows line.Page, but the signal carries the PagePath stored under kPathRole.
        if (item) emit PageChosen(item->data(0, kPathRole).toString());
    });
    column->addWidget(rows_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(Folioweaver::tr("Close"));
    // Close only hides the dialog, so the same instance is kept for the next report.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    column->addWidget(buttons);
}

QString CompileReportDialog::KindText(authoring::ReportKind kind) {
    return Folioweaver::tr(kKindTexts[size_t(kind)]);
}

void CompileReportDialog::ShowReport(const authoring::CompileReport& report) {
    // listed counts the kinds that are not faults. For example, Counts of 3 missing and 2
    // unreached pages give 2 listed, if only the missing kind is a fault.
    size_t listed = 0;
    for (size_t k = 0; k < authoring::kReportKinds; ++k)
        if (!authoring::IsFault(authoring::ReportKind(k))) listed += report.Counts[k];
    QStringList counts;
    // Only kinds with a count above zero appear, for example "3 missing, 1 program link".
    for (size_t k = 0; k < authoring::kReportKinds; ++k)
        if (report.Counts[k] > 0)
            counts.append(QStringLiteral("%1 %2")
                              .arg(report.Counts[k])
                              .arg(KindText(authoring::ReportKind(k))));
    summary_->setText(Folioweaver::tr("%1 faults, %2 listed only, in %3 pages and style sheets: %4")
                          .arg(report.Faults())
                          .arg(listed)
                          .arg(report.FilesRead)
                          .arg(counts.join(QStringLiteral(", "))));

    rows_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(report.Lines.size()));
    for (const authoring::ReportLine& line : report.Lines) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromStdString(line.Page));
        // A Line of 0 leaves the cell empty; NameEmptyCells then handles such cells.
        item->setText(1, line.Line ? QString::number(line.Line) : QString());
        item->setText(2, KindText(line.Kind));
        item->setText(3, QString::fromStdString(line.Target));
        item->setData(0, kPathRole, QString::fromStdString(line.PagePath));
        if (!authoring::IsFault(line.Kind)) {
            // Listed only: drawn quieter than the faults.
            for (int c = 0; c < 4; ++c)
                item->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
        }
        items.append(item);
    }
    // The rows are added in one call after they are built, rather than one by one.
    rows_->addTopLevelItems(items);
    NameEmptyCells(*rows_); // a line without a line number
    // Only Page, Line and Kind fit their contents; Target keeps the width the header gives it.
    for (int c = 0; c < 3; ++c)
        rows_->resizeColumnToContents(c);
    show();
    raise();
}

} // namespace fw::shell
