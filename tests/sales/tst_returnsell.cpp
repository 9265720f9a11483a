/*
 * Takes a sales return from saved draft to posting, on a scratch schema opened by each test that
 * needs a database. The usual path is addStockAndCustomer, postSale for a posted sale, saveReturn
 * for a draft in returnsell, then ReturnSellPosting, which moves the draft to returnsell2 and
 * gives goods, amounts and profit back to the lots, the sale line, the receivable and the
 * customer's balance. The expected amounts rest on one price, 117.33, and a stock of 7 pieces in
 * two lots. Where a call is refused or fails, a snapshot taken before it is compared with one
 * taken after.
 */
#include "NumberFormat.h"
#include "OutcomeMessage.h"
#include "ReturnSellFixture.h"
#include "ReturnSellPosting.h"
#include "TestDatabase.h"

#include <QTest>

using namespace returnsellfixture;
using testdb::dropForcedFailure;
using testdb::forceFailure;

// The sales return on both engines: its tables, the draft, the pickers'
// lists and the posting that gives goods, money and profit back.
class TestReturnSell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the test slots in the order they are declared. A slot whose name ends in _data
    // runs first and fills the table of rows; its namesake then runs once per row, so the two
    // names have to stay in step.
    void columnOrderIsFixed_data();
    void columnOrderIsFixed();
    void saveRefusals_data();
    void saveRefusals();
    void saveNumbersAndLoadRestores_data() { testdb::addEngineRows(); }
    void saveNumbersAndLoadRestores();
    void pickersListWhatIsLeft_data() { testdb::addEngineRows(); }
    void pickersListWhatIsLeft();
    void returnInTwoPartsUndoesTheSale_data() { testdb::addEngineRows(); }
    void returnInTwoPartsUndoesTheSale();
    void overReturnRefused_data() { testdb::addEngineRows(); }
    void overReturnRefused();
    void failureChangesNothing_data();
    void failureChangesNothing();
    void lostSaleAmountIsNotGivenBack_data() { testdb::addEngineRows(); }
    void lostSaleAmountIsNotGivenBack();
    void draftIsPostedOnce_data() { testdb::addEngineRows(); }
    void draftIsPostedOnce();
};

void TestReturnSell::columnOrderIsFixed_data()
{
    // Each row pairs a table with its columns in physical order. The lists are compared as a
    // whole, so a column added, dropped, renamed or moved fails the row.
    testdb::addColumnOrderRows(
        {{QStringLiteral("returnsell"),
          {"returnsellid", "sellid", "client", "unit", "model", "company", "quantity", "inprice", "sumtotal", "depot",
           "returnselltime", "taskman", "address", "telephone", "noth", "banknumber", "bankname", "stockid", "mno",
           "remark1", "remark2", "remark3", "stotal", "squantity", "qrate", "seid", "sequantity"}},
         {QStringLiteral("returnsell2"),
          {"returnsellid", "sellid", "returnselltime", "taskman", "model", "company", "unit", "depot", "quantity",
           "inprice", "sumtotal", "client", "stockid", "address", "telephone", "noth", "banknumber", "bankname",
           "remark1", "remark2", "remark3"}}});
}

void TestReturnSell::columnOrderIsFixed()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    // The macro puts db as well as scratch into the scope of the test; db is declared nowhere else
    // in the body.
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    QCOMPARE(testdb::physicalColumns(db, table), columns);
}

void TestReturnSell::saveRefusals_data()
{
    // what names the one thing the test spoils; text and title are the message the user must then
    // see.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("no sale") << "sellid" << "请填写完整信息，然后在保存! " << "系统信息";
    QTest::newRow("no salesperson") << "taskman" << "请填写完整信息，然后在保存! " << "系统信息";
    QTest::newRow("no lines") << "lines" << "请填写信息，然后在保存! " << "系统信息";
    QTest::newRow("no sale line") << "seid" << "请把信息填写完整,才能进行保存。" << "";
    QTest::newRow("negative") << "negative" << negativeValueText() << "系统信息";
    QTest::newRow("more than sold") << "more" << "对不起数量有误，请核对后在进行！" << "提示";
    // 30 February has the right form but is no day of the calendar, so a check of the form alone
    // would let it through.
    QTest::newRow("no date") << "date" << "执行操作失败! \n原因：“2024-02-30”不是有效的日期。" << "系统信息";
}

