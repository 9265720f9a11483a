/*
 * Tests a goods receipt from draft to posting: what a save refuses, how it numbers and prices the
 * draft, and what the posting writes to ledger, lots, stock totals, payables, journal and supplier
 * balance. Tests that need tables open a scratch database, save a draft through the fixture and
 * compare rows as text joined with bars. The failure tests take a snapshot after spoiling the data
 * and expect the same snapshot after the refused step. The last test counts the rows a posting
 * reads, to show that the number does not grow with the lots.
 */
#include "GoodsReceiptDraft.h"
#include "GoodsReceiptFixture.h"
#include "GoodsReceiptPosting.h"
#include "RowsRead.h"
#include "TestDatabase.h"

#include <QTest>

using namespace fixture;

// Qt Test runs each private slot once for every row its _data slot adds. Slots with addEngineRows
// therefore repeat the same checks on each database engine, and expected rows have to read the
// same on all of them.
class TestGoodsReceipt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnOrderIsFixed_data();
    void columnOrderIsFixed();
    void saveRefusals_data();
    void saveRefusals();
    void savesNumberTheDay_data() { testdb::addEngineRows(); }
    void savesNumberTheDay();
    void savedDraftHoldsHeaderAndPrices_data() { testdb::addEngineRows(); }
    void savedDraftHoldsHeaderAndPrices();
    void saveAgainReplacesTheLines_data() { testdb::addEngineRows(); }
    void saveAgainReplacesTheLines();
    void failedSaveLeavesNothing_data() { testdb::addEngineRows(); }
    void failedSaveLeavesNothing();
    void postingBooksEveryTable_data() { testdb::addEngineRows(); }
    void postingBooksEveryTable();
    void failedPostingChangesNothing_data();
    void failedPostingChangesNothing();
    void lostOrEndlessAmountsAreNotPosted_data();
    void lostOrEndlessAmountsAreNotPosted();
    void draftIsPostedOnce_data() { testdb::addEngineRows(); }
    void draftIsPostedOnce();
    void zeroInQuantityIsRefused_data() { testdb::addEngineRows(); }
    void zeroInQuantityIsRefused();
    void postingReadsNoMoreRowsWithManyLots_data() { testdb::addEngineRows(); }
    void postingReadsNoMoreRowsWithManyLots();
};

// The whole list is compared in order, so a column that is added, dropped or moved fails the test.
// The names are in lower case although the queries below write ReceType and CoinType, as unquoted
// names are not case sensitive in SQL.
void TestGoodsReceipt::columnOrderIsFixed_data()
{
    const QStringList storage{"model", "company", "unit", "pack", "depot", "quantity", "lowquantity", "highquantity"};
    const QStringList stocktable{"mno", "stockno", "supplier", "type", "model", "company", "quantity", "depot",
                                 "unit", "pack", "class", "coin", "price", "rate", "inprice", "pricecost", "retail",
                                 "job", "minprice", "total", "taskman", "costtotal", "cost", "telephone", "address",
                                 "stocktime", "inquantity", "fax", "stotal", "squantity", "remark", "recetype",
                                 "cointype"};
    testdb::addColumnOrderRows({{"storage", storage}, {"stocktable", stocktable}});
}

void TestGoodsReceipt::columnOrderIsFixed()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    QCOMPARE(testdb::physicalColumns(db, table), columns);
}

// The first column names the field the test spoils, the other two the message expected. Blanks at
// the end of a text belong to it, and the missing warehouse is the one case with an empty title.
void TestGoodsReceipt::saveRefusals_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("no supplier") << "supplier" << "请填写完整信息，然后在保存! " << "系统信息";
    QTest::newRow("no invoice type") << "type" << "请填写完整信息，然后在保存! " << "系统信息";
    QTest::newRow("no currency") << "coin" << "请填写完整信息，然后在保存! " << "系统信息";
    QTest::newRow("no lines") << "lines" << "请填写信息，然后在保存! " << "系统信息";
    QTest::newRow("line without warehouse") << "depot" << "请把信息填写完整,才能进行保存。" << "";
    QTest::newRow("negative price") << "price" << negativeValueText() << "系统信息";
    QTest::newRow("negative quantity taken in") << "inquantity" << negativeValueText() << "系统信息";
}

