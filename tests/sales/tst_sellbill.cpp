/*
 * Tests the life of a sales bill: saved as a draft in selltable, found and printed again, then
 * posted into the ledger, receivable, journal and lot-draw tables. A database test opens a schema
 * on one engine, sets up what it needs, saves a draft and works on from the bill number. Stock is
 * kept twice, as a total in storage and as lots in storagedetail, so a bill that is to be posted
 * needs both. Refused or failed postings are checked by comparing snapshots of the database from
 * before and after. The class has no fields, and what one test sets up is not used by the next.
 */
#include "DbTransaction.h"
#include "OutcomeMessage.h"
#include "PdfText.h"
#include "RowsRead.h"
#include "SellDraft.h"
#include "SellFixture.h"
#include "SellPosting.h"
#include "SellPrint.h"
#include "StockBatchLookup.h"
#include "TestDatabase.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace sellfixture;
using testdb::dropForcedFailure;
using testdb::forceFailure;

// Qt Test runs the slots in the order they are declared. A slot whose name ends in _data is not a
// test: it runs before its namesake and fills the table of rows, and the namesake then runs once
// per row. A test that is renamed needs its _data slot renamed with it, or it runs without its
// rows.
class TestSellBill : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot first, and if it fails none of the tests run.
    void initTestCase() { QVERIFY(testfiles::enterSourceTree()); }
    void draftColumnOrderIsFixed_data() { testdb::addEngineRows(); }
    void draftColumnOrderIsFixed();
    void saveRefusals_data();
    void saveRefusals();
    void saveNumbersTheDayAndLoadRestores_data() { testdb::addEngineRows(); }
    void saveNumbersTheDayAndLoadRestores();
    void saveAgainReplacesTheLines_data() { testdb::addEngineRows(); }
    void saveAgainReplacesTheLines();
    void printHeadingIsTheOwnCompanyOnly_data() { testdb::addEngineRows(); }
    void printHeadingIsTheOwnCompanyOnly();
    void pickerListsEachBillOnce_data() { testdb::addEngineRows(); }
    void pickerListsEachBillOnce();
    void lookupTotals_data() { testdb::addEngineRows(); }
    void lookupTotals();
    void lotsDrawnOldestFirst_data();
    void lotsDrawnOldestFirst();
    void postingBooksEveryTable_data() { testdb::addEngineRows(); }
    void postingBooksEveryTable();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void lostOrEndlessAmountsAreNotPosted_data();
    void lostOrEndlessAmountsAreNotPosted();
    void creditLimit_data();
    void creditLimit();
    void failureInTheMiddleChangesNothing_data();
    void failureInTheMiddleChangesNothing();
    void draftIsPostedOnce_data() { testdb::addEngineRows(); }
    void draftIsPostedOnce();
    void postingBehindAnotherWorkstationStopsAtTheLockLimit_data() { testdb::addEngineRows(); }
    void postingBehindAnotherWorkstationStopsAtTheLockLimit();
    void postingReadsNoMoreRowsInABigDatabase_data() { testdb::addEngineRows(); }
    void postingReadsNoMoreRowsInABigDatabase();
};

namespace {

// Has to come before the other columns, because a row streams its values in column order and the
// engine is the first of them. QTest turns the streamed const char * into a QString, so the column
// type has to match that.
void addEngineColumn()
{
    QTest::addColumn<QString>("engine");
}

// Lets a case be written once and run on both engines. The callback puts the engine into the row
// name as well as into the row, or the rows of the two engines could not be told apart in the test
// report.
template <typename Rows>
void forEachEngine(const Rows &rowsOfOneEngine)
{
    for (const char *engine : {"sqlite", "postgres"})
        rowsOfOneEngine(engine);
}

// Two lots of the fixture's stock, the newer one stored first: 4 at cost
// 90 (inprice 80) from January, 8 at cost 95 (inprice 85) from February.
const QStringList kTwoLots{"ST_2|1|8|95|85|2024-02-01", "ST_1|3|4|90|80|2024-01-01"};

} // namespace

void TestSellBill::draftColumnOrderIsFixed()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    const QStringList fixed{"sellid", "selltime", "client", "address", "telephone", "noth", "banknumber", "bankname",
                            "model", "units", "company", "depot", "quantity", "mno", "inprice", "noprice", "total",
                            "sumtotal", "selltotal", "taskman", "class", "addressing", "calling", "yesprice",
                            "taxtotal", "stockid", "remark2", "remark1", "dtotal", "stotal", "squantity", "spare1",
                            "spare2", "types", "qrate"};
    // Compares names, number and order at once, so a column that is added, dropped or moved fails
    // here on either engine. A deliberate change of the schema has to be repeated in the list
    // above.
    QCOMPARE(testdb::physicalColumns(db, QStringLiteral("selltable")), fixed);
}

// There is no engine column here: the check works on a header and lines in memory, so no schema is
// opened. The first column names the part of a good bill that is spoiled, the other two hold what
// the user is told.
void TestSellBill::saveRefusals_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("no customer") << "client" << "请填写完整信息，然后在保存! " << "系统信息";
    QTest::newRow("no salesperson") << "taskman" << "请填写完整信息，然后在保存! " << "系统信息";
    QTest::newRow("no lines") << "lines" << "请填写信息，然后在保存! " << "系统信息";
    QTest::newRow("line without brand") << "company" << "请把信息填写完整,才能进行保存。" << "";
    // The expected text is the message and its cause joined by a line break, since the test
    // compares what outcomeText builds and not the text field alone.
    QTest::newRow("no date") << "date" << "执行操作失败! \n原因：“2024-13-01”不是有效的日期。" << "系统信息";
    const QString negative = negativeValueText();
    QTest::newRow("negative gross price") << "yesprice" << negative << "系统信息";
    QTest::newRow("negative net price") << "noprice" << negative << "系统信息";
    QTest::newRow("negative quantity") << "quantity" << negative << "系统信息";
}

