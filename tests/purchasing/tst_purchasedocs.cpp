/*
 * Runs purchase inquiries and orders through saving, loading, searching, filing and import on
 * scratch databases, and tests the rules of their line grid in memory. The database tests open a
 * schema, save through InquiryDraft or PurchaseOrderDraft for the fixed day kDay, and compare
 * table rows as strings joined by |. The number a save returns is the key to what follows: filing
 * takes it, and the receipt import then finds the order by it, so the steps have to run in that
 * order. Where a call has to be refused or fail, a snapshot taken before it must equal one taken
 * after.
 */
#include "PurchaseFilings.h"
#include "FiledOrders.h"
#include "GoodsReceiptLine.h"
#include "GridLines.h"
#include "InquiryPrint.h"
#include "OutcomeMessage.h"
#include "PurchaseDocsFixture.h"
#include "PurchaseLineGrid.h"
#include "PurchaseOrderPrint.h"

#include <QTest>

using namespace purchasedocs;
using fixture::kDay;
using testdb::rows;

// The purchase inquiry and order cores on both engines: numbering, saving
// again, refusals, filing what was saved, and a filed order imported into a
// goods receipt; and the line rules of their shared grid.
class TestPurchaseDocs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnOrderIsFixed_data();
    void columnOrderIsFixed();
    // Qt Test calls the slot ending in _data first and then runs the test once for each row it
    // added, so a test paired with addEngineRows repeats its whole body for each engine row.
    void numbersOfTheDayAndSavingAgain_data() { testdb::addEngineRows(); }
    void numbersOfTheDayAndSavingAgain();
    void refusals_data();
    void refusals();
    void orderTotalsAndFormats_data() { testdb::addEngineRows(); }
    void orderTotalsAndFormats();
    void filingTakesTheSavedDraftOnce_data() { testdb::addEngineRows(); }
    void filingTakesTheSavedDraftOnce();
    void failedFilingLeavesTheDraft_data();
    void failedFilingLeavesTheDraft();
    void pickersListEachDraftOnce_data() { testdb::addEngineRows(); }
    void pickersListEachDraftOnce();
    void filedOrderImportsIntoAReceipt_data() { testdb::addEngineRows(); }
    void filedOrderImportsIntoAReceipt();
    void compactionKeepsEveryCompleteLine_data();
    void compactionKeepsEveryCompleteLine();
    // Has no _data partner and opens no database, so it runs once.
    void orderAmountAndTotalsFollowTheCells();
};

void TestPurchaseDocs::columnOrderIsFixed_data()
{
    // The draft pickers' fixed places: inquiry 3 to 8 and 15 to 17, order 5
    // to 14 and 26.
    const QStringList inquiretable{"inquireid", "supplier", "inquiretime", "model", "company", "quantity",
                                   "pack", "unit", "remark", "id", "inquireman", "taskman", "telephone", "fax",
                                   "address", "remark1", "remark2", "remark3"};
    // Places count from 0. Here 5 is model, 14 is remark and 26 is cointype; in the inquiry table
    // 15 to 17 are remark1 to remark3. A column put in anywhere but at the end shifts the ones
    // behind it.
    const QStringList ordertable{"orderid", "supplier", "type", "coin", "ordertime", "model", "company",
                                 "quantity", "unitprice", "total", "class", "units", "pack", "endtime", "remark",
                                 "mno", "telephone", "fax", "taskman", "orderman", "remark1", "remark2", "remark3",
                                 "remark4", "squantity", "stotal", "cointype"};
    testdb::addColumnOrderRows({{"inquiretable", inquiretable}, {"ordertable", ordertable}});
}

void TestPurchaseDocs::columnOrderIsFixed()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    // The lists are compared by length and order, so a missing, an extra and a moved column each
    // fail.
    QCOMPARE(testdb::physicalColumns(db, table), columns);
}