// Needs no database, because refusal is static and looks only at the header and lines given.
void TestGoodsReceipt::saveRefusals()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(QString, title);
    GoodsReceiptHeader h = header();
    QList<GoodsReceiptLine> lines = twoLines();
    // The untouched input must pass first, or a later refusal could come from something other than
    // the spoiled field.
    QVERIFY(GoodsReceiptDraft::refusal(h, lines).ok);
    // The supplier is set to a blank, not cleared, so a name of spaces alone must count as
    // missing. Price, quantity and warehouse are spoiled on the second line, which shows that the
    // check goes past the first. The final else takes the warehouse case and with it any name not
    // listed here, so a new data row needs its own branch.
    if (what == "supplier")
        h.supplier = QStringLiteral(" ");
    else if (what == "type")
        h.type.clear();
    else if (what == "coin")
        h.coin.clear();
    else if (what == "lines")
        lines.clear();
    else if (what == "price")
        lines[1].price = -117;
    else if (what == "inquantity")
        lines[1].inquantity = -3;
    else
        lines[1].depot.clear();
    const DocumentOutcome refusal = GoodsReceiptDraft::refusal(h, lines);
    QVERIFY(!refusal.ok);
    QCOMPARE(refusal.text, text);
    QCOMPARE(refusal.title, title);
}

// The number is ST_, the day from the options and a three-digit count within that day, so
// 2024-03-05 starts at ST_20240305001.
void TestGoodsReceipt::savesNumberTheDay()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    const DraftSaveResult first = GoodsReceiptDraft(db).save(header(), twoLines(), options());
    QVERIFY(first.outcome.ok);
    QCOMPARE(first.outcome.text, QStringLiteral("执行操作成功! "));
    QCOMPARE(first.stockno, QStringLiteral("ST_20240305001"));
    QVERIFY(first.newNumber);
    QCOMPARE(saveDraft(db), QStringLiteral("ST_20240305002"));
    QCOMPARE(rows(db, QStringLiteral("SELECT stockno FROM stockid ORDER BY stockno")),
             (QStringList{"ST_20240305001", "ST_20240305002"}));
    // Line numbers start again at 1 in each draft, so a row is found by stockno and mno together.
    QCOMPARE(rows(db, QStringLiteral("SELECT stockno, mno, model FROM stocktable ORDER BY stockno, mno")),
             (QStringList{"ST_20240305001|1|6204", "ST_20240305001|2|6205", "ST_20240305002|1|6204",
                          "ST_20240305002|2|6205"}));
}

void TestGoodsReceipt::savedDraftHoldsHeaderAndPrices()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    GoodsReceiptHeader h = header();
    // The fixture's cost is 0, which would leave pricecost equal to inprice and hide the spreading
    // of the cost.
    h.cost = QStringLiteral("20.4");
    QList<GoodsReceiptLine> lines = twoLines();
    lines[0].total = 999; // the document sum is taken as the lines came
    lines[1].total = 30.6;
    lines[1].stocktime = {}; // an empty date becomes the day of the save
    lines[1].taskman = QStringLiteral("李四"); // the receiver is the user who saves
    // Both rows repeat the document sums: 999 + 30.6 = 1029.6, and 10 + 3 = 13 counted by quantity
    // bought, not taken in. The line's own total is worked out afresh, so 999 becomes 136. Cost
    // per unit is (136 + 16.6531) / 10 = 15.27, again by quantity bought. The selling prices come
    // from that rounded figure: 15.27 times 1.3, 1.2 and 1.1 gives 19.85, 18.32 and 16.8.
    const DraftSaveResult r = GoodsReceiptDraft(db).save(h, lines, options());
    QVERIFY(r.outcome.ok);
    // 20.4 spread over 136 and 30.6: 16.6531 and 3.7469, so 1.67 and 1.25 a unit.
    QCOMPARE(rows(db, QStringLiteral("SELECT mno, supplier, type, coin, cost, telephone, address, fax, taskman, rate, "
                                     "inprice, total, pricecost, costtotal, retail, job, minprice, stocktime, "
                                     "inquantity, stotal, squantity, remark, ReceType, CoinType "
                                     "FROM stocktable ORDER BY mno")),
             (QStringList{"1|洛阳轴承厂|税票|美元|20.4| 0379-6 |洛阳|0379-7|张三|6.8|13.6|136|15.27|152.6531|19.85|18.32|16.8|"
                          "2024-03-05|8|1029.6|13|急件|17|6.8",
                          "2|洛阳轴承厂|税票|美元|20.4| 0379-6 |洛阳|0379-7|张三|6.8|10.2|30.6|11.45|34.3469|14.88|13.74|12.6|"
                          "2024-03-05|3|1029.6|13|急件|17|6.8"}));

    // After pricing the lines keep their prices at the next save.
    DraftSaveOptions priced = options();
    priced.pricesSet = true;
    // The lines returned by the save carry the computed prices, which fresh lines from twoLines
    // would not have.
    lines = r.lines;
    lines[0].retail = 99;
    // This header has cost 0 again, so a new calculation would give a pricecost of 13.6 and a
    // retail price of 17.68. Finding 15.27 and 99 proves that neither was recalculated.
    QVERIFY(GoodsReceiptDraft(db).save(header(r.stockno), lines, priced).outcome.ok);
    QCOMPARE(rows(db, QStringLiteral("SELECT retail, pricecost FROM stocktable WHERE mno = 1")),
             QStringList{"99|15.27"});
}

