/*
 * Lists the journal rows of a range of days and passes that range on to a workbook or a print. A
 * query parses both dates, gives the list model a paged statement, remembers the range and then
 * starts the sum that fills the total field later. Export and print read the remembered range
 * again, because the list may hold just its first pages. A query that found rows therefore has to
 * come first, and the second button is disabled until then. The setup decides journal, titles,
 * widths and kind of output; the window keeps a reference to it, so it has to outlive the window.
 */
#include "DailyReportWindow.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "GridCells.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "PagedQueryModel.h"
#include "PickList.h"
#include "ReceiptsDailyPrint.h"
#include "Sql.h"
#include "Tdm.h"
#include "TotalsRunner.h"
#include "WorkbookFile.h"
#include "XlsxWorkbook.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

const QString kSystemInfo = docwindow::systemInfoTitle();

// The list: 序号, then each row's texts as the report shows them.
class DailyReportList : public PagedQueryModel
{
public:
    // One column more than the setup lists, for the row number in front: 6 journal columns give 7.
    // DailyReport keeps references to the database and the setup, so both have to outlive this
    // model.
    DailyReportList(Database &db, const DailyReportSetup &setup, QObject *parent)
        : PagedQueryModel(db, parent)
        , m_report(db, setup)
        , m_columns(int(setup.columns.size()) + 1)
    {
        setTitles(setup.titles());
    }

    // The table is flat: a valid parent is a cell, and cells have no children.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The row check keeps record() within the rows fetched so far. Roles other than the
        // display text get an empty value, which leaves font, colour and alignment to the view.
        if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount())
            return {};
        if (index.column() == 0)
            return QString::number(index.row() + 1);
        // cellsOf() knows nothing of the row number, so view column 3 shows text 2 of the row.
        // value() gives an empty string when the row has fewer texts.
        return m_report.cellsOf(record(index.row())).value(index.column() - 1);
    }

private:
    DailyReport m_report;
    int m_columns;
};

} // namespace

DailyReportWindow::DailyReportWindow(Database &db, const DailyReportSetup &setup, QWidget *parent)
    : QWidget(parent, docwindow::windowFlags())
    , m_db(db)
    , m_setup(setup)
    , m_rows(new DailyReportList(db, setup, this))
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
        // The mask goes in before the text, so that today's date is laid into its fixed places.
        e->setInputMask(QStringLiteral("9999-99-99;_"));
        e->setText(sql::dateText(QDate::currentDate()));
    }
    docwindow::enterMovesFocus(bsSkinMaskEdit1, bsSkinMaskEdit2);
    fields->addWidget(fromLabel);
    fields->addWidget(bsSkinMaskEdit1);
    fields->addWidget(toLabel);
    fields->addWidget(bsSkinMaskEdit2);
    fields->addStretch();

    StringGrid1 = picklist::makePagedList(this, m_rows, setup.titles(), setup.caption);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    // The widths count the number column, so index 0 is 序号 here, while index 0 of setup.columns is
    // the column after it.
    for (int c = 0; c < setup.widths.size(); ++c)
        StringGrid1->setColumnWidth(c, setup.widths.at(c));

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
    // There is nothing to output yet: m_from and m_to stay null dates until a query finds rows.
    bsSkinButton2->setEnabled(false);
    docwindow::layOut(this, header, StringGrid1, docwindow::makeHint(QString(), this), totals,
                      docwindow::makeBusyPanel(this),
                      docwindow::buttonRow({bsSkinButton1, bsSkinButton2, bsSkinButton3}));
}

QString DailyReportWindow::cell(int col, int row) const
{
    // A far row can take several pages, hence the loop. It also ends when the statement has no
    // more rows; the index is then invalid and the text comes back empty.
    while (row > m_rows->rowCount() && m_rows->canFetchMore())
        m_rows->fetchMore();
    return m_rows->data(m_rows->index(row - 1, col)).toString();
}

int DailyReportWindow::listedRows() const
{
    return m_rows->rowCount();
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
    // The sum is cancelled first, so that a total still being worked out for the old range does
    // not turn up beside the next list.
    m_total->cancel();
    m_rows->clear();
}

