/*
 * Checks the rankings from three sides: the figures computed from a hand-made ledger, the window
 * that lists them, and their print and export. RankingSetup describes a ranking, RankingQuery
 * reads and ranks its rows, and RankingWindow puts the result into a grid that print and export
 * work from. The expected figures are sums over fillLedger, so changing a row there changes the
 * expectations of several tests. Tests with a _data slot run once per row it adds, mostly to
 * repeat them on another database engine.
 */
#include "ChangeExcel.h"
#include "FinanceFixture.h"
#include "FinanceWindows.h"
#include "ForcedFailure.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "RankingPrint.h"
#include "RankingQuery.h"
#include "RankingWindow.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"
#include "WorkbookFile.h"
#include "XlsxText.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using testdb::rows;
using testui::press;
using testui::text;
using testui::type;

// The 27 rankings on one small ledger, the frame's top-N, print and export.
class TestRankings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void configurations_data();
    void configurations();
    void everyEntryOpensItsRanking();
    void topLimit();
    void windowShowsOnlyTheLatestRanking_data();
    void windowShowsOnlyTheLatestRanking();
    void printGoesThroughAnEmptiedTable_data();
    void printGoesThroughAnEmptiedTable();
    void exportWritesTheRankingAsXlsx();
    void exportTypesEachColumnByTheStatement_data() { testdb::addEngineRows(); }
    void exportTypesEachColumnByTheStatement();
};