void TestGoodsReceipt::saveAgainReplacesTheLines()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    const QString number = saveDraft(db);
    const DraftSaveResult again = GoodsReceiptDraft(db).save(header(number), {twoLines().at(1)}, options());
    QVERIFY(again.outcome.ok);
    QCOMPARE(again.stockno, number);
    QVERIFY(!again.newNumber);
    QCOMPARE(rows(db, QStringLiteral("SELECT stockno, mno, model FROM stocktable")),
             QStringList{number + "|1|6205"});
    // Saving under an existing number registers nothing new.
    QCOMPARE(rows(db, QStringLiteral("SELECT stockno FROM stockid")), QStringList{number});

    // A numbered draft that was posted or deleted elsewhere is not saved again
    // under a new number.
    sql::exec(db, QStringLiteral("DELETE FROM stocktable"));
    // The number is still registered in stockid at this point, so the refusal has to come from the
    // missing draft lines and not from an unknown number.
    const QStringList before = snapshot(db);
    const DraftSaveResult gone = GoodsReceiptDraft(db).save(header(number), twoLines(), options());
    QVERIFY(!gone.outcome.ok);
    QCOMPARE(gone.outcome.text, GoodsReceiptDraft::missingText());
    QCOMPARE(snapshot(db), before);
}

void TestGoodsReceipt::failedSaveLeavesNothing()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    // The failure strikes at the second line, when the first is already inserted, so an empty
    // snapshot afterwards proves that the save was rolled back.
    forceFailure(db, QStringLiteral("stocktable"), QStringLiteral("INSERT"), QStringLiteral("NEW.mno = 2"));
    const DraftSaveResult failed = GoodsReceiptDraft(db).save(header(), twoLines(), options());
    QVERIFY(!failed.outcome.ok);
    QCOMPARE(failed.outcome.text, QStringLiteral("执行操作失败! "));
    QVERIFY(failed.outcome.detail.contains(QStringLiteral("forced failure")));
    // A caller must not be left holding a number that was never registered.
    QVERIFY(failed.stockno.isEmpty());
    QCOMPARE(snapshot(db), QStringList{});

    // The number was not registered, so the next save issues it.
    dropForcedFailure(db, QStringLiteral("stocktable"));
    QCOMPARE(saveDraft(db), QStringLiteral("ST_20240305001"));
}