void TestSellBill::saveRefusals()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(QString, title);
    SellHeader h = header();
    QList<SellLine> lines{line(2), line(3)};
    // The untouched bill has to pass first. Otherwise a refusal further down could come from the
    // fixture and not from the one value that was spoiled.
    QVERIFY(SellDraft::refusal(h, lines).ok);
    // The customer becomes a blank and not an empty text, so spaces have to count as missing. The
    // line faults go into the second of two lines: a check that looked at the first line alone
    // would let them through. The last branch serves the date row, with its month 13.
    if (what == "client")
        h.client = QStringLiteral(" ");
    else if (what == "taskman")
        h.taskman.clear();
    else if (what == "lines")
        lines.clear();
    else if (what == "company")
        lines[1].company.clear();
    else if (what == "yesprice")
        lines[1].yesprice = -117;
    else if (what == "noprice")
        lines[1].noprice = -100;
    else if (what == "quantity")
        lines[1].quantity = -1;
    else
        h.selltime = QStringLiteral("2024-13-01");
    const DocumentOutcome refusal = SellDraft::refusal(h, lines);
    QVERIFY(!refusal.ok);
    QCOMPARE(outcomeText(refusal), text);
    QCOMPARE(refusal.title, title);
}

void TestSellBill::saveNumbersTheDayAndLoadRestores()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    // The day of the save has got as far as 007, the day before as far as 009. The next number has
    // to be 008: counting goes on within the day, and the higher 009 is ignored.
    sql::exec(db, QStringLiteral("INSERT INTO sellid (sellid) VALUES ('SE_20240305007'), ('SE_20240304009')"));
    SellHeader h = header();
    // The header's rate is 13, while the net prices of the lines are at 17 percent: 117.004 / 1.17
    // = 100.0034. Saving writes the rate as the text 13% and leaves those net prices alone; at 13
    // percent the first would be about 103.54.
    h.taxRate = 13;
    SellLine a = line(2, 117.004); // amounts rounded as saved: 234.01
    SellLine b = line(1, 50, QStringLiteral("6205"));
    SellLine c = line(3, 10, QStringLiteral("6206"));
    // The day passed in decides the number, not the date of the bill: the rows below show
    // 2024-03-04 under a number of 20240305.
    const SellDraftSaveResult saved = SellDraft(db).save(h, {a, b, c}, kDay);
    QVERIFY2(saved.outcome.ok, qPrintable(saved.outcome.detail));
    QCOMPARE(saved.outcome.text, QStringLiteral("执行操作成功! "));
    QCOMPARE(saved.sellid, QStringLiteral("SE_20240305008"));
    QVERIFY(saved.newNumber);
    QCOMPARE(rows(db, QStringLiteral("SELECT sellid FROM sellid ORDER BY sellid")),
             (QStringList{"SE_20240304009", "SE_20240305007", "SE_20240305008"}));
    // The first amount is 2 x 117.004 = 234.008, rounded to 234.01; with 50 and 30 the bill comes
    // to 314.01. That sum, the sum in words and the quantity 2 + 1 + 3 = 6 belong to the whole
    // bill but are repeated in each of its lines.
    QCOMPARE(rows(db, QStringLiteral("SELECT mno, model, yesprice, sumtotal, noprice, stotal, squantity, dtotal, qrate, "
                                     "types, remark2, selltime FROM selltable ORDER BY mno")),
             (QStringList{"1|6204|117|234.01|100.0034|314.01|6|叁佰壹拾肆元零角壹分|13%|税票|李四|2024-03-04",
                          "2|6205|50|50|42.735|314.01|6|叁佰壹拾肆元零角壹分|13%|税票|李四|2024-03-04",
                          "3|6206|10|30|8.547|314.01|6|叁佰壹拾肆元零角壹分|13%|税票|李四|2024-03-04"}));

    // Loading takes the lines by line number, whatever order the rows come in.
    sql::exec(db, QStringLiteral("UPDATE selltable SET mno = 7 WHERE mno = 1"));
    const SellDraftContent loaded = SellDraft(db).load(saved.sellid);
    QVERIFY(loaded.outcome.ok);
    QStringList models;
    for (const SellLine &l : loaded.lines)
        models << l.model;
    // With the first line renumbered to 7 the order is 2, 3, 7, so 6204 comes last. A gap in the
    // numbers does no harm.
    QCOMPARE(models, (QStringList{"6205", "6206", "6204"}));
    QCOMPARE(loaded.lines.last().sumtotal, 234.01);
    QCOMPARE(loaded.qrate, QStringLiteral("13%"));
    // The rate is stored as text, so loading has to turn 13% back into the number 13.
    QVERIFY(loaded.rateRestored);
    QCOMPARE(loaded.header.taxRate, 13.0);
    QCOMPARE(loaded.header.sellid, saved.sellid);
    QCOMPARE(loaded.header.selltime, QStringLiteral("2024-03-04"));
    QCOMPARE(loaded.header.remark, header().remark);
    QCOMPARE(loaded.header.preparer, QStringLiteral("李四"));
    QCOMPARE(loaded.header.calling, QStringLiteral("机械"));
    QCOMPARE(loaded.header.types, QStringLiteral("税票"));

    const SellDraftContent missing = SellDraft(db).load(QStringLiteral("SE_20240305999"));
    QVERIFY(!missing.outcome.ok);
    QCOMPARE(missing.outcome.text, QStringLiteral("没有找到相应的记录! "));
}

void TestSellBill::saveAgainReplacesTheLines()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    const QString number = saveBill(db, {line(2), line(3, 117, QStringLiteral("6205"))});
    SellHeader h = header(number);
    h.taxRate = 6;
    const SellDraftSaveResult again = SellDraft(db).save(h, {line(5, 117, QStringLiteral("6206"))}, kDay);
    QVERIFY(again.outcome.ok);
    QCOMPARE(again.sellid, number);
    QVERIFY(!again.newNumber);
    // The query has no filter: one row is expected in the whole table, numbered from 1 again and
    // with the rate and quantity sum of the new content.
    QCOMPARE(rows(db, QStringLiteral("SELECT sellid, mno, model, qrate, squantity FROM selltable")),
             QStringList{number + "|1|6206|6%|5"});
    QCOMPARE(rows(db, QStringLiteral("SELECT sellid FROM sellid")), QStringList{number});

    // A numbered bill that was posted or deleted elsewhere is not saved again
    // under a new number: it could be sold twice.
    QVERIFY(SellDraft(db).remove(number).ok);
    const QStringList before = snapshot(db);
    const SellDraftSaveResult gone = SellDraft(db).save(h, {line(1)}, kDay);
    QVERIFY(!gone.outcome.ok);
    QCOMPARE(gone.outcome.text, QStringLiteral("对不起该单据不存在或已销售，请核对! "));
    QCOMPARE(snapshot(db), before);
}