void TestPurchaseDocs::numbersOfTheDayAndSavingAgain()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    // The day before ended at 009. A count that ran on over days would give 010 below instead of
    // 001.
    sql::exec(db, QStringLiteral("INSERT INTO inquireid (inquireid) VALUES ('IN_20240304009')"));
    InquiryDraft drafts(db);
    // The first of the day, then the next; the inquiry date plays no part.
    const InquirySaveResult first = drafts.save(inquiryHeader(), {inquiryLine("6204", 10), inquiryLine("6205", 3)}, kDay);
    QVERIFY2(first.outcome.ok, qPrintable(first.outcome.detail));
    QCOMPARE(first.outcome.text, QStringLiteral("执行操作成功! "));
    QCOMPARE(first.inquireid, QStringLiteral("IN_20240305001"));
    const InquirySaveResult second = drafts.save(inquiryHeader(QStringLiteral("新增单据")), {inquiryLine("6206", 1)}, kDay);
    // The eight digits come from the day passed to save, 5 March 2024, and the last three count up
    // within that day.
    QCOMPARE(second.inquireid, QStringLiteral("IN_20240305002"));
    // An inquiry has no header table here: each line is a row that repeats the header values, and
    // id numbers the lines from 1 in the order they were passed.
    QCOMPARE(rows(db, QStringLiteral("SELECT id, model, quantity, inquiretime, inquireman, remark1 FROM inquiretable "
                                     "WHERE inquireid = ? ORDER BY id"),
                  {first.inquireid}),
             (QStringList{"1|6204|10|2024-02-28|张三|月底前报价", "2|6205|3|2024-02-28|张三|月底前报价"}));

    // A loaded draft saved again keeps its number and replaces its lines.
    const InquiryContent loaded = drafts.load(first.inquireid);
    QVERIFY(loaded.outcome.ok);
    QCOMPARE(loaded.header.supplier, fixture::kSupplier);
    QCOMPARE(loaded.header.remarks.value(0), QStringLiteral("月底前报价"));
    QCOMPARE(loaded.lines.size(), 2);
    // The loaded header carries the inquiry number, and that is what turns the next save into a
    // replacement. The headers made by inquiryHeader() above had none and got new numbers.
    InquiryHeader h = loaded.header;
    h.inquireman = QStringLiteral("李四");
    // Only the 6205 line is passed, so the row of 6204 has to go and 6205 moves from id 2 to id 1.
    // The day is one later, yet the number keeps its old date.
    const InquirySaveResult again = drafts.save(h, {loaded.lines.at(1)}, kDay.addDays(1));
    QCOMPARE(again.inquireid, first.inquireid);
    QCOMPARE(rows(db, QStringLiteral("SELECT inquireid, id, model, inquireman FROM inquiretable WHERE inquireid = ?"),
                  {first.inquireid}),
             QStringList{first.inquireid + "|1|6205|李四"});
    // One row for each number given out: saving again added none, and the older day's number is
    // left in place.
    QCOMPARE(rows(db, QStringLiteral("SELECT inquireid FROM inquireid ORDER BY inquireid")),
             (QStringList{"IN_20240304009", "IN_20240305001", "IN_20240305002"}));

    // The order numbers its own way.
    const PurchaseOrderSaveResult order = PurchaseOrderDraft(db).save(orderHeader(), {orderLine("6204", 1, 2)}, kDay);
    // Two inquiries already took numbers for this day, so 001 shows that orders do not share the
    // inquiry's counter.
    QCOMPARE(order.orderid, QStringLiteral("OR_20240305001"));
}