void TestGoodsReceipt::postingBooksEveryTable()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    addSupplier(db);
    // Stock of 5 exists for 6204 and none for 6205, so one posting covers both ways: the first
    // total is raised to 5 + 8 = 13, the second is created with 3.
    sql::exec(db, QStringLiteral("INSERT INTO storage (model, company, unit, pack, depot, quantity) "
                                 "VALUES ('6204', 'SKF', '套', '纸盒', '一号库', 5)"));
    const QString number = saveDraft(db);

    const DocumentOutcome posted = GoodsReceiptPosting(db).post(number);
    QVERIFY2(posted.ok, qPrintable(posted.detail));
    QCOMPARE(posted.text, QStringLiteral("执行操作成功! "));
    QCOMPARE(posted.title, QStringLiteral("系统信息"));

    // The ledger keeps both quantities and both prices: 10 bought and 8 taken in, 2 in the
    // document's currency and 13.6 in local money.
    QCOMPARE(rows(db, QStringLiteral("SELECT stockno, stid, supplier, type, coin, model, company, depot, quantity, "
                                     "inquantity, price, rate, inprice, total, alquantity, stocktime "
                                     "FROM stocktable2 ORDER BY stid")),
             (QStringList{number + "|1|洛阳轴承厂|税票|美元|6204|SKF|一号库|10|8|2|6.8|13.6|136|0|2024-03-05",
                          number + "|2|洛阳轴承厂|税票|美元|6205|NSK|二号库|3|3|1.5|6.8|10.2|30.6|0|2024-03-05"}));
    // A lot holds what was taken in, 8, while its total remains the amount for all 10 bought.
    QCOMPARE(rows(db, QStringLiteral("SELECT stockid, stid, supplier, model, company, depot, quantity, loanquantity, "
                                     "price, inprice, pricecost, total, CoinType, telephone, stocktime "
                                     "FROM storagedetail ORDER BY stid")),
             (QStringList{number + "|1|洛阳轴承厂|6204|SKF|一号库|8|0|2|13.6|13.6|136|美元|0379-6|2024-03-05",
                          number + "|2|洛阳轴承厂|6205|NSK|二号库|3|0|1.5|10.2|10.2|30.6|美元|0379-6|2024-03-05"}));
    QCOMPARE(rows(db, QStringLiteral("SELECT model, company, unit, pack, depot, quantity FROM storage ORDER BY model")),
             (QStringList{"6204|SKF|套|纸盒|一号库|13", "6205|NSK|套|纸盒|二号库|3"}));
    // The debt follows the quantity bought at the local price, 10 at 13.6, even though only 8
    // arrived. Nothing is paid yet, so owetotal equals total.
    QCOMPARE(rows(db, QStringLiteral("SELECT stockno, stid, supplier, model, quantity, price, total, alreadytotal, "
                                     "owetotal, tax FROM stockfinance ORDER BY stid")),
             (QStringList{number + "|1|洛阳轴承厂|6204|10|13.6|136|0|136|17",
                          number + "|2|洛阳轴承厂|6205|3|10.2|30.6|0|30.6|17"}));
    // The journal's price is in the document's currency but its total is local, so 10 at 2 stands
    // beside 136.
    QCOMPARE(rows(db, QStringLiteral("SELECT srid, supplier, model, depot, quantity, price, total, srtime "
                                     "FROM stocksupplier ORDER BY model")),
             (QStringList{number + "|洛阳轴承厂|6204|一号库|10|2|136|2024-03-05",
                          number + "|洛阳轴承厂|6205|二号库|3|1.5|30.6|2024-03-05"}));
    QCOMPARE(rows(db, QStringLiteral("SELECT ArrearCash FROM suppliertable2")), QStringList{"266.6"});
    // Posting moves the draft out of stocktable, yet its number stays registered in stockid and is
    // not issued again.
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM stocktable")), QStringList{"0"});
    QCOMPARE(rows(db, QStringLiteral("SELECT stockno FROM stockid")), QStringList{number});
}

