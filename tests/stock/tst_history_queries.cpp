/*
 * Runs the history queries over the purchasing and sales ledgers, then the window built on them.
 * addLine writes a row for any member from that member's own description of its columns, so one
 * test body serves all of them, and listedTags tells from the tag in the model column which rows
 * came back. The other tests cover the lots behind one sale line and the sales window with its
 * drill-down. The tests take their engine from data rows.
 */
#include "HistoryQuery.h"
#include "HistoryQueryWindow.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PurchasingSchema.h"
#include "SalesSchema.h"
#include "Sql.h"
#include "RowInsert.h"
#include "TestDatabase.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const SchemaCatalogue kLedgers = testdb::catalogueOf({registerPurchasingTables, registerSalesTables});

// A line in terms that all members share; addLine spreads it over the columns of the member's
// table.
struct LedgerLine {
    QString tag;        // goes into every text column
    QString date;       // as stored, perhaps with a time of day
    int quantity;
    double amount;
    // False leaves the column of the member's second filter null.
    bool withParty = true;
};

// Writes one line into the member's table: texts are the column name and
// the tag, numbers the quantity and amount.
void addLine(Database &db, const HistoryMember &member, const LedgerLine &line)
{
    QStringList columns = member.selectedColumns();
    // The date and filter columns need not be among the selected ones. They are added only when
    // absent, since an INSERT must not name a column twice.
    if (!columns.contains(member.dateColumn))
        columns << member.dateColumn;
    for (const HistoryField &f : member.filters) {
        if (!columns.contains(f.column))
            columns << f.column;
    }
    sql::ColumnValues row;
    for (const QString &column : std::as_const(columns)) {
        // A column counts as money if it is the member's amount column or is marked so in its
        // column list.
        bool money = column == member.amountColumn;
        for (const HistoryColumn &c : member.columns)
            money = money || (c.column == column && c.money);
        // The order of the branches matters: the date must be caught before the last branch, which
        // would write a tag such as "model-A" into it. A price column that is not marked as money
        // is left out of the row.
        if (column == member.dateColumn)
            row.append({column, line.date});
        else if (column == QLatin1String("quantity"))
            row.append({column, line.quantity});
        else if (money)
            row.append({column, line.amount});
        else if (column == member.filters.at(1).column && !line.withParty)
            row.append({column, QVariant()});
        else if (column != QLatin1String("price"))
            row.append({column, column + QLatin1Char('-') + line.tag});
    }
    sql::insertRow(db, member.table, row);
}

// Keeps the order of the result, so callers also check the sorting. mid(6) cuts off "model-",
// turning "model-A" into "A".
QStringList listedTags(QSqlQuery query)
{
    QStringList tags;
    while (query.next())
        tags << query.value(QStringLiteral("model")).toString().mid(6);
    return tags;
}

} // namespace

