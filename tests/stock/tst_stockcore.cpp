/*
 * Tests the two classes that change stock quantities: StockTotals, which keeps one sum per stock
 * in storage, and StockLots, which changes the single lots in storagedetail. Each is driven alone
 * and its table read back as text, so agreement between sum and lots is not checked here. Drawing
 * takes two steps, openLots() to build a queue and draw() to consume it, inside whatever
 * transaction the caller holds. Refusals come back as false from some methods and as DbError from
 * others.
 */
#include "DbTransaction.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "StockLots.h"
#include "StockSchema.h"
#include "StockTotals.h"
#include "TestDatabase.h"

#include <QTest>

namespace {

const StockKey kStock{QStringLiteral("6204"), QStringLiteral("SKF"), QStringLiteral("一号库")};

const SchemaCatalogue kStockTables = testdb::catalogueOf({registerStockTables});

// The lot's total follows inprice, fixed at 2, while pricecost is separate and is what a draw
// reports. A lot of 4 at pricecost 3 therefore starts with a total of 8, not 12.
NewStockLot lot(const QString &stockid, int stid, const QDate &day, int quantity, double pricecost)
{
    NewStockLot l;
    l.stockid = stockid;
    l.stid = stid;
    l.stock = kStock;
    l.supplier = QStringLiteral("洛阳轴承厂");
    l.quantity = quantity;
    l.inprice = 2;
    l.pricecost = pricecost;
    l.total = quantity * 2;
    l.stocktime = day;
    return l;
}

// Sorted explicitly because a database may return updated rows in another order.
QStringList lots(Database &db)
{
    return testdb::rowTexts(db, QStringLiteral("SELECT stockid, stid, quantity, loanquantity, total FROM storagedetail "
                                               "ORDER BY stockid, stid"));
}

QStringList drawTexts(const QList<LotDraw> &draws)
{
    QStringList texts;
    for (const LotDraw &d : draws)
        texts << QStringLiteral("%1:%2@%3").arg(d.lot.text()).arg(d.quantity).arg(d.pricecost);
    return texts;
}

} // namespace

class TestStockCore : public QObject
{
    Q_OBJECT
private slots:
    void totals_data() { testdb::addEngineRows(); }
    void totals()
    {
        TESTDB_OPEN_SCHEMA(scratch, kStockTables);
        StockTotals totals(db);
        totals.raise(kStock, 5, QStringLiteral("套"), QStringLiteral("纸盒"));
        // The second raise meets the existing row: it adds 3 to 5 and leaves the unit and pack of
        // the first raise in place.
        totals.raise(kStock, 3, QStringLiteral("件"), QStringLiteral("木箱"));
        const QString select = QStringLiteral("SELECT unit, pack, quantity FROM storage");
        QCOMPARE(testdb::rowTexts(db, select), QStringList{QStringLiteral("套|纸盒|8")});

        // Never below zero, and a stock without a total is not lowered.
        QVERIFY(!totals.lower(kStock, 9));
        QVERIFY(!totals.lower({kStock.model, kStock.company, QStringLiteral("二号库")}, 1));
        QCOMPARE(testdb::rowTexts(db, select), QStringList{QStringLiteral("套|纸盒|8")});
        // Lowering by exactly what is there is allowed, and the row stays with quantity 0 instead
        // of being deleted.
        QVERIFY(totals.lower(kStock, 8));
        QCOMPARE(testdb::rowTexts(db, select), QStringList{QStringLiteral("套|纸盒|0")});
    }

    // Oldest first by stocktime, then number and line; only the lots a demand
    // needs are read, and each draw is reported.
    void drawOldestFirst_data() { testdb::addEngineRows(); }
    void drawOldestFirst()
    {
        TESTDB_OPEN_SCHEMA(scratch, kStockTables);
        StockLots stockLots(db);
        // The lots are chosen to separate the sort keys. ST_0 has the lowest number but the latest
        // day, so the day outranks the number; ST_1 comes before ST_2 on the same day despite its
        // higher line, so the number outranks the line.
        stockLots.insert(lot(QStringLiteral("ST_2"), 1, QDate(2024, 1, 1), 2, 1.5));
        stockLots.insert(lot(QStringLiteral("ST_1"), 2, QDate(2024, 1, 1), 1, 1.25));
        stockLots.insert(lot(QStringLiteral("ST_0"), 1, QDate(2024, 2, 1), 4, 3));
        stockLots.insert(lot(QStringLiteral("ST_9"), 1, QDate(2023, 12, 1), 0, 9)); // emptied

        // ST_1 offers 1, which is short of 2, so ST_2 is read as well and brings the queue to 3.
        // ST_0 is not needed, and the emptied ST_9 is skipped although it is the oldest.
        LotQueue queue = stockLots.openLots(kStock, 2);
        QCOMPARE(queue.available(), 3); // the two oldest open lots
        QCOMPARE(drawTexts(stockLots.draw(queue, 2)),
                 (QStringList{QStringLiteral("ST_1 / 2:1@1.25"), QStringLiteral("ST_2 / 1:1@1.5")}));
        // The queue keeps its own count of what is left, 3 less the 2 drawn, so a later draw
        // continues inside ST_2.
        QCOMPARE(queue.available(), 1);
        {
            // The queue runs out; the caller's transaction rolls the draw back.
            DbTransaction transaction(db);
            QVERIFY_THROWS_EXCEPTION(DbError, stockLots.draw(queue, 2));
        }

        // A rollback restores the database but no object in memory, so a fresh queue is read.
        // Asking for 10 when 5 are left is no error here; a shortage shows when draw() asks for
        // more than the queue has.
        LotQueue next = stockLots.openLots(kStock, 10);
        QCOMPARE(drawTexts(stockLots.draw(next, 3)),
                 (QStringList{QStringLiteral("ST_2 / 1:1@1.5"), QStringLiteral("ST_0 / 1:2@3")}));
        // Totals fall by inprice, not by the reported cost: ST_0 goes from 8 to 4 for 2 pieces at
        // 2, although the draw reports them at 3.
        QCOMPARE(lots(db), (QStringList{QStringLiteral("ST_0|1|2|0|4"), QStringLiteral("ST_1|2|0|0|0"),
                                        QStringLiteral("ST_2|1|0|0|0"), QStringLiteral("ST_9|1|0|0|0")}));
        QVERIFY(stockLots.hasAnyLot(kStock));
        QVERIFY(!stockLots.hasAnyLot({kStock.model, QStringLiteral("NSK"), kStock.depot}));
    }

