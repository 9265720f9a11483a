// The stock-batch look-up at scale: it lists only the lots holding or lending
// stock, reads them page by page as the list scrolls, and neither its list
// nor a pick's totals read the lots a long history has emptied.

#include "LineTarget.h"
#include "PagedQueryModel.h"
#include "RowsRead.h"
#include "Sql.h"
#include "StockBatchLookup.h"
#include "StockBatchLookupWindow.h"
#include "StockSchema.h"
#include "TestDatabase.h"

#include <QScrollBar>
#include <QSet>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const SchemaCatalogue kStockTables = testdb::catalogueOf({registerStockTables});

// Lots of the models M10001.. (fixed width, so their order is plain): count
// of them, each of model n % models, with this quantity and lent quantity.
void addLots(Database &db, const QString &tag, int count, int models, int quantity, int lent)
{
    rowsread::fill(db, u"storagedetail"_s,
                   u"stockid, stid, model, company, depot, quantity, loanquantity, pricecost, stocktime"_s,
                   u"'ST_%1', n, 'M' || CAST(10001 + n % %2 AS VARCHAR(10)), 'SKF', '一号库', %3, %4, 10, '2024-01-01'"_s
                       .arg(tag)
                       .arg(models)
                       .arg(quantity)
                       .arg(lent),
                   count);
}

// The lots a search lists, as the plain condition finds them: listed, model
// or brand containing the text, in the list's order.
QStringList lotsContaining(Database &db, const QString &text)
{
    const QString pattern = u"%"_s + text + u"%"_s;
    QSqlQuery q = sql::exec(db,
                            u"SELECT stockid, stid FROM storagedetail WHERE (quantity > 0 OR loanquantity > 0) "
                            "AND model IS NOT NULL AND ("_s
                                + db.dialect().likeInsensitive(u"model"_s, u"?"_s) + u" OR "_s
                                + db.dialect().likeInsensitive(u"company"_s, u"?"_s)
                                + u") ORDER BY model, stocktime, stockid, stid"_s,
                            {pattern, pattern});
    QStringList lots;
    while (q.next())
        lots << q.value(0).toString() + u'/' + q.value(1).toString();
    return lots;
}

QStringList lotsListed(const StockBatchLookup &lookup, const QString &text)
{
    QSqlQuery q = lookup.search(text);
    QStringList lots;
    while (q.next())
        lots << q.value(u"stockid"_s).toString() + u'/' + q.value(u"stid"_s).toString();
    return lots;
}

// Rows the engine read for a piece of work, -1 when the work went wrong.
template <typename Work>
qint64 rowsReadBy(Database &db, Work work)
{
    rowsread::Counter counter(db);
    return work() ? counter.rowsRead() : -1;
}

// The work read about as much on the grown database as on the small one.
bool readsAlike(qint64 few, qint64 many)
{
    qInfo("few %lld many %lld", few, many);
    return few > 0 && many > 0 && many <= few * 2;
}

void addLot(Database &db, const QString &stockid, const QVariant &model, const QVariant &company, int quantity)
{
    sql::exec(db,
              u"INSERT INTO storagedetail (stockid, stid, model, company, depot, quantity, loanquantity, pricecost, "
              "stocktime) VALUES (?, 1, ?, ?, '一号库', ?, 0, 10, '2024-01-01')"_s,
              {stockid, model, company, quantity});
}

class NoLines : public LineTarget
{
public:
    int targetRow() const override { return 1; }
    bool holdsLine(int) const override { return false; }
    void writeLine(const QStringList &) override {}
};

