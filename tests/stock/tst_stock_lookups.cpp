/*
 * Checks stock lookups against a scratch database: which lots a search lists, how their quantity
 * and value add up, which stocks fall below their minimum, and what two windows show of it. Tests
 * seed storagedetail through lot() or storage through sql::insertRow, then compare ids, sums or
 * cell texts. The query tests run per engine row, the window tests on SQLite. Order matters in the
 * window tests: rights are set before the window is built.
 */
#include "LoginGlobals.h"
#include "MessageService.h"
#include "RowInsert.h"
#include "StockOnHand.h"
#include "StockOnHandWindow.h"
#include "StockSchema.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const SchemaCatalogue kStockTables = testdb::catalogueOf({registerStockTables});

// The last character of stockid becomes the day of stocktime, so ST_3 is dated 2026-01-03; an id
// has to end in 1 to 9 to give a real date.
void lot(Database &db, const QString &stockid, const QString &model, const QString &depot, int quantity, int lent,
         double cost)
{
    sql::insertRow(db, u"storagedetail"_s,
                   {{u"stockid"_s, stockid}, {u"stid"_s, u"1"_s}, {u"model"_s, model}, {u"company"_s, u"NSK"_s},
                    {u"depot"_s, depot}, {u"quantity"_s, quantity}, {u"loanquantity"_s, lent},
                    {u"pricecost"_s, cost}, {u"stocktime"_s, u"2026-01-0"_s + stockid.right(1)}});
}

// The query's own row order is kept, so comparing the result checks the sorting as well as the
// selection.
QStringList listed(QSqlQuery q)
{
    QStringList ids;
    while (q.next())
        ids << q.value(u"stockid"_s).toString();
    return ids;
}

} // namespace

class TestStockLookups : public QObject
{
    Q_OBJECT
private slots:
    void onHandTotals_data() { testdb::addEngineRows(); }
    void onHandTotals()
    {
        TESTDB_OPEN_SCHEMA(scratch, kStockTables);
        lot(db, u"ST_1"_s, u"6204-2RS"_s, u"一号库"_s, 2, 0, 10);
        lot(db, u"ST_2"_s, u"6204-2RS"_s, u"一号库"_s, 3, 0, 20);
        lot(db, u"ST_3"_s, u"6204-2RS"_s, u"一号库"_s, 0, 2, 50); // all lent out
        lot(db, u"ST_4"_s, u"6204-2RS"_s, u"一号库"_s, 0, 0, 99); // used up
        lot(db, u"ST_5"_s, u"6305"_s, u"二号库"_s, 4, 0, 30);
        lot(db, u"ST_6"_s, u"7310"_s, u"二号库"_s, 0, 1, 40);
        const StockOnHand onHand(db);

        const StockOnHandFilter model{u"6204"_s, {}, {}};
        QCOMPARE(listed(onHand.search(model)), (QStringList{u"ST_1"_s, u"ST_2"_s, u"ST_3"_s}));
        // 2 at 10 plus 3 at 20 give 80 for 5 pieces, an average of 16. ST_3 is listed, but its 2
        // lent pieces at 50 enter neither sum.
        const StockOnHandTotals totals = onHand.totals(model);
        QCOMPARE(totals.quantity, 5.0);
        QCOMPARE(totals.averageCost(), 16.0);
        QCOMPARE(totals.value, 80.0);

        QCOMPARE(listed(onHand.search({})).size(), 5);
        // Brand and depot match on part of the text and without regard to case: nsk finds NSK, 二号
        // finds 二号库.
        QCOMPARE(listed(onHand.search({{}, u"nsk"_s, u"二号"_s})), (QStringList{u"ST_5"_s, u"ST_6"_s}));
        // Only lent-out stock: listed, but nothing on hand and no division.
        QCOMPARE(listed(onHand.search({u"7310"_s, {}, {}})), QStringList{u"ST_6"_s});
        const StockOnHandTotals lent = onHand.totals({u"7310"_s, {}, {}});
        QCOMPARE(lent.quantity, 0.0);
        QCOMPARE(lent.averageCost(), 0.0);
        QVERIFY(listed(onHand.search({u"6204' OR '1%'='1"_s, {}, {}})).isEmpty());
    }