void TestReturnSell::saveRefusals()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(QString, title);
    // refusal needs no database, it judges the header and lines it is given. The base case asks
    // for 2 pieces of the 3 in sequantity, so raising the quantity to 4 is enough for the row
    // "more than sold". A sellid of one blank counts as not filled in.
    ReturnSellHeader h = returnHeader(QStringLiteral("SE_20240305001"));
    ReturnSellLine l;
    l.model = kModel;
    l.company = kBrand;
    l.quantity = 2;
    l.inprice = kPrice;
    l.sequantity = 3;
    l.seid = 1;
    QList<ReturnSellLine> lines{l};
    // The unchanged return has to pass first, otherwise a refusal further down could come from the
    // base data and not from the value spoiled.
    QVERIFY(ReturnSellDraft::refusal(h, lines).ok);
    if (what == "sellid")
        h.sellid = QStringLiteral(" ");
    else if (what == "taskman")
        h.taskman.clear();
    else if (what == "lines")
        lines.clear();
    else if (what == "seid")
        lines[0].seid = 0;
    else if (what == "negative")
        lines[0].quantity = -1;
    else if (what == "more")
        lines[0].quantity = 4;
    else
        h.returnselltime = QStringLiteral("2024-02-30");
    const DocumentOutcome refusal = ReturnSellDraft::refusal(h, lines);
    QVERIFY(!refusal.ok);
    QCOMPARE(outcomeText(refusal), text);
    QCOMPARE(refusal.title, title);
}

// Saves a return, saves it again under its number, loads it, deletes it and tries to save it once
// more. The steps build on one another, because the number given by the first save is used in the
// later ones.
void TestReturnSell::saveNumbersAndLoadRestores()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addStockAndCustomer(db);
    const QString sale = postSale(db);
    // Number 004 is already taken here, so the next return has to become 005 although returnsell
    // itself is still empty.
    sql::exec(db, QStringLiteral("INSERT INTO returnsellid (returnsellid) VALUES ('RS_20240305004')"));
    QList<ReturnSellLine> lines = returnLines(db, sale, {{1, 4}, {2, 1}});
    lines[0].sumtotal = 1; // whatever the grid showed, the amount is quantity x price
    const ReturnSellSaveResult saved = ReturnSellDraft(db).save(returnHeader(sale), lines, kDay);
    QVERIFY2(saved.outcome.ok, qPrintable(saved.outcome.detail));
    QCOMPARE(saved.returnsellid, QStringLiteral("RS_20240305005"));
    // The first amount is 4 x 117.33 = 469.32, not the 1 put into the line. stotal and squantity
    // repeat the sums of the whole return on both rows, 586.65 and 5, and remark2 spells that
    // amount in words. The return keeps the header's date, 2024-03-06, while its number carries
    // 20240305.
    QCOMPARE(rows(db, QStringLiteral("SELECT sellid, mno, model, quantity, inprice, sumtotal, stockid, seid, sequantity, "
                                     "stotal, squantity, remark2, qrate, returnselltime FROM returnsell ORDER BY mno")),
             (QStringList{sale + "|1|6204|4|117.33|469.32|11|1|6|586.65|5|伍佰捌拾陆元陆角伍分|17%|2024-03-06",
                          sale + "|2|6204|1|117.33|117.33|11|2|1|586.65|5|伍佰捌拾陆元陆角伍分|17%|2024-03-06"}));

    // Saved again under its number, the lines are replaced.
    const ReturnSellSaveResult again =
        ReturnSellDraft(db).save(returnHeader(sale, saved.returnsellid), returnLines(db, sale, {{2, 1}}), kDay);
    QVERIFY(again.outcome.ok);
    QCOMPARE(again.returnsellid, saved.returnsellid);
    const ReturnSellContent loaded = ReturnSellDraft(db).load(saved.returnsellid);
    QVERIFY(loaded.outcome.ok);
    QCOMPARE(loaded.lines.size(), 1);
    QCOMPARE(loaded.lines[0].seid, 2);
    QCOMPARE(loaded.header.sellid, sale);
    QCOMPARE(loaded.header.qrate, QStringLiteral("17%"));
    QCOMPARE(loaded.header.preparer, QStringLiteral("李四"));
    QCOMPARE(loaded.header.remark, QStringLiteral("包装破损"));

    // A return deleted meanwhile is not saved again under a new number.
    QVERIFY(ReturnSellDraft(db).remove(saved.returnsellid).ok);
    // Taken after the removal, because the refused save is measured against the state it met, in
    // which the draft is already gone.
    const QStringList before = returnSnapshot(db);
    const ReturnSellSaveResult gone =
        ReturnSellDraft(db).save(returnHeader(sale, saved.returnsellid), returnLines(db, sale, {{2, 1}}), kDay);
    QVERIFY(!gone.outcome.ok);
    QCOMPARE(gone.outcome.text, ReturnSellDraft::missingText());
    QCOMPARE(returnSnapshot(db), before);
}