namespace {

// Takes the statement as UTF-8 and shortens the calls below. Values are bound by position, so
// their order must follow the column list.
void exec(Database &db, const char *statement, const QVariantList &values)
{
    sql::exec(db, QString::fromUtf8(statement), values);
}

// January 2024 and a little before and after it, in every ledger and journal
// the rankings read.
void fillLedger(Database &db)
{
    // Four sales fall in January, with sumtotal 1000, 600, 450 and 100 and selltotal 200, 300, 50
    // and 10. Together they give the 2150 and 560 found in the sales totals.
    const char *sale = "INSERT INTO selltable2 (sellid, selltime, client, model, company, class, taskman, calling, "
                       "addressing, quantity, sumtotal, selltotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // The two C客户 sales lie one day before and one day after the range. Their 9999 would spoil any
    // sum they slipped into, so they guard both ends.
    const QList<QVariantList> sales{
        {"SE1", "2024-01-01", "A客户", "6204", "SKF", "深沟", "张三", "机械", "华东", 10, 1000.0, 200.0},
        // The last day counts whole, its time of day included.
        {"SE2", "2024-01-31 17:30:00", "B客户", "6204", "NSK", "深沟", "李四", "冶金", "华北", 5, 600.0, 300.0},
        {"SE3", "2024-01-15", "A客户", "6305", "SKF", "调心", "李四", "机械", "华东", 20, 450.0, 50.0},
        {"SE4", "2024-01-20", "B客户", "6204", "SKF", "深沟", "张三", "机械", "华东", 2, 100.0, 10.0},
        {"SE0", "2023-12-31", "C客户", "6204", "SKF", "深沟", "张三", "机械", "华东", 100, 9999.0, 999.0},
        {"SE9", "2024-02-01", "C客户", "6305", "SKF", "调心", "张三", "机械", "华东", 100, 9999.0, 999.0},
    };
    for (const QVariantList &v : sales)
        exec(db, sale, v);

    // In January A客户 has 1500 billed and 1100 paid, leaving 400, and B客户 has 800 with nothing
    // paid. The 900 from December stays out of the 1200 total.
    const char *receivable = "INSERT INTO sellfinance (sellno, seid, selltime, client, taskman, total, alreadytotal, "
                             "selltotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    for (const QVariantList &v : QList<QVariantList>{{"SE1", 1, "2024-01-05", "A客户", "张三", 1000.0, 1000.0, 200.0},
                                                     {"SE1", 2, "2024-01-05", "A客户", "张三", 500.0, 100.0, 50.0},
                                                     {"SE2", 1, "2024-01-31", "B客户", "李四", 800.0, 0.0, 80.0},
                                                     {"SE0", 1, "2023-12-01", "C客户", "李四", 900.0, 0.0, 90.0}})
        exec(db, receivable, v);

    // alreadytotal is what was paid before the receipt and ontotal what it pays itself. For SE2
    // the steps are 0 and 100, then 100 and 300, then 400 and 200, so 400 of 1000 stays open at
    // the end.
    const char *receipt = "INSERT INTO sellpayment (sellpay, client, sellno, seid, total, selltotal, alreadytotal, "
                          "ontotal, taskman, sellpaytime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // One receipt pays a bill of two lines in full; a one-line bill is paid
    // 100 before the range and 300 and 200 within it.
    for (const QVariantList &v :
         QList<QVariantList>{{"sf1", "A客户", "SE1", 1, 1000.0, 200.0, 0.0, 1000.0, "王五", "2024-01-10"},
                             {"sf1", "A客户", "SE1", 2, 500.0, 50.0, 0.0, 500.0, "王五", "2024-01-10"},
                             {"sf0", "B客户", "SE2", 1, 1000.0, 100.0, 0.0, 100.0, "赵六", "2023-12-20"},
                             {"sf2", "B客户", "SE2", 1, 1000.0, 100.0, 100.0, 300.0, "赵六", "2024-01-12"},
                             {"sf3", "B客户", "SE2", 1, 1000.0, 100.0, 400.0, 200.0, "王五", "2024-01-31"}})
        exec(db, receipt, v);

    // 洛阳 has 800 and 200 in January with 600 paid, so 400 is owed; 瓦房店 owes its full 1200. The
    // 5000 from November must not show up in any ranking with a range.
    const char *payable = "INSERT INTO stockfinance (stockno, stid, supplier, stocktime, total, quantity, "
                          "alreadytotal) VALUES (?, ?, ?, ?, ?, ?, ?)";
    for (const QVariantList &v : QList<QVariantList>{{"ST1", 1, "洛阳", "2024-01-03", 800.0, 8, 600.0},
                                                     {"ST1", 2, "洛阳", "2024-01-03", 200.0, 2, 0.0},
                                                     {"ST2", 1, "瓦房店", "2024-01-20", 1200.0, 12, 0.0},
                                                     {"ST0", 1, "瓦房店", "2023-11-11", 5000.0, 50, 0.0}})
        exec(db, payable, v);

    const char *payment = "INSERT INTO stockpayment (payno, supplier, stockno, stid, total, alreadytotal, ontotal, "
                          "paytime) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    for (const QVariantList &v : QList<QVariantList>{{"pf0", "洛阳", "ST1", 1, 800.0, 0.0, 100.0, "2023-12-15"},
                                                     {"pf1", "洛阳", "ST1", 1, 800.0, 100.0, 200.0, "2024-01-05"},
                                                     {"pf2", "洛阳", "ST1", 1, 800.0, 300.0, 300.0, "2024-01-25"},
                                                     {"pf2", "洛阳", "ST1", 2, 200.0, 0.0, 200.0, "2024-01-25"},
                                                     {"pf3", "瓦房店", "ST2", 1, 1200.0, 0.0, 1000.0, "2024-01-21"}})
        exec(db, payment, v);

    // Two January lots make 20 pieces and 2080. The lot from June 2023 is there for the stock
    // ranking without a range, where 6204 reaches 8 and 5, or 13 pieces, and the total 2480.
    const char *lot = "INSERT INTO storagedetail (stockid, stid, model, company, class, depot, quantity, total, "
                      "stocktime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    for (const QVariantList &v : QList<QVariantList>{{"ST1", 1, "6204", "SKF", "深沟", "一号库", 8, 640.0, "2024-01-03"},
                                                     {"ST2", 1, "6305", "NSK", "调心", "二号库", 12, 1440.0, "2024-01-20"},
                                                     {"ST0", 1, "6204", "SKF", "深沟", "二号库", 5, 400.0, "2023-06-01"}})
        exec(db, lot, v);

    // The two 6204 lines of ST1 must merge into one row of 10 pieces and 800. The large 2023
    // receipt would put 6204 ahead of 6305 if the range were ignored.
    const char *received = "INSERT INTO stocktable2 (stockno, stid, model, company, quantity, costtotal, stocktime) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)";
    for (const QVariantList &v : QList<QVariantList>{{"ST1", 1, "6204", "SKF", 8, 640.0, "2024-01-03"},
                                                     {"ST1", 2, "6204", "SKF", 2, 160.0, "2024-01-03"},
                                                     {"ST2", 1, "6305", "NSK", 12, 1440.0, "2024-01-20"},
                                                     {"ST0", 1, "6204", "SKF", 100, 9000.0, "2023-10-10"}})
        exec(db, received, v);
}