void TestGoodsReceipt::failedPostingChangesNothing_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("condition"); // or the statement that spoils the posting
    // With a table named, condition says which row makes the write fail. With table and event
    // empty, condition is a complete statement that is run on the saved draft's data.
    struct Point {
        const char *name, *table, *event, *condition;
    };
    const Point points[] = {
        {"draft delete", "stocktable", "DELETE", "1 = 1"},
        {"ledger line 2", "stocktable2", "INSERT", "NEW.stid = 2"},
        {"lot line 2", "storagedetail", "INSERT", "NEW.stid = 2"},
        {"stock total raised", "storage", "UPDATE", "OLD.model = '6204'"},
        {"stock total created", "storage", "INSERT", "NEW.model = '6205'"},
        {"payable line 2", "stockfinance", "INSERT", "NEW.stid = 2"},
        {"journal line 2", "stocksupplier", "INSERT", "NEW.model = '6205'"},
        {"supplier balance", "suppliertable2", "UPDATE", "1 = 1"},
        {"supplier unknown", "", "", "UPDATE suppliertable2 SET name = '别家'"},
        {"supplier name twice", "", "", "INSERT INTO suppliertable2 (name, ArrearCash) VALUES ('洛阳轴承厂', 0)"},
        {"bad line date", "", "", "UPDATE stocktable SET stocktime = NULL WHERE mno = 2"},
    };
    for (const char *engine : {"sqlite", "postgres"})
        for (const Point &p : points)
            QTest::addRow("%s %s", engine, p.name) << engine << p.table << p.event << p.condition;
}

void TestGoodsReceipt::failedPostingChangesNothing()
{
    QFETCH(QString, table);
    QFETCH(QString, event);
    QFETCH(QString, condition);
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    addSupplier(db);
    // Without this row 6204 would be inserted and the point that blocks an UPDATE of storage would
    // never fire. It has no unit or pack, so the posting must find it by model, company and depot.
    sql::exec(db, QStringLiteral("INSERT INTO storage (model, company, depot, quantity) VALUES ('6204', 'SKF', '一号库', 5)"));
    const QString number = saveDraft(db);
    if (table.isEmpty())
        sql::exec(db, condition);
    else
        forceFailure(db, table, event, condition);
    // Taken after the spoiling statement, so that only changes made by the posting count.
    const QStringList before = snapshot(db);

    const DocumentOutcome posted = GoodsReceiptPosting(db).post(number);
    QVERIFY(!posted.ok);
    QCOMPARE(posted.text, QStringLiteral("执行操作失败! "));
    QCOMPARE(posted.title, QStringLiteral("系统信息"));
    // Confirms that the posting stopped at the intended write and not earlier for another reason.
    // The points without a table have no such text to look for.
    if (!table.isEmpty())
        QVERIFY2(posted.detail.contains(QStringLiteral("forced failure")), qPrintable(posted.detail));
    QCOMPARE(snapshot(db), before);
}

// An amount of 0 contradicts 3 at 10.2, which is 30.6. The value 1e308 still fits a double, but
// ten times it does not. The cause expected names the line by its number and model.
void TestGoodsReceipt::lostOrEndlessAmountsAreNotPosted_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("spoil"); // the saved draft's lines as they reached the posting
    QTest::addColumn<QString>("cause");
    for (const char *engine : {"sqlite", "postgres"}) {
        QTest::addRow("%s amount lost", engine) << engine << "UPDATE stocktable SET total = 0 WHERE mno = 2"
                                                << "原因：第2行（6205）的金额为0，与单价和数量不符。";
        QTest::addRow("%s an amount past any number", engine)
            << engine << "UPDATE stocktable SET inprice = 1e308, total = 1e308 WHERE mno = 1"
            << "原因：第1行（6204）的单价或金额不是有效的数值。";
    }
}

// A line whose money was lost on the way, or is no finite number, is never
// posted: the posting refuses it with its cause and writes nothing.
void TestGoodsReceipt::lostOrEndlessAmountsAreNotPosted()
{
    QFETCH(QString, spoil);
    QFETCH(QString, cause);
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    addSupplier(db);
    const QString number = saveDraft(db);
    // The draft is changed directly in the table because a save would work the amounts out again
    // and remove the fault.
    sql::exec(db, spoil);
    const QStringList before = snapshot(db);

    const DocumentOutcome posted = GoodsReceiptPosting(db).post(number);
    QVERIFY(!posted.ok);
    QCOMPARE(posted.text, QStringLiteral("执行操作失败! "));
    QCOMPARE(posted.cause, cause);
    QCOMPARE(snapshot(db), before); // the draft is still there
}

