/*
 * Settles receivables and payables in a scratch database and compares the resulting tables as rows
 * of text joined by "|". The usual path inserts open lines, loads them through OpenLines, pairs
 * them with typed amounts in requestFor, runs Settlement::execute and reads back lines, balance,
 * journal and number. Tests that expect a refusal or a failure take a snapshot first and demand an
 * identical one afterwards. The report tests insert or pass in their own rows, so they do not
 * depend on a settlement having run. Each test that needs a database opens its own schema, so the
 * order of the tests does not matter.
 */
#include "DailyReport.h"
#include "DunningReport.h"
#include "FinanceFixture.h"
#include "ForcedFailure.h"
#include "OpenLines.h"
#include "ReceiptsDailyPrint.h"
#include "Settlement.h"

#include <QTest>

using namespace financefixture;
using testdb::rows;

// Receipts and payments settle open lines by key in one transaction; the
// dunning report and the daily reports read what they wrote.
class TestSettlement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row added there, so the two names must be changed together.
    void receiptInTwoSteps_data() { testdb::addEngineRows(); }
    void receiptInTwoSteps();
    void paymentLowersOwedAndBalanceOnce_data() { testdb::addEngineRows(); }
    void paymentLowersOwedAndBalanceOnce();
    void lineSettledMeanwhileRollsBack_data();
    void lineSettledMeanwhileRollsBack();
    void forcedFailureWritesNothing_data() { testdb::addEngineRows(); }
    void forcedFailureWritesNothing();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void dueBefore_data();
    void dueBefore();
    void dunningListsTheDueOpenLines_data() { testdb::addEngineRows(); }
    void dunningListsTheDueOpenLines();
    void dailyReportsListTheRangeWithTheirTotals_data() { testdb::addEngineRows(); }
    void dailyReportsListTheRangeWithTheirTotals();
    void receiptsPrintFillsAndEmptiesItsTable_data() { testdb::addEngineRows(); }
    void receiptsPrintFillsAndEmptiesItsTable();
};

namespace {

// The day enters the expected numbers, as in sf_20240305001, as well as the journal rows and the
// report ranges. Changing it means changing those texts too.
const QDate kDay(2024, 3, 5);

// Amounts are matched to lines by position and stay text, as a user would type them. With two
// lines and {"", "100"}, the first line gets no amount and the second gets 100.
SettlementRequest requestFor(const QList<OpenLine> &lines, const QStringList &amounts)
{
    SettlementRequest r;
    // value(0) yields a default OpenLine for an empty list, where at(0) would assert or read out
    // of bounds.
    r.party = lines.value(0).party;
    r.method = QStringLiteral("现金");
    r.day = kDay;
    r.user = QStringLiteral("王五");
    // The lines set the length: a missing amount becomes an empty string and a surplus one is
    // ignored. The refusal rows that give one amount for two lines rely on this.
    for (int i = 0; i < lines.size(); ++i)
        r.lines.append({lines.at(i), amounts.value(i)});
    return r;
}

// Reads the bill afresh on each call. A list taken before a settlement keeps the old open amounts,
// so the second step of a test has to call this again.
QList<OpenLine> openReceivables(Database &db)
{
    return OpenLines(db, SettlementSide::receivables()).ofDocument(kBill);
}

} // namespace