void TestPurchaseDocs::refusals_data()
{
    QTest::addColumn<QString>("document");
    // Names the one thing the test spoils. The text column is the whole message expected, compared
    // character by character with its trailing space.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    const QString incomplete = QStringLiteral("请填写完整信息，然后在保存! ");
    const QString noLines = QStringLiteral("请填写信息，然后在保存! ");
    QTest::newRow("inquiry without supplier") << "inquiry" << "supplier" << incomplete;
    QTest::newRow("inquiry without inquirer") << "inquiry" << "staff" << incomplete;
    QTest::newRow("inquiry without lines") << "inquiry" << "lines" << noLines;
    QTest::newRow("inquiry negative quantity") << "inquiry" << "negative" << negativeValueText();
    // The message quotes the rejected input on a second line, so the text has to hold the same
    // date that the test puts into the header.
    const QString badDate = QStringLiteral("执行操作失败! \n原因：“2024-13-01”不是有效的日期。");
    QTest::newRow("inquiry bad date") << "inquiry" << "date" << badDate;
    QTest::newRow("order without supplier") << "order" << "supplier" << incomplete;
    // For an order the key "staff" blanks the type field; for an inquiry it clears the inquirer.
    QTest::newRow("order without invoice type") << "order" << "staff" << incomplete;
    QTest::newRow("order without lines") << "order" << "lines" << noLines;
    QTest::newRow("order negative price") << "order" << "negative" << negativeValueText();
    QTest::newRow("order bad date") << "order" << "date" << badDate;
}

void TestPurchaseDocs::refusals()
{
    QFETCH(QString, document);
    QFETCH(QString, what);
    QFETCH(QString, text);
    // Opens SQLite alone, as the rows name a document and a fault but no engine.
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, purchasingCatalogue());
    const QStringList before = snapshot(db);
    DocumentOutcome outcome;
    if (document == "inquiry") {
        InquiryHeader h = inquiryHeader();
        // Header and line start out valid and one thing is spoiled below, so a refusal can be put
        // down to that.
        QList<InquiryLine> lines{inquiryLine("6204", 2)};
        // A lone space has to count as missing just as an empty string does. The order branch
        // tries the two the other way round, with an empty supplier and a blank type.
        if (what == "supplier") h.supplier = QStringLiteral(" ");
        if (what == "staff") h.inquireman.clear();
        if (what == "lines") lines.clear();
        if (what == "negative") lines[0].quantity = -2;
        if (what == "date") h.inquiretime = QStringLiteral("2024-13-01");
        outcome = InquiryDraft(db).save(h, lines, kDay).outcome;
    } else {
        PurchaseOrderHeader h = orderHeader();
        QList<PurchaseOrderLine> lines{orderLine("6204", 2, 3)};
        if (what == "supplier") h.supplier.clear();
        if (what == "staff") h.type = QStringLiteral(" ");
        if (what == "lines") lines.clear();
        if (what == "negative") lines[0].unitprice = -3;
        if (what == "date") h.ordertime = QStringLiteral("2024-13-01");
        outcome = PurchaseOrderDraft(db).save(h, lines, kDay).outcome;
    }
    QVERIFY(!outcome.ok);
    QCOMPARE(outcomeText(outcome), text);
    QCOMPARE(outcome.title, QStringLiteral("系统信息"));
    // Only the end state is compared, so the save may refuse before it writes or undo what it
    // wrote, but nothing may remain.
    QCOMPARE(snapshot(db), before);
}