void TestReturnSell::pickersListWhatIsLeft()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addStockAndCustomer(db);
    const QString sale = postSale(db);
    // Turns each sale found into sellid|client|squantity|stotal, so that one comparison covers the
    // order of the list as well as its values.
    const auto listed = [&db](const QString &text) {
        QStringList out;
        for (const PostedSaleSummary &s : PostedSales(db).find(text))
            out << QStringLiteral("%1|%2|%3|%4").arg(s.sellid, s.client).arg(s.squantity).arg(s.stotal);
        return out;
    };
    // 7 pieces at 117.33 are 821.31. An empty text lists the sale too, and a search matches the
    // customer as well as the brand, whatever its case.
    QCOMPARE(listed(QString()), QStringList{sale + "|华东机电|7|821.31"});
    QCOMPARE(listed(QStringLiteral("华东")), QStringList{sale + "|华东机电|7|821.31"});
    QCOMPARE(listed(QStringLiteral("skf")), QStringList{sale + "|华东机电|7|821.31"});
    QVERIFY(listed(QStringLiteral("NU")).isEmpty());

    // The second line taken back in full: the sale is listed for the first,
    // and its lines still come with the emptied one.
    const QString first = saveReturn(db, sale, {{2, 1}});
    QVERIFY(ReturnSellPosting(db).post(first).ok);
    // The list shows what can still go back and not what was sold: 7 - 1 = 6 pieces and 821.31 -
    // 117.33 = 703.98.
    QCOMPARE(listed(QString()), QStringList{sale + "|华东机电|6|703.98"});
    const PostedSale picked = PostedSales(db).load(sale);
    QCOMPARE(picked.client, kCustomer);
    QCOMPARE(picked.taskman, QStringLiteral("张三"));
    QCOMPARE(picked.qrate, QStringLiteral("17%"));
    QCOMPARE(picked.telephone, QStringLiteral("021-1"));
    QCOMPARE(picked.lines.size(), 2);
    QCOMPARE(picked.lines[1].quantity, 0);
    QCOMPARE(picked.lines[1].sequantity, 0);
    QCOMPARE(picked.lines[0].sumtotal, 703.98);

    // Both lines back: the sale is no longer listed.
    QVERIFY(ReturnSellPosting(db).post(saveReturn(db, sale, {{1, 6}})).ok);
    QVERIFY(listed(QString()).isEmpty());

    // The draft picker lists each saved return once.
    const QString a = saveReturn(db, postSale(db, {2}), {{1, 1}});
    // Both lines of b have quantity 0, which a draft may hold although posting refuses it. With
    // two rows in returnsell, b must still appear as one entry.
    const QString b = saveReturn(db, sale, {{1, 0}, {2, 0}});
    QStringList drafts;
    for (const ReturnSellSummary &s : ReturnSellDraft(db).find(QString()))
        drafts << s.returnsellid + "|" + s.client + "|" + sql::dateText(s.returnselltime) + "|" + s.taskman;
    QCOMPARE(drafts, (QStringList{a + "|华东机电|2024-03-06|张三", b + "|华东机电|2024-03-06|张三"}));
    // The last three digits of the number are enough to find b, and they do not match a.
    QCOMPARE(ReturnSellDraft(db).find(b.right(3)).size(), 1);
}

