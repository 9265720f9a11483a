/*
 * Follows a purchase return from a posted receipt through its draft to the posting that books it.
 * The receipt line's stid ties the steps together: it marks the receipt line in stocktable2, the
 * lot in storagedetail and the payable in stockfinance that a return line draws on. A receipt is
 * therefore posted first, then the draft is saved and posted, with any disturbance put in before
 * the posting. Where a save or posting has to be refused, returnSnapshot must give the same result
 * before and after it. The refusals of a draft are checked on header and lines alone, without a
 * database.
 */
#include "PostedReceipts.h"
#include "OutcomeMessage.h"
#include "PurchaseReturnDraft.h"
#include "PurchaseReturnFixture.h"
#include "PurchaseReturnPosting.h"
#include "TestDatabase.h"

#include <QTest>

using namespace returnfixture;

// The purchase return's core on both engines: its tables, the draft, the
// receipt picker's reading and the posting with its refusals and failures.
class TestPurchaseReturn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void draftColumnOrderIsFixed_data() { testdb::addEngineRows(); }
    void draftColumnOrderIsFixed();
    void saveRefusals_data();
    void saveRefusals();
    void saveNumbersLoadsAndReplaces_data() { testdb::addEngineRows(); }
    void saveNumbersLoadsAndReplaces();
    void receiptPickerReadsOpenReceipts_data() { testdb::addEngineRows(); }
    void receiptPickerReadsOpenReceipts();
    void postingBooksEveryTable_data() { testdb::addEngineRows(); }
    void postingBooksEveryTable();
    void lotMustStillHoldTheGoods_data();
    void lotMustStillHoldTheGoods();
    void lotLosesTheAmountReturned_data() { testdb::addEngineRows(); }
    void lotLosesTheAmountReturned();
    void paidPayableGoesNegative_data() { testdb::addEngineRows(); }
    void paidPayableGoesNegative();
    void failureInTheMiddleChangesNothing_data();
    void failureInTheMiddleChangesNothing();
    void lostAmountIsNotPosted_data() { testdb::addEngineRows(); }
    void lostAmountIsNotPosted();
    void draftIsPostedOnce_data() { testdb::addEngineRows(); }
    void draftIsPostedOnce();
};

void TestPurchaseReturn::draftColumnOrderIsFixed()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    // The draft picker reads 2 to 12 and 16 to 19 by position.
    const QStringList fixed{"returnid", "returntime", "taskman",  "supplier",   "stockno",      "model",   "company",
                            "unit",     "quantity",   "price",    "pack",       "depot",        "total",   "mno",
                            "squantity", "stotal",    "remark",   "stquantity", "restquantity", "stid"};
    // Counted from 0, places 2 to 12 run from taskman to total and 16 to 19 from remark to stid.
    // mno and the two sums lie between them, so moving those would shift the second group.
    QCOMPARE(testdb::physicalColumns(db, QStringLiteral("returntable")), fixed);
}

void TestPurchaseReturn::saveRefusals_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // A return of 0 and one of too many share this text and the title 提示, which the test also
    // takes as the sign of a warning.
    const QString quantity = PurchaseReturnDraft::quantityText();
    QTest::newRow("no lines") << "lines" << "请填写信息，然后在保存! " << "系统信息";
    QTest::newRow("no receipt") << "stockno" << "请填写完整信息，然后在保存! " << "系统信息";
    QTest::newRow("line without brand") << "company" << "请把信息填写完整,才能进行保存。" << "";
    QTest::newRow("negative price") << "price" << negativeValueText() << "系统信息";
    QTest::newRow("return of 0") << "zero" << quantity << "提示";
    QTest::newRow("more than is left") << "over" << quantity << "提示";
    // The date has the right form but is not in the calendar, so checking the pattern alone would
    // let it through.
    QTest::newRow("no date") << "date" << "执行保存操作失败! \n原因：“2024-02-30”不是有效的日期。" << "系统信息";
}