void TestPurchaseDocs::orderTotalsAndFormats()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    PurchaseOrderLine a = orderLine("6204", 3, 2.5);
    a.total = 7.5; // as the line dialog writes 3 x 2.5
    PurchaseOrderLine b = orderLine("6205", 4, 10);
    // The row below has to show 10 and 40, whereas 4 x 10.004 would be 40.016.
    b.unitprice = 10.004; // typed with more decimals than are kept
    const PurchaseOrderSaveResult saved = PurchaseOrderDraft(db).save(orderHeader(), {a, b}, kDay);
    QVERIFY2(saved.outcome.ok, qPrintable(saved.outcome.detail));
    // squantity and stotal are sums over the whole order, repeated on each row: 3 + 4 = 7 and 7.5
    // + 40 = 47.5. The rows show numbers without padding, 2.5, while the line's cells below show
    // two decimals, 2.50.
    QCOMPARE(rows(db, QStringLiteral("SELECT mno, quantity, unitprice, total, squantity, stotal, endtime, CoinType, "
                                     "remark4 FROM ordertable ORDER BY mno")),
             (QStringList{"1|3|2.5|7.5|7|47.5|2024-04-01|6.8|本公司", "2|4|10|40|7|47.5|2024-04-01|6.8|本公司"}));
    using namespace purchasegrid::order;
    // Reads two cells from UnitPrice on, the price and then the amount, so this relies on the two
    // columns being neighbours.
    QCOMPARE(saved.lines.at(0).toCells().mid(UnitPrice, 2), (QStringList{"2.50", "7.50"}));
    // The lines handed back by save hold the stored values, so a caller that shows them gets 10.00
    // and not the 10.004 it passed in.
    QCOMPARE(saved.lines.at(1).toCells().mid(UnitPrice, 2), (QStringList{"10.00", "40.00"}));
    const PurchaseOrderContent loaded = PurchaseOrderDraft(db).load(saved.orderid);
    QCOMPARE(loaded.header.coinType, QStringLiteral("6.8"));
    QCOMPARE(loaded.header.ordertime, QStringLiteral("2024-02-28"));
    // The remarks are compared as a whole list, so their number and order have to survive saving
    // and loading.
    QCOMPARE(loaded.header.remarks, orderHeader().remarks);
}

void TestPurchaseDocs::filingTakesTheSavedDraftOnce()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    // The two lines differ in quantity, which is what tells their filed rows apart below.
    const QString inquiry =
        InquiryDraft(db).save(inquiryHeader(), {inquiryLine("6204", 10), inquiryLine("6204", 4)}, kDay).inquireid;
    const QString order =
        PurchaseOrderDraft(db).save(orderHeader(), {orderLine("6204", 3, 2.5), orderLine("6205", 4, 10)}, kDay).orderid;

    // Both lines of one model and brand are filed, and nothing stays behind.
    const DocumentOutcome filed = inquiryFiling(db).file(inquiry);
    QVERIFY2(filed.ok, qPrintable(filed.detail));
    QCOMPARE(filed.text, QStringLiteral("执行操作成功! "));
    // Sorted by quantity, so 4 comes before 10 although 10 was saved first; the test does not rely
    // on the order in which rows were filed.
    QCOMPARE(rows(db, QStringLiteral("SELECT inquireid, supplier, inquiretime, model, quantity, inquireman, address "
                                     "FROM inquiretable2 ORDER BY quantity")),
             (QStringList{inquiry + "|洛阳轴承厂|2024-02-28|6204|4|张三|洛阳", inquiry + "|洛阳轴承厂|2024-02-28|6204|10|张三|洛阳"}));
    // This was the only inquiry draft, so a plain count is enough to show that filing moved the
    // rows and did not just copy them.
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM inquiretable")).toInt(), 0);

    QVERIFY(purchaseOrderFiling(db).file(order).ok);
    // The draft table's column units is called unit in this ledger, so the two tables cannot be
    // matched by column name alone.
    QCOMPARE(rows(db, QStringLiteral("SELECT orderid, type, coin, ordertime, model, quantity, unitprice, total, unit, "
                                     "endtime, orderman, remark1 FROM ordertable2 ORDER BY model")),
             (QStringList{order + "|税票|美元|2024-02-28|6204|3|2.5|7.5|套|2024-04-01|张三|中铁快运",
                          order + "|税票|美元|2024-02-28|6205|4|10|40|套|2024-04-01|张三|中铁快运"}));

    // Filed once only: a second filing finds no draft and writes nothing.
    const QStringList before = snapshot(db);
    // Both second filings run while the list is built. Its elements live until the loop ends,
    // which keeps the reference valid.
    for (const DocumentOutcome &again : {inquiryFiling(db).file(inquiry), purchaseOrderFiling(db).file(order)}) {
        QVERIFY(!again.ok);
        QCOMPARE(again.text, QStringLiteral("对不起该单据不存在或已归档，请核对! "));
    }
    QCOMPARE(snapshot(db), before);
}