// Two values go by the name company: in a row it is the brand of the article, in data.values it is
// the firm that issues the bill. If the heading fell back on the row, the brand would be printed
// as the seller.
void TestSellBill::printHeadingIsTheOwnCompanyOnly()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    SellLine branded = line(2);
    branded.company = QStringLiteral("瓦轴");
    const QString number = saveBill(db, {branded});
    // The directory and the PDF in it are deleted when the function ends. The second print writes
    // to the same path, so the text of the first one has to be read before that.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sell.pdf"));

    // No own-company record: the heading stays blank, the brand stays in its line.
    report::ReportData data = SellPrint::read(db, number);
    QCOMPARE(report::lookup(data.rows.value(0), QStringLiteral("company")).toString(), QStringLiteral("瓦轴"));
    for (const char *name : {"company", "companyTelephone", "companyAddress", "companyFax"})
        QVERIFY2(report::lookup(data.values, QLatin1String(name)).toString().isEmpty(), name);
    QString error;
    QVERIFY2(SellPrint(SellPrint::Layout::TaxInvoice, data).printToPdf(pdf, &error), qPrintable(error));
    QStringList printed = pdftext::pages(pdf, &error);
    QVERIFY2(printed.size() == 1, qPrintable(error));
    // The heading is taken as the first line of text on the page. Without an own company that is
    // the title of the document, so nothing may be printed above it.
    const QString heading = printed[0].trimmed().section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(heading, QStringLiteral("销售单"));
    QCOMPARE(printed[0].count(QStringLiteral("瓦轴")), 1);

    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name, telephone) VALUES ('泽尔莫拉轴承有限公司', '0411-1')"));
    data = SellPrint::read(db, number);
    QCOMPARE(report::lookup(data.values, QStringLiteral("company")).toString(), QStringLiteral("泽尔莫拉轴承有限公司"));
    QCOMPARE(report::lookup(data.values, QStringLiteral("companyTelephone")).toString(), QStringLiteral("0411-1"));
    QVERIFY2(SellPrint(SellPrint::Layout::TaxInvoice, data).printToPdf(pdf, &error), qPrintable(error));
    printed = pdftext::pages(pdf, &error);
    QVERIFY2(printed.size() == 1, qPrintable(error));
    QCOMPARE(printed[0].trimmed().section(QLatin1Char('\n'), 0, 0), QStringLiteral("泽尔莫拉轴承有限公司"));
}

void TestSellBill::pickerListsEachBillOnce()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    const QString first = saveBill(db, {line(2), line(3, 117, QStringLiteral("6205"))});
    const QString second = saveBill(db, {line(1, 117, QStringLiteral("NU205"))});
    const auto listed = [&db](const QString &text) {
        QStringList out;
        for (const SellDraftSummary &s : SellDraft(db).find(text))
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(s.sellid, s.client, s.taskman).arg(s.squantity).arg(s.ssum);
        return out;
    };
    // A model matches one line; the bill comes with the sums of all its lines.
    QCOMPARE(listed(QStringLiteral("20")),
             (QStringList{first + "|华东机电|张三|5|585", second + "|华东机电|张三|1|117"}));
    // The line of 3 is the one with this model, yet the sums are those of both lines. Filtering
    // the rows before adding them up would give 3 and 351.
    QCOMPARE(listed(QStringLiteral("6205")), QStringList{first + "|华东机电|张三|5|585"});
    // Lower case has to find NU205 on both engines, although a plain LIKE is case-sensitive in
    // PostgreSQL.
    QCOMPARE(listed(QStringLiteral("nu")), QStringList{second + "|华东机电|张三|1|117"});
    QCOMPARE(listed(second.right(3)).size(), 1);
    QCOMPARE(listed(QString()).size(), 2);
    // Quotes and comment signs have to be searched for as characters. Taken as SQL, the condition
    // would be true for each row and list both bills.
    QCOMPARE(listed(QStringLiteral("%' OR 1=1 --")).size(), 0);
}