void TestPurchaseReturn::saveRefusals()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(QString, title);
    PurchaseReturnHeader h = returnHeader(QStringLiteral("ST_1"));
    QList<PurchaseReturnLine> lines{returnLine(1, 6, 4), returnLine(2, 3)};
    QVERIFY(PurchaseReturnDraft::refusal(h, lines).ok);
    // One thing is spoiled for each row. The last else stands for "date", so a new row name needs
    // a branch of its own or it will spoil the date.
    if (what == "lines")
        lines.clear();
    else if (what == "stockno")
        h.stockno = QStringLiteral(" ");
    else if (what == "company")
        lines[1].company.clear();
    else if (what == "price")
        lines[1].price = -1;
    else if (what == "zero")
        lines[1].quantity = 0;
    else if (what == "over")
        lines[0].quantity = 7; // 10 bought, 4 returned before
    else
        h.returntime = QStringLiteral("2024-02-30");
    const DocumentOutcome refusal = PurchaseReturnDraft::refusal(h, lines);
    QVERIFY(!refusal.ok);
    QCOMPARE(outcomeText(refusal), text);
    QCOMPARE(refusal.title, title);
    // warning has to be true for the two quantity refusals and false for the others.
    QCOMPARE(refusal.warning, title == QStringLiteral("提示"));
}