void TestSettlement::receiptInTwoSteps()
{
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    addCustomer(db, 1500);
    addReceivable(db, 1, 1000);
    addReceivable(db, 2, 500);
    Settlement settlement(db, SettlementSide::receivables());

    const SettlementResult first = settlement.execute(requestFor(openReceivables(db), {"400", "500.00"}));
    QVERIFY2(first.outcome.ok, qPrintable(first.outcome.detail));
    QCOMPARE(first.outcome.text, QStringLiteral("执行成功! "));
    QCOMPARE(first.number, QStringLiteral("sf_20240305001"));
    QCOMPARE(rows(db, "SELECT seid, alreadytotal FROM sellfinance ORDER BY seid"), QStringList({"1|400", "2|500"}));
    QCOMPARE(rows(db, "SELECT ArrearCash FROM clienttable2"), QStringList{"600"});

    // Only the partly paid line is still open, with its reduced amount.
    const QList<OpenLine> rest = openReceivables(db);
    QCOMPARE(rest.size(), 1);
    QCOMPARE(rest.first().lineNo, 1);
    QCOMPARE(rest.first().open(), 600.0);
    const SettlementResult second = settlement.execute(requestFor(rest, {"600"}));
    QVERIFY2(second.outcome.ok, qPrintable(second.outcome.detail));
    // The last three digits count up within the day, so the second receipt gets 002.
    QCOMPARE(second.number, QStringLiteral("sf_20240305002"));

    QCOMPARE(rows(db, "SELECT sellpay, client, gettype, sellno, selltime, total, ontotal, alreadytotal, yesno, "
                      "quantity, taskman, sellpaytime, selltotal, seid FROM sellpayment ORDER BY sellpay, seid"),
             QStringList({"sf_20240305001|华东机电|现金|SE_20240304001|2024-03-04|1000|400|0||2|王五|2024-03-05|100|1",
                          "sf_20240305001|华东机电|现金|SE_20240304001|2024-03-04|500|500|0|清|2|王五|2024-03-05|50|2",
                          "sf_20240305002|华东机电|现金|SE_20240304001|2024-03-04|1000|600|400|清|2|王五|2024-03-05|100|1"}));
    // One number per execution, although the first receipt wrote two journal rows under it.
    QCOMPARE(rows(db, "SELECT sellpay FROM sellpay ORDER BY sellpay"),
             QStringList({"sf_20240305001", "sf_20240305002"}));
    QCOMPARE(rows(db, "SELECT ArrearCash FROM clienttable2"), QStringList{"0"});
    QVERIFY(OpenLines(db, SettlementSide::receivables()).documents().isEmpty());
}

void TestSettlement::paymentLowersOwedAndBalanceOnce()
{
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    addSupplier(db, 900);
    addPayable(db, 1, 300);
    addPayable(db, 2, 600, 100);
    const SettlementSide &side = SettlementSide::payables();
    const QList<OpenDocument> documents = OpenLines(db, side).documents();
    QCOMPARE(documents.size(), 1);
    QCOMPARE(documents.first().party, kSupplier);
    // The document's total is the full 300 + 600 and is not lowered by the 100 already paid.
    QCOMPARE(documents.first().total, 900.0);
    const QList<OpenLine> lines = OpenLines(db, side).ofDocument(kReceipt);

    const SettlementResult r = Settlement(db, side).execute(requestFor(lines, {"300", "200"}));
    QVERIFY2(r.outcome.ok, qPrintable(r.outcome.detail));
    QCOMPARE(r.number, QStringLiteral("pa_20240305001"));
    QCOMPARE(rows(db, "SELECT stid, alreadytotal, owetotal FROM stockfinance ORDER BY stid"),
             QStringList({"1|300|0", "2|300|300"}));
    // 900 - 300 - 200 = 400. Taking the sum off once for each line instead of once for the payment
    // would give a lower figure.
    QCOMPARE(rows(db, "SELECT ArrearCash FROM suppliertable2"), QStringList{"400"});
    QCOMPARE(rows(db, "SELECT payno, supplier, paytype, stockno, total, ontotal, alreadytotal, yesno, quantity, "
                      "taskman, paytime, stid FROM stockpayment ORDER BY stid"),
             QStringList({"pa_20240305001|洛阳轴承|现金|ST_20240304001|300|300|0|清|5|王五|2024-03-05|1",
                          "pa_20240305001|洛阳轴承|现金|ST_20240304001|600|200|100||5|王五|2024-03-05|2"}));
    QCOMPARE(rows(db, "SELECT payno FROM payno"), QStringList{"pa_20240305001"});
    // The line paid in full is no longer offered.
    QCOMPARE(OpenLines(db, side).ofDocument(kReceipt).size(), 1);
}

// Crosses both engines with both sides, giving four rows, because the side decides which tables,
// fixture helpers and document key the test uses.
void TestSettlement::lineSettledMeanwhileRollsBack_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("receivables");
    for (const char *engine : {"sqlite", "postgres"}) {
        QTest::addRow("%s receipt", engine) << QString::fromLatin1(engine) << true;
        QTest::addRow("%s payment", engine) << QString::fromLatin1(engine) << false;
    }
}