// Both ends belong to the range, as the sales on the 1st and on the 31st count.
const QDate kFrom(2024, 1, 1);
const QDate kTo(2024, 1, 31);

// One string per row keeps the expected tables short and a failed comparison readable. Empty cells
// survive as bars with nothing between them, so a row may begin or end with a bar.
QStringList joined(const QList<QStringList> &cells)
{
    QStringList out;
    for (const QStringList &row : cells)
        out << row.join(QLatin1Char('|'));
    return out;
}

// Looks up a ranking for tests that cannot go on without it. An unknown name aborts the whole
// program by qFatal, so the reference returned is never taken from a null pointer.
const RankingSetup &setupOf(const QString &className)
{
    const RankingSetup *s = RankingSetup::find(className);
    if (!s)
        qFatal("no ranking %s", qPrintable(className));
    return *s;
}

// Shared by the _data slots here so that the engine column has the same name and type in each.
void addEngines()
{
    QTest::addColumn<QString>("engine");
}

} // namespace

void TestRankings::configurations_data()
{
    addEngines();
    QTest::addColumn<QString>("className");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("totals");

    // One expected result: the ranking, its range, the rows in rank order and the sums under them.
    // Null dates stand for no range at all.
    struct Case {
        const char *name;
        QDate from, to;
        QStringList rows;
        const char *totals;
    };
    // The first case shows how to read them: A客户 bought for 1000 and 450, making 1450 with a
    // selltotal of 250, and B客户 for 600 and 100, making 700 with 310. The next case ranks by the
    // second sum, so the two customers change places. For 王五 in the takings by salesperson, 1500
    // from sf1 and 200 from sf3 make 1700. The bill line paid by both 王五 and 赵六 counts for each of
    // them there, which is why that total is 450 and not 350.
    const QList<Case> cases{
        {"Tclient_sum", kFrom, kTo, {"|A客户|1450|250|1|", "|B客户|700|310|2|"}, "2150|560"},
        {"Tclient_sell", kFrom, kTo, {"|B客户|310|700|1|", "|A客户|250|1450|2|"}, "560|2150"},
        {"Tmodelsum", kFrom, kTo, {"6204|SKF|1100|210|12|1", "6204|NSK|600|300|5|2", "6305|SKF|450|50|20|3"}, "2150|560"},
        // Ranked by the sales total although the gross profit comes first.
        {"Tmodelsell", kFrom, kTo, {"6204|SKF|210|1100|12|1", "6204|NSK|300|600|5|2", "6305|SKF|50|450|20|3"}, "2150|560"},
        {"Tsell_taskman", kFrom, kTo, {"张三|1100|210|1", "李四|1050|350|2"}, "2150|560"},
        {"Tsellman_sum", kFrom, kTo, {"李四|350|1050|1", "张三|210|1100|2"}, "2150|560"},
        {"Tsell_calling", kFrom, kTo, {"机械|1550|260|1", "冶金|600|300|2"}, "2150|560"},
        {"Tsell_addressing", kFrom, kTo, {"华东|1550|260|1", "华北|600|300|2"}, "2150|560"},
        {"Tcalling_sum", kFrom, kTo, {"冶金|300|600|1", "机械|260|1550|2"}, "2150|560"},
        {"Taddressing_sum", kFrom, kTo, {"华北|300|600|1", "华东|260|1550|2"}, "2150|560"},
        {"Tclass_sum", kFrom, kTo, {"深沟|1700|510|1", "调心|450|50|2"}, "2150|560"},
        {"Tcompany_sum", kFrom, kTo, {"SKF|1550|260|1", "NSK|600|300|2"}, "2150|560"},
        {"Tsell_model", kFrom, kTo, {"6305|SKF|20|450|50|1", "6204|SKF|12|1100|210|2", "6204|NSK|5|600|300|3"}, "2150|560"},
        // 2 and 1 sale lines over the 30 days from the 1st to the 31st.
        {"Tmodel_fre", kFrom, kTo,
         {"6204|SKF|0.07|1100|210|12|1", "6204|NSK|0.03|600|300|5|2", "6305|SKF|0.03|450|50|20|3"}, "2150|560"},
        {"Tmodel_cl", kFrom, kTo, {"6204|SKF|2|1100|210|12|1", "6204|NSK|1|600|300|5|2", "6305|SKF|1|450|50|20|3"}, "560|2150"},
        {"Tclient_balance", kFrom, kTo, {"B客户|800|80|800|1|", "A客户|400|250|1500|2|"}, "1200|330"},
        // Least received ranks first; each bill line counts once.
        {"Tclient_pay", kFrom, kTo, {"B客户|500|100|1000|1|400|", "A客户|1500|250|1500|2|0|"}, "2000|350"},
        {"Tstocksell_pay", kFrom, kTo, {"张三|400|1500|250|1", "李四|800|800|80|2"}, "1100|330"},
        {"Ttaskmansell_pay", kFrom, kTo, {"王五|1700|350|2500|1", "赵六|300|100|1000|2"}, "2000|450"},
        {"Tstock_supplier", kFrom, kTo, {"瓦房店|1200|12|1|", "洛阳|1000|10|2|"}, "2200"},
        {"Tstock_pay", kFrom, kTo, {"1|瓦房店|1200|1200|", "2|洛阳|400|1000|"}, "1600"},
        {"Tsupplier_pay", kFrom, kTo, {"1|瓦房店|1000|1200|200", "2|洛阳|700|1000|200"}, "1700"},
        // Every lot, whenever it entered stock.
        {"Tstorage_sum", {}, {}, {"6305|NSK|12|1440|1", "6204|SKF|13|1040|2"}, "2480"},
        {"Tstock_sum", kFrom, kTo, {"6305|NSK|1440|12|1", "6204|SKF|800|10|2"}, "2240"},
        {"Tstoragedetail_sum", kFrom, kTo, {"|二号库|12|1440|1|", "|一号库|8|640|2|"}, "2080|20"},
        {"Tstoragedetail_company", kFrom, kTo, {"|NSK|12|1440|1", "|SKF|8|640|2"}, "2080"},
        {"Tstoragedetail_class", kFrom, kTo, {"|调心|12|1440|1", "|深沟|8|640|2"}, "2080"},
        // A range of one day spreads over one day.
        {"Tmodel_fre", QDate(2024, 1, 15), QDate(2024, 1, 15), {"6305|SKF|1.00|450|50|20|1"}, "450|50"},
    };
    // 28 cases on two engines give 56 rows. The start date is part of the name because Tmodel_fre
    // appears twice; without it the two rows could not be told apart in the output or picked on
    // the command line.
    for (const char *engine : {"sqlite", "postgres"}) {
        for (const Case &c : cases) {
            QTest::addRow("%s %s %s", engine, c.name, qPrintable(c.from.toString(Qt::ISODate)))
                << QString::fromLatin1(engine) << QString::fromLatin1(c.name) << c.from << c.to << c.rows
                << QString::fromUtf8(c.totals);
        }
    }
}