void TestPurchaseReturn::saveNumbersLoadsAndReplaces()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    // The day's highest number is 007 and the day before reached 009. The next has to be 008:
    // going by the highest suffix overall would give 010, by the count of rows 003.
    sql::exec(db, QStringLiteral("INSERT INTO returnid (returnid) VALUES ('RE_20240305007'), ('RE_20240304009')"));
    PurchaseReturnLine first = returnLine(1, 3);
    first.price = 13.604; // saved as 13.60, the amount as 40.81
    // The amount is rounded on its own, 40.812 to 40.81. Worked out again from the rounded price
    // it would be 3 x 13.60 = 40.80.
    first.total = 40.812;
    const PurchaseReturnSaveResult saved =
        PurchaseReturnDraft(db).save(returnHeader(QStringLiteral("ST_1")), {first, returnLine(2, 1)}, kDay);
    QVERIFY2(saved.outcome.ok, qPrintable(saved.outcome.detail));
    QCOMPARE(saved.outcome.text, QStringLiteral("执行保存操作成功! "));
    QCOMPARE(saved.returnid, QStringLiteral("RE_20240305008"));
    // Tells a first save from a replacement; saving under the same number further down has to
    // leave it false.
    QVERIFY(saved.newNumber);
    // Reads four neighbouring cells from Price on: price, pack, warehouse and amount. They come
    // from the lines that save hands back, so they show the rounded values.
    QCOMPARE(saved.lines.first().savedCells().mid(purchasereturn::Price, 4),
             (QStringList{"13.60", "纸盒", "一号库", "40.81"}));
    // Each row repeats the header and the sums of the whole return, 3 + 1 = 4 and 40.81 + 10.20 =
    // 51.01. stquantity is what the receipt line bought, 10 and 3. restquantity is what was
    // returned before, 0 here, and not what is left.
    QCOMPARE(rows(db, QStringLiteral("SELECT mno, returntime, stockno, model, quantity, price, total, squantity, stotal, "
                                     "remark, stquantity, restquantity, stid FROM returntable ORDER BY mno")),
             (QStringList{"1|2024-03-06|ST_1|6204|3|13.6|40.81|4|51.01|质量问题|10|0|1",
                          "2|2024-03-06|ST_1|6205|1|10.2|10.2|4|51.01|质量问题|3|0|2"}));

    const PurchaseReturnContent loaded = PurchaseReturnDraft(db).load(saved.returnid);
    QVERIFY(loaded.outcome.ok);
    QCOMPARE(loaded.header.returntime, QStringLiteral("2024-03-06"));
    QCOMPARE(loaded.header.stockno, QStringLiteral("ST_1"));
    QCOMPARE(loaded.header.remark, QStringLiteral("质量问题"));
    QCOMPARE(loaded.lines.size(), 2);
    // Leaves out cell 0 and takes the 13 after it. The last three are returned before, bought and
    // stid, so the first two stand the other way round than in the table.
    QCOMPARE(loaded.lines[1].toCells().mid(1, 13),
             (QStringList{"洛阳轴承厂", "6205", "NSK", "套", "1", "10.2", "纸盒", "二号库", "10.2", "李四", "0", "3", "2"}));

    // Searching by brand finds the return; its number stays.
    const auto listed = [&db](const QString &text) {
        QStringList out;
        for (const PurchaseReturnSummary &s : PurchaseReturnDraft(db).find(text))
            out << s.returnid + '|' + sql::dateText(s.returntime) + '|' + s.stockno + '|' + s.taskman;
        return out;
    };
    // Only the second line is of this brand, and the lower-case text still finds it. The return is
    // listed once, although it has two lines.
    QCOMPARE(listed(QStringLiteral("nsk")), QStringList{"RE_20240305008|2024-03-06|ST_1|李四"});
    QCOMPARE(listed(QStringLiteral("6299")), QStringList{});

    // The header now carries the saved number, so this save replaces the two rows instead of
    // adding a return.
    const PurchaseReturnSaveResult again =
        PurchaseReturnDraft(db).save(returnHeader(QStringLiteral("ST_1"), saved.returnid), {returnLine(2, 2)}, kDay);
    QVERIFY(again.outcome.ok);
    QCOMPARE(again.returnid, saved.returnid);
    QVERIFY(!again.newNumber);
    QCOMPARE(rows(db, QStringLiteral("SELECT returnid, mno, model, squantity FROM returntable")),
             QStringList{saved.returnid + "|1|6205|2"});

    // A return posted or deleted elsewhere is not saved again under a new number.
    QVERIFY(PurchaseReturnDraft(db).remove(saved.returnid).ok);
    // Taken after the removal, so the only change it could show is one made by the save that
    // follows.
    const QStringList before = returnSnapshot(db);
    const PurchaseReturnSaveResult gone =
        PurchaseReturnDraft(db).save(returnHeader(QStringLiteral("ST_1"), saved.returnid), {returnLine(2, 1)}, kDay);
    QVERIFY(!gone.outcome.ok);
    QCOMPARE(gone.outcome.text, QStringLiteral("没有找到相应的记录! "));
    QCOMPARE(returnSnapshot(db), before);
    // Removing the return keeps its number in this table, and the refused save adds none.
    // Numbering goes by this table, so 008 is not given out a second time.
    QCOMPARE(rows(db, QStringLiteral("SELECT returnid FROM returnid ORDER BY returnid")),
             (QStringList{"RE_20240304009", "RE_20240305007", "RE_20240305008"}));
}

void TestPurchaseReturn::receiptPickerReadsOpenReceipts()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    // The posted receipt has two lines, 10 of 6204 in the first warehouse and 3 of 6205 in the
    // second; the stid values 1 and 2 used below belong to them.
    const QString stockno = postReceipt(db);
    const auto listed = [&db](const QString &text) {
        QStringList out;
        for (const PostedReceiptSummary &s : PostedReceipts(db).find(text))
            out << s.stockno + '|' + s.supplier + '|' + s.depot + '|' + QString::number(s.squantity) + '|'
                       + QString::number(s.stotal);
        return out;
    };
    // Listed once per warehouse.
    QCOMPARE(listed(QString()), (QStringList{stockno + "|洛阳轴承厂|一号库|10|136", stockno + "|洛阳轴承厂|二号库|3|30.6"}));
    // The brand is found in one warehouse only, so the other entry of the same receipt drops out.
    // The sums are for the warehouse and not for the receipt: 3 x 10.2 = 30.6.
    QCOMPARE(listed(QStringLiteral("nsk")), QStringList{stockno + "|洛阳轴承厂|二号库|3|30.6"});

    // A line returned in full is no longer listed, yet still loaded.
    sql::exec(db, QStringLiteral("UPDATE stocktable2 SET alquantity = 3 WHERE stid = 2"));
    QCOMPARE(listed(QString()), QStringList{stockno + "|洛阳轴承厂|一号库|10|136"});
    QStringList loaded;
    // The name passed to linesOf is put into each line as its handler, ready for the return that
    // is made from it.
    for (const PurchaseReturnLine &l : PostedReceipts(db).linesOf(stockno, QStringLiteral("王五")))
        loaded << l.toCells().mid(1, 13).join('|');
    QCOMPARE(loaded, (QStringList{"洛阳轴承厂|6204|SKF|套|10|13.6|纸盒|一号库|136|王五|0|10|1",
                                  "洛阳轴承厂|6205|NSK|套|3|10.2|纸盒|二号库|30.6|王五|3|3|2"}));
}