void TestSellBill::lookupTotals()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    // The fields of a lot are stockid, stid, quantity, cost, inprice and date, with the warehouse
    // last where it is given. Three lots hold stock in two warehouses, ST_4 is empty, and ST_5 has
    // no stock but 3 pieces lent out.
    addLot(db, QStringLiteral("ST_1|1|4|10|9|2024-01-01"));
    addLot(db, QStringLiteral("ST_2|1|6|12|11|2024-02-01"));
    addLot(db, QStringLiteral("ST_3|1|5|20|19|2024-02-01|二号库"));
    addLot(db, QStringLiteral("ST_4|1|0|30|29|2024-02-01"));
    sql::exec(db, QStringLiteral("INSERT INTO storagedetail (stockid, stid, model, company, depot, quantity, loanquantity, "
                                 "pricecost) VALUES ('ST_5', 1, '7000', 'NSK', '一号库', 0, 3, 50)"));

    // The list: lots with stock or lent out, by model; the text matches
    // model or brand without case and only ever as text.
    const auto listed = [&db](const QString &text) {
        QSqlQuery q = StockBatchLookup(db, StockBatchLookup::Scope::ModelBrandAndWarehouse).search(text);
        QStringList out;
        while (q.next())
            out << q.value(QStringLiteral("stockid")).toString();
        return out;
    };
    // ST_4 is left out because it has neither stock nor loans. ST_5 stays because of its 3 lent
    // pieces and comes last by its model 7000.
    QCOMPARE(listed(QString()), (QStringList{"ST_1", "ST_2", "ST_3", "ST_5"}));
    QCOMPARE(listed(QStringLiteral("nsk")), QStringList{"ST_5"});
    QCOMPARE(listed(QStringLiteral("' OR 1=1 --")), QStringList{});

    // Searches, finds the row of the wanted lot and passes its record on to pick. Search and pick
    // use separate lookup objects, so they have to be given the same scope; the scope decides
    // which lots go into the totals.
    const auto pickOf = [&db](StockBatchLookup::Scope scope, const QString &stockid) {
        QSqlQuery q = StockBatchLookup(db, scope).search(QString());
        while (q.next())
            if (q.value(QStringLiteral("stockid")).toString() == stockid)
                return StockBatchLookup(db, scope).pick(q.record());
        return StockBatchLookup::Pick{};
    };
    // 4 at 10 and 6 at 12 in this warehouse; 5 at 20 in the other.
    const StockBatchLookup::Pick bill = pickOf(StockBatchLookup::Scope::ModelBrandAndWarehouse, QStringLiteral("ST_2"));
    QVERIFY(bill.found);
    QCOMPARE(bill.batch.stockid, QStringLiteral("ST_2"));
    QCOMPARE(bill.batch.depot, QStringLiteral("一号库"));
    QCOMPARE(bill.batch.quantity, QStringLiteral("6"));
    QCOMPARE(bill.totals.stockText(), QStringLiteral("10"));
    // The average is weighted by quantity: (4 x 10 + 6 x 12) / 10 = 11.2, where the plain mean of
    // the two costs would be 11.
    QCOMPARE(bill.totals.averageCostText(), QStringLiteral("11.2"));
    QCOMPARE(bill.totals.averageCost, 11.2);
    const StockBatchLookup::Pick quote = pickOf(StockBatchLookup::Scope::ModelAndBrand, QStringLiteral("ST_2"));
    // This scope ignores the warehouse, so the 5 pieces at 20 join in: (40 + 72 + 100) / 15 =
    // 14.1333..., shown with 15 significant digits.
    QCOMPARE(quote.totals.stockText(), QStringLiteral("15"));
    QCOMPARE(quote.totals.averageCostText(), QStringLiteral("14.1333333333333"));
    // Only lent out: no stock, no average.
    const StockBatchLookup::Pick lent = pickOf(StockBatchLookup::Scope::ModelBrandAndWarehouse, QStringLiteral("ST_5"));
    QVERIFY(lent.found);
    // A stock of 0 would make the average a division by zero. Both texts have to read 0.00
    // instead.
    QCOMPARE(lent.totals.stockText(), QStringLiteral("0.00"));
    QCOMPARE(lent.totals.averageCostText(), QStringLiteral("0.00"));

    const BatchTotals listedTotals =
        StockBatchLookup(db, StockBatchLookup::Scope::ModelAndBrand).listedTotals(QStringLiteral("skf"));
    QCOMPARE(listedTotals.stockText(), QStringLiteral("15"));
}

// The expected numbers follow from the lots: a draw's total is its quantity times 117, its profit
// is its quantity times 117 less the cost, and what remains in a lot is valued at inprice, not at
// cost.
void TestSellBill::lotsDrawnOldestFirst_data()
{
    addEngineColumn();
    QTest::addColumn<QStringList>("lots");        // as addLot takes them
    QTest::addColumn<QList<int>>("quantities");   // one line each, at 117
    QTest::addColumn<QStringList>("lotsAfter");   // stockid|quantity|total
    QTest::addColumn<QStringList>("draws");       // seid|stockid|stid|quantity|total|selltotal
    QTest::addColumn<QStringList>("lineProfits"); // seid|selltotal of the ledger
    forEachEngine([](const char *engine) {
        // The 10 pieces take the 4 of ST_1 and 6 of the 8 in ST_2. The profit is 4 x (117 - 90) =
        // 108 and 6 x (117 - 95) = 132, together 240 on the ledger line; the 2 pieces left are
        // worth 2 x 85 = 170.
        QTest::addRow("%s across two lots", engine)
            << engine << kTwoLots << QList<int>{10} << QStringList{"ST_1|0|0", "ST_2|2|170"}
            << QStringList{"1|ST_1|3|4|468|108", "1|ST_2|1|6|702|132"} << QStringList{"1|240"};
        QTest::addRow("%s part of the oldest", engine)
            << engine << kTwoLots << QList<int>{3} << QStringList{"ST_1|1|80", "ST_2|8|680"}
            << QStringList{"1|ST_1|3|3|351|81"} << QStringList{"1|81"};
        // At this boundary the second lot has to stay as it is, and no draw of quantity 0 may be
        // recorded for it.
        QTest::addRow("%s the oldest exactly", engine)
            << engine << kTwoLots << QList<int>{4} << QStringList{"ST_1|0|0", "ST_2|8|680"}
            << QStringList{"1|ST_1|3|4|468|108"} << QStringList{"1|108"};
        // The second line has to see what the first one took. One piece is left in ST_1, so it
        // draws that and 3 from ST_2, for a profit of 27 + 66 = 93.
        QTest::addRow("%s two lines share the lots", engine)
            << engine << kTwoLots << QList<int>{3, 4} << QStringList{"ST_1|0|0", "ST_2|5|425"}
            << QStringList{"1|ST_1|3|3|351|81", "2|ST_1|3|1|117|27", "2|ST_2|1|3|351|66"}
            << QStringList{"1|81", "2|93"};
        // With equal dates the lot number decides. ST_b is stored first, so relying on the order
        // of storage would draw from the wrong lot.
        QTest::addRow("%s same day by lot number", engine)
            << engine << QStringList{"ST_b|1|5|95|85|2024-01-01", "ST_a|2|5|90|80|2024-01-01"} << QList<int>{6}
            << QStringList{"ST_a|0|0", "ST_b|4|340"} << QStringList{"1|ST_a|2|5|585|135", "1|ST_b|1|1|117|22"}
            << QStringList{"1|157"};
    });
}