// Runs one case without a window: read gathers the sums from the ledger, rank turns them into
// cells and totals. This keeps a wrong figure apart from a fault in the grid.
void TestRankings::configurations()
{
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    QFETCH(QString, className);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    QFETCH(QString, totals);
    fillLedger(db);
    const RankingSetup &setup = setupOf(className);
    const QList<QVariantMap> result = RankingQuery(db, setup).read(from, to);
    // No limit is set, so all rows are ranked. The day count is what the frequency ranking divides
    // by: 2 sale lines over 30 days show as 0.07.
    const Ranking ranking = RankingQuery::rank(setup, result, std::nullopt, RankingQuery::dayCount(from, to));
    QCOMPARE(joined(ranking.cells), expected);
    QCOMPARE(ranking.totals.join(QLatin1Char('|')), totals);
}

// Checks the descriptions against each other without a database. The windows must be registered
// first, since hasWindow looks the class name up in that registry.
void TestRankings::everyEntryOpensItsRanking()
{
    registerFinanceWindows();
    // A ranking that is added or dropped has to change this number, and should bring a case in
    // configurations_data with it.
    QCOMPARE(RankingSetup::all().size(), 27);
    for (const RankingSetup &s : RankingSetup::all()) {
        QVERIFY2(windows::hasWindow(s.className), qPrintable(s.className));
        // Titles and columns are matched by position, so their counts must agree, and each name in
        // the print order has to lead to a column.
        QCOMPARE(s.titles().size(), s.columns.size());
        for (const QString &name : s.printOrder)
            QVERIFY2(s.printColumn(name), qPrintable(s.className + QLatin1Char(' ') + name));
    }
}