void TestReturnSell::returnInTwoPartsUndoesTheSale()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addStockAndCustomer(db);
    // Taken before the sale, because this is the state that both parts of the return together have
    // to restore.
    const QStringList beforeSale = testdb::snapshot(db, {"storagedetail", "storage", "clienttable2"});
    const QString sale = postSale(db, {6});
    // The 6 pieces came from two lots: 3 from ST_9, the older one, and 3 from ST_2, whose share of
    // the profit is 10.002.
    QCOMPARE(rows(db, QStringLiteral("SELECT stockid, quantity, selltotal FROM selldetail ORDER BY stockid")),
             (QStringList{"ST_2|3|10.002", "ST_9|3|81.48"}));

    // 4 of 6: the older lot's draw whole, one piece of the newer one's with a
    // third of its profit in cents.
    const QString first = saveReturn(db, sale, {{1, 4}});
    // check applies the posting's conditions without writing, so the draft is still in returnsell
    // afterwards.
    QCOMPARE(ReturnSellPosting(db).check(first).ok, true);
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM returnsell")), QStringList{"1"});
    const DocumentOutcome posted = ReturnSellPosting(db).post(first);
    QVERIFY2(posted.ok, qPrintable(posted.text + posted.detail));
    QCOMPARE(posted.text, QStringLiteral("执行操作成功! "));
    // The emptied draw on ST_9 stays as a row of zeros. ST_2 keeps 2 x 117.33 = 234.66.
    QCOMPARE(rows(db, QStringLiteral("SELECT stockid, quantity, total FROM selldetail ORDER BY stockid")),
             (QStringList{"ST_2|2|234.66", "ST_9|0|0"}));
    // A third of 10.002 is 3.334, given back as 3.33, which leaves 6.672. Rounding to nine places
    // takes out the noise of binary subtraction before the comparison.
    QCOMPARE(numfmt::roundTo(sql::scalar(db, QStringLiteral("SELECT selltotal FROM selldetail WHERE stockid = 'ST_2'"))
                                 .toDouble(),
                             9),
             10.002 - 3.33);
    // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing against 0.0, so a
    // leftover fraction would fail here.
    QCOMPARE(sql::scalar(db, QStringLiteral("SELECT selltotal FROM selldetail WHERE stockid = 'ST_9'")).toDouble(), 0.0);
    // Pieces go back into the lot they came from, at that lot's cost: one piece at 100 brings ST_2
    // to 200, and 3 at 80 fill ST_9 with 240.
    QCOMPARE(rows(db, QStringLiteral("SELECT stockid, quantity, total FROM storagedetail ORDER BY stockid")),
             (QStringList{"ST_2|2|200", "ST_9|3|240"}));
    // The sale line shrinks to what the customer kept: 6 - 4 = 2 pieces and 703.98 - 469.32 =
    // 234.66. Its profit reads 6.67 where the lot draw still holds 6.672.
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity, sumtotal, selltotal FROM selltable2")),
             QStringList{"2|234.66|6.67"});
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity, total, selltotal, alreadytotal FROM sellfinance")),
             QStringList{"2|234.66|6.67|0"});
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity FROM storage")), QStringList{"5"});
    // The customer owed 100 before the sale: 100 + 703.98 - 469.32 = 334.66.
    QCOMPARE(rows(db, QStringLiteral("SELECT ArrearCash FROM clienttable2")), QStringList{"334.66"});
    // The return is a counter-entry under its own number: quantity and total are negative, the
    // prices stay positive. noprice is 117.33 / 1.17 = 100.28.
    QCOMPARE(rows(db, QStringLiteral("SELECT srid, srtime, quantity, yesprice, noprice, total, client FROM sellclient "
                                     "WHERE quantity < 0")),
             QStringList{first + "|2024-03-06|-4|117.33|100.28|-469.32|华东机电"});
    // In returnsell2 the remark stands in remark1, the amount in words in remark2 and the preparer
    // in remark3.
    QCOMPARE(rows(db, QStringLiteral("SELECT returnsellid, sellid, model, quantity, inprice, sumtotal, stockid, "
                                     "remark1, remark2, remark3 FROM returnsell2")),
             QStringList{first + "|" + sale + "|6204|4|117.33|469.32|11|包装破损|肆佰陆拾玖元叁角贰分|李四"});
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM returnsell")), QStringList{"0"});

    // The rest: every lot, total and balance as before the sale; the sale line
    // and its receivable at exactly zero.
    QVERIFY(ReturnSellPosting(db).post(saveReturn(db, sale, {{1, 2}})).ok);
    QCOMPARE(testdb::snapshot(db, {"storagedetail", "storage", "clienttable2"}), beforeSale);
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity, sumtotal, selltotal FROM selltable2")), QStringList{"0|0|0"});
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity, total, selltotal FROM sellfinance")), QStringList{"0|0|0"});
    // A share rounded to cents would give back 6.67 of the remaining 6.672 and leave 0.002 behind.
    // The zero sum shows that the last return takes all that is left.
    QCOMPARE(rows(db, QStringLiteral("SELECT SUM(quantity), SUM(total), SUM(selltotal) FROM selldetail")),
             QStringList{"0|0|0"});
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity, total FROM sellclient WHERE quantity < 0 ORDER BY quantity")),
             (QStringList{"-4|-469.32", "-2|-234.66"}));
}

