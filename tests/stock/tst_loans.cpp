/*
 * Drives goods on loan through their whole course on a scratch schema and checks the tables as
 * text rows. A draft saved by LoanDraft goes to loantable, LoanPosting moves it into loantable2
 * and shifts the quantity inside the lot from on hand to lent, and a return draft posted by
 * ReturnLoanPosting shifts it back and raises alquantity on the loan line it names. The order
 * matters: a return needs a posted loan, and a posting uses up its draft. Refusals are proved by a
 * snapshot taken before the attempt and compared afterwards.
 */
#include "LoanFixture.h"
#include "ReturnLoanPosting.h"
#include "Sql.h"
#include "DraftPrint.h"
#include "LoanDraftRows.h"

#include <QTest>

#include <limits>

using namespace loanfixture;

// Loans and loan returns on both engines: saving drafts, posting them into
// the lots and the loan ledger, and every refusal writing nothing.
class TestLoans : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnOrder_data()
    {
        // The three tables share most column names but not their order: mno is first in loantable,
        // last in loantable2 and eleventh in returnloan. Values listed by position for one table
        // would therefore land in the wrong columns of another.
        testdb::addColumnOrderRows(
            {{QStringLiteral("loantable"),
              {"mno", "loanid", "model", "company", "quantity", "price", "returntime", "client", "taskman", "remark",
               "stockid", "loantime", "squantity", "depot", "stid"}},
             {QStringLiteral("loantable2"),
              {"loanid", "client", "model", "company", "quantity", "taskman", "price", "returntime", "remark",
               "loantime", "stockid", "alquantity", "depot", "stid", "mno"}},
             {QStringLiteral("returnloan"),
              {"returnloanid", "loanid", "client", "model", "company", "quantity", "remark", "rltime", "taskman",
               "stockid", "mno", "stid", "depot", "alquantity", "loanmno"}}});
    }
    void columnOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        QCOMPARE(testdb::physicalColumns(db, table), columns);
    }

    // Qt Test calls the slot with the _data suffix first and then runs the test of the same name
    // once for each row it added, so a body written once is repeated per engine row.
    void saveNumbersReplacesAndRefuses_data() { testdb::addEngineRows(); }
    void saveNumbersReplacesAndRefuses()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("ST_1|1|10|0|2.5"));
        const QString loanid = saveLoan(db, {loanLine(2), loanLine(1)});
        QCOMPARE(loanid, QStringLiteral("lo_20240305001"));
        // squantity is the total of the whole draft repeated on each line: 2 + 1 gives 3 on both
        // rows. The number carries 20240305 while the rows carry loantime 2024-03-04, so the day
        // of numbering and the day of the loan are separate values.
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno, client, quantity, squantity, loantime, stid "
                                                     "FROM loantable ORDER BY mno")),
                 (QStringList{QStringLiteral("1|华东机电|2|3|2024-03-04|1"), QStringLiteral("2|华东机电|1|3|2024-03-04|1")}));

        // Saved again under its number, the lines replace the old ones.
        LoanDraftSaveResult again = LoanDraft(db).save(loanHeader(loanid), {loanLine(5)}, kDay);
        QVERIFY(again.outcome.ok);
        QCOMPARE(again.loanid, loanid);
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno, quantity, squantity FROM loantable")),
                 QStringList{QStringLiteral("1|5|5")});

        // Refusals and a draft gone meanwhile write nothing.
        const QStringList before = snapshot(db);
        LoanHeader noCustomer = loanHeader();
        noCustomer.client.clear();
        LoanLine noBrand = loanLine(1);
        noBrand.company.clear();
        // All four saves run while this list is being built, before the loop looks at the first
        // outcome. The last one has a complete header and line but a number under which no draft
        // exists; it must be refused and not inserted as a new draft.
        const QList<std::pair<DocumentOutcome, QString>> refused{
            {LoanDraft(db).save(noCustomer, {loanLine(1)}, kDay).outcome, QStringLiteral("请填写完整信息，然后在保存! ")},
            {LoanDraft(db).save(loanHeader(), {}, kDay).outcome, QStringLiteral("请填写信息，然后在保存! ")},
            {LoanDraft(db).save(loanHeader(), {noBrand}, kDay).outcome, QStringLiteral("请把信息填写完整,才能进行保存。")},
            {LoanDraft(db).save(loanHeader(QStringLiteral("lo_20240101001")), {loanLine(1)}, kDay).outcome,
             QStringLiteral("没有找到相应的记录! ")}};
        for (const auto &[outcome, text] : refused) {
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.text, text);
        }
        QCOMPARE(snapshot(db), before);

        // The draft picker lists by line content, and the draft loads back.
        QCOMPARE(LoanDraft(db).find(QStringLiteral("skf")).size(), 1);
        QVERIFY(LoanDraft(db).find(QStringLiteral("NSK")).isEmpty());
        const LoanDraftContent loaded = LoanDraft(db).load(loanid);
        QCOMPARE(loaded.header.client, kCustomer);
        QCOMPARE(loaded.lines.size(), 1);
        QCOMPARE(loaded.lines.first().remark, QStringLiteral("样品"));
    }

    // A loan of 3 from a lot of 10 at 2.5: the lot keeps 7 worth 17.5 and
    // has 3 lent out; the stock total counts lent goods and stays.
    void loanPostingLendsOutOfTheLot_data() { testdb::addEngineRows(); }
    void loanPostingLendsOutOfTheLot()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("ST_1|1|10|0|2.5"));
        addStockTotal(db, 10);
        const QString loanid = saveLoan(db, {loanLine(3)});
        // check goes through the posting and undoes it, so it must report success and still leave
        // the draft for the real post below.
        QVERIFY(LoanPosting(db).check(loanid).ok);
        QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM loantable")).toInt(), 1); // the check rolled back

        const DocumentOutcome posted = LoanPosting(db).post(loanid);
        QVERIFY2(posted.ok, qPrintable(posted.detail));
        QCOMPARE(posted.text, QStringLiteral("执行操作成功! "));
        QCOMPARE(lots(db), QStringList{QStringLiteral("ST_1|7|3|17.5")});
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM storage")), QStringList{QStringLiteral("10")});
        // The ledger row starts with alquantity 0, as nothing has come back yet. It keeps stockid
        // and stid, which lead a later return to the right lot, and its price of 3 is not the cost
        // of 2.5 at which the lot is valued.
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT loanid, mno, client, quantity, alquantity, stockid, stid, "
                                                     "price, loantime FROM loantable2")),
                 QStringList{loanid + QStringLiteral("|1|华东机电|3|0|ST_1|1|3|2024-03-04")});
        // Posting moves the draft: its rows leave loantable in the same step that fills
        // loantable2. That is what makes the second post below find nothing.
        QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM loantable")).toInt(), 0);

        // One draft is posted once.
        const QStringList after = snapshot(db);
        const DocumentOutcome again = LoanPosting(db).post(loanid);
        QVERIFY(!again.ok);
        QCOMPARE(again.text, QStringLiteral("没有找到相应的记录! "));
        QCOMPARE(snapshot(db), after);
    }

    void loanPostingRefusesAndRollsBack_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<int>>("quantities");
        QTest::addColumn<bool>("forcedFailure");
        QTest::addColumn<QString>("text");
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
            // The lambda hands back a pointer because a plain auto return type would drop the
            // reference from newRow and try to copy QTestData, which cannot be copied. The caller
            // dereferences it to stream the values in.
            const auto row = [&](const char *name) { return &QTest::newRow(qPrintable(engine + u' ' + QLatin1String(name))); };
            *row("a quantity of 0") << engine << QList<int>{2, 0} << false << QStringLiteral("对不起数量有误，请核对后在进行！");
            // Each line alone fits the lot of 10; both together do not.
            *row("two lines over the lot") << engine << QList<int>{6, 5} << false
                                           << QStringLiteral("对不起数量有误，请核对后在进行！");
            *row("ledger insert fails") << engine << QList<int>{3} << true << QStringLiteral("执行操作失败! ");
        }
    }
    void loanPostingRefusesAndRollsBack()
    {
        QFETCH(QList<int>, quantities);
        QFETCH(bool, forcedFailure);
        QFETCH(QString, text);
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("ST_1|1|10|0|2.5"));
        QList<LoanLine> lines;
        for (int q : quantities)
            lines << loanLine(q);
        const QString loanid = saveLoan(db, lines);
        // The condition 1 = 1 holds for any row, so the first insert into the ledger fails. It is
        // set after the draft has been saved and before the snapshot, so the snapshot shows the
        // state the posting starts from.
        if (forcedFailure)
            testdb::forceFailure(db, QStringLiteral("loantable2"), QStringLiteral("INSERT"), QStringLiteral("1 = 1"));
        const QStringList before = snapshot(db);
        // Both calls finish before the loop body starts, check first. The same text from both
        // shows that the trial run foresees what the posting will say.
        for (const DocumentOutcome &outcome : {LoanPosting(db).check(loanid), LoanPosting(db).post(loanid)}) {
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.text, text);
        }
        QCOMPARE(snapshot(db), before);
    }

    // A draft whose price is no finite number is never lent out.
    void loanPriceNotFiniteIsRefused_data() { testdb::addEngineRows(); }
    void loanPriceNotFiniteIsRefused()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("ST_1|1|10|0|2.5"));
        const QString loanid = saveLoan(db, {loanLine(2), loanLine(1)});
        sql::exec(db, QStringLiteral("UPDATE loantable SET price = ? WHERE mno = 2"),
                  {std::numeric_limits<double>::infinity()});
        const QStringList before = snapshot(db);
        const DocumentOutcome outcome = LoanPosting(db).post(loanid);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.text, QStringLiteral("执行操作失败! "));
        // text stays the general failure message; the line number and the model are carried
        // separately in cause.
        QCOMPARE(outcome.cause, QStringLiteral("原因：第2行（6204）的单价或金额不是有效的数值。"));
        QCOMPARE(snapshot(db), before);
    }

    // Back into a lot of 6 with 4 lent at 2: 10, none lent, worth 20; only
    // the loan line returned rises, though both came from that lot.
    void returnPostingRaisesTheLineAndTheLot_data() { testdb::addEngineRows(); }
    void returnPostingRaisesTheLineAndTheLot()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("ST_1|1|10|0|2"));
        addStockTotal(db, 10);
        const QString loanid = postLoan(db, {loanLine(1), loanLine(4)});
        // Both lines draw on the same lot: 1 + 4 lent leaves 5 of 10, worth 5 × 2 = 10.
        QCOMPARE(lots(db), QStringList{QStringLiteral("ST_1|5|5|10")});
        sql::exec(db, QStringLiteral("UPDATE loantable2 SET alquantity = 1 WHERE mno = 1")); // line 1 came back
        sql::exec(db, QStringLiteral("UPDATE storagedetail SET quantity = 6, loanquantity = 4, total = 12"));

        const QString returnid = saveReturn(db, loanid, {{2, 4}});
        QCOMPARE(returnid, QStringLiteral("rl_20240305001"));
        const DocumentOutcome posted = ReturnLoanPosting(db).post(returnid);
        QVERIFY2(posted.ok, qPrintable(posted.detail));
        QCOMPARE(lots(db), QStringList{QStringLiteral("ST_1|10|0|20")});
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno, quantity, alquantity FROM loantable2 ORDER BY mno")),
                 (QStringList{QStringLiteral("1|1|1"), QStringLiteral("2|4|4")}));
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT returnloanid, loanid, model, quantity, taskman, stockid, "
                                                     "loanmno FROM returnloan2")),
                 QStringList{returnid + u'|' + loanid + QStringLiteral("|6204|4|李四|ST_1|2")});
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM storage")), QStringList{QStringLiteral("10")});
        QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM returnloan")).toInt(), 0);
        // Nothing of the loan is out any more.
        QVERIFY(PostedLoans(db).openLoans({}).isEmpty());
    }

    // A lot of 8 worth 20 at 2, as a receipt of 10 bought and 8 taken in
    // leaves it: lending all 8 takes 16 of its value and leaves 4, giving
    // them back in two returns restores 20. No goods left the house, so no
    // value may be lost on the way.
    void lotValueMovesWithTheLentQuantity_data() { testdb::addEngineRows(); }
    void lotValueMovesWithTheLentQuantity()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("ST_1|1|8|0|2"));
        // The total is set apart from quantity × price, which would be 8 × 2 = 16. The odd 4
        // reveals whether a posting adds and subtracts value or works it out afresh.
        sql::exec(db, QStringLiteral("UPDATE storagedetail SET total = 20"));
        addStockTotal(db, 8);
        const QString loanid = postLoan(db, {loanLine(8)});
        QCOMPARE(lots(db), QStringList{QStringLiteral("ST_1|0|8|4")});

        // The returns add 3 × 2 to 4, giving 10, and then 5 × 2, giving 20. Recomputing from the
        // quantity on hand would give 6 and 16 and lose the 4.
        for (const auto &[quantity, after] : {std::pair{3, "ST_1|3|5|10"}, std::pair{5, "ST_1|8|0|20"}}) {
            const DocumentOutcome posted = ReturnLoanPosting(db).post(saveReturn(db, loanid, {{1, quantity}}));
            QVERIFY2(posted.ok, qPrintable(posted.detail));
            QCOMPARE(lots(db), QStringList{QString::fromUtf8(after)});
        }
    }

    // A loan line of 10 with 3 back: 8 more is refused, 7 closes it; two
    // drafts of 5 against 7 still out pass one by one until the second
    // would overshoot. A refusal or failure leaves every table as it was.
    void overReturnsAndFailuresWriteNothing_data() { testdb::addEngineRows(); }
    void overReturnsAndFailuresWriteNothing()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("ST_1|1|20|0|2"));
        const QString loanid = postLoan(db, {loanLine(10), loanLine(2)});
        sql::exec(db, QStringLiteral("UPDATE loantable2 SET alquantity = 3 WHERE mno = 1"));
        // Lending 10 + 2 left 8 on hand and 12 lent; the 3 pieces marked as back in the ledger
        // make that 11 and 9.
        sql::exec(db, QStringLiteral("UPDATE storagedetail SET quantity = quantity + 3, loanquantity = loanquantity - 3"));
        const QList<OpenLoanSummary> open = PostedLoans(db).openLoans(QStringLiteral("lo_"));
        QCOMPARE(open.size(), 1);
        // The summary counts what was lent, 10 + 2, and not the 9 still out.
        QCOMPARE(open.first().squantity, 12);

        // QVERIFY and QCOMPARE return from the function they stand in, here the lambda. A mismatch
        // marks the test as failed, but the caller goes on with its next statement.
        const auto refusedUnchanged = [&](const QString &returnid, const QString &text) {
            const QStringList before = snapshot(db);
            const DocumentOutcome outcome = ReturnLoanPosting(db).post(returnid);
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.text, text);
            QCOMPARE(snapshot(db), before);
        };
        // 3 already back plus 8 makes 11, more than the 10 lent on this line.
        const QString tooMuch = saveReturn(db, loanid, {{1, 8}});
        refusedUnchanged(tooMuch, QStringLiteral("对不起数量有误，请核对后在进行！"));
        // A refused posting leaves its draft in place, so it is removed by hand before the next
        // case.
        ReturnLoanDraft(db).remove(tooMuch);
        refusedUnchanged(saveReturn(db, loanid, {{1, 0}}), QStringLiteral("对不起数量有误，请核对后在进行！"));

        const QString first = saveReturn(db, loanid, {{1, 5}});
        // Both drafts can be saved against the same 7 pieces because saving reserves nothing; the
        // limit is applied at posting.
        const QString second = saveReturn(db, loanid, {{1, 5}});
        testdb::forceFailure(db, QStringLiteral("returnloan2"), QStringLiteral("INSERT"), QStringLiteral("1 = 1"));
        refusedUnchanged(first, QStringLiteral("执行操作失败! "));
        // With the forced failure gone, the same draft goes through, which shows that the failed
        // attempt neither used it up nor damaged it.
        testdb::dropForcedFailure(db, QStringLiteral("returnloan2"));
        QVERIFY(ReturnLoanPosting(db).post(first).ok);
        // The draft reloaded shows the loan line as it is now.
        const ReturnLoanContent reloaded = ReturnLoanDraft(db).load(second);
        // 3 + 5 = 8 are back by now, although 3 were back when this draft was saved. Posting it
        // would make 8 + 5 = 13 of 10, hence the refusal below.
        QCOMPARE(reloaded.lines.first().alquantity, 8);
        QCOMPARE(reloaded.lines.first().lent, 10);
        refusedUnchanged(second, QStringLiteral("对不起数量有误，请核对后在进行！"));
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT mno, alquantity FROM loantable2 ORDER BY mno")),
                 (QStringList{QStringLiteral("1|8"), QStringLiteral("2|0")}));
    }

    // The print reads the saved draft with its line count on every row.
    void printReadsTheSavedDraft_data() { testdb::addEngineRows(); }
    void printReadsTheSavedDraft()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        // The printed heading takes its company name from this table, so it needs a row before the
        // read.
        sql::exec(db, QStringLiteral("INSERT INTO mycompany (name) VALUES ('泽尔莫拉轴承有限公司')"));
        const QString loanid = saveLoan(db, {loanLine(1), loanLine(2), loanLine(3)});
        const report::ReportData data = draftprint::read(db, loandraftrows::draftTable(), loanid);
        QCOMPARE(data.rows.size(), 3);
        for (const QVariantMap &row : data.rows)
            QCOMPARE(report::lookup(row, QStringLiteral("maxnum")).toInt(), 3);
        QCOMPARE(data.values.value(QStringLiteral("company")).toString(), QStringLiteral("泽尔莫拉轴承有限公司"));
        // An unknown number gives an empty set of rows.
        QVERIFY(draftprint::read(db, loandraftrows::draftTable(), QStringLiteral("lo_x")).rows.isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below
// it; without that the meta-object code would be missing at link time.
QTEST_MAIN(TestLoans)
#include "tst_loans.moc"
