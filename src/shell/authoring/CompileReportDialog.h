#pragma once
// The compile report in the authoring window ("fCompileReport"): shown after a compile
// whose report lists anything, beside the window (not modal), one row per line of the
// report ("lvReport": page, line, kind, target) under a summary of the counts
// ("lReportSummary"). Activating a row (double click, Enter) asks for its page in the preview
// (PageChosen); the dialog stays open, so the author can go through the rows.

#include "authoring/CompileReport.h"

#include <QDialog>
#include <QString>

class QLabel;
class QTreeWidget;

namespace fw::shell {

class CompileReportDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompileReportDialog(QWidget* window);

    // Shows `report` (replacing the one shown before) and raises the dialog.
    void ShowReport(const authoring::CompileReport& report);

    // The kind as the window names it.
    static QString KindText(authoring::ReportKind kind);

signals:
    // The full path of the page of a row the author activated.
    void PageChosen(const QString& path);

private:
    QLabel* summary_ = nullptr;
    QTreeWidget* rows_ = nullptr;
};

} // namespace fw::shell