void TestPurchaseDocs::failedFilingLeavesTheDraft_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("document");
    // Two engines by two documents give four rows, named for example "postgres order".
    for (const char *engine : {"sqlite", "postgres"}) {
        for (const char *document : {"inquiry", "order"})
            QTest::addRow("%s %s", engine, document) << QString::fromLatin1(engine) << QString::fromLatin1(document);
    }
}

void TestPurchaseDocs::failedFilingLeavesTheDraft()
{
    QFETCH(QString, document);
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    const bool inquiry = document == "inquiry";
    const QString number =
        inquiry ? InquiryDraft(db).save(inquiryHeader(), {inquiryLine("6204", 1), inquiryLine("6205", 2)}, kDay).inquireid
                : PurchaseOrderDraft(db).save(orderHeader(), {orderLine("6204", 1, 2), orderLine("6205", 2, 3)}, kDay).orderid;
    // An empty number would mean that the save failed, and the filing below would then fail for a
    // reason this test is not about.
    QVERIFY(!number.isEmpty());
    const QString ledger = inquiry ? QStringLiteral("inquiretable2") : QStringLiteral("ordertable2");
    // The last line's ledger row fails.
    testdb::forceFailure(db, ledger, QStringLiteral("INSERT"), QStringLiteral("NEW.model = '6205'"));
    // Taken after the save and after the fault is set up, so only the filing can make a
    // difference.
    const QStringList before = snapshot(db);
    // The 6204 line may already stand in the ledger when 6205 fails. It has to be taken out again,
    // with the draft still whole.
    const DocumentOutcome failed = inquiry ? inquiryFiling(db).file(number) : purchaseOrderFiling(db).file(number);
    QVERIFY(!failed.ok);
    QCOMPARE(failed.text, QStringLiteral("执行操作失败! "));
    QVERIFY(!failed.detail.isEmpty());
    QCOMPARE(snapshot(db), before);
    testdb::dropForcedFailure(db, ledger);
    // With the fault gone the same number files at once, so the failed attempt left nothing behind
    // that blocks another one.
    QVERIFY((inquiry ? inquiryFiling(db).file(number) : purchaseOrderFiling(db).file(number)).ok);
}

void TestPurchaseDocs::pickersListEachDraftOnce()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    const QString a = InquiryDraft(db).save(inquiryHeader(), {inquiryLine("6204", 1), inquiryLine("NU205", 2)}, kDay).inquireid;
    const QString b = InquiryDraft(db).save(inquiryHeader(), {inquiryLine("6204", 5)}, kDay).inquireid;
    QStringList listed;
    // 620 is part of 6204, so both inquiries match, while the NU205 line of the first does not.
    for (const InquirySummary &s : InquiryDraft(db).find(QStringLiteral("620")))
        listed << s.inquireid + "|" + s.supplier + "|" + sql::dateText(s.inquiretime);
    QCOMPARE(listed, (QStringList{a + "|洛阳轴承厂|2024-02-28", b + "|洛阳轴承厂|2024-02-28"}));
    // Lower case finds NU205, so the search ignores case and accepts part of a model.
    QCOMPARE(InquiryDraft(db).find(QStringLiteral("nu2")).size(), 1);
    // The search text has to reach the statement as a value. Read as SQL, OR 1=1 would list every
    // draft; as text it matches none.
    QVERIFY(InquiryDraft(db).find(QStringLiteral("' OR 1=1 --")).isEmpty());

    // The order list sums every line of an order, whatever the search matched.
    const QString o = PurchaseOrderDraft(db).save(orderHeader(), {orderLine("6204", 3, 2.5), orderLine("6205", 4, 10)}, kDay).orderid;
    // The empty text matches both lines and 6205 only one. Sums taken over the matching lines
    // alone would give 4 and 40 in the second round instead of 7 and 47.5.
    for (const QString &text : {QString(), QStringLiteral("6205")}) {
        const QList<PurchaseOrderSummary> orders = PurchaseOrderDraft(db).find(text);
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders[0].orderid, o);
        QCOMPARE(orders[0].quantity, 7);
        // QCOMPARE allows doubles a small relative difference, so the way an engine adds the
        // amounts does not matter.
        QCOMPARE(orders[0].total, 47.5);
    }
}