void TestSellBill::lotsDrawnOldestFirst()
{
    QFETCH(QStringList, lots);
    QFETCH(QList<int>, quantities);
    QFETCH(QStringList, lotsAfter);
    QFETCH(QStringList, draws);
    QFETCH(QStringList, lineProfits);
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addCustomer(db);
    // The total is set apart from the lots and need not agree with them: in the same-day case the
    // lots hold 10 against a total of 12. The last check expects 12 less what was sold.
    addStockTotal(db, 12);
    for (const QString &lot : lots)
        addLot(db, lot);
    QList<SellLine> lines;
    int sold = 0;
    for (int q : quantities) {
        lines << line(q);
        sold += q;
    }
    const QString number = saveBill(db, lines);

    const DocumentOutcome posted = SellPosting(db).post(number);
    QVERIFY2(posted.ok, qPrintable(posted.text + posted.detail));
    QCOMPARE(rows(db, QStringLiteral("SELECT stockid, quantity, total FROM storagedetail ORDER BY stockid")), lotsAfter);
    QCOMPARE(rows(db, QStringLiteral("SELECT seid, stockid, stid, quantity, total, selltotal FROM selldetail "
                                     "ORDER BY seid, stockid")),
             draws);
    QCOMPARE(rows(db, QStringLiteral("SELECT seid, selltotal FROM selltable2 ORDER BY seid")), lineProfits);
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity FROM storage")), QStringList{QString::number(12 - sold)});
}

void TestSellBill::postingBooksEveryTable()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    // The limit of 0 switches the credit check off. The balance of 100 has to grow by the bill's
    // 1170 to the 1270 expected below.
    addCustomer(db, 0, 100);
    addStockTotal(db, 12);
    for (const QString &lot : kTwoLots)
        addLot(db, lot);
    const QString number = saveBill(db, {line(10)});

    // The check approves with an empty text and has to leave the draft and the stock alone, since
    // the posting that follows still needs both.
    QCOMPARE(SellPosting(db).check(number).ok, true);
    QCOMPARE(SellPosting(db).check(number).text, QString());
    const DocumentOutcome posted = SellPosting(db).post(number);
    QVERIFY2(posted.ok, qPrintable(posted.detail));
    QCOMPARE(posted.text, QStringLiteral("执行操作成功! "));
    QCOMPARE(posted.title, QStringLiteral("系统信息"));

    // Net is 10 x 100 = 1000, gross 10 x 117 = 1170, and the tax is the difference of 170. The
    // profit of 240 is the gross amount less the cost of the lots drawn, 4 x 90 + 6 x 95 = 930.
    QCOMPARE(rows(db, QStringLiteral("SELECT sellid, selltime, client, taskman, address, telephone, noth, banknumber, "
                                     "bankname, addressing, calling, model, unit, company, class, depot, quantity, "
                                     "inprice, noprice, yesprice, total, sumtotal, selltotal, taxtotal, stockid, "
                                     "alquantity, remark1, remark2, qrate, seid FROM selltable2")),
             QStringList{number + "|2024-03-04|华东机电|张三|上海|021-1|310|6222|工行|华东|机械|6204|套|SKF|深沟球|一号库|10|"
                                  "92.5|100|117|1000|1170|240|170|11|0|如无质量问题，概不退换。|李四|17%|1"});
    QCOMPARE(rows(db, QStringLiteral("SELECT sellno, selltime, client, taskman, address, telephone, model, company, "
                                     "quantity, price, total, noth, tax, type, alreadytotal, selltotal, yesno, seid "
                                     "FROM sellfinance")),
             QStringList{number + "|2024-03-04|华东机电|张三|上海|021-1|6204|SKF|10|117|1170|310|17|含税|0|240|否|1"});
    QCOMPARE(rows(db, QStringLiteral("SELECT srtime, client, taskman, model, company, depot, quantity, yesprice, "
                                     "noprice, total, srid FROM sellclient")),
             QStringList{"2024-03-04|华东机电|张三|6204|SKF|一号库|10|117|100|1170|" + number});
    // Two lots were drawn, so selldetail has two rows. DISTINCT folds them into one, which shows
    // that both carry the same bill data.
    QCOMPARE(rows(db, QStringLiteral("SELECT DISTINCT sellid, selltime, client, model, company, yesprice, noprice "
                                     "FROM selldetail")),
             QStringList{number + "|2024-03-04|华东机电|6204|SKF|117|100"});
    QCOMPARE(rows(db, QStringLiteral("SELECT ArrearCash FROM clienttable2")), QStringList{"1270"});
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity FROM storage")), QStringList{"2"});
    // The draft is gone, but its number stays in sellid, so the next save of that day counts on
    // from it and does not use it again.
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM selltable")), QStringList{"0"});
    QCOMPARE(rows(db, QStringLiteral("SELECT sellid FROM sellid")), QStringList{number});
}

void TestSellBill::refusalsWriteNothing_data()
{
    addEngineColumn();
    QTest::addColumn<int>("stockTotal"); // -1: no stock total at all
    QTest::addColumn<QStringList>("lots");
    QTest::addColumn<QList<int>>("quantities");
    QTest::addColumn<QString>("text");
    // The texts differ in what was short: the first is for a stock total that is too small or
    // missing and for stock without lots, the second for a total that would do while the existing
    // lots hold too little.
    const QString stock = QStringLiteral("对不起,不能执行库存不足,请核对! ");
    const QString lent = QStringLiteral("对不起,不能执行库存不足，可能存在被借出,请核对! ");
    forEachEngine([&](const char *engine) {
        QTest::addRow("%s above the stock total", engine) << engine << 5 << QStringList{"ST_1|1|5|90|80|2024-01-01"}
                                                          << QList<int>{6} << stock;
        // Taken one by one, 3 and 4 both fit into 6. The lines of the same article have to be
        // added up first, which gives 7 against 6.
        QTest::addRow("%s two lines above it together", engine)
            << engine << 6 << QStringList{"ST_1|1|6|90|80|2024-01-01"} << QList<int>{3, 4} << stock;
        QTest::addRow("%s no stock total", engine) << engine << -1 << QStringList{"ST_1|1|5|90|80|2024-01-01"}
                                                   << QList<int>{1} << stock;
        QTest::addRow("%s no lots", engine) << engine << 5 << QStringList{} << QList<int>{1} << stock;
        // The total of 10 covers the 8 pieces, but the lots hold just 2 + 4 = 6.
        QTest::addRow("%s lots short, the rest lent out", engine)
            << engine << 10 << QStringList{"ST_1|1|2|90|80|2024-01-01", "ST_2|1|4|90|80|2024-02-01"} << QList<int>{8}
            << lent;
        // Saving turns down negative quantities but lets a 0 through, so the posting has to stop
        // it, even beside a good line.
        QTest::addRow("%s zero quantity", engine) << engine << 5 << QStringList{"ST_1|1|5|90|80|2024-01-01"}
                                                  << QList<int>{2, 0} << "对不起数量有误，请核对后在进行！";
    });
}