void TestSettlement::lineSettledMeanwhileRollsBack()
{
    QFETCH(bool, receivables);
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    const SettlementSide &side = receivables ? SettlementSide::receivables() : SettlementSide::payables();
    if (receivables) {
        addCustomer(db, 1500);
        addReceivable(db, 1, 1000);
        addReceivable(db, 2, 500);
    } else {
        addSupplier(db, 1500);
        addPayable(db, 1, 1000);
        addPayable(db, 2, 500);
    }
    const QList<OpenLine> loadedHere = OpenLines(db, side).ofDocument(receivables ? kBill : kReceipt);
    // Another window settles part of line 2 first.
    const QList<OpenLine> loadedThere = loadedHere;
    QVERIFY(Settlement(db, side).execute(requestFor(loadedThere, {"", "100"})).outcome.ok);
    // Taken after the other window's settlement, so its 100 must survive the rollback of the one
    // below.
    const QStringList before = snapshot(db);

    const SettlementResult r = Settlement(db, side).execute(requestFor(loadedHere, {"1000", "400"}));
    QVERIFY(!r.outcome.ok);
    QCOMPARE(r.outcome.text, QStringLiteral("执行失败! "));
    // The user is told why, and what to do.
    QCOMPARE(r.outcome.cause, QStringLiteral("原因：单据明细已在另一台工作站结算或修改，请重新载入单据。"));
    // A failed settlement must not hand out a number, or the caller could show or print a receipt
    // that does not exist.
    QVERIFY(r.number.isEmpty());
    QCOMPARE(snapshot(db), before);
}

void TestSettlement::forcedFailureWritesNothing()
{
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    addCustomer(db, 1500);
    addReceivable(db, 1, 1000);
    addReceivable(db, 2, 500);
    const QStringList before = snapshot(db);
    // The second journal row fails, after lines, balance and number.
    testdb::forceFailure(db, QStringLiteral("sellpayment"), QStringLiteral("INSERT"), QStringLiteral("NEW.seid = 2"));
    const SettlementResult r =
        Settlement(db, SettlementSide::receivables()).execute(requestFor(openReceivables(db), {"1000", "500"}));
    QCOMPARE(r.outcome.text, QStringLiteral("执行失败! "));
    QVERIFY(r.outcome.cause.isEmpty()); // no line changed
    QCOMPARE(snapshot(db), before);
}

// badLine is the zero-based index of the offending line, or -1 when the refusal concerns the whole
// request. The first row pairs an empty method with the amount "x", which is wrong too, to prove
// that the method is checked first.
void TestSettlement::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("badLine");
    const QString amount = Settlement::amountText();
    QTest::newRow("no method, before anything else") << "" << QStringList{"x"} << Settlement::methodMissingText() << -1;
    QTest::newRow("no amount") << "现金" << QStringList{"", " "} << Settlement::noLinesText() << -1;
    QTest::newRow("above the open amount") << "现金" << QStringList{"", "500.01"} << amount << 1;
    QTest::newRow("zero") << "现金" << QStringList{"0.00"} << amount << 0;
    QTest::newRow("negative") << "现金" << QStringList{"-5"} << amount << 0;
    QTest::newRow("not a number") << "现金" << QStringList{"1.2.3"} << amount << 0;
}

void TestSettlement::refusalsWriteNothing()
{
    QFETCH(QString, method);
    QFETCH(QStringList, amounts);
    QFETCH(QString, text);
    QFETCH(int, badLine);
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, financeCatalogue());
    addCustomer(db, 1500);
    addReceivable(db, 1, 1000);
    addReceivable(db, 2, 500);
    SettlementRequest r = requestFor(openReceivables(db), amounts);
    r.method = method;
    // -2 is neither a line index nor the -1 for "no line", so the comparison below fails if
    // refusal() leaves the variable unset.
    int bad = -2;
    QCOMPARE(Settlement::refusal(r, &bad).text, text);
    QCOMPARE(bad, badLine);
    const QStringList before = snapshot(db);
    // execute() has to repeat the check itself, because a caller may not have asked refusal()
    // first.
    QCOMPARE(Settlement(db, SettlementSide::receivables()).execute(r).outcome.text, text);
    QCOMPARE(snapshot(db), before);
}