void TestRankings::topLimit()
{
    // Three outcomes have to be kept apart: text that is no number is invalid and brings its
    // message, an empty field means no limit, and blanks around a number are ignored.
    QVERIFY(!TopLimit::parse(QStringLiteral("1a")).valid);
    QCOMPARE(TopLimit::parse(QStringLiteral("1a")).refusal, QStringLiteral("输入的数据有误! \n原因：“1a”不是有效的整数。"));
    QVERIFY(!TopLimit::parse(QString()).limit);
    QCOMPARE(*TopLimit::parse(QStringLiteral(" 3 ")).limit, 3);

    const RankingSetup &setup = setupOf(QStringLiteral("Tclient_sell"));
    // The rows stand in the order of sum2, the figure this ranking goes by: 4, 3 and 2.5. The
    // totals print sum2 before sum1.
    const QList<QVariantMap> result{{{"clien", "甲"}, {"sum1", 10.0}, {"sum2", 4.0}},
                                    {{"clien", "乙"}, {"sum1", 20.0}, {"sum2", 3.0}},
                                    {{"clien", "丙"}, {"sum1", 5.0}, {"sum2", 2.5}}};
    struct Case {
        std::optional<int> limit;
        int rows;
        const char *totals;
    };
    // Totals cover just the rows kept: a limit of 2 gives 4 and 3, or 7, beside 10 and 20, or 30.
    // A limit above the row count keeps all three, while 0 and -1 keep none and still give zeros,
    // not blanks.
    for (const Case &c : QList<Case>{{std::nullopt, 3, "9.5|35"}, {2, 2, "7|30"}, {3, 3, "9.5|35"}, {9, 3, "9.5|35"},
                                     {0, 0, "0|0"}, {-1, 0, "0|0"}}) {
        const Ranking r = RankingQuery::rank(setup, result, c.limit);
        QCOMPARE(r.cells.size(), c.rows);
        QCOMPARE(r.totals.join(QLatin1Char('|')), QString::fromLatin1(c.totals));
    }
}

