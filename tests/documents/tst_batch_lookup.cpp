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

    // The work of the first page and of a pick's totals stays alike when the
    // stock's emptied lots grow from a handful to many thousands.
    void readsOnlyOpenLots_data() { testdb::addEngineRows(); }
    void readsOnlyOpenLots()
    {
        TESTDB_OPEN_SCHEMA(scratch, kStockTables);
        addLots(db, u"open"_s, 600, 300, 5, 0);
        const StockBatchLookup lookup(db, StockBatchLookup::Scope::ModelBrandAndWarehouse);
        const auto reads = [&] {
            rowsread::Counter counter(db);
            PagedQueryModel list(db);
            const PagedStatement listing = lookup.listing(QString());
            list.setStatement(listing);
            const StockBatchLookup::Pick pick = lookup.pick(list.record(0));
            if (!pick.found || pick.totals.stock != 10)
                return qint64(-1);
            return counter.rowsRead();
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