// Scrolls the list to its end until it has read every page.
void scrollToEnd(QTableView *view)
{
    for (int guard = 0; guard < 100 && view->model()->canFetchMore({}); ++guard) {
        view->scrollToBottom();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestBatchLookup : public QObject
{
    Q_OBJECT
private slots:
    void listsOpenLotsAsScrolled_data() { testdb::addEngineRows(); }
    void listsOpenLotsAsScrolled()
    {
        TESTDB_OPEN_SCHEMA(scratch, kStockTables);
        addLots(db, u"open"_s, 300, 150, 5, 0);
        addLots(db, u"lent"_s, 40, 150, 0, 2);
        addLots(db, u"emptied"_s, 500, 150, 0, 0);

        NoLines target;
        StockLookupMember member;
        member.objectName = u"storagedetail2"_s;
        member.scope = StockBatchLookup::Scope::ModelBrandAndWarehouse;
        StockBatchLookupWindow window(member, target, db, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.bsSkinButton2Click();

        QTableView *list = window.list();
        auto *lots = qobject_cast<PagedQueryModel *>(list->model());
        QVERIFY(lots);
        // The first page only, until the list is scrolled.
        QVERIFY(lots->rowCount() > 0);
        QVERIFY(lots->rowCount() < 340);
        QVERIFY(!lots->allRead());
        scrollToEnd(list);
        QVERIFY(lots->allRead());
        QCOMPARE(lots->rowCount(), 340);

        QStringList previous{u""_s, u""_s, u""_s};
        QSet<QString> seen;
        for (int row = 0; row < lots->rowCount(); ++row) {
            const QSqlRecord lot = lots->record(row);
            const QString stockid = lot.value(u"stockid"_s).toString();
            QVERIFY2(stockid != u"ST_emptied"_s, "an emptied lot is listed");
            QVERIFY(lot.value(u"quantity"_s).toInt() > 0 || lot.value(u"loanquantity"_s).toInt() > 0);
            const QStringList key{lot.value(u"model"_s).toString(), stockid,
                                  u"%1"_s.arg(lot.value(u"stid"_s).toInt(), 5, 10, QLatin1Char('0'))};
            QVERIFY2(previous < key, qPrintable(key.join(u' ')));
            previous = key;
            seen.insert(stockid + key.last());
        }
        QCOMPARE(seen.size(), 340); // no lot twice
    }

    // A search lists exactly the lots whose model or brand holds the text,
    // whether their models are found through the lots' key table or not:
    // lots written before the key table existed (a database restored without
    // its triggers), after it, with a model changed later, by brand only,
    // with no brand; texts too short for it, with LIKE's wildcards, quotes,
    // in other case, in Chinese.
    void searchListsWhatTheConditionFinds_data() { testdb::addEngineRows(); }
    void searchListsWhatTheConditionFinds()
    {
        SchemaCatalogue withoutKeys;
        for (const TableDef &table : kStockTables.tables())
            withoutKeys.add(table);
        TESTDB_OPEN_SCHEMA(scratch, withoutKeys);
        addLot(db, u"before1"_s, u"6205-ZZ"_s, u"SKF"_s, 5);
        addLot(db, u"before2"_s, u"6205-2RS"_s, u"哈尔滨轴承"_s, 3);
        addLot(db, u"emptied"_s, u"6206-ZZ"_s, u"SKF"_s, 0);
        addLot(db, u"nobrand"_s, u"NU 310 ECP"_s, QVariant(), 2);
        ensureSchema(db, kStockTables);
        QCOMPARE(missingSchemaStatements(db, kStockTables), QStringList());
        addLot(db, u"after1"_s, u"6205-zz"_s, u"NSK"_s, 1);
        addLot(db, u"after2"_s, u"32021 X/Q"_s, u"FAG 100%"_s, 4);
        addLot(db, u"after3"_s, u"22_30\\"_s, u"TIMKEN \"quoted\""_s, 4);
        addLot(db, u"renamed"_s, u"7000"_s, u"INA"_s, 6);
        sql::exec(db, u"UPDATE storagedetail SET model = '7312 BECBM', company = 'SNR' WHERE stockid = 'renamed'"_s);
        addLots(db, u"many"_s, 200, 100, 1, 0);

        const StockBatchLookup lookup(db, StockBatchLookup::Scope::ModelAndBrand);
        const QStringList texts{u""_s,       u"62"_s,        u"6205"_s,      u"6205-ZZ"_s, u"205-z"_s,  u"skf"_s,
                                u"nsk"_s,    u"轴承"_s,      u"哈尔滨轴承"_s, u"NU 310"_s,  u"100%"_s,   u"2_3"_s,
                                u"30\\"_s,  u"\"quoted"_s, u"7312"_s,      u"SNR"_s,     u"7000"_s,   u"INA"_s,
                                u"M1005"_s,  u"M10"_s,       u"none"_s,      u"ZZZZ"_s};
        for (const QString &text : texts) {
            const QStringList expected = lotsContaining(db, text);
            QCOMPARE(lotsListed(lookup, text), expected);
            PagedQueryModel list(db);
            list.setStatement(lookup.listing(text));
            while (list.canFetchMore({}))
                list.fetchMore({});
            QVERIFY2(list.rowCount() == expected.size(), qPrintable(text));
        }
        QCOMPARE(lotsListed(lookup, u"7312"_s), QStringList{u"renamed/1"_s});
        QCOMPARE(lotsListed(lookup, u"nsk"_s), QStringList{u"after1/1"_s});
    }

    // A server whose trigram extension was added in a schema the program's
    // user does not search: the start builds the rest without a text index,
    // and the search reads the key table whole.
    void startsWithTheTrigramClassOutOfReach()
    {
        TESTDB_OPEN_POSTGRES(scratch);
        Database &db = scratch.db();
        sql::exec(db, u"CREATE SCHEMA elsewhere"_s);
        sql::exec(db, u"CREATE EXTENSION pg_trgm SCHEMA elsewhere"_s);
        ensureSchema(db, kStockTables);
        QCOMPARE(missingSchemaStatements(db, kStockTables), QStringList());
        addLot(db, u"late"_s, u"6205-ZZ"_s, u"SKF"_s, 5);
        addLots(db, u"many"_s, 100, 50, 1, 0);
        const StockBatchLookup lookup(db, StockBatchLookup::Scope::ModelAndBrand);
        QCOMPARE(lotsListed(lookup, u"205-z"_s), QStringList{u"late/1"_s});
    }

    // The first page of a text found in one model reads that model's lots,
    // not the listed lots of every model before it.
    void searchSeeksTheMatchingModels_data() { testdb::addEngineRows(); }
    void searchSeeksTheMatchingModels()
    {
        TESTDB_OPEN_SCHEMA(scratch, kStockTables);
        addLots(db, u"open"_s, 600, 300, 5, 0);
        const StockBatchLookup lookup(db, StockBatchLookup::Scope::ModelBrandAndWarehouse);
        const auto reads = [&] {
            return rowsReadBy(db, [&] {
                PagedQueryModel list(db);
                list.setStatement(lookup.listing(u"M10300"_s));
                return list.rowCount() == 2;
            });
        };
        rowsread::analyze(db);
        const qint64 few = reads();
        // Many listed lots of a few models before it in the list's order.
        rowsread::fill(db, u"storagedetail"_s,
                       u"stockid, stid, model, company, depot, quantity, loanquantity, pricecost, stocktime"_s,
                       u"'ST_earlier', n, 'A' || CAST(10001 + n % 5 AS VARCHAR(10)), 'SKF', '一号库', 5, 0, 10, '2024-01-01'"_s,
                       30000);
        rowsread::analyze(db);
        QVERIFY(readsAlike(few, reads()));
    }

    // The work of the first page and of a pick's totals stays alike when the
    // stock's emptied lots grow from a handful to many thousands.
    void readsOnlyOpenLots_data() { testdb::addEngineRows(); }
    void readsOnlyOpenLots()
    {
        TESTDB_OPEN_SCHEMA(scratch, kStockTables);
        addLots(db, u"open"_s, 600, 300, 5, 0);
        const StockBatchLookup lookup(db, StockBatchLookup::Scope::ModelBrandAndWarehouse);
        const auto reads = [&] {
            return rowsReadBy(db, [&] {
                PagedQueryModel list(db);
                list.setStatement(lookup.listing(QString()));
                const StockBatchLookup::Pick pick = lookup.pick(list.record(0));
                return pick.found && pick.totals.stock == 10;
            });
        };
        addLots(db, u"old1"_s, 10, 300, 0, 0);
        rowsread::analyze(db);
        const qint64 few = reads();
        QVERIFY(few > 0);
        addLots(db, u"old2"_s, 60000, 300, 0, 0);
        rowsread::analyze(db);
        const qint64 many = reads();
        qInfo("few %lld many %lld", few, many);
        QVERIFY2(many > 0 && many <= few * 2,
                 qPrintable(u"%1 read with a few emptied lots, %2 with many"_s.arg(few).arg(many)));
    }
};

QTEST_MAIN(TestBatchLookup)
#include "tst_batch_lookup.moc"
