/*
 * Checks the window that lists past sales of one model and brand, and the way a local stock window
 * chooses that pair. The two sides meet in lastlocallot, which is shared by the whole process:
 * stock windows write it and the history window takes its filter from it. Each test therefore sets
 * it before relying on it, and the history window is created after the value is set. Rows are
 * inserted straight into the tables, without sales bills or postings.
 */
#include "Frm_localsellhistory.h"
#include "LocalSellHistory.h"
#include "PagedQueryModel.h"
#include "RowInsert.h"
#include "SalesSchema.h"
#include "Sql.h"
#include "StockOnHandWindow.h"
#include "StockSchema.h"
#include "TestDatabase.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Built before main runs, so the register functions are called while no application object exists
// yet.
const SchemaCatalogue kTables = testdb::catalogueOf({registerStockTables, registerSalesTables});

// seid is also used as the quantity, which gives each line of a model its own recognisable value;
// the total follows as 12.5 × seid.
void saleLot(Database &db, const QString &model, const QString &company, int seid, const QString &day)
{
    sql::insertRow(db, u"selldetail"_s,
                   {{u"sellid"_s, u"SE_1"_s}, {u"selltime"_s, day}, {u"client"_s, u"甲公司"_s}, {u"model"_s, model},
                    {u"company"_s, company}, {u"quantity"_s, seid}, {u"yesprice"_s, 12.5}, {u"noprice"_s, 10.0},
                    {u"total"_s, 12.5 * seid}, {u"stockid"_s, u"ST_1"_s}, {u"stid"_s, u"1"_s}, {u"seid"_s, seid}});
}

// Goes through the columns in model order and skips the hidden ones, so the result shows both
// which columns are visible and how the query orders them.
QStringList visibleTitles(const QTableView *view)
{
    QStringList titles;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (!view->isColumnHidden(c))
            titles << view->model()->headerData(c, Qt::Horizontal).toString();
    }
    return titles;
}

// Finds the column by name, so the checks do not depend on its position. An unknown name gives
// index -1 and with it an empty text.
QString cell(const Tlocalsellhistory &w, int row, const QString &column)
{
    return w.rows()->index(row, w.rows()->record().indexOf(column)).data().toString();
}

} // namespace

// "销售历史记录": the sales of the model and brand last current in a local
// stock window, read a page at a time.
class TestLocalSellHistory : public QObject
{
    Q_OBJECT
private slots:
    void listsTheRememberedModelsSales_data() { testdb::addEngineRows(); }
    void listsTheRememberedModelsSales()
    {
        TESTDB_OPEN_SCHEMA(scratch, kTables);
        const QString model = u"6204'--"_s; // a quote changes nothing: the values are bound
        // Six more than a page: the first read cannot hold them, and a single further fetch must
        // finish the list.
        const int lines = PagedQueryModel::defaultPageSize + 6;
        for (int i = 1; i <= lines; ++i)
            saleLot(db, model, u"NSK"_s, i, u"2026-01-%1"_s.arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        saleLot(db, model, u"FAG"_s, 1, u"2026-01-01"_s);
        saleLot(db, u"6204"_s, u"NSK"_s, 1, u"2026-01-01"_s);
        saleLot(db, u""_s, u""_s, 1, u"2026-01-01"_s);

        // At start nothing is remembered: the model and brand are empty.
        lastlocallot::remember({}, {});
        {
            Tlocalsellhistory empty(db);
            // Of all the rows stored above, the one with blank model and brand is found. Empty
            // values are compared like others and do not mean "no filter".
            QCOMPARE(empty.rows()->rowCount(), 1);
            QCOMPARE(cell(empty, 0, u"model"_s), QString());
        }

        lastlocallot::remember(model, u"NSK"_s);
        Tlocalsellhistory w(db);
        QCOMPARE(w.windowTitle(), u"销售历史记录"_s);
        // Creating the window already reads the rows but does not show it; that is left to the
        // caller.
        QVERIFY(!w.isVisible());
        QCOMPARE(visibleTitles(w.list()),
                 (QStringList{u"销 售 型 号"_s, u"销 售 品 牌"_s, u"销 售 数 量"_s, u"不 含 税 价"_s, u"含 税 价"_s,
                              u"总 金 额"_s, u"销 售 时 间"_s, u"销 售 客 户"_s}));
        // One page first; the rest as the list scrolls on.
        QCOMPARE(w.rows()->rowCount(), PagedQueryModel::defaultPageSize);
        QVERIFY(w.rows()->canFetchMore());
        w.rows()->fetchMore();
        QCOMPARE(w.rows()->rowCount(), lines);
        QVERIFY(!w.rows()->canFetchMore());
        QSet<QString> quantities;
        for (int r = 0; r < lines; ++r) {
            QCOMPARE(cell(w, r, u"model"_s), model);
            QCOMPARE(cell(w, r, u"company"_s), u"NSK"_s);
            // The quantities were stored as 1 to lines, so a repeated row would make the set
            // smaller than the row count.
            quantities << cell(w, r, u"quantity"_s);
        }
        QCOMPARE(quantities.size(), lines); // no line twice, none left out
        QCOMPARE(cell(w, 0, u"noprice"_s), u"10.00"_s);
        QCOMPARE(cell(w, 0, u"yesprice"_s), u"12.50"_s);
        QCOMPARE(cell(w, 0, u"client"_s), u"甲公司"_s);
        // Dates written year first compare as text in calendar order. Oldest first is expected.
        QVERIFY(cell(w, 0, u"selltime"_s) <= cell(w, lines - 1, u"selltime"_s));
    }

    // The lot current in the last local stock window scrolled is the one
    // remembered, whichever window it is.
    void localStockWindowRemembersItsCurrentLot()
    {
        TESTDB_OPEN_SQLITE_SCHEMA(scratch, kTables);
        for (const auto &[stockid, model, company] :
             {std::tuple{u"ST_1"_s, u"6204"_s, u"NSK"_s}, std::tuple{u"ST_2"_s, u"6305"_s, u"FAG"_s}})
            sql::insertRow(db, u"storagedetail"_s,
                           {{u"stockid"_s, stockid}, {u"stid"_s, u"1"_s}, {u"model"_s, model}, {u"company"_s, company},
                            {u"depot"_s, u"一号库"_s}, {u"quantity"_s, 3}, {u"stocktime"_s, u"2026-01-01"_s}});
        // Clears what an earlier test left behind: the brand NSK would otherwise match below
        // before any window had set it.
        lastlocallot::remember({}, {});
        // Both windows stay open together, so the test shows that they write to one shared memory
        // and the later change wins.
        StockOnHandWindow first(StockOnHandWindow::Kind::Local, db);
        StockOnHandWindow second(StockOnHandWindow::Kind::Local, db);
        first.search(); // on its first lot
        QCOMPARE(lastlocallot::model(), u"6204"_s);
        QCOMPARE(lastlocallot::company(), u"NSK"_s);
        second.search();
        // The search alone makes the first lot current, as in the other window. Moving to the
        // second row gives a lot that differs in both model and brand.
        second.list()->setCurrentIndex(second.rows()->index(1, 0));
        QCOMPARE(lastlocallot::model(), u"6305"_s);
        QCOMPARE(lastlocallot::company(), u"FAG"_s);
    }
};

// The tests create real widgets, which need the application object that this macro sets up before
// running them.
QTEST_MAIN(TestLocalSellHistory)
#include "tst_local_sell_history.moc"