void TestSellBill::refusalsWriteNothing()
{
    QFETCH(int, stockTotal);
    QFETCH(QStringList, lots);
    QFETCH(QList<int>, quantities);
    QFETCH(QString, text);
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addCustomer(db);
    if (stockTotal >= 0)
        addStockTotal(db, stockTotal);
    for (const QString &lot : lots)
        addLot(db, lot);
    QList<SellLine> lines;
    for (int q : quantities)
        lines << line(q);
    const QString number = saveBill(db, lines);
    const QStringList before = snapshot(db);

    // The same verdict before the question and at the posting itself.
    for (const DocumentOutcome &outcome : {SellPosting(db).check(number), SellPosting(db).post(number)}) {
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.text, text);
        QCOMPARE(snapshot(db), before); // the draft is still there
    }
    const DocumentOutcome posted = SellPosting(db).post(number);
    QCOMPARE(posted.title, quantities.contains(0) ? QStringLiteral("提示") : QStringLiteral("系统信息"));
    QCOMPARE(posted.warning, quantities.contains(0));
}

void TestSellBill::lostOrEndlessAmountsAreNotPosted_data()
{
    addEngineColumn();
    QTest::addColumn<QString>("spoil"); // the saved draft's lines as they reached the posting
    QTest::addColumn<QString>("cause"); // empty: posted
    const QString lost = QStringLiteral("原因：第%1行（6204）的金额为0，与单价和数量不符。");
    forEachEngine([&](const char *engine) {
        QTest::addRow("%s gross amount lost", engine)
            << engine << "UPDATE selltable SET sumtotal = 0 WHERE mno = 2" << lost.arg(2);
        QTest::addRow("%s net amount lost", engine) << engine << "UPDATE selltable SET total = 0 WHERE mno = 1"
                                                    << lost.arg(1);
        // As the line dialog once wrote a 30-digit price: amounts the grid refused.
        QTest::addRow("%s a 30-digit price", engine)
            << engine
            << "UPDATE selltable SET yesprice = 1.2345678901234568e29, noprice = 1.0551862308747494e29, "
               "total = 0, sumtotal = 0, taxtotal = 0 WHERE mno = 1"
            << lost.arg(1);
        // 1e308 is still a finite double, but times the 3 pieces of this line it is past the
        // largest one, about 1.8e308. The amount is not zero, so the cause differs from that of a
        // lost amount.
        QTest::addRow("%s an amount past any number", engine)
            << engine << "UPDATE selltable SET yesprice = 1e308, sumtotal = 1e308 WHERE mno = 2"
            << QStringLiteral("原因：第2行（6204）的单价或金额不是有效的数值。");
        // 3 x 0.001 = 0.003 rounds to 0.00. A zero amount agrees with price and quantity here, so
        // the bill has to go through.
        QTest::addRow("%s less than a cent is nothing", engine)
            << engine << "UPDATE selltable SET yesprice = 0.001, noprice = 0.001, total = 0, sumtotal = 0 WHERE mno = 2"
            << "";
    });
}

// A line whose money was lost on the way, or is no finite number, is never
// posted: the posting refuses it with its cause and writes nothing.
void TestSellBill::lostOrEndlessAmountsAreNotPosted()
{
    QFETCH(QString, spoil);
    QFETCH(QString, cause);
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addCustomer(db);
    addStockTotal(db, 12);
    for (const QString &lot : kTwoLots)
        addLot(db, lot);
    const QString number = saveBill(db, {line(2), line(3)});
    // Spoils the stored rows directly, past the checks and the rounding of a save. The snapshot is
    // taken after that, so the spoiled draft is the state that has to survive.
    sql::exec(db, spoil);
    const QStringList before = snapshot(db);

    if (cause.isEmpty()) {
        const DocumentOutcome posted = SellPosting(db).post(number);
        QVERIFY2(posted.ok, qPrintable(posted.text + posted.cause + posted.detail));
        return;
    }
    for (const DocumentOutcome &outcome : {SellPosting(db).check(number), SellPosting(db).post(number)}) {
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.text, QStringLiteral("执行操作失败! "));
        QCOMPARE(outcome.cause, cause);
        QCOMPARE(snapshot(db), before); // the draft is still there, nothing drawn
    }
}

void TestSellBill::creditLimit_data()
{
    addEngineColumn();
    QTest::addColumn<double>("limit");
    QTest::addColumn<bool>("posted");
    // Open receivables 0.1 + 0.2 (a third line is settled) and a bill of 1170.
    forEachEngine([](const char *engine) {
        QTest::addRow("%s below", engine) << engine << 2000.0 << true;
        // In binary floating point 0.1 + 0.2 is a little more than 0.3, so a bare comparison of
        // doubles could refuse a bill that exactly reaches the limit. Reaching it is allowed, one
        // cent more is not.
        QTest::addRow("%s at the limit", engine) << engine << 1170.3 << true;
        QTest::addRow("%s a cent above", engine) << engine << 1170.29 << false;
        QTest::addRow("%s far above", engine) << engine << 10.0 << false;
        // A limit of 0 means that no limit is set, not that nothing may be owed.
        QTest::addRow("%s no limit", engine) << engine << 0.0 << true;
    });
}