void TestRankings::windowShowsOnlyTheLatestRanking_data()
{
    addEngines();
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
}

void TestRankings::windowShowsOnlyTheLatestRanking()
{
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    fillLedger(db);
    msgbox::ScriptedResponder boxes;
    RankingWindow w(db, setupOf(QStringLiteral("Tmodelsum")));
    // Before the first ranking the grid stands at 500 lines; afterwards its size follows the
    // result, three models and the title line.
    QCOMPARE(w.grid()->model()->rowCount(), 500);
    type(&w, "bsSkinMaskEdit1", QStringLiteral("2024-01-01"));
    type(&w, "bsSkinMaskEdit2", QStringLiteral("2024-01-31"));
    press(&w, "bsSkinButton1");
    QCOMPARE(w.grid()->model()->rowCount(), 4);
    QCOMPARE(w.cell(0, 0), QStringLiteral("     规格型号"));
    // Cells are addressed column first. Column 5 is the rank, and row 3 is the third model because
    // row 0 holds the titles.
    QCOMPARE(w.cell(5, 3), QStringLiteral("3"));

    // A shorter ranking leaves nothing of the longer one behind.
    type(&w, "bsSkinEdit1", QStringLiteral("1"));
    press(&w, "bsSkinButton1");
    QCOMPARE(w.grid()->model()->rowCount(), 2);
    QCOMPARE(text(&w, "bsSkinEdit2"), QStringLiteral("1100"));

    // A top-N that is no number changes nothing.
    type(&w, "bsSkinEdit1", QStringLiteral("1a"));
    press(&w, "bsSkinButton1");
    QVERIFY(boxes.sawText(QStringLiteral("输入的数据有误! \n原因：“1a”不是有效的整数。")));
    QCOMPARE(w.grid()->model()->rowCount(), 2);

    // Zero is a valid limit and differs from an empty field: the list is emptied and both sums
    // show 0.
    type(&w, "bsSkinEdit1", QStringLiteral("0"));
    press(&w, "bsSkinButton1");
    QCOMPARE(w.rankedRows(), 0);
    QCOMPARE(text(&w, "bsSkinEdit2"), QStringLiteral("0"));
    QCOMPARE(text(&w, "bsSkinEdit3"), QStringLiteral("0"));

    // An empty range says so and shows no earlier ranking.
    type(&w, "bsSkinEdit1", QString());
    press(&w, "bsSkinButton1");
    type(&w, "bsSkinMaskEdit1", QStringLiteral("2030-01-01"));
    type(&w, "bsSkinMaskEdit2", QStringLiteral("2030-01-31"));
    boxes.clear();
    press(&w, "bsSkinButton1");
    QCOMPARE(boxes.texts(), QStringList{RankingQuery::noRowsText()});
    QCOMPARE(w.rankedRows(), 0);
    QCOMPARE(w.cell(0, 1), QString());

    // 图表 does nothing.
    boxes.clear();
    press(&w, "bsSkinButton4");
    QVERIFY(boxes.texts().isEmpty());
}