class TestHistoryQueries : public QObject
{
    Q_OBJECT
private slots:
    void eightMembers_data() { testdb::addEngineRows(); }
    void eightMembers()
    {
        TESTDB_OPEN_SCHEMA(scratch, kLedgers);
        // A fixed day makes the edges of the range exact; recent is then 2026-09-08.
        const QDate today(2026, 12, 17);
        const QString recent = sql::dateText(today.addDays(-100));
        // member, lines listed in order, quantity total, amount total
        const QList<std::tuple<QString, QStringList, QString, QString>> cases{
            {u"Tindex_inquire"_s, {u"B"_s, u"A"_s}, u"5.00"_s, u"0"_s},
            {u"Tindex_order"_s, {u"B"_s, u"A"_s}, u"5"_s, u"50.5"_s},
            {u"Tindex_return"_s, {u"B"_s, u"A"_s}, u"5"_s, u"50.5"_s},
            {u"Tindex_stock"_s, {u"Z"_s, u"N"_s, u"A"_s}, u"1"_s, u"10.5"_s},
            {u"Tindex_quote"_s, {u"B"_s, u"A"_s}, u"5"_s, u"50.5"_s},
            {u"Tindex_contract"_s, {u"B"_s, u"A"_s}, u"5"_s, u"50.5"_s},
            {u"Tindex_sell"_s, {u"Z"_s, u"N"_s, u"A"_s}, u"1"_s, u"10.5"_s},
            {u"Tindex_returnsell"_s, {u"B"_s, u"A"_s}, u"5"_s, u"50.5"_s},
        };
        // A member added without a case here fails at once.
        QCOMPARE(historymembers::all().size(), cases.size());
        for (const auto &[name, listed, quantityText, amountText] : cases) {
            const HistoryMember *member = historymembers::byName(name);
            QVERIFY2(member, qPrintable(name));
            // The journals hold returns as negative lines; the others never
            // list a line without quantity.
            addLine(db, *member, {u"A"_s, sql::dateText(today) + u" 16:45:00"_s, 2, 20.25});
            // A and N give 2 - 1 = 1 and 20.25 - 9.75 = 10.5; A and B give 5 and 50.5. The older
            // line is expected first, so the list has to be sorted by date.
            if (member->redNegative)
                addLine(db, *member, {u"N"_s, recent, -1, -9.75});
            else
                addLine(db, *member, {u"B"_s, recent, 3, 30.25});
            // Dated 2026-05-31, well inside the range, so only its zero quantity can keep it out
            // of a list.
            addLine(db, *member, {u"Z"_s, sql::dateText(today.addDays(-200)), 0, 0});
            // Falls on 2025-12-16, one day before the range begins; the next line falls one day
            // after its end. Their 7 and 70 would upset the totals if either slipped in.
            addLine(db, *member, {u"Old"_s, sql::dateText(today.addYears(-1).addDays(-1)), 7, 70});
            addLine(db, *member, {u"Future"_s, sql::dateText(today.addDays(1)), 7, 70});
            // In range and with a quantity, but the null party has to keep it out of list and
            // totals even when no filter is set.
            addLine(db, *member, {u"NoParty"_s, recent, 7, 70, false});

            const HistoryQuery query(db, *member);
            // One empty text for each filter means no narrowing.
            const QStringList empty(member->filters.size());
            const QDate from = HistoryQuery::defaultFrom(today);
            QCOMPARE(from, QDate(2025, 12, 17));
            // A is stored with 16:45:00 on the last day. The upper limit must cover that whole
            // day, since the bare date sorts before the same date with a time.
            const QStringList seen = listedTags(query.search(empty, from, today));
            QVERIFY2(seen == listed, qPrintable(name + u": "_s + seen.join(u',')));
            const HistoryTotals totals = query.totals(empty, from, today);
            // Each member formats its own figures, which is why the same sum appears as 5.00 for
            // one and 5 for the others.
            QVERIFY2(query.quantityText(totals.quantity) == quantityText, qPrintable(name));
            QVERIFY2(query.amountText(totals.amount) == amountText, qPrintable(name));

            // Each filter narrows by its own column; quotes and wildcards are
            // only text.
            for (int i = 0; i < member->filters.size(); ++i) {
                QStringList texts = empty;
                // The stored text ends in a capital A, so the filter has to ignore case on either
                // engine.
                texts[i] = member->filters.at(i).column + u"-a"_s;
                QVERIFY2(listedTags(query.search(texts, from, today)) == QStringList{u"A"_s}, qPrintable(name));
                texts[i] = u"O'Neil 100%_"_s;
                QVERIFY2(listedTags(query.search(texts, from, today)).isEmpty(), qPrintable(name));
            }
        }
    }

    void saleLotsOfOneLine_data() { testdb::addEngineRows(); }
    void saleLotsOfOneLine()
    {
        TESTDB_OPEN_SCHEMA(scratch, kLedgers);
        const auto lot = [&db](const QString &sellid, const QString &model, const QString &stockid, int quantity) {
            sql::insertRow(db, u"selldetail"_s,
                           {{u"sellid"_s, sellid}, {u"selltime"_s, u"2026-12-01"_s}, {u"client"_s, u"甲"_s},
                            {u"model"_s, model}, {u"company"_s, u"NSK"_s}, {u"quantity"_s, quantity},
                            {u"yesprice"_s, 12.5}, {u"selltotal"_s, quantity * 2.5}, {u"stockid"_s, stockid},
                            {u"seid"_s, 1}});
        };
        // ST_9 goes in first but ST_3 is expected first, so the query must sort. The third row
        // differs in model and the fourth in sale number, and neither may appear.
        lot(u"SE_1"_s, u"6204"_s, u"ST_9"_s, 2);
        lot(u"SE_1"_s, u"6204"_s, u"ST_3"_s, 5);
        lot(u"SE_1"_s, u"6205"_s, u"ST_3"_s, 1);
        lot(u"SE_2"_s, u"6204"_s, u"ST_3"_s, 4);
        QSqlQuery lots = HistoryQuery::saleLots(db, u"6204"_s, u"NSK"_s, u"SE_1"_s);
        QStringList seen;
        while (lots.next())
            seen << lots.value(u"stockid"_s).toString() + u":"_s + lots.value(u"quantity"_s).toString() + u":"_s
                        + QString::number(lots.value(u"selltotal"_s).toDouble());
        QCOMPARE(seen, (QStringList{u"ST_3:5:12.5"_s, u"ST_9:2:5"_s}));
    }