void TestReturnSell::overReturnRefused()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addStockAndCustomer(db);
    const QString sale = postSale(db);
    // Two drafts of 4 each, saved while the line still held 6.
    const QString a = saveReturn(db, sale, {{1, 4}});
    // Saving a draft reserves nothing, so both are valid until a is posted. After that the line
    // has 6 - 4 = 2 pieces left and b asks for 4.
    const QString b = saveReturn(db, sale, {{1, 4}});
    QVERIFY(ReturnSellPosting(db).post(a).ok);
    const QStringList before = returnSnapshot(db);
    // Both calls run while the list is built, before the loop body starts, so the snapshot after
    // the loop covers the two of them.
    for (const DocumentOutcome &refused : {ReturnSellPosting(db).check(b), ReturnSellPosting(db).post(b)}) {
        QVERIFY(!refused.ok);
        QCOMPARE(refused.text, QStringLiteral("对不起数量有误，请核对后在进行！"));
        QCOMPARE(refused.title, QStringLiteral("提示"));
        QVERIFY(refused.warning);
    }
    QCOMPARE(returnSnapshot(db), before);

    // A sale line that is not there, and a quantity of nothing.
    sql::exec(db, QStringLiteral("UPDATE returnsell SET quantity = 1, seid = 9"));
    QCOMPARE(ReturnSellPosting(db).post(b).text, ReturnSellPosting::saleLineMissingText());
    sql::exec(db, QStringLiteral("UPDATE returnsell SET quantity = 0, seid = 1"));
    QCOMPARE(ReturnSellPosting(db).post(b).text, QStringLiteral("对不起数量有误，请核对后在进行！"));
    QCOMPARE(rows(db, QStringLiteral("SELECT quantity FROM selltable2 ORDER BY seid")), (QStringList{"2", "1"}));
}

