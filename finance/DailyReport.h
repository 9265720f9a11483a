#pragma once

#include "PagedQueryModel.h"
#include "SpreadsheetValue.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class QSqlRecord;
class SchemaCatalogue;

// One column of a daily report's list: its title and the journal column it
// shows (empty for the receipts report's remaining debt, worked out).
struct DailyReportColumn {
    QString title;
    QString column;
};

// What makes one of the three daily reports: its journal, the date column
// the range applies to, the list and the money column the total adds up.
struct DailyReportSetup {
    QString className;
    QString objectName;
    QString caption;
    QString journal;
    QString dateColumn;
    QString numberColumn; // orders the rows of one day
    QList<DailyReportColumn> columns;
    QList<int> widths;    // per list column, 序号 first
    QString moneyColumn;
    QString totalCaption;
    QString buttonCaption;
    bool exports = false; // exports a workbook; else prints

    static const DailyReportSetup &sales();         // Tselldate
    static const DailyReportSetup &goodsReceived(); // Tstockdate
    static const DailyReportSetup &receipts();      // Tsellpaydate

    QStringList titles() const; // "序号" and the list titles
};

// The index each report's list reads its journal along.
void addDailyReportIndexes(SchemaCatalogue &catalogue);

struct DailyReportResult {
    QList<QStringList> rows; // the texts of the list columns, 序号 not included
    QList<SpreadsheetColumn> columns; // what each list column holds, for an export
    double total = 0;
};

// The journal rows of a date range, both days included, and their total.
// Throws DbError.
class DailyReport
{
public:
    DailyReport(Database &db, const DailyReportSetup &setup);

    static QString noRowsText() { return QStringLiteral("没有找到相应的记录! "); }
    // The receipts report's 用户欠款: what stayed open after the receipt.
    static QString remainingDebtTitle() { return QStringLiteral("用户欠款"); }

    // The rows of the range by date and number, for a list that reads them
    // page by page; a row's list texts; the total of the money column.
    PagedStatement listing(const QDate &from, const QDate &to) const;
    QStringList cellsOf(const QSqlRecord &row) const;
    double total(const QDate &from, const QDate &to) const;
    // Every row of the range, and their total.
    DailyReportResult read(const QDate &from, const QDate &to) const;

private:
    Database &m_db;
    const DailyReportSetup &m_setup;
};
