#pragma once

class QWidget;

namespace vess {

class TransferReport;

// The report page's write button: asks for a file through the save dialog
// "SaveReportDlg" and copies the report there. An engine error is shown in
// an information box and leaves the report as it is.
void RptWriteBtnClick(QWidget *parent, const TransferReport &report);

} // namespace vess
