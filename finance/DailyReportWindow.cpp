#include "DailyReportWindow.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "GridCells.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "ReceiptsDailyPrint.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "TotalsRunner.h"
#include "WorkbookFile.h"
#include "XlsxWorkbook.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kSystemInfo = docwindow::systemInfoTitle();

} // namespace

DailyReportWindow::DailyReportWindow(Database &db, const DailyReportSetup &setup, QWidget *parent)
    : QWidget(parent, docwindow::windowFlags())
    , m_db(db)
    , m_setup(setup)
    , m_total(new TotalsRunner(db, this))
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);

    QGroupBox *header = docwindow::makeHeaderBox(this);
    auto *fields = new QHBoxLayout(header);
    auto *fromLabel = new QLabel(QStringLiteral("查询日期      "), header);
    bsSkinMaskEdit1 = docwindow::makeEdit(header, QStringLiteral("bsSkinMaskEdit1"), fromLabel);
    auto *toLabel = new QLabel(QStringLiteral("至   "), header);
    bsSkinMaskEdit2 = docwindow::makeEdit(header, QStringLiteral("bsSkinMaskEdit2"), toLabel);
    for (QLineEdit *e : {bsSkinMaskEdit1, bsSkinMaskEdit2}) {
        e->setInputMask(QStringLiteral("9999-99-99;_"));
        e->setText(sql::dateText(QDate::currentDate()));
    }
    docwindow::enterMovesFocus(bsSkinMaskEdit1, bsSkinMaskEdit2);
    fields->addWidget(fromLabel);
    fields->addWidget(bsSkinMaskEdit1);
    fields->addWidget(toLabel);
    fields->addWidget(bsSkinMaskEdit2);
    fields->addStretch();

    StringGrid::Setup s;
    s.titles = setup.titles();
    s.widths = setup.widths;
    s.spareWidth = 3;
    s.rowCount = 100;
    s.keyColumn = 1;
    s.popupItems = {};
    s.accessibleName = setup.caption;
    StringGrid1 = docwindow::makeLineGrid(s, this);
    StringGrid1->setPopupEnabled(false);
    StringGrid1->setF8Enabled(false);
    docwindow::setGridEditable(StringGrid1, false);

    auto *totals = new QHBoxLayout;
    auto *totalLabel = new QLabel(setup.totalCaption, this);
    bsSkinEdit1 = docwindow::makeEdit(this, QStringLiteral("bsSkinEdit1"), totalLabel);
    bsSkinEdit1->setReadOnly(true);
    totals->addStretch();
    totals->addWidget(totalLabel);
    totals->addWidget(bsSkinEdit1);

    bsSkinButton1 = docwindow::makeButton(this, 1, QStringLiteral("查询"), &DailyReportWindow::bsSkinButton1Click);
    bsSkinButton2 = docwindow::makeButton(this, 2, setup.buttonCaption, &DailyReportWindow::bsSkinButton2Click);
    bsSkinButton3 = docwindow::makeButton(this, 3, QStringLiteral("退出"), &DailyReportWindow::bsSkinButton3Click);
    bsSkinButton2->setEnabled(false);
    docwindow::layOut(this, header, StringGrid1, docwindow::makeHint(QString(), this), totals,
                      docwindow::makeBusyPanel(this),
                      docwindow::buttonRow({bsSkinButton1, bsSkinButton2, bsSkinButton3}));
}

QString DailyReportWindow::cell(int col, int row) const
{
    return StringGrid1->cell(col, row);
}

QString DailyReportWindow::overwriteText(const QString &file)
{
    return workbookfile::overwriteText(file);
}

bool DailyReportWindow::totalPending() const
{
    return m_total->pending();
}

void DailyReportWindow::clearList()
{
    m_total->cancel();
    m_rows.clear();
    StringGrid1->changeLines([](GridLines &lines) { lines.clearLines(); });
}