void TestPurchaseReturn::postingBooksEveryTable()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    const QString stockno = postReceipt(db);
    // The 6204 line had 4 returned before; 7 more is more than it has left.
    sql::exec(db, QStringLiteral("UPDATE stocktable2 SET alquantity = 4 WHERE stid = 1"));
    const QString refused = saveReturn(db, stockno, {returnLine(1, 6, 4), returnLine(2, 1)});
    // Raised in the table directly, because the draft's own check refuses 7 on top of the 4
    // returned before. This way the posting has to find it by itself.
    sql::exec(db, QStringLiteral("UPDATE returntable SET quantity = 7 WHERE mno = 1"));
    const QStringList before = returnSnapshot(db);
    const DocumentOutcome tooMany = PurchaseReturnPosting(db).post(refused);
    QVERIFY(!tooMany.ok);
    QCOMPARE(tooMany.text, QStringLiteral("对不起数量有误，请核对后在进行！"));
    QVERIFY(tooMany.warning);
    QCOMPARE(returnSnapshot(db), before);

    // The check before the question passes 6 and writes nothing.
    sql::exec(db, QStringLiteral("UPDATE returntable SET quantity = 6 WHERE mno = 1"));
    const QStringList six = returnSnapshot(db);
    // A passing check gives ok with an empty text, so there is no message to show before the
    // question is asked.
    const DocumentOutcome checked = PurchaseReturnPosting(db).check(refused);
    QVERIFY2(checked.ok && checked.text.isEmpty(), qPrintable(checked.text + checked.detail));
    QCOMPARE(returnSnapshot(db), six);
    // The same draft as above, now with 6, so its number stays in the variable refused although it
    // is posted here.
    const DocumentOutcome posted = PurchaseReturnPosting(db).post(refused);
    QVERIFY2(posted.ok, qPrintable(posted.detail));
    QCOMPARE(posted.text, QStringLiteral("退货操作成功! "));

    QCOMPARE(rows(db, QStringLiteral("SELECT stid, quantity, alquantity FROM stocktable2 ORDER BY stid")),
             (QStringList{"1|10|10", "2|3|1"}));
    QCOMPARE(rows(db, QStringLiteral("SELECT returnid, returntime, stockno, supplier, model, company, unit, quantity, price, "
                                     "pack, depot, total, taskman FROM returntable2 ORDER BY model")),
             (QStringList{refused + "|2024-03-06|" + stockno + "|洛阳轴承厂|6204|SKF|套|6|13.6|纸盒|一号库|81.6|李四",
                          refused + "|2024-03-06|" + stockno + "|洛阳轴承厂|6205|NSK|套|1|10.2|纸盒|二号库|10.2|李四"}));
    // Out of the very lot each receipt line brought in, and its warehouse's total.
    QCOMPARE(rows(db, QStringLiteral("SELECT stid, quantity, total FROM storagedetail ORDER BY stid")),
             (QStringList{"1|4|54.4", "2|2|20.4"}));
    // The 4 returned before were written into stocktable2 only, so stock still held all 10 and
    // ends at 10 - 6 = 4; the other model ends at 3 - 1 = 2. These equal the lots above because
    // each model has a single lot.
    QCOMPARE(rows(db, QStringLiteral("SELECT model, depot, quantity FROM storage ORDER BY model")),
             (QStringList{"6204|一号库|4", "6205|二号库|2"}));
    // Nothing has been paid yet, so the amount owed equals the new total: 136 - 81.6 = 54.4 and
    // 30.6 - 10.2 = 20.4.
    QCOMPARE(rows(db, QStringLiteral("SELECT stid, quantity, total, alreadytotal, owetotal FROM stockfinance ORDER BY stid")),
             (QStringList{"1|4|54.4|0|54.4", "2|2|20.4|0|20.4"}));
    // The supplier journal takes a return as negative quantity and amount with a positive price,
    // under the return's number in srid, so that adding up its rows gives the net purchase.
    QCOMPARE(rows(db, QStringLiteral("SELECT srid, srtime, model, depot, quantity, price, total, taskman FROM stocksupplier "
                                     "WHERE srid = ? ORDER BY model"),
                  {refused}),
             (QStringList{refused + "|2024-03-06|6204|一号库|-6|13.6|-81.6|李四",
                          refused + "|2024-03-06|6205|二号库|-1|10.2|-10.2|李四"}));
    // 100 before, 166.6 received, 91.8 returned.
    QCOMPARE(rows(db, QStringLiteral("SELECT ArrearCash FROM suppliertable2")), QStringList{"174.8"});
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM returntable")), QStringList{"0"});
    // The draft rows are gone but the number stays, so a later return cannot be given the same
    // one.
    QCOMPARE(rows(db, QStringLiteral("SELECT returnid FROM returnid")), QStringList{refused});
}