    void alarmRules_data() { testdb::addEngineRows(); }
    void alarmRules()
    {
        TESTDB_OPEN_SCHEMA(scratch, kStockTables);
        // The minimum is a QVariant so that a row can have none. The brand is stored with a
        // trailing space, which alarmLines() has to strip.
        const auto total = [&db](const QString &model, int quantity, const QVariant &low) {
            sql::insertRow(db, u"storage"_s,
                           {{u"model"_s, model}, {u"company"_s, u"NSK "_s}, {u"unit"_s, u"套"_s}, {u"pack"_s, u"纸盒"_s},
                            {u"depot"_s, u"一号库"_s}, {u"quantity"_s, quantity}, {u"lowquantity"_s, low},
                            {u"highquantity"_s, 20}});
        };
        total(u"6204"_s, 3, 5);         // below its minimum
        total(u"6205"_s, 5, 5);         // at its minimum
        total(u"6206"_s, 0, QVariant()); // no minimum
        // Zero is a minimum, unlike null, so -1 lies below it and raises an alarm.
        total(u"6207"_s, -1, 0);
        // The first column numbers the listed lines, not the table's rows: 6207 is stored fourth
        // and gets 2.
        QCOMPARE(StockOnHand(db).alarmLines(),
                 (QList<QStringList>{{u"1"_s, u"6204"_s, u"NSK"_s, u"套"_s, u"纸盒"_s, u"一号库"_s, u"3"_s, u"5"_s, u"20"_s},
                                     {u"2"_s, u"6207"_s, u"NSK"_s, u"套"_s, u"纸盒"_s, u"一号库"_s, u"-1"_s, u"0"_s,
                                      u"20"_s}}));
    }

    // The local window's labels and the cost price kept from users without "W".
    void localWindow()
    {
        TESTDB_OPEN_SQLITE_SCHEMA(scratch, kStockTables);
        lot(db, u"ST_1"_s, u"6204"_s, u"一号库"_s, 2, 0, 10);
        lot(db, u"ST_2"_s, u"6204"_s, u"一号库"_s, 3, 0, 20);
        const QString rights = CurrentRights;
        CurrentRights = u"ABJ2"_s;
        StockOnHandWindow window(StockOnHandWindow::Kind::Local, db);
        window.modelEdit()->setText(u"6204"_s);
        window.search();
        // The totals may arrive after search() returns, so the event loop runs until they are no
        // longer pending.
        QTRY_VERIFY(!window.totalsPending());
        // Restored ahead of the comparisons because a failing QCOMPARE leaves the function at
        // once, and the global would keep ABJ2 for later tests.
        CurrentRights = rights;
        QCOMPARE(window.value(u"库存总数："_s), u"5"_s);
        QCOMPARE(window.value(u"平均进价："_s), u"16"_s);
        QCOMPARE(window.value(u"总金额："_s), u"80"_s);
        QCOMPARE(window.value(u"当前数量 ："_s), u"2"_s);
        QCOMPARE(window.value(u"成本价："_s), u"####"_s);
        QCOMPARE(window.rememberedModel(), u"6204"_s);
    }

    // The list asks first; it is never shorter than its 49 data rows.
    void alarmWindow()
    {
        TESTDB_OPEN_SQLITE_SCHEMA(scratch, kStockTables);
        // Sixty alarms exceed the 49 rows of the unfilled grid, so it has to grow. Zero padding
        // makes M00 to M59 sort alike as text and as numbers.
        for (int i = 0; i < 60; ++i)
            sql::insertRow(db, u"storage"_s,
                           {{u"model"_s, u"M%1"_s.arg(i, 2, 10, QLatin1Char('0'))}, {u"quantity"_s, 1},
                            {u"lowquantity"_s, 2}});
        msgbox::ScriptedResponder boxes;
        Tselectquantity window(db);
        // With no answer scripted yet the question counts as declined, and the grid stays disabled
        // at its minimum size.
        QVERIFY(!window.check());
        QVERIFY(!window.grid()->isEnabled());
        QCOMPARE(window.grid()->rowCount(), 49);
        boxes.answer(true);
        QVERIFY(window.check());
        QCOMPARE(window.grid()->rowCount(), 60);
        QCOMPARE(window.grid()->item(59, 0)->text(), u"60"_s);
        QCOMPARE(window.grid()->item(59, 1)->text(), u"M59"_s);
    }
};

QTEST_MAIN(TestStockLookups)
#include "tst_stock_lookups.moc"