// The first posting deletes the draft, so a second one finds nothing under the number. Otherwise
// the goods would enter stock twice and the supplier's balance would rise twice.
void TestGoodsReceipt::draftIsPostedOnce()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    addSupplier(db);
    const QString number = saveDraft(db);
    QVERIFY(GoodsReceiptPosting(db).post(number).ok);
    const QStringList before = snapshot(db);

    const DocumentOutcome again = GoodsReceiptPosting(db).post(number);
    QVERIFY(!again.ok);
    // This text differs from that of a failed operation, so the user learns that the document is
    // gone or already posted.
    QCOMPARE(again.text, QStringLiteral("对不起该单据不存在或已入库，请核对! "));
    QCOMPARE(snapshot(db), before);
}

// A draft may be saved with nothing taken in on a line, as the save refuses only negative values;
// the posting is where zero is refused. One such line stops the whole document, although the first
// line is in order.
void TestGoodsReceipt::zeroInQuantityIsRefused()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    addSupplier(db);
    QList<GoodsReceiptLine> lines = twoLines();
    lines[1].inquantity = 0;
    const QString number = saveDraft(db, lines);
    const QStringList before = snapshot(db);

    const DocumentOutcome posted = GoodsReceiptPosting(db).post(number);
    QVERIFY(!posted.ok);
    QCOMPARE(posted.text, QStringLiteral("对不起数量有误，请核对后在进行！"));
    QCOMPARE(posted.title, QStringLiteral("提示"));
    // The flag sets this refusal apart as a warning about the user's input.
    QVERIFY(posted.warning);
    QCOMPARE(snapshot(db), before); // the draft is still there
}

// Measures the same posting twice, with few lots and with many, and compares the rows read.
// Counting rows instead of time keeps the result independent of the machine's speed.
void TestGoodsReceipt::postingReadsNoMoreRowsWithManyLots()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    addSupplier(db);
    // Totals for the two receipt lines are inserted with quantity 0, so both measured postings
    // update existing rows and do the same work. The filler rows use company B and depot D and
    // match neither line.
    const auto stockTotals = [&db](int count) {
        for (const GoodsReceiptLine &l : twoLines())
            sql::exec(db, QStringLiteral("INSERT INTO storage (model, company, depot, quantity) VALUES (?, ?, ?, 0)"),
                      {l.model, l.company, l.depot});
        rowsread::fill(db, QStringLiteral("storage"), QStringLiteral("model, company, depot, quantity"),
                       QStringLiteral("'M' || CAST(n AS VARCHAR(10)), 'B', 'D', 1"), count);
    };
    // The draft is saved before the counter starts, so the reads of the save are left out. A
    // failed posting gives -1, which the checks for a value above 0 catch.
    const auto postingReads = [&db] {
        const QString number = saveDraft(db);
        rowsread::Counter counter(db);
        if (!GoodsReceiptPosting(db).post(number).ok)
            return qint64(-1);
        return counter.rowsRead();
    };

    stockTotals(10);
    rowsread::fill(db, QStringLiteral("storagedetail"), QStringLiteral("stockid, model, company, depot, quantity, stid"),
                   QStringLiteral("'ST_x', 'M' || CAST(n AS VARCHAR(10)), 'B', 'D', 1, 1"), 10);
    const qint64 few = postingReads();
    QVERIFY(few > 0);

    // Other lots are added to those already present, with a different stockid but the same models
    // as the first filler.
    rowsread::fill(db, QStringLiteral("storagedetail"), QStringLiteral("stockid, model, company, depot, quantity, stid"),
                   QStringLiteral("'ST_y', 'M' || CAST(n AS VARCHAR(10)), 'B', 'D', 1, 1"), 200000);
    // The totals are cleared first because stockTotals inserts the two receipt lines again and
    // would otherwise leave them twice.
    sql::exec(db, QStringLiteral("DELETE FROM storage"));
    stockTotals(20000);
    // Refreshes the planner's statistics after the bulk insert; with those of the small tables it
    // could choose a plan that reads far more rows.
    rowsread::analyze(db);
    const qint64 many = postingReads();
    // Plans may differ by a few rows; a full read of the lots is thousands.
    QVERIFY2(many > 0 && many <= few * 2, qPrintable(QStringLiteral("%1 rows read with 10 lots, %2 with 200000").arg(few).arg(many)));
}

// Supplies main and runs the test class. The moc include after it is needed because a class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestGoodsReceipt)
#include "tst_goodsreceipt.moc"