void TestPurchaseReturn::lotMustStillHoldTheGoods_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("meanwhile"); // what happened to the 6204 lot of 10
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("after");     // the lot's quantity and loanquantity, or empty: refused
    for (const char *engine : {"sqlite", "postgres"}) {
        // As a sale and a loan leave the lot, its value with its quantity.
        const QString sold = QStringLiteral("UPDATE storagedetail SET quantity = 7, total = 7 * inprice WHERE stid = 1");
        // A loan moves pieces from quantity to loanquantity, 10 to 8 and 2, so quantity alone is
        // what the lot can still give back.
        const QString lent = QStringLiteral("UPDATE storagedetail SET quantity = 8, loanquantity = 2, "
                                            "total = total - 2 * inprice WHERE stid = 1");
        // Each change is tried just over its limit and exactly at it: 8 and 7 after the sale, 9
        // and 8 after the loan. The receipt line itself still shows 10 bought and none returned,
        // so only the lot can refuse these.
        QTest::addRow("%s 3 sold, 8 back", engine) << engine << sold << 8 << "";
        QTest::addRow("%s 3 sold, 7 back", engine) << engine << sold << 7 << "0|0";
        QTest::addRow("%s 2 lent, 9 back", engine) << engine << lent << 9 << "";
        QTest::addRow("%s 2 lent, 8 back", engine) << engine << lent << 8 << "0|2";
    }
}

void TestPurchaseReturn::lotMustStillHoldTheGoods()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, quantity);
    QFETCH(QString, after);
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    const QString stockno = postReceipt(db);
    sql::exec(db, meanwhile);
    // The draft is saved although the lot may hold less by now: the lot is looked at when posting.
    const QString number = saveReturn(db, stockno, {returnLine(1, quantity)});
    const QStringList before = returnSnapshot(db);

    const DocumentOutcome posted = PurchaseReturnPosting(db).post(number);
    // An empty "after" marks a case that has to be refused, and the test ends in this branch.
    if (after.isEmpty()) {
        QVERIFY(!posted.ok);
        QCOMPARE(posted.text, PurchaseReturnPosting::lotText());
        QCOMPARE(posted.title, QStringLiteral("系统信息"));
        QCOMPARE(returnSnapshot(db), before);
        return;
    }
    QVERIFY2(posted.ok, qPrintable(posted.detail));
    // Returning exactly what is there brings the value to 0 together with the quantity, while the
    // 2 pieces on loan stay as they were.
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity, loanquantity, total FROM storagedetail WHERE stid = 1")),
             QStringList{after + "|0"});
}