void DailyReportWindow::bsSkinButton1Click()
{
    const QDate from = gridcells::parseDate(bsSkinMaskEdit1->text());
    const QDate to = gridcells::parseDate(bsSkinMaskEdit2->text());
    clearList();
    // The old list is already gone here. The focus goes to the first wrong date: to the second
    // field only when the first one is valid.
    if (!from.isValid() || !to.isValid()) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请输入正确的日期! "), msgbox::Icon::Information);
        (from.isValid() ? bsSkinMaskEdit2 : bsSkinMaskEdit1)->setFocus();
        return;
    }
    const DailyReport report(m_db, m_setup);
    const PagedStatement listing = report.listing(from, to);
    // A failed read and an empty result both return before the range is stored, so m_from and m_to
    // belong to a query that found rows.
    if (!picklist::read(this, nullptr, [&] { m_rows->setStatement(listing); }))
        return;
    if (m_rows->rowCount() == 0) {
        msgbox::info(this, kSystemInfo, DailyReport::noRowsText(), msgbox::Icon::Information);
        return;
    }
    m_from = from;
    m_to = to;
    bsSkinButton2->setEnabled(true);
    // The total covers the whole range: it follows the list, summed on the
    // program's totals connection.
    const DailyReportSetup &setup = m_setup;
    // The first lambda works on the connection it is handed, with copies of the dates and without
    // touching the window. The second one writes to the window: a total of 1234.5 is shown as
    // 1234.50.
    m_total->start<double>([&setup, from, to](Database &own) { return DailyReport(own, setup).total(from, to); },
                           [this](const double &total) { bsSkinEdit1->setText(numfmt::formatFixed(total, 2)); });
}

QList<QStringList> DailyReportWindow::numberedRows(QList<SpreadsheetColumn> *columns) const
{
    // Read from the database, not from m_rows: with 450 rows in the range and 100 scrolled into
    // view, the model knows 100, but the output needs 450.
    const DailyReportResult result = DailyReport(m_db, m_setup).read(m_from, m_to);
    if (columns)
        *columns = result.columns;
    const QList<QStringList> &listed = result.rows;
    QList<QStringList> rows;
    for (int i = 0; i < listed.size(); ++i)
        rows << (QStringList{QString::number(i + 1)} + listed.at(i));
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
    // The file is chosen before the rows are read, so cancelling costs no query.
    const QString file = workbookfile::choose(this, m_setup.buttonCaption);
    if (file.isEmpty())
        return;
    XlsxWorkbook workbook;
    QList<QStringList> rows;
    QList<SpreadsheetColumn> columns;
    if (!picklist::read(this, nullptr, [&] { rows = numberedRows(&columns); }))
        return;
    // Each row starts with its number, which result.columns does not cover; without the extra
    // entry in front the column kinds would be shifted by one against the cells.
    workbook.setColumns(QList<SpreadsheetColumn>{SpreadsheetColumn::Number} + columns);
    workbook.addTitles(m_setup.titles());
    for (const QStringList &row : rows)
        workbook.addRow(row);
    QString error;
    workbookfile::reportSaved(this, workbook.saveAs(file, &error), error);
    // A further export needs a new query.
    bsSkinButton2->setEnabled(false);
}

void DailyReportWindow::print()
{
    if (m_rows->rowCount() == 0) {
        msgbox::info(this, kSystemInfo, docwindow::noLinesText());
        return;
    }
    report::ReportData data;
    // Both the rows and the print data come from the database. On an error the list and the button
    // stay as they are, so the print can be tried again.
    try {
        data = ReceiptsDailyPrint::read(m_db, numberedRows(), bsSkinMaskEdit1->text(), bsSkinMaskEdit2->text());
    } catch (const DbError &) {
        msgbox::info(this, kSystemInfo, QStringLiteral("你执行失败! "));
        return;
    }
    ReceiptsDailyPrint(data).preview(this);
    // The list is emptied after the preview, so a second print needs a new query.
    clearList();
    bsSkinButton2->setEnabled(false);
}

void DailyReportWindow::bsSkinButton3Click()
{
    close();
}

// Reads dm when the window is made, so the data module has to exist by then.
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

// The subclasses differ in nothing but the setup they hand to the frame.
Tsellpaydate::Tsellpaydate(Database &db, QWidget *parent)
    : DailyReportWindow(db, DailyReportSetup::receipts(), parent)
{
}