// A sale line posted with its amount lost (as a 30-digit price once was)
// gives back nothing a return could post: the return is refused with its
// cause and writes nothing.
void TestReturnSell::lostSaleAmountIsNotGivenBack()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addStockAndCustomer(db);
    const QString sale = postSale(db);
    sql::exec(db, QStringLiteral("UPDATE selltable2 SET sumtotal = 0, selltotal = 0 WHERE seid = 2"));
    const QString number = saveReturn(db, sale, {{2, 1}});
    const QStringList before = returnSnapshot(db);

    const DocumentOutcome posted = ReturnSellPosting(db).post(number);
    QVERIFY(!posted.ok);
    QCOMPARE(posted.text, QStringLiteral("执行操作失败! "));
    QCOMPARE(posted.cause, QStringLiteral("原因：第1行（6204）的金额为0，与单价和数量不符。"));
    QCOMPARE(returnSnapshot(db), before);
}

void TestReturnSell::failureChangesNothing_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("event");
    // Two engines and six writes make twelve rows. Each names a table the posting writes to and
    // the kind of statement it uses there.
    for (const char *engine : {"sqlite", "postgres"}) {
        for (const auto &[table, event] : QList<std::pair<const char *, const char *>>{
                 {"selldetail", "UPDATE"}, {"sellfinance", "UPDATE"}, {"storagedetail", "UPDATE"},
                 {"clienttable2", "UPDATE"}, {"sellclient", "INSERT"}, {"returnsell2", "INSERT"}})
            QTest::addRow("%s %s", engine, table) << engine << table << event;
    }
}

// Makes one write of the posting fail and expects the whole posting to be undone, including what
// was written before the failing step.
void TestReturnSell::failureChangesNothing()
{
    QFETCH(QString, table);
    QFETCH(QString, event);
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addStockAndCustomer(db);
    const QString sale = postSale(db);
    const QString number = saveReturn(db, sale, {{1, 4}, {2, 1}});
    const QStringList before = returnSnapshot(db);
    forceFailure(db, table, event, QStringLiteral("1 = 1"));
    const DocumentOutcome failed = ReturnSellPosting(db).post(number);
    // Dropped before the checks, because a failed check returns from the test at once, and because
    // the last posting needs the table writable again.
    dropForcedFailure(db, table);
    QVERIFY(!failed.ok);
    QCOMPARE(failed.text, QStringLiteral("执行操作失败! "));
    QCOMPARE(failed.title, QStringLiteral("系统信息"));
    QCOMPARE(returnSnapshot(db), before);
    // The draft outlived the failure: the same number can be posted without being saved anew.
    QVERIFY(ReturnSellPosting(db).post(number).ok);
}

void TestReturnSell::draftIsPostedOnce()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    addStockAndCustomer(db);
    const QString number = saveReturn(db, postSale(db), {{2, 1}});
    QVERIFY(ReturnSellPosting(db).post(number).ok);
    const QStringList before = returnSnapshot(db);
    // The first posting removed the draft, so this call finds nothing under the number. A second
    // change to stock or balances would show in the snapshot.
    const DocumentOutcome again = ReturnSellPosting(db).post(number);
    QVERIFY(!again.ok);
    QCOMPARE(again.text, ReturnSellDraft::missingText());
    QCOMPARE(returnSnapshot(db), before);
}

// The class is declared in a source file and not in a header, so the code moc generates for
// Q_OBJECT has to be included at the end.
QTEST_MAIN(TestReturnSell)
#include "tst_returnsell.moc"