    // Named lots: each change meets exactly its lot and never drives a
    // quantity below zero.
    void namedLot_data()
    {
        // The engine column is added by hand because every case below is crossed with both
        // engines.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("stockid");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("after"); // quantity|loanquantity|total, empty when refused
        // The lot holds 5 worth 11 at 2 (fewer taken in than bought, so its
        // total is not its quantity at its price), 1 more lent out.
        const QList<std::tuple<const char *, const char *, const char *, int, const char *>> cases{
            // Taken with the value it leaves with, 2.5 apiece here.
            {"take", "take", "ST_1", 3, "2|1|3.5"},
            {"take too much", "take", "ST_1", 6, ""},
            {"take from no lot", "take", "ST_8", 1, ""},
            {"put back", "putBack", "ST_1", 2, "7|1|14"}, // recomputed
            {"lend", "lend", "ST_1", 5, "0|6|11"},
            {"lend too much", "lend", "ST_1", 6, ""},
            {"return lent", "returnLent", "ST_1", 1, "6|0|11"},
            {"return more than lent", "returnLent", "ST_1", 2, ""},
            // A loan lowers the lot's value by what it lends at the lot's
            // price, a return raises it by as much; a lot of another stock
            // is not met.
            {"lend with total", "lendWithTotal", "ST_1", 3, "2|4|5"},
            {"lend with total too much", "lendWithTotal", "ST_1", 6, ""},
            {"lend with total, other brand", "lendWithTotal/NSK", "ST_1", 1, ""},
            {"return with total", "returnLentWithTotal", "ST_1", 1, "6|0|13"},
            {"return with total more than lent", "returnLentWithTotal", "ST_1", 2, ""},
        };
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
            for (const auto &[name, operation, stockid, quantity, after] : cases)
                QTest::newRow(qPrintable(engine + QLatin1Char(' ') + QLatin1String(name)))
                    << engine << QString::fromLatin1(operation) << QString::fromLatin1(stockid) << quantity
                    << QString::fromLatin1(after);
        }
    }
    void namedLot()
    {
        TESTDB_OPEN_SCHEMA(scratch, kStockTables);
        QFETCH(QString, operation);
        QFETCH(QString, stockid);
        QFETCH(int, quantity);
        QFETCH(QString, after);
        StockLots stockLots(db);
        stockLots.insert(lot(QStringLiteral("ST_1"), 1, QDate(2024, 1, 1), 5, 2));
        // The insert wrote a total of 10. Setting 11 lets the result tell a method that recomputes
        // the total from one that adjusts it.
        sql::exec(db, QStringLiteral("UPDATE storagedetail SET loanquantity = 1, total = 11"));
        const LotId id{stockid, 1};
        const auto run = [&] {
            if (operation == QLatin1String("take"))
                stockLots.take(id, quantity, quantity * 2.5);
            else if (operation == QLatin1String("putBack"))
                stockLots.putBack(id, quantity);
            else if (operation == QLatin1String("lend"))
                stockLots.lend(id, quantity);
            else if (operation == QLatin1String("returnLent"))
                stockLots.returnLent(id, quantity);
            else {
                // The WithTotal methods also take the stock. With the brand changed the id still
                // fits the lot, yet the stock does not, and the call has to be refused.
                StockKey stock = kStock;
                if (operation.endsWith(QLatin1String("/NSK")))
                    stock.company = QStringLiteral("NSK");
                const bool changed = operation.startsWith(QLatin1String("lendWithTotal"))
                                         ? stockLots.lendWithTotal(id, stock, quantity)
                                         : stockLots.returnLentWithTotal(id, stock, quantity);
                // These two methods report a refusal by returning false; turning it into DbError
                // lets one check below cover every operation.
                if (!changed)
                    throw DbError(QStringLiteral("refused"));
            }
        };
        const QString select = QStringLiteral("SELECT quantity, loanquantity, total FROM storagedetail");
        if (after.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DbError, run());
            // A refusal must leave the lot's quantity, loan and total as seeded, with no part of
            // the change applied.
            QCOMPARE(testdb::rowTexts(db, select), QStringList{QStringLiteral("5|1|11")});
        } else {
            run();
            QCOMPARE(testdb::rowTexts(db, select), QStringList{after});
        }
    }
};

QTEST_MAIN(TestStockCore)
#include "tst_stockcore.moc"