void TestSellBill::creditLimit()
{
    QFETCH(double, limit);
    QFETCH(bool, posted);
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    // The customer starts with a balance of 100 in ArrearCash, which is why 1270 is expected after
    // posting. That balance does not count towards the limit: with it, the row at the limit would
    // have to be refused.
    addCustomer(db, limit);
    addCustomer(db, 1, 0, QStringLiteral("别家")); // another customer's debts do not count
    // Open is total less alreadytotal, so this customer owes 0.1 + 0.2 + 0. The other customer's
    // 9,000,000 would exceed the limits in the rows if it were counted.
    for (const auto &[client, total, already] : {std::tuple{kCustomer, 0.1, 0.0}, std::tuple{kCustomer, 0.2, 0.0},
                                                 std::tuple{kCustomer, 500.0, 500.0}, std::tuple{QStringLiteral("别家"), 9e6, 0.0}})
        sql::exec(db, QStringLiteral("INSERT INTO sellfinance (client, total, alreadytotal) VALUES (?, ?, ?)"),
                  {client, total, already});
    addStockTotal(db, 12);
    for (const QString &lot : kTwoLots)
        addLot(db, lot);
    const QString number = saveBill(db, {line(10)});
    const QStringList before = snapshot(db);

    const DocumentOutcome outcome = SellPosting(db).post(number);
    QCOMPARE(outcome.ok, posted);
    if (posted) {
        QCOMPARE(rows(db, QStringLiteral("SELECT ArrearCash FROM clienttable2 WHERE name = ?"), {kCustomer}),
                 QStringList{"1270"});
    } else {
        QCOMPARE(outcome.text, QStringLiteral("对不起，不能执行客户欠款超过了信用额! "));
        QCOMPARE(snapshot(db), before);
    }
}

void TestSellBill::failureInTheMiddleChangesNothing_data()
{
    addEngineColumn();
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("condition"); // or the statement that spoils the posting
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    struct Point {
        const char *name, *table, *event, *condition, *text, *title;
    };
    const Point points[] = {
        {"draft delete", "selltable", "DELETE", "1 = 1", "执行操作失败! ", "系统信息"},
        {"stock total", "storage", "UPDATE", "1 = 1", "执行操作失败! ", "系统信息"},
        {"customer balance", "clienttable2", "UPDATE", "1 = 1", "执行操作失败! ", "系统信息"},
        {"second lot drawn", "storagedetail", "UPDATE", "OLD.stockid = 'ST_2'", "系统出错。", ""},
        {"lot draw recorded", "selldetail", "INSERT", "NEW.seid = 2", "系统出错。", ""},
        {"ledger line 2", "selltable2", "INSERT", "NEW.seid = 2", "执行操作失败! ", "系统信息"},
        {"receivable line 2", "sellfinance", "INSERT", "NEW.seid = 2", "执行操作失败! ", "系统信息"},
        {"journal line 2", "sellclient", "INSERT", "NEW.quantity = 4", "执行操作失败! ", "系统信息"},
        {"customer unknown", "", "", "UPDATE clienttable2 SET name = '别家'", "执行操作失败! ", "系统信息"},
        {"customer name twice", "", "", "INSERT INTO clienttable2 (name, ArrearCash) VALUES ('华东机电', 0)",
         "执行操作失败! ", "系统信息"},
    };
    forEachEngine([&](const char *engine) {
        for (const Point &p : points)
            QTest::addRow("%s %s", engine, p.name) << engine << p.table << p.event << p.condition << p.text << p.title;
    });
}

void TestSellBill::failureInTheMiddleChangesNothing()
{
    QFETCH(QString, table);
    QFETCH(QString, event);
    QFETCH(QString, condition);
    QFETCH(QString, text);
    QFETCH(QString, title);
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addCustomer(db);
    addStockTotal(db, 12);
    for (const QString &lot : kTwoLots)
        addLot(db, lot);
    const QString number = saveBill(db, {line(3), line(4)});
    // Rows without a table rename the customer or add the name a second time, so the bill's
    // customer matches no row or two. SQL does not report that as an error; the posting has to
    // notice it by itself.
    if (table.isEmpty())
        sql::exec(db, condition);
    else
        forceFailure(db, table, event, condition);
    const QStringList before = snapshot(db);

    const DocumentOutcome posted = SellPosting(db).post(number);
    QVERIFY(!posted.ok);
    QCOMPARE(posted.text, text);
    QCOMPARE(posted.title, title);
    // Makes sure that the posting stopped at the planted error and not earlier for some other
    // reason.
    if (!table.isEmpty())
        QVERIFY2(posted.detail.contains(QStringLiteral("forced failure")), qPrintable(posted.detail));
    QCOMPARE(snapshot(db), before);

    // The bill is kept and goes through once the cause is gone.
    if (!table.isEmpty()) {
        // The forced failure has to be removed before the second try. The two customer cases are
        // not tried again, because their change is not undone.
        dropForcedFailure(db, table);
        QVERIFY(SellPosting(db).post(number).ok);
    }
}

void TestSellBill::draftIsPostedOnce()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addCustomer(db);
    addStockTotal(db, 12);
    for (const QString &lot : kTwoLots)
        addLot(db, lot);
    const QString number = saveBill(db, {line(2)});
    // This posting removes the draft, and the missing draft is what stops a second one. Otherwise
    // stock would be drawn and the customer charged twice.
    QVERIFY(SellPosting(db).post(number).ok);
    const QStringList before = snapshot(db);

    for (const DocumentOutcome &again : {SellPosting(db).check(number), SellPosting(db).post(number)}) {
        QVERIFY(!again.ok);
        QCOMPARE(again.text, QStringLiteral("对不起该单据不存在或已销售，请核对! "));
    }
    QCOMPARE(snapshot(db), before);
}