// The result is an exclusive limit: the first date whose midnight is not before now minus the
// credit days. 30 April 09:00 less 30 days is 31 March 09:00, giving 1 April, so lines of 31 March
// are due. At 00:00 the limit is 31 March itself and those lines are not. Half a day before 06:00
// is 29 April 18:00, giving 30 April.
void TestSettlement::dueBefore_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("days");
    QTest::addColumn<QDate>("dueBefore");
    // A line dated exactly 30 days back is due once the day has begun.
    QTest::newRow("after midnight") << QDateTime(QDate(2024, 4, 30), QTime(9, 0)) << 30.0 << QDate(2024, 4, 1);
    QTest::newRow("at midnight") << QDateTime(QDate(2024, 4, 30), QTime(0, 0)) << 30.0 << QDate(2024, 3, 31);
    QTest::newRow("half a day") << QDateTime(QDate(2024, 4, 30), QTime(6, 0)) << 0.5 << QDate(2024, 4, 30);
    QTest::newRow("no credit days") << QDateTime(QDate(2024, 4, 30), QTime(6, 0)) << 0.0 << QDate(2024, 5, 1);
}

void TestSettlement::dueBefore()
{
    QFETCH(QDateTime, now);
    QFETCH(double, days);
    QFETCH(QDate, dueBefore);
    QCOMPARE(DunningReport::dueBefore(now, days), dueBefore);
}

void TestSettlement::dunningListsTheDueOpenLines()
{
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    const QDateTime now(QDate(2024, 4, 30), QTime(9, 0));
    addReceivable(db, 1, 1000, 250, QStringLiteral("2024-03-31"));
    addReceivable(db, 2, 500, 0, QStringLiteral("2024-03-10"));
    addReceivable(db, 3, 800, 800, QStringLiteral("2024-03-01")); // settled
    addReceivable(db, 4, 300, 0, QStringLiteral("2024-04-01"));   // 29 days: not due yet
    // Without a customer row there are no credit terms to apply, so nothing is returned even
    // though due lines exist.
    QVERIFY(!DunningReport::read(db, kCustomer, now)); // no customer row

    addCustomer(db, 2300, 5000, QStringLiteral("30"));
    const std::optional<report::ReportData> data = DunningReport::read(db, kCustomer, now);
    QVERIFY(data);
    QCOMPARE(data->rows.size(), 2);
    // The older line comes first, 10 March before 31 March, although its seid is higher.
    QCOMPARE(report::lookup(data->rows.at(0), QStringLiteral("seid")).toInt(), 2);
    QCOMPARE(report::lookup(data->rows.at(0), QStringLiteral("model")).toString(), QStringLiteral("6204"));
    QCOMPARE(report::lookup(data->rows.at(1), QStringLiteral("seid")).toInt(), 1); // exactly 30 days back
    QCOMPARE(report::lookup(data->rows.at(1), QStringLiteral("owed")).toDouble(), 750.0);
    // 500 + (1000 - 250) = 1250. The 300 that is not due yet stays out of the sum as well as out
    // of the rows.
    QCOMPARE(data->values.value(QStringLiteral("owedTotal")).toDouble(), 1250.0);

    sql::exec(db, QStringLiteral("UPDATE clienttable2 SET honortotal = 0"));
    QVERIFY(!DunningReport::read(db, kCustomer, now)); // no credit limit, no credit days
}