// Printing writes to a table and reads it back, which is worth checking on both engines.
void TestRankings::printGoesThroughAnEmptiedTable_data()
{
    addEngines();
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

void TestRankings::printGoesThroughAnEmptiedTable()
{
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    fillLedger(db);

    // Read back in rank order, with the sums of the summed columns.
    const RankingSetup &models = setupOf(QStringLiteral("Tsell_model"));
    // The print gets the rows already ranked, so it does not query the ledger again. What comes
    // back must keep that order, which the running number mno shows.
    const Ranking ranking = RankingQuery::rank(models, RankingQuery(db, models).read(kFrom, kTo), std::nullopt);
    const report::ReportData data = RankingPrint::read(db, models, ranking.rows, QStringLiteral("2024-01-01"),
                                                       QStringLiteral("2024-01-31"));
    QStringList printed;
    for (const QVariantMap &row : data.rows)
        printed << row.value(QStringLiteral("mno")).toString() + QLatin1Char(' ') + row.value(QStringLiteral("model")).toString();
    QCOMPARE(printed, QStringList({"1 6305", "2 6204", "3 6204"}));
    QCOMPARE(data.values.value(QStringLiteral("sum_total")).toString(), QStringLiteral("2150"));
    // The quantities 20, 12 and 5. The print table is already empty by the time read returns, so
    // nothing is left over for the next print.
    QCOMPARE(data.values.value(QStringLiteral("sum_quantity")).toString(), QStringLiteral("37"));
    QVERIFY(rows(db, "SELECT * FROM sellmodel").isEmpty());

    msgbox::ScriptedResponder boxes;
    modal::Script script;
    RankingWindow w(db, setupOf(QStringLiteral("Tclient_sum")));
    type(&w, "bsSkinMaskEdit1", QStringLiteral("2024-01-01"));
    type(&w, "bsSkinMaskEdit2", QStringLiteral("2024-01-31"));
    press(&w, "bsSkinButton1");
    int pages = 0;
    QString title;
    // Queued before the press, because the preview blocks inside it.
    script.then(testui::readPreview(&title, &pages));
    press(&w, "bsSkinButton3");
    QCOMPARE(pages, 1);
    QCOMPARE(title, QStringLiteral("销售总额报表"));
    QVERIFY(rows(db, "SELECT * FROM client_print").isEmpty());
    // The print blanks the grid, so a second one has nothing to print.
    QCOMPARE(w.cell(1, 1), QString());
    press(&w, "bsSkinButton3");
    QVERIFY(boxes.sawText(QStringLiteral("请填写信息，然后在保存! ")));

    // A failing insert prints nothing and leaves the table empty.
    press(&w, "bsSkinButton1");
    // The condition 1 = 1 holds for every row, so the very first insert fails.
    testdb::forceFailure(db, QStringLiteral("client_print"), QStringLiteral("INSERT"), QStringLiteral("1 = 1"));
    boxes.clear();
    press(&w, "bsSkinButton3");
    // Exactly one box, and no preview step is queued: a failed print must not open one.
    QCOMPARE(boxes.texts(), QStringList{RankingWindow::printFailedText()});
    // Lifted before the later checks, so the forced failure does not outlast the case it was made
    // for.
    testdb::dropForcedFailure(db, QStringLiteral("client_print"));
    QVERIFY(rows(db, "SELECT * FROM client_print").isEmpty());

    // The salespeople's ranking stays for a second print.
    RankingWindow salespeople(db, setupOf(QStringLiteral("Tsell_taskman")));
    type(&salespeople, "bsSkinMaskEdit1", QStringLiteral("2024-01-01"));
    type(&salespeople, "bsSkinMaskEdit2", QStringLiteral("2024-01-31"));
    press(&salespeople, "bsSkinButton1");
    script.then(testui::readPreview(nullptr, nullptr));
    press(&salespeople, "bsSkinButton3");
    QCOMPARE(salespeople.cell(0, 1), QStringLiteral("张三"));
    QVERIFY(rows(db, "SELECT * FROM tasksum").isEmpty());
}

namespace {

// Ranks January in the window and exports it into the file; the texts of
// the boxes shown.
QStringList rankJanuaryAndExport(RankingWindow &w, const QString &file)
{
    msgbox::ScriptedResponder boxes;
    modal::Script script;
    type(&w, "bsSkinMaskEdit1", QStringLiteral("2024-01-01"));
    type(&w, "bsSkinMaskEdit2", QStringLiteral("2024-01-31"));
    press(&w, "bsSkinButton1");
    script.then([&file](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(file);
        dialog.accept();
        return int(QDialog::Accepted);
    });
    press(&w, "bsSkinButton4");
    return boxes.texts();
}

} // namespace

void TestRankings::exportWritesTheRankingAsXlsx()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, financeCatalogue());
    fillLedger(db);
    RankingWindow w(db, setupOf(QStringLiteral("Tclient_sum")));
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("排行.xlsx"));
    // The list must hold the success text alone; any further box would fail the comparison.
    QCOMPARE(rankJanuaryAndExport(w, file), QStringList{workbookfile::exportedText()});
    QProcess python;
    // Debian's python, with python3-openpyxl.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
                                 "print(ws.max_row, ws.max_column, ws['B1'].value, ws['B2'].value, ws['C3'].value, "
                                 "ws['B2'].data_type, ws['C3'].data_type, ws['E3'].data_type)"),
                  file});
    // Three rows are the titles and two customers. B2 is the first customer, C3 the 700 of the
    // second and E3 its rank, which openpyxl reports as text, number and number.
    QVERIFY(python.waitForFinished());
    // Amounts and ranks arrive as numbers that the sheet can sum.
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
             QStringLiteral("3 5 客户名称 A客户 700 s n n"));

    // A folder that cannot be written (a file stands where it should be):
    // the failure, never the success.
    const QString notAFolder = dir.filePath(QStringLiteral("folder"));
    QFile blocker(notAFolder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The helper reads the path when its dialog opens, so the variable can be pointed at the bad
    // place for the second call.
    file = notAFolder + QStringLiteral("/排行.xlsx");
    const QStringList failed = rankJanuaryAndExport(w, file);
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.first().startsWith(workbookfile::failedText()));
    // A failed export must not leave a partial workbook behind.
    QVERIFY(!QFile::exists(file));
}