void TestPurchaseDocs::filedOrderImportsIntoAReceipt()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    // The import finds the rate by the order's currency name and the contact by its supplier, so
    // both rows have to be there before import is called.
    sql::exec(db, QStringLiteral("INSERT INTO cointable (coinid, coin, rate) VALUES ('001', '美元', 6.8)"));
    sql::exec(db, QStringLiteral("INSERT INTO suppliertable2 (name, telephone, fax, address) VALUES (?, '0379-6', '0379-9', '洛阳')"),
              {fixture::kSupplier});
    const QString order =
        PurchaseOrderDraft(db).save(orderHeader(), {orderLine("6204", 3, 2), orderLine("6205", 4, 10)}, kDay).orderid;
    QVERIFY(purchaseOrderFiling(db).file(order).ok);

    FiledOrders filed(db);
    QCOMPARE(filed.find(QStringLiteral("6205")).size(), 1);
    const FiledOrderImport imported = filed.import(order);
    QVERIFY(imported.outcome.ok);
    // The search text matched one line, but the import brings the whole order.
    QCOMPARE(imported.lines.size(), 2);
    // Compared as an optional, so a missing rate fails here and the test ends before the rate is
    // dereferenced below.
    QCOMPARE(imported.rate, std::optional<double>(6.8));
    QVERIFY(imported.contact);
    QCOMPARE(imported.contact->fax, QStringLiteral("0379-9"));
    using namespace goodsreceipt;
    const QStringList cells = FiledOrders::receiptCells(imported.lines.at(0), *imported.rate);
    QCOMPARE((QStringList{cells[Model], cells[Quantity], cells[Depot], cells[InQuantity], cells[Price], cells[Rate],
                          cells[InPrice], cells[Total], cells[Class]}),
             (QStringList{"6204", "3", "", "3", "2", "6.8", "13.6", "6", "深沟球"}));
    QCOMPARE(FiledOrders::receiptRowCount(8), 50);
    QCOMPARE(FiledOrders::receiptRowCount(9), 10);

    // A currency held twice gives no rate; the order itself is unchanged.
    sql::exec(db, QStringLiteral("INSERT INTO cointable (coinid, coin, rate) VALUES ('002', '美元', 7)"));
    QVERIFY(!filed.import(order).rate);
    // The two lines filed above are still there: an import only reads, so the same order can be
    // imported again.
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ordertable2")).toInt(), 2);
    QCOMPARE(filed.import(QStringLiteral("OR_1")).outcome.text, QStringLiteral("没有找到相应的记录! "));
}

void TestPurchaseDocs::compactionKeepsEveryCompleteLine_data()
{
    QTest::addColumn<QStringList>("rowsBefore"); // model|brand|quantity per row
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::addColumn<int>("lines");
    // Complete rows move up and keep their order, and the incomplete ones follow in theirs. Of the
    // four rows only 6204 and 6207 count as lines.
    QTest::newRow("complete after two incomplete")
        << QStringList{"6204|SKF|1", "6205||", "6206||", "6207|SKF|4"} << QStringList{"6204", "6207", "6205", "6206"} << 2;
    // The list after is longer than the one before, to check that the rows behind the moved ones
    // are blank and hold no leftover copy.
    QTest::newRow("gap of empty rows") << QStringList{"6204|SKF|1", "||", "6207|SKF|4"} << QStringList{"6204", "6207", "", ""} << 2;
    QTest::newRow("first incomplete") << QStringList{"6204||", "6207|SKF|4"} << QStringList{"6207", "6204", "", ""} << 1;
}