// 10 bought and 8 taken in: the lot holds 8 worth the whole amount, 136.
// Returning the 8 takes their amount, 108.8, off the lot as off the payable;
// both keep 27.2 for the 2 paid for and never taken in.
void TestPurchaseReturn::lotLosesTheAmountReturned()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    fixture::addSupplier(db);
    // Uses the receipt fixture's own lines in place of postReceipt, as this test needs a line of
    // which fewer pieces arrived than were bought.
    const QString stockno = fixture::saveDraft(db, fixture::twoLines());
    QVERIFY(GoodsReceiptPosting(db).post(stockno).ok);
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity, total FROM storagedetail WHERE stid = 1")), QStringList{"8|136"});

    const DocumentOutcome posted = PurchaseReturnPosting(db).post(saveReturn(db, stockno, {returnLine(1, 8)}));
    QVERIFY2(posted.ok, qPrintable(posted.detail));
    // 8 x 13.6 = 108.8 comes off 136. Working the value out again from the pieces left would give
    // 0, and the lot would no longer agree with the payable.
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity, total FROM storagedetail WHERE stid = 1")), QStringList{"0|27.2"});
    QCOMPARE(rows(db, QStringLiteral("SELECT total, owetotal FROM stockfinance WHERE stid = 1")),
             QStringList{"27.2|27.2"});
}

void TestPurchaseReturn::paidPayableGoesNegative()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    const QString stockno = postReceipt(db);
    // Marks each payable as paid in full, so the return meets a balance of 0.
    sql::exec(db, QStringLiteral("UPDATE stockfinance SET alreadytotal = total, owetotal = 0"));
    const QString number = saveReturn(db, stockno, {returnLine(1, 2)});
    QVERIFY(PurchaseReturnPosting(db).post(number).ok);
    // 2 x 13.6 = 27.2 comes off the total, 136 to 108.8, and the 136 already paid stays. The
    // balance is total less paid, -27.2, and is not cut off at 0.
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity, total, alreadytotal, owetotal FROM stockfinance WHERE stid = 1")),
             QStringList{"8|108.8|136|-27.2"});
}

void TestPurchaseReturn::failureInTheMiddleChangesNothing_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    // The table's triggers see NEW for an INSERT and OLD for a DELETE, so the condition has to
    // name the one that fits its event.
    QTest::addColumn<QString>("condition"); // or the statement that spoils the posting
    QTest::addColumn<QString>("text");
    struct Point {
        const char *name, *table, *event, *condition, *text;
    };
    // Most points fail at the second line, when the first may already be booked in that table, so
    // an undo that covers less than the whole posting shows up. The last three name no table: they
    // spoil the data beforehand, and the posting has to notice by itself that stock is short or
    // that a row is missing.
    const Point points[] = {
        {"draft taken", "returntable", "DELETE", "1 = 1", "退货操作失败! "},
        {"receipt line 2", "stocktable2", "UPDATE", "OLD.stid = 2", "执行失败! "},
        {"ledger line 2", "returntable2", "INSERT", "NEW.model = '6205'", "执行失败! "},
        {"lot line 2", "storagedetail", "UPDATE", "OLD.stid = 2", "对不起！执行失败! "},
        {"stock total 6205", "storage", "UPDATE", "OLD.model = '6205'", "退货操作失败! "},
        {"payable line 2", "stockfinance", "UPDATE", "OLD.stid = 2", "退货操作失败! "},
        {"journal line 2", "stocksupplier", "INSERT", "NEW.model = '6205'", "执行失败! "},
        {"supplier balance", "suppliertable2", "UPDATE", "1 = 1", "退货操作失败! "},
        {"stock total short", "", "", "UPDATE storage SET quantity = 0 WHERE model = '6205'", "退货操作失败! "},
        {"payable gone", "", "", "DELETE FROM stockfinance WHERE stid = 2", "退货操作失败! "},
        {"supplier unknown", "", "", "UPDATE suppliertable2 SET name = '别家'", "退货操作失败! "},
    };
    // Eleven points on two engines give 22 rows. The literals are stored as QString, which is the
    // type of the columns above.
    for (const char *engine : {"sqlite", "postgres"})
        for (const Point &p : points)
            QTest::addRow("%s %s", engine, p.name) << engine << p.table << p.event << p.condition << p.text;
}