// A model that looks like a number stays text beside the other models;
// quantities, amounts and ranks are numbers, on either engine.
void TestRankings::exportTypesEachColumnByTheStatement()
{
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    fillLedger(db);
    // The extra sale puts a model of digits only into January. With 7 pieces it ranks between the
    // 12 and the 5 of the two 6204 rows, which fixes the order expected below.
    exec(db,
         "INSERT INTO selltable2 (sellid, selltime, client, model, company, class, taskman, calling, addressing, "
         "quantity, sumtotal, selltotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {"SE5", "2024-01-10", "A客户", "32021", "瓦轴", "圆锥", "张三", "机械", "华东", 7, 70.0, 7.0});
    RankingWindow w(db, setupOf(QStringLiteral("Tsell_model")));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("型号.xlsx"));
    QCOMPARE(rankJanuaryAndExport(w, file), QStringList{workbookfile::exportedText()});
    // Each row as its model and the kinds of its cells.
    QStringList kinds;
    // Each cell comes as its kind, a colon and its value, with tabs between cells. Taking the
    // first letter of each gives a string such as ssnnnn: model and company as text, then
    // quantity, two amounts and rank as numbers.
    for (const QString &row : xlsxtext::rows(file)) {
        const QStringList cells = row.split(QLatin1Char('\t'));
        QString types;
        for (const QString &cell : cells)
            types += cell.left(1);
        // Everything after the first colon is the value. It is trimmed because titles can be
        // padded with leading blanks.
        kinds << cells.value(0).section(QLatin1Char(':'), 1).trimmed() + QLatin1Char(':') + types;
    }
    // The title line is text throughout. 32021 must have the same kinds as 6305 and 6204, since
    // the kind belongs to the column and not to what a single value looks like.
    QCOMPARE(kinds, (QStringList{QStringLiteral("型号规格:ssssss"), QStringLiteral("6305:ssnnnn"),
                                 QStringLiteral("6204:ssnnnn"), QStringLiteral("32021:ssnnnn"),
                                 QStringLiteral("6204:ssnnnn")}));
}

// Creates the application object that the windows need and runs the slots in the order they are
// declared.
QTEST_MAIN(TestRankings)
#include "tst_rankings.moc"