// Another workstation holds the stock total in an open transaction: the
// posting gives up at its lock limit (SQLite: its busy timeout) with the
// window's text and the cause, and changes nothing.
void TestSellBill::postingBehindAnotherWorkstationStopsAtTheLockLimit()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addCustomer(db, 0, 100);
    addStockTotal(db, 12);
    for (const QString &lot : kTwoLots)
        addLot(db, lot);
    const QString number = saveBill(db, {line(10)});
    const QStringList before = snapshot(db);

    // One second keeps the test short. Both fields are set because the two engines limit their
    // waiting by different means.
    SessionLimits shortWait;
    shortWait.lockSeconds = 1;
    shortWait.busySeconds = 1;
    // The posting needs a connection of its own, because a connection is not blocked by the locks
    // of its own transaction.
    const auto waiting = scratch.connectAgain(QStringLiteral("waiting"), shortWait);
    QVERIFY2(waiting->isConnected(), qPrintable(waiting->lastError()));
    {
        // Setting quantity to itself changes no value but still takes the write lock, on the rows
        // in PostgreSQL and on the whole database in SQLite. The lock lasts until holder goes out
        // of scope at the end of this block, and the posting after it relies on that.
        DbTransaction holder(db);
        sql::exec(db, QStringLiteral("UPDATE storage SET quantity = quantity"));
        const DocumentOutcome outcome = SellPosting(*waiting).post(number);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.text, SellDraft::failureText());
        QCOMPARE(outcome.cause, QStringLiteral("原因：另一台工作站正在使用相同的数据，请稍后再试。"));
    }
    QCOMPARE(snapshot(db), before);
    // The same connection has to succeed once the lock is gone, so the attempt that timed out may
    // not leave it inside a broken transaction.
    QVERIFY(SellPosting(*waiting).post(number).ok);
}

void TestSellBill::postingReadsNoMoreRowsInABigDatabase()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addCustomer(db);
    addStockTotal(db, 1000000);
    addStockTotal(db, 1000000, QStringLiteral("6205"));
    // Sets up three open lots, saves a bill on them and returns the rows read while posting it, or
    // -1 if the posting failed, which the checks for a positive count turn into a test failure.
    // The bill's 30 come from the first lot, its 40 are 20 from the first and 20 from the second,
    // and its 5 come from the 6205 lot.
    const auto postingReads = [&db](const QString &stockid) {
        // What earlier postings left open is gone, so each posting draws the
        // same lots.
        sql::exec(db, QStringLiteral("UPDATE storagedetail SET quantity = 0"));
        addLot(db, stockid + QStringLiteral("|1|50|90|80|2030-01-01"));
        addLot(db, stockid + QStringLiteral("|2|50|95|85|2030-02-01"));
        sql::exec(db, QStringLiteral("INSERT INTO storagedetail (stockid, stid, model, company, depot, quantity, "
                                     "pricecost, inprice, stocktime) VALUES (?, 3, '6205', 'SKF', '一号库', 50, "
                                     "1, 1, '2030-01-01')"),
                  {stockid});
        const QString number = saveBill(db, {line(30), line(40), line(5, 117, QStringLiteral("6205"))});
        // Created after the save, so that the rows read while saving are not counted.
        rowsread::Counter counter(db);
        const DocumentOutcome posted = SellPosting(db).post(number);
        if (!posted.ok) {
            qWarning("%s %s", qPrintable(posted.text), qPrintable(posted.detail));
            return qint64(-1);
        }
        return counter.rowsRead();
    };
    // Adds rows that a posting has no need to read. A query that is not narrowed down to the open
    // lots, the customer or the bill number would run through them, and its count would grow with
    // the database. The tag keeps the numbers of the two calls apart.
    const auto grow = [&db](const QString &tag, int count) {
        // Emptied lots of the very stock sold, older than the open ones, and
        // lots of other models.
        rowsread::fill(db, QStringLiteral("storagedetail"),
                       QStringLiteral("stockid, stid, model, company, depot, quantity, pricecost, stocktime"),
                       QStringLiteral("'ST_%1', n, '6204', 'SKF', '一号库', 0, 1, '2020-01-01'").arg(tag), count);
        rowsread::fill(db, QStringLiteral("storagedetail"),
                       QStringLiteral("stockid, stid, model, company, depot, quantity, pricecost, stocktime"),
                       QStringLiteral("'ST_%1', n, 'M' || CAST(n AS VARCHAR(10)), 'SKF', '一号库', 5, 1, '2020-01-01'")
                           .arg(tag),
                       count);
        // Other customers' sales, receivables and drafts.
        rowsread::fill(db, QStringLiteral("sellfinance"), QStringLiteral("sellno, client, total, alreadytotal"),
                       QStringLiteral("'SE_%1', 'C' || CAST(n AS VARCHAR(10)), 10, 0").arg(tag), count);
        rowsread::fill(db, QStringLiteral("selltable2"), QStringLiteral("sellid, client, model, seid"),
                       QStringLiteral("'SE_%1', 'C' || CAST(n AS VARCHAR(10)), '6204', n").arg(tag), count);
        rowsread::fill(db, QStringLiteral("selltable"), QStringLiteral("sellid, client, model, mno"),
                       QStringLiteral("'SE_%1' || CAST(n AS VARCHAR(10)), 'C', '6204', 1").arg(tag), count);
    };

    grow(QStringLiteral("a"), 10);
    const qint64 few = postingReads(QStringLiteral("ST_new1"));
    QVERIFY(few > 0);

    grow(QStringLiteral("b"), 100000);
    // After so many inserts the planner's statistics are out of date, and it could choose a plan
    // that suits the small tables.
    rowsread::analyze(db);
    const qint64 many = postingReads(QStringLiteral("ST_new2"));
    qInfo("few %lld many %lld", few, many);
    // Plans may differ by a few rows; a full read of the lots is thousands.
    QVERIFY2(many > 0 && many <= few * 2,
             qPrintable(QStringLiteral("%1 rows read with a small database, %2 with a big one").arg(few).arg(many)));
}

// QTEST_MAIN supplies main and the application object. As the class is declared in a source file
// and uses Q_OBJECT, its moc output has to be included after it, or the program does not link.
QTEST_MAIN(TestSellBill)
#include "tst_sellbill.moc"