void TestPurchaseReturn::failureInTheMiddleChangesNothing()
{
    QFETCH(QString, table);
    QFETCH(QString, event);
    QFETCH(QString, condition);
    QFETCH(QString, text);
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    const QString stockno = postReceipt(db);
    const QString number = saveReturn(db, stockno, {returnLine(1, 2), returnLine(2, 1)});
    // Without a table the condition is a complete statement and is run at once; otherwise it
    // becomes the test inside a forced failure.
    if (table.isEmpty())
        sql::exec(db, condition);
    else
        forceFailure(db, table, event, condition);
    // Comes after the spoiling, so that change counts as part of the starting state.
    const QStringList before = returnSnapshot(db);

    const DocumentOutcome posted = PurchaseReturnPosting(db).post(number);
    QVERIFY(!posted.ok);
    QCOMPARE(posted.text, text);
    QCOMPARE(posted.title, QStringLiteral("系统信息"));
    // The forced error has to come through in the detail, which shows that the posting stopped at
    // the chosen point and not at some earlier one. Spoiled data sets off no forced error, so its
    // detail is not checked.
    if (!table.isEmpty())
        QVERIFY2(posted.detail.contains(QStringLiteral("forced failure")), qPrintable(posted.detail));
    QCOMPARE(returnSnapshot(db), before);
}

// A line whose amount was lost on the way is never posted: the posting
// refuses it with its cause and writes nothing.
void TestPurchaseReturn::lostAmountIsNotPosted()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    const QString stockno = postReceipt(db);
    const QString number = saveReturn(db, stockno, {returnLine(1, 2), returnLine(2, 1)});
    // Quantity and price stay, so 1 x 10.2 no longer agrees with the stored 0. The change is made
    // after saving, which leaves the posting to discover it.
    sql::exec(db, QStringLiteral("UPDATE returntable SET total = 0 WHERE model = '6205'"));
    const QStringList before = returnSnapshot(db);

    const DocumentOutcome posted = PurchaseReturnPosting(db).post(number);
    QVERIFY(!posted.ok);
    QCOMPARE(posted.text, PurchaseReturnPosting::failureText());
    QCOMPARE(posted.cause, QStringLiteral("原因：第2行（6205）的金额为0，与单价和数量不符。"));
    QCOMPARE(returnSnapshot(db), before);
}

void TestPurchaseReturn::draftIsPostedOnce()
{
    TESTDB_OPEN_SCHEMA(scratch, purchasingCatalogue());
    const QString stockno = postReceipt(db);
    // Returns 2 of the 10 bought, so a second posting would still be within the quantity limit and
    // only the missing draft can stop it.
    const QString number = saveReturn(db, stockno, {returnLine(1, 2)});
    QVERIFY(PurchaseReturnPosting(db).post(number).ok);
    const QStringList before = returnSnapshot(db);

    const DocumentOutcome again = PurchaseReturnPosting(db).post(number);
    QVERIFY(!again.ok);
    // The same answer as for a number that was never saved: posting takes the draft away, so a
    // repeated call finds nothing to book.
    QCOMPARE(again.text, QStringLiteral("没有找到相应的记录! "));
    QCOMPARE(returnSnapshot(db), before);
}

// Creates the application object that fits the Qt modules linked in, so with a GUI module this
// test also needs a working platform plugin.
QTEST_MAIN(TestPurchaseReturn)
#include "tst_purchasereturn.moc"
