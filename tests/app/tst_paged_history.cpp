/*
 * Seeds a scratch database with a few rows and reads each long list twice: through PagedQueryModel
 * in small pages, and as one plain query. Both readings turn a row into text with rowText, so
 * whole lists compare as strings and the expected rows can be written as literals. Each list must
 * first match its unpaged twin and then the literal order and sums, because two equally wrong
 * readings would still agree. The rows go in out of their expected order, so insertion order
 * cannot pass for sorting.
 */
#include "HistoryQuery.h"
#include "OpenLines.h"
#include "PagedQueryModel.h"
#include "PelodrinSchema.h"
#include "PostedReceipts.h"
#include "PostedSales.h"
#include "RowInsert.h"
#include "SalesHistoryMembers.h"
#include "Sql.h"
#include "StockOnHand.h"
#include "TestDatabase.h"

#include <QSqlRecord>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Trimming keeps column padding out of the comparison, and a null cell becomes an empty one. A
// value that itself held a bar would shift the later cells that column() cuts out.
QString rowText(const QSqlRecord &row)
{
    QStringList cells;
    for (int c = 0; c < row.count(); ++c)
        cells << row.value(c).toString().trimmed();
    return cells.join(u'|');
}

// Every row as a list reads it, two rows a page.
QStringList paged(Database &db, const PagedStatement &statement)
{
    PagedQueryModel list(db, nullptr, 2);
    list.setStatement(statement);
    // Rows are read after the last fetch, so the comparison covers the whole list and not just the
    // pages loaded so far.
    while (list.canFetchMore())
        list.fetchMore();
    QStringList rows;
    for (int r = 0; r < list.rowCount(); ++r)
        rows << rowText(list.record(r));
    return rows;
}

QStringList unpaged(Database &db, const PagedStatement &statement)
{
    // The reference reading: the same text and bound values in a single query, with no page
    // boundary at all.
    QSqlQuery q = sql::exec(db, statement.text(), statement.boundValues());
    QStringList rows;
    while (q.next())
        rows << rowText(q.record());
    return rows;
}

// Cuts one cell out of each row text, counting from 0: index 1 of "ST_20240304001|3|30" is "3". An
// index past the last cell gives an empty string instead of failing.
QStringList column(const QStringList &rows, int index)
{
    QStringList cells;
    for (const QString &row : rows)
        cells << row.section(u'|', index, index);
    return cells;
}

// The total is ten times the quantity and ignores what was returned: 4 pieces with 1 returned
// still store 40.
void receiptLine(Database &db, const QString &stockno, int stid, const QString &depot, int quantity, int returned)
{
    sql::insertRow(db, u"stocktable2"_s,
                   {{u"stockno"_s, stockno}, {u"stid"_s, stid}, {u"supplier"_s, u"洛阳轴承"_s}, {u"model"_s, u"6204"_s},
                    {u"company"_s, u"NSK"_s}, {u"depot"_s, depot}, {u"quantity"_s, quantity},
                    {u"alquantity"_s, returned}, {u"total"_s, quantity * 10.0}, {u"stocktime"_s, u"2024-03-04"_s}});
}

// A quantity of 0 stands for a line taken back in full.
void saleLine(Database &db, const QString &sellid, int seid, int quantity)
{
    sql::insertRow(db, u"selltable2"_s,
                   {{u"sellid"_s, sellid}, {u"seid"_s, seid}, {u"client"_s, u"华东机电"_s}, {u"model"_s, u"6204"_s},
                    {u"company"_s, u"NSK"_s}, {u"quantity"_s, quantity}, {u"sumtotal"_s, quantity * 12.5},
                    {u"selltime"_s, u"2024-03-04"_s}});
}

// A line is settled when already equals total: 70 of 70 is, 40 of 100 is not.
void receivable(Database &db, const QString &sellno, int seid, const QString &day, const QString &client, double total,
                double already)
{
    sql::insertRow(db, u"sellfinance"_s,
                   {{u"sellno"_s, sellno}, {u"seid"_s, seid}, {u"selltime"_s, day}, {u"client"_s, client},
                    {u"quantity"_s, 1}, {u"total"_s, total}, {u"alreadytotal"_s, already}});
}

// A negative quantity makes a return, with a negative total as well: -1 stores -12.5.
void journal(Database &db, const QString &srid, const QString &day, const QString &model, int quantity)
{
    sql::insertRow(db, u"sellclient"_s,
                   {{u"srtime"_s, day}, {u"client"_s, u"甲公司"_s}, {u"taskman"_s, u"王"_s}, {u"model"_s, model},
                    {u"company"_s, u"NSK"_s}, {u"quantity"_s, quantity}, {u"yesprice"_s, 12.5},
                    {u"noprice"_s, 10}, {u"total"_s, quantity * 12.5}, {u"srid"_s, srid}});
}