void TestPurchaseDocs::compactionKeepsEveryCompleteLine()
{
    QFETCH(QStringList, rowsBefore);
    QFETCH(QStringList, rowsAfter);
    QFETCH(int, lines);
    using namespace purchasegrid;
    // Ten rows are more than a case fills, so there are empty rows at the end that must not be
    // counted as lines.
    GridLines grid(inquiry::ColumnCount, 10);
    for (int r = 0; r < rowsBefore.size(); ++r) {
        const QStringList f = rowsBefore[r].split('|');
        // The grid counts columns and rows from 1, hence the + 1 on both. split keeps empty parts,
        // so even "||" gives three fields and f[c] stays in range.
        for (int c = 0; c < 3; ++c)
            grid.setCell(c + 1, r + 1, f[c]);
    }
    const GridLines::RowTest complete = completeLine(Kind::Inquiry);
    // compact returns the number of complete rows it moved up, and counting again on the changed
    // grid has to agree with it.
    QCOMPARE(grid.compact(complete), lines);
    QCOMPARE(grid.lineCount(complete), lines);
    for (int r = 0; r < rowsAfter.size(); ++r)
        QCOMPARE(grid.cell(inquiry::Model, r + 1), rowsAfter[r]);
    // Dropped rows are those begun but not complete; wholly empty ones do not count. The cases
    // give 4 - 2 - 0 = 2, 3 - 2 - 1 = 0 and 2 - 1 - 0 = 1.
    QVERIFY(grid.droppedRows(complete).size() == rowsBefore.size() - lines - rowsBefore.count("||"));
}

void TestPurchaseDocs::orderAmountAndTotalsFollowTheCells()
{
    using namespace purchasegrid;
    GridLines grid(order::ColumnCount, 10);
    QVERIFY(!totalsOf(grid, Kind::Order).quantity); // no filled cell: the labels keep their text
    grid.setCell(order::Quantity, 1, QStringLiteral("3"));
    grid.setCell(order::UnitPrice, 1, QStringLiteral("2.5"));
    // Works out the amount of this row from its cells, 3 x 2.5, and writes it as 7.50. The totals
    // read that cell later, so this has to come before totalsOf.
    applyTyping(grid, 1);
    grid.setCell(order::Quantity, 2, QStringLiteral("4"));
    grid.setCell(order::UnitPrice, 2, QStringLiteral("."));
    applyTyping(grid, 2); // a price still being typed leaves the amount
    QCOMPARE(grid.cell(order::Total, 1), QStringLiteral("7.50"));
    QCOMPARE(grid.cell(order::Total, 2), QString());
    const Totals totals = totalsOf(grid, Kind::Order);
    // The quantity takes in both rows, 3 + 4, although row 2 has no amount yet; the amount comes
    // from row 1 alone. value_or turns a missing total into an empty string, so the comparison
    // fails plainly.
    QCOMPARE(totals.quantity.value_or(QString()), QStringLiteral("7.00"));
    QCOMPARE(totals.amount.value_or(QString()), QStringLiteral("7.50"));
    QCOMPARE(pickerAt(Kind::Order, order::Class), Picker::Class);
    QCOMPARE(pickerAt(Kind::Inquiry, inquiry::Unit), Picker::Unit);
    // Which picker opens depends on the grid's kind and the column; None marks a column that has
    // no picker.
    QCOMPARE(pickerAt(Kind::Inquiry, inquiry::Quantity), Picker::None);
}

// Starts a QCoreApplication only, so the code under test has to work without a GUI application.
// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPurchaseDocs)
#include "tst_purchasedocs.moc"