void TestSettlement::dailyReportsListTheRangeWithTheirTotals()
{
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    // The placeholders are filled in the order of the SQL columns, which differs from the order of
    // the parameters: srid is bound last.
    const auto sale = [&](const QString &day, const QString &srid, int quantity, double total) {
        sql::exec(db,
                  QStringLiteral("INSERT INTO sellclient (srtime, client, taskman, model, company, depot, quantity, "
                                 "yesprice, noprice, total, srid) VALUES (?, ?, '张三', '6204', 'SKF', '一号库', ?, "
                                 "117, 100, ?, ?)"),
                  {day, kCustomer, quantity, total, srid});
    };
    // One sale lies on each side of kDay, so a range that is a day too wide on either end would
    // show up in the rows.
    sale(QStringLiteral("2024-03-04"), QStringLiteral("SE_1"), 2, 234);
    sale(QStringLiteral("2024-03-05"), QStringLiteral("SE_2"), 3, 351);
    sale(QStringLiteral("2024-03-05"), QStringLiteral("RS_1"), -1, -117); // a return of the day
    sale(QStringLiteral("2024-03-06"), QStringLiteral("SE_3"), 1, 117);
    const DailyReportResult sales = DailyReport(db, DailyReportSetup::sales()).read(kDay, kDay);
    QCOMPARE(sales.rows, QList<QStringList>({{"RS_1", "6204", "SKF", "100", "117", "-1", "-117", kCustomer, "一号库",
                                              "2024-03-05"},
                                             {"SE_2", "6204", "SKF", "100", "117", "3", "351", kCustomer, "一号库",
                                              "2024-03-05"}}));
    // The return counts with its sign: 351 - 117 = 234.
    QCOMPARE(sales.total, 234.0);
    // Both ends of the range are included, so 4 to 6 March brings back all four rows.
    QCOMPARE(DailyReport(db, DailyReportSetup::sales()).read(kDay.addDays(-1), kDay.addDays(1)).rows.size(), 4);

    sql::exec(db, QStringLiteral("INSERT INTO stocksupplier (srid, supplier, model, company, quantity, depot, price, "
                                 "taskman, total, srtime) VALUES ('ST_1', ?, '6204', 'SKF', 10, '一号库', 50, '李四', "
                                 "500, '2024-03-05')"),
              {kSupplier});
    const DailyReportResult received = DailyReport(db, DailyReportSetup::goodsReceived()).read(kDay, kDay);
    QCOMPARE(received.rows,
             QList<QStringList>({{"ST_1", "2024-03-05", "李四", "6204", "SKF", "10", "500", kSupplier}}));
    QCOMPARE(received.total, 500.0);

    // A receipt of 30 against a line of 100 with 50 paid before.
    sql::exec(db, QStringLiteral("INSERT INTO sellpayment (sellpay, client, sellno, selltime, total, ontotal, "
                                 "alreadytotal, yesno, quantity, sellpaytime, seid) VALUES ('sf_1', ?, 'SE_1', "
                                 "'2024-03-04', 100, 30, 50, '', 2, '2024-03-05', 1)"),
              {kCustomer});
    const DailyReportSetup &receipts = DailyReportSetup::receipts();
    // There are six titles but only five cells in a row below: the leading 序号 column is not part
    // of what read() returns.
    QCOMPARE(receipts.titles(),
             QStringList({"序号", "收款单号", "收款日期", "购货单位", "收款金额", "用户欠款"}));
    const DailyReportResult paid = DailyReport(db, receipts).read(kDay, kDay);
    // The last cell is what remains after this receipt: 100 - 50 - 30 = 20.
    QCOMPARE(paid.rows, QList<QStringList>({{"sf_1", "2024-03-05", kCustomer, "30", "20"}}));
    QCOMPARE(paid.total, 30.0);
    QVERIFY(DailyReport(db, receipts).read(kDay.addDays(1), kDay.addDays(2)).rows.isEmpty());
}

void TestSettlement::receiptsPrintFillsAndEmptiesItsTable()
{
    TESTDB_OPEN_SCHEMA(scratch, financeCatalogue());
    // These rows carry the leading 序号 cell, unlike those from DailyReport, so each has six texts.
    // The figures arrive as text and are summed to two decimals: 30 + 70.5 = 100.50 and 20 + 0 =
    // 20.00.
    const report::ReportData data = ReceiptsDailyPrint::read(
        db, {{"1", "sf_1", "2024-03-05", kCustomer, "30", "20"}, {"2", "sf_2", "2024-03-05", kCustomer, "70.5", "0"}},
        QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05"));
    QCOMPARE(data.rows.size(), 2);
    QCOMPARE(data.rows.at(1).value(QStringLiteral("sellpay")).toString(), QStringLiteral("sf_2"));
    QCOMPARE(data.values.value(QStringLiteral("sumOntotal")).toString(), QStringLiteral("100.50"));
    QCOMPARE(data.values.value(QStringLiteral("sumBalance")).toString(), QStringLiteral("20.00"));
    // The print table is empty again once read() returns, so the report must live from the
    // returned data alone and a later print cannot pick up old rows.
    QVERIFY(rows(db, "SELECT * FROM sellpayprint").isEmpty());
}

// No widgets are used here, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestSettlement)
#include "tst_settlement.moc"
