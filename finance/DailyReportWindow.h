#pragma once

#include "DailyReport.h"
#include "WorkbookFile.h"

#include <QWidget>

class Database;
class QLineEdit;
class PagedQueryModel;
class QPushButton;
class QTableView;
class TotalsRunner;

// The frame of the three daily reports: a date range, 查询 listing the
// journal rows of it page by page as the list scrolls, with the total, and
// the export (sales and goods received) or the print (receipts) of every
// row of the range.
class DailyReportWindow : public QWidget
{
    Q_OBJECT
public:
    QTableView *grid() const { return StringGrid1; }
    // The text of a cell as listed, rows from 1 and 序号 in column 0; a row
    // not read yet is read first.
    QString cell(int col, int row) const;
    // The rows read so far.
    int listedRows() const;
    // The total of the last 查询 is still to come.
    bool totalPending() const;

    void bsSkinButton1Click(); // 查询
    void bsSkinButton2Click(); // export or print
    void bsSkinButton3Click(); // 退出

    static QString exportedText() { return workbookfile::exportedText(); }
    static QString exportFailedText() { return workbookfile::failedText(); }
    static QString overwriteText(const QString &file);

protected:
    DailyReportWindow(Database &db, const DailyReportSetup &setup, QWidget *parent);

private:
    void clearList();
    void exportWorkbook();
    void print();
    // Every row of the range last listed, numbered; throws DbError.
    // Every row of the range, numbered, and what each list column holds.
    QList<QStringList> numberedRows(QList<SpreadsheetColumn> *columns = nullptr) const;

    Database &m_db;
    const DailyReportSetup &m_setup;
    PagedQueryModel *m_rows;
    QDate m_from; // the range last listed
    QDate m_to;
    TotalsRunner *m_total = nullptr;

    QLineEdit *bsSkinMaskEdit1 = nullptr;
    QLineEdit *bsSkinMaskEdit2 = nullptr;
    QLineEdit *bsSkinEdit1 = nullptr; // the total
    QTableView *StringGrid1 = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
};

// "销售日报表" over the sales journal.
class Tselldate : public DailyReportWindow
{
    Q_OBJECT
public:
    explicit Tselldate(QWidget *parent = nullptr); // on dm->Database1
    explicit Tselldate(Database &db, QWidget *parent = nullptr);
};

// "入库日报表" over the purchase journal.
class Tstockdate : public DailyReportWindow
{
    Q_OBJECT
public:
    explicit Tstockdate(QWidget *parent = nullptr);
    explicit Tstockdate(Database &db, QWidget *parent = nullptr);
};

// "销售收款日报" over the receipt journal.
class Tsellpaydate : public DailyReportWindow
{
    Q_OBJECT
public:
    explicit Tsellpaydate(QWidget *parent = nullptr);
    explicit Tsellpaydate(Database &db, QWidget *parent = nullptr);
};