    // The sales window: totals, the red return line, the current line's
    // details and the drill-down whose footer equals the line.
    void salesWindow_data() { testdb::addEngineRows(); }
    void salesWindow()
    {
        TESTDB_OPEN_SCHEMA(scratch, kLedgers);
        // The window's dates are left at their defaults, so the lines are dated on the real
        // current day.
        const QString today = sql::dateText(QDate::currentDate());
        const auto journal = [&db, &today](const QString &srid, int quantity, double total) {
            sql::insertRow(db, u"sellclient"_s,
                           {{u"srtime"_s, today}, {u"client"_s, u"甲公司"_s}, {u"taskman"_s, u"王"_s},
                            {u"model"_s, u"6204"_s}, {u"company"_s, u"NSK"_s}, {u"quantity"_s, quantity},
                            {u"yesprice"_s, 12.5}, {u"noprice"_s, 10}, {u"total"_s, total}, {u"srid"_s, srid}});
        };
        // The sale of 7 and the return of 2 leave 5 pieces, and 87.5 - 25 = 62.5.
        journal(u"SE_1"_s, 7, 87.5);
        journal(u"RS_1"_s, -2, -25);
        // The two lots add up to the 7 of the sale line, which the footer must show later.
        for (const auto &[stockid, quantity] : {std::pair{u"ST_1"_s, 5}, std::pair{u"ST_2"_s, 2}})
            sql::insertRow(db, u"selldetail"_s,
                           {{u"sellid"_s, u"SE_1"_s}, {u"model"_s, u"6204"_s}, {u"company"_s, u"NSK"_s},
                            {u"quantity"_s, quantity}, {u"stockid"_s, stockid}, {u"seid"_s, 1}});

        msgbox::ScriptedResponder boxes;
        modal::Script script;
        HistoryQueryWindow window(*historymembers::byName(u"Tindex_sell"_s), db);
        window.drillDown(); // before any search: nothing
        QCOMPARE(script.unexpected(), 0);
        window.search();
        QCOMPARE(window.rows()->rowCount(), 2);
        QCOMPARE(window.quantityTotal(), u"5"_s);
        QCOMPARE(window.amountTotal(), u"62.5"_s);
        // Columns are looked up by name, so the test does not depend on their order in the list.
        const int quantity = window.rows()->record().indexOf(u"quantity"_s);
        const int srid = window.rows()->record().indexOf(u"srid"_s);
        QStringList lines;
        for (int r = 0; r < 2; ++r) {
            const QModelIndex cell = window.rows()->index(r, quantity);
            // An invalid QColor is also named #000000, so a line that sets no colour of its own
            // passes as black.
            lines << window.rows()->index(r, srid).data().toString() + u":"_s + cell.data().toString() + u":"_s
                         + cell.data(Qt::ForegroundRole).value<QColor>().name();
        }
        // Both lines carry the same date, so their order in the list is not relied on.
        lines.sort();
        QCOMPARE(lines, (QStringList{u"RS_1:-2:#ff0000"_s, u"SE_1:7:#000000"_s}));

        int line = 0;
        // Ends because the check above has found SE_1 in the list.
        while (window.rows()->index(line, srid).data().toString() != u"SE_1"_s)
            ++line;
        window.list()->setCurrentIndex(window.rows()->index(line, 0));
        QCOMPARE(window.detail(u"销售单号："_s), u"SE_1"_s);
        QCOMPARE(window.detail(u"销售单价："_s), u"12.5"_s);
        QString footer;
        // Runs while the dialog is open, which is the only time the footer can be read. The cast
        // holds because the drill-down of the sales window opens this dialog type. The value
        // returned ends the dialog.
        script.then([&footer](QDialog &dialog) {
            footer = static_cast<TSellDetail_Frm &>(dialog).quantityFooter();
            return int(QDialog::Rejected);
        });
        window.drillDown();
        QCOMPARE(footer, u"7"_s);

        // A search that finds nothing keeps the totals and says so.
        window.filter(0)->setText(u"O'Neil 100%"_s);
        window.search();
        QCOMPARE(boxes.texts(), QStringList{HistoryQuery::notFoundText()});
        QCOMPARE(window.quantityTotal(), u"5"_s);
        boxes.clear();
        // The empty result also leaves nothing to export, so the same message comes again although
        // the totals still stand.
        window.exportList();
        QCOMPARE(boxes.texts(), QStringList{HistoryQuery::notFoundText()});
    }
};

QTEST_MAIN(TestHistoryQueries)
#include "tst_history_queries.moc"