// Lent pieces are stored apart from the quantity, so a lot can have 0 in stock and 1 lent.
void lot(Database &db, const QString &stockid, int stid, const QString &model, const QString &day, int quantity,
         int lent, double cost)
{
    sql::insertRow(db, u"storagedetail"_s,
                   {{u"stockid"_s, stockid}, {u"stid"_s, stid}, {u"model"_s, model}, {u"company"_s, u"NSK"_s},
                    {u"depot"_s, u"一号库"_s}, {u"quantity"_s, quantity}, {u"loanquantity"_s, lent},
                    {u"pricecost"_s, cost}, {u"stocktime"_s, day}});
}

} // namespace

// The lists that grow with the years read a page at a time: across page
// boundaries they show the rows the whole statement gives, in its order,
// and their totals are the sums of what they list.
class TestPagedLists : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. The history test dereferences what byName() returns, so the
    // members must be registered by then.
    void initTestCase() { registerSalesHistoryMembers(); }

    void pickersAcrossPages_data() { testdb::addEngineRows(); }
    void pickersAcrossPages()
    {
        // The macro also brings in db, which the rest of the test uses.
        TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
        // Receipts: one in two warehouses, one returned in full.
        receiptLine(db, u"ST_20240304003"_s, 1, u"B库"_s, 5, 0);
        receiptLine(db, u"ST_20240304001"_s, 1, u"A库"_s, 5, 5);
        receiptLine(db, u"ST_20240304001"_s, 2, u"B库"_s, 4, 1);
        receiptLine(db, u"ST_20240304001"_s, 3, u"A库"_s, 3, 0);
        receiptLine(db, u"ST_20240304002"_s, 1, u"A库"_s, 2, 2);
        receiptLine(db, u"ST_20240304004"_s, 1, u"A库"_s, 1, 0);
        PostedReceipts receipts(db);
        const QStringList receiptRows = paged(db, receipts.listing(QString()));
        QCOMPARE(receiptRows, unpaged(db, receipts.listing(QString())));
        // Lines are summed by receipt and warehouse. For 001 in A库 the line with 5 of 5 returned
        // drops out, which leaves 3|30; in B库 the line with 1 of 4 returned still counts whole,
        // 4|40. Receipt 002 had one line, returned in full, and is gone.
        QCOMPARE(receiptRows, (QStringList{u"ST_20240304001|3|30|洛阳轴承|A库"_s,
                                           u"ST_20240304001|4|40|洛阳轴承|B库"_s,
                                           u"ST_20240304003|5|50|洛阳轴承|B库"_s,
                                           u"ST_20240304004|1|10|洛阳轴承|A库"_s}));

        // Sales: one taken back in full is not offered.
        for (const QString &sellid : {u"SE_5"_s, u"SE_1"_s, u"SE_3"_s, u"SE_2"_s, u"SE_4"_s})
            saleLine(db, sellid, 1, sellid == u"SE_2"_s ? 0 : 2);
        // A second line of SE_3: its 1 joins the 2 above, so the sale is listed once with 3.
        saleLine(db, u"SE_3"_s, 2, 1);
        PostedSales sales(db);
        const QStringList saleRows = paged(db, sales.listing(QString()));
        QCOMPARE(saleRows, unpaged(db, sales.listing(QString())));
        QCOMPARE(column(saleRows, 0), (QStringList{u"SE_1"_s, u"SE_3"_s, u"SE_4"_s, u"SE_5"_s}));
        QCOMPARE(column(saleRows, 3), (QStringList{u"2"_s, u"3"_s, u"2"_s, u"2"_s}));

        // Receivables: bills of one day by number, a settled one left out.
        receivable(db, u"SE_3"_s, 1, u"2024-03-05"_s, u"乙公司"_s, 100, 0);
        receivable(db, u"SE_2"_s, 1, u"2024-03-05"_s, u"甲公司"_s, 100, 40);
        receivable(db, u"SE_2"_s, 2, u"2024-03-05"_s, u"甲公司"_s, 50, 0);
        receivable(db, u"SE_1"_s, 1, u"2024-03-06"_s, u"甲公司"_s, 70, 0);
        receivable(db, u"SE_4"_s, 1, u"2024-03-04"_s, u"甲公司"_s, 70, 70);
        receivable(db, u"SE_5"_s, 1, u"2024-03-04"_s, u"丙公司"_s, 30, 0);
        OpenLines open(db, SettlementSide::receivables());
        const QStringList openRows = paged(db, open.listing());
        QCOMPARE(openRows, unpaged(db, open.listing()));
        // Ordered by day, then number: SE_5 of the 4th, SE_2 and SE_3 of the 5th, SE_1 of the 6th.
        QCOMPARE(column(openRows, 0), (QStringList{u"SE_5"_s, u"SE_2"_s, u"SE_3"_s, u"SE_1"_s}));
        // SE_2 adds its two lines to 150; the 40 already paid does not lower this column.
        QCOMPARE(column(openRows, 4), (QStringList{u"30"_s, u"150"_s, u"100"_s, u"70"_s}));
        // Counts bills and not lines: SE_2 has two lines but is one document.
        QCOMPARE(open.documents().size(), 4);
    }

    void historyAndStockAcrossPages_data() { testdb::addEngineRows(); }
    void historyAndStockAcrossPages()
    {
        TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
        // The days are counted from today because the default start of the period is too; fixed
        // dates would drop out of it as time passes.
        const QDate today = QDate::currentDate();
        const QString day = sql::dateText(today);
        const QString before = sql::dateText(today.addDays(-3));
        // Lines of one day and model, apart in their quantity and number.
        journal(db, u"SE_3"_s, day, u"6204"_s, 1);
        journal(db, u"SE_1"_s, day, u"6204"_s, 2);
        journal(db, u"SE_2"_s, day, u"6204"_s, 3);
        journal(db, u"RS_1"_s, day, u"6203"_s, -1);
        journal(db, u"SE_4"_s, before, u"6205"_s, 4);
        // Two years old and so before the default start: it must be missing from the list and from
        // the totals.
        journal(db, u"SE_0"_s, sql::dateText(today.addYears(-2)), u"6204"_s, 9);
        const HistoryQuery sales(db, *historymembers::byName(u"Tindex_sell"_s));
        // Five empty search texts, so only the dates narrow the list.
        const QStringList texts(5);
        const QDate from = HistoryQuery::defaultFrom(today);
        const PagedStatement listing = sales.listing(texts, from, today);
        const QStringList lines = paged(db, listing);
        QCOMPARE(lines, unpaged(db, listing));
        const int srid = int(historymembers::byName(u"Tindex_sell"_s)->selectedColumns().indexOf(u"srid"_s));
        // The older day comes first, then today's lines by model, 6203 before 6204. Within 6204
        // the quantities 1, 2, 3 decide, which puts SE_3 ahead of SE_1.
        QCOMPARE(column(lines, srid), (QStringList{u"SE_4"_s, u"RS_1"_s, u"SE_3"_s, u"SE_1"_s, u"SE_2"_s}));
        const HistoryTotals totals = sales.totals(texts, from, today);
        // 4 - 1 + 1 + 2 + 3 = 9, and at 12.5 each 112.5: the return is subtracted.
        QCOMPARE(totals.quantity, 9.0);
        QCOMPARE(totals.amount, 112.5);

        lot(db, u"ST_2"_s, 1, u"6204"_s, u"2024-01-02"_s, 2, 0, 10);
        lot(db, u"ST_1"_s, 2, u"6204"_s, u"2024-01-02"_s, 3, 0, 20);
        lot(db, u"ST_1"_s, 1, u"6204"_s, u"2024-01-02"_s, 0, 1, 30);
        lot(db, u"ST_0"_s, 1, u"6204"_s, u"2024-01-01"_s, 0, 0, 40);
        lot(db, u"ST_3"_s, 1, u"6203"_s, u"2024-01-05"_s, 4, 0, 5);
        StockOnHand stock(db);
        const PagedStatement lots = stock.listing({});
        const QStringList listed = paged(db, lots);
        QCOMPARE(listed, unpaged(db, lots));
        QCOMPARE(column(listed, 10) + column(listed, 11),
                 (QStringList{u"ST_3"_s, u"ST_1"_s, u"ST_1"_s, u"ST_2"_s, u"1"_s, u"1"_s, u"2"_s, u"1"_s}));
        const StockOnHandTotals onHand = stock.totals({});
        // 2 + 3 + 4 = 9 pieces, worth 20 + 60 + 20 = 100. The lent piece adds neither to the
        // quantity nor its cost of 30 to the value.
        QCOMPARE(onHand.quantity, 9.0);
        QCOMPARE(onHand.value, 100.0);
    }
};

QTEST_MAIN(TestPagedLists)
#include "tst_paged_history.moc"