void DailyReportWindow::bsSkinButton1Click()
{
    const QDate from = gridcells::parseDate(bsSkinMaskEdit1->text());
    const QDate to = gridcells::parseDate(bsSkinMaskEdit2->text());
    clearList();
    if (!from.isValid() || !to.isValid()) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请输入正确的日期! "), msgbox::Icon::Information);
        (from.isValid() ? bsSkinMaskEdit2 : bsSkinMaskEdit1)->setFocus();
        return;
    }
    DailyReportResult result;
    try {
        result = DailyReport(m_db, m_setup).read(from, to);
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    if (result.rows.isEmpty()) {
        msgbox::info(this, kSystemInfo, DailyReport::noRowsText(), msgbox::Icon::Information);
        return;
    }
    // Every row of the range is listed, however many.
    m_rows = result.rows;
    m_columns = result.columns;
    const QList<QStringList> rows = numberedRows();
    StringGrid1->changeLines([&](GridLines &lines) {
        lines.setRowCount(std::max(100, int(rows.size()) + 1));
        for (int i = 0; i < rows.size(); ++i)
            lines.writeRow(i + 1, QStringList{QString()} + rows.at(i).mid(1));
    });
    bsSkinButton2->setEnabled(true);
    // The total covers the whole range: it follows the list, summed on a
    // connection of its own.
    const DailyReportSetup &setup = m_setup;
    m_total->start<double>([&setup, from, to](Database &own) { return DailyReport(own, setup).total(from, to); },
                           [this](const double &total) { bsSkinEdit1->setText(numfmt::formatFixed(total, 2)); });
}

QList<QStringList> DailyReportWindow::numberedRows() const
{
    QList<QStringList> rows;
    for (int i = 0; i < m_rows.size(); ++i)
        rows << (QStringList{QString::number(i + 1)} + m_rows.at(i));
    return rows;
}

void DailyReportWindow::bsSkinButton2Click()
{
    if (m_setup.exports)
        exportWorkbook();
    else
        print();
}

void DailyReportWindow::exportWorkbook()
{
    const QString file = workbookfile::choose(this, m_setup.buttonCaption);
    if (file.isEmpty())
        return;
    XlsxWorkbook workbook;
    workbook.setColumns(QList<SpreadsheetColumn>{SpreadsheetColumn::Number} + m_columns);
    workbook.addTitles(m_setup.titles());
    for (const QStringList &row : numberedRows())
        workbook.addRow(row);
    QString error;
    workbookfile::reportSaved(this, workbook.saveAs(file, &error), error);
    // A further export needs a new query.
    bsSkinButton2->setEnabled(false);
}

void DailyReportWindow::print()
{
    if (m_rows.isEmpty()) {
        msgbox::info(this, kSystemInfo, docwindow::noLinesText());
        return;
    }
    report::ReportData data;
    try {
        data = ReceiptsDailyPrint::read(m_db, numberedRows(), bsSkinMaskEdit1->text(), bsSkinMaskEdit2->text());
    } catch (const DbError &) {
        msgbox::info(this, kSystemInfo, QStringLiteral("你执行失败! "));
        return;
    }
    ReceiptsDailyPrint(data).preview(this);
    clearList();
    bsSkinButton2->setEnabled(false);
}

void DailyReportWindow::bsSkinButton3Click()
{
    close();
}

Tselldate::Tselldate(QWidget *parent)
    : Tselldate(dm->Database1, parent)
{
}

Tselldate::Tselldate(Database &db, QWidget *parent)
    : DailyReportWindow(db, DailyReportSetup::sales(), parent)
{
}

Tstockdate::Tstockdate(QWidget *parent)
    : Tstockdate(dm->Database1, parent)
{
}

Tstockdate::Tstockdate(Database &db, QWidget *parent)
    : DailyReportWindow(db, DailyReportSetup::goodsReceived(), parent)
{
}

Tsellpaydate::Tsellpaydate(QWidget *parent)
    : Tsellpaydate(dm->Database1, parent)
{
}

Tsellpaydate::Tsellpaydate(Database &db, QWidget *parent)
    : DailyReportWindow(db, DailyReportSetup::receipts(), parent)
{
}
