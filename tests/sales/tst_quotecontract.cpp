/*
 * Takes quotations and contracts through their life: cells become lines, a draft is checked and
 * saved under a number, loaded, saved again, and then filed or deleted. The draft classes work on
 * quotetable and contract, and filing moves the rows to quotetable2 and contract2. Issued numbers
 * are kept in tables of their own, which outlive the drafts. Where an operation must write
 * nothing, a snapshot taken before it is compared with one taken after. The database tests each
 * open their own schema and build what they need, so they do not depend on each other's order.
 */
#include "ContractDraft.h"
#include "OutcomeMessage.h"
#include "ContractFiling.h"
#include "ContractGrid.h"
#include "ContractPrint.h"
#include "GridCells.h"
#include "QuoteContractFixture.h"
#include "QuoteDraft.h"
#include "QuoteFiling.h"
#include "QuoteGrid.h"
#include "QuotePrint.h"
#include "StockBatchLookup.h"
#include "TestDatabase.h"

#include <QTest>

using namespace quotefixture;
using testdb::rows;

// Quotations and sales contracts without widgets, on both engines: numbers,
// saving, loading, filing, deleting, the pickers' lists and the line rules.
class TestQuoteContract : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnOrderIsFixed_data();
    void columnOrderIsFixed();
    // This test and refusals() work on values alone and open no database, so their rows are not
    // repeated for each engine.
    void lineRules_data();
    void lineRules();
    void refusals_data();
    void refusals();
    void numbersOfBothKinds_data() { testdb::addEngineRows(); }
    void numbersOfBothKinds();
    void quoteSaveReloadResave_data() { testdb::addEngineRows(); }
    void quoteSaveReloadResave();
    void contractHeaderRoundTrips_data() { testdb::addEngineRows(); }
    void contractHeaderRoundTrips();
    void filingMovesTheDraftOnce_data() { testdb::addEngineRows(); }
    void filingMovesTheDraftOnce();
    void failedFilingLeavesTheDraft_data();
    void failedFilingLeavesTheDraft();
    void deletionAndPickers_data() { testdb::addEngineRows(); }
    void deletionAndPickers();
};

void TestQuoteContract::columnOrderIsFixed_data()
{
    // The quotation picker's positions 0 to 15 are fixed.
    testdb::addColumnOrderRows(
        {{QStringLiteral("quotetable"),
          {"quoteid", "client", "address", "telephone", "fax", "taskman", "quotetime", "quoteman", "model", "company",
           "unit", "quantity", "price", "total", "pack", "remark", "remark1", "remark2", "remark3", "mno"}}});
}

void TestQuoteContract::columnOrderIsFixed()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    // The comparison includes the order, so a column inserted or moved in the middle fails just
    // like a missing one.
    QCOMPARE(testdb::physicalColumns(db, table), columns);
}

void TestQuoteContract::lineRules_data()
{
    // A row fills either shown or error, not both. An error text means that reading the cells must
    // throw.
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("shown"); // price|quantity|amount as the grid shows the line
    QTest::addColumn<QString>("error");
    QTest::newRow("whole price gets two decimals") << "12" << "3" << "12.00|3|36.00" << "";
    // In binary, 0.1 × 3 comes out slightly above 0.3, and the grid must still show 0.30.
    QTest::newRow("cents stay") << "0.1" << "3" << "0.10|3|0.30" << "";
    // More decimals than cents are kept, never rounded away by showing.
    QTest::newRow("finer price kept") << "12.345" << "3" << "12.345|3|37.04" << "";
    // An empty price counts as zero and is accepted, unlike text that is not a number.
    QTest::newRow("blank price") << "" << "2" << "0.00|2|0.00" << "";
    // The message quotes the cell as typed. Prices and quantities have different wording: a valid
    // number here, a whole number in the next row.
    QTest::newRow("two points") << "1.2.3" << "2" << "" << "输入的数据有误! \n原因：“1.2.3”不是有效的数字。";
    QTest::newRow("quantity not whole") << "5" << "1.5" << "" << "输入的数据有误! \n原因：“1.5”不是有效的整数。";
}

void TestQuoteContract::lineRules()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    // A full row of empty cells, so the ones not set below are read as blank and not as out of
    // range.
    QStringList quoteCells(quote::ColumnCount);
    // The spaces must be gone after reading, since the model is compared with plain kModel below.
    quoteCells[quote::Model] = QStringLiteral(" 6204 ");
    quoteCells[quote::Company] = kBrand;
    quoteCells[quote::Price] = price;
    quoteCells[quote::Quantity] = quantity;
    quoteCells[quote::Amount] = QStringLiteral("999"); // typed over: the amount follows price and quantity
    QStringList contractCells(contract::ColumnCount);
    contractCells[contract::Model] = kModel;
    contractCells[contract::Company] = kBrand;
    contractCells[contract::Price] = price;
    contractCells[contract::Quantity] = quantity;
    // Typed with slashes and without leading zeros; it has to come back as 2024-04-01.
    contractCells[contract::Arrival] = QStringLiteral("2024/4/1");
    try {
        const QuoteLine q = QuoteLine::fromCells(quoteCells);
        const ContractLine c = ContractLine::fromCells(contractCells);
        // Getting this far in a row that expects an error means nothing was thrown, and that is
        // the failure.
        QVERIFY(error.isEmpty());
        const QStringList qc = q.cells();
        QCOMPARE(q.model, kModel);
        // The amount is worked out from the exact price: 12.345 × 3 = 37.035 shows as 37.04, while
        // the price keeps its third decimal. The 999 typed into the cell must not survive.
        QCOMPARE(QStringList({qc[quote::Price], qc[quote::Quantity], qc[quote::Amount]}).join('|'), shown);
        const QStringList cc = c.cells();
        QCOMPARE(QStringList({cc[contract::Price], cc[contract::Quantity], cc[contract::Amount]}).join('|'), shown);
        QCOMPARE(cc[contract::Arrival], QStringLiteral("2024-04-01"));
        // Read back from the shown cells, the line is the same.
        QCOMPARE(QuoteLine::fromCells(qc).price, q.price);
    } catch (const InvalidCell &e) {
        // Also guards the good rows: their error is empty, so an unexpected exception fails here
        // with its message.
        QCOMPARE(e.message(), error);
    }
}

void TestQuoteContract::refusals_data()
{
    // Names the one thing that refusals() spoils in otherwise valid documents. "second" is the
    // next required header field, the quoter of a quotation or the invoice type of a contract.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("quoteText");
    QTest::addColumn<QString>("contractText");
    const QString incomplete = QStringLiteral("请填写完整信息，然后在保存! ");
    QTest::newRow("no customer") << "client" << incomplete << incomplete;
    QTest::newRow("no quoter, no invoice type") << "second" << incomplete << incomplete;
    QTest::newRow("no lines") << "lines" << "请填写信息，然后在保存! " << "请填写信息，然后在保存! ";
    QTest::newRow("line without brand") << "company" << "请把信息填写完整,才能进行保存。"
                                        << "请把信息填写完整,才能进行保存。";
    QTest::newRow("negative price") << "price" << negativeValueText() << negativeValueText();
    // The failure texts of the two saves, the cause below them.
    QTest::newRow("no date") << "date" << "执行保存操作失败! \n原因：“2024-13-01”不是有效的日期。"
                             << "系统出错。\n原因：“2024-13-01”不是有效的日期。";
}

void TestQuoteContract::refusals()
{
    QFETCH(QString, what);
    QFETCH(QString, quoteText);
    QFETCH(QString, contractText);
    QuoteHeader q = quoteHeader();
    ContractHeader c = contractHeader();
    QList<QuoteLine> ql{quoteLine(1, 10), quoteLine(2, 20)};
    QList<ContractLine> cl{contractLine(1, 10), contractLine(2, 20)};
    // The untouched documents must be accepted first; otherwise a refusal further down could have
    // some other cause than the spoiled field.
    QVERIFY(QuoteDraft::refusal(q, ql).ok);
    QVERIFY(ContractDraft::refusal(c, cl).ok);
    if (what == "client") {
        // A space instead of an empty text: a blank name has to count as missing.
        q.client = c.client = QStringLiteral(" ");
    } else if (what == "second") {
        q.quoteman.clear();
        c.type.clear();
    } else if (what == "lines") {
        ql.clear();
        cl.clear();
    } else if (what == "company") {
        // The second line is spoiled here and in the price case, so a check that stopped at the
        // first line would miss it.
        ql[1].company.clear();
        cl[1].company.clear();
    } else if (what == "price") {
        ql[1].price = cl[1].price = -1;
    } else {
        // There is no month 13. The text is filled in but is no date, so it is refused with a
        // cause and not as incomplete.
        q.quotetime = c.ontime = QStringLiteral("2024-13-01");
    }
    // outcomeText puts the cause below the main text where there is one, so the expected texts
    // cover both parts.
    QCOMPARE(outcomeText(QuoteDraft::refusal(q, ql)), quoteText);
    QCOMPARE(outcomeText(ContractDraft::refusal(c, cl)), contractText);
    // A nonsense date of signing is refused too; an empty one is none.
    c = contractHeader();
    // c was rebuilt just above because it still carried the spoiled field of this row. The signing
    // date is now the only thing that can be refused.
    c.terms.Contime = QStringLiteral("2024-02-30");
    QVERIFY(!ContractDraft::refusal(c, {contractLine(1, 1)}).ok);
    c.terms.Contime.clear();
    QVERIFY(ContractDraft::refusal(c, {contractLine(1, 1)}).ok);
}

void TestQuoteContract::numbersOfBothKinds()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    // Other days, other prefixes and the other kind do not count.
    sql::exec(db, QStringLiteral("INSERT INTO quoteid (quoteid) VALUES ('qu_20240304009'), ('qu_20240305011')"));
    // The day before kDay, so contracts start at 001. Quotations already have 011 on kDay and
    // continue with 012.
    sql::exec(db, QStringLiteral("INSERT INTO contractid (contractid) VALUES ('CO_20240304003')"));
    QStringList numbers;
    for (int i = 0; i < 2; ++i) {
        // The two kinds are saved in turn to show that neither advances the other's count.
        numbers << QuoteDraft(db).save(quoteHeader(), {quoteLine(1, 10)}, kDay).quoteid;
        numbers << ContractDraft(db).save(contractHeader(), {contractLine(1, 10)}, kDay).contractid;
    }
    QCOMPARE(numbers, (QStringList{"qu_20240305012", "CO_20240305001", "qu_20240305013", "CO_20240305002"}));
    // "新增单据" is a new document, never a number.
    QCOMPARE(QuoteDraft(db).save(quoteHeader(QStringLiteral("新增单据")), {quoteLine(1, 10)}, kDay).quoteid,
             QStringLiteral("qu_20240305014"));
    // Two numbers inserted by hand and three saved. For contracts it is one and two.
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM quoteid")), QStringList{"5"});
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM contractid")), QStringList{"3"});
}

void TestQuoteContract::quoteSaveReloadResave()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    // The price with three decimals is chosen on purpose: rounding it anywhere on the way would
    // change the stored values compared below.
    const QuoteDraftSaveResult saved =
        QuoteDraft(db).save(quoteHeader(), {quoteLine(3, 12.345), quoteLine(2, 50, QStringLiteral("6205"))}, kDay);
    QVERIFY2(saved.outcome.ok, qPrintable(saved.outcome.detail));
    QCOMPARE(saved.outcome.text, QStringLiteral("执行保存操作成功! "));
    QVERIFY(saved.newNumber);
    // The header is stored again on each line's row, and mno numbers the lines from 1. Prices are
    // stored as they are, 12.345 and 50, without the two decimals of the grid.
    QCOMPARE(rows(db, QStringLiteral("SELECT quoteid, mno, client, quotetime, quoteman, taskman, address, telephone, "
                                     "fax, model, company, unit, quantity, price, total, pack, remark, remark1, "
                                     "remark2, remark3 FROM quotetable ORDER BY mno")),
             (QStringList{saved.quoteid + "|1|华东机电|2024-03-04|张三|王五|上海|021-1|021-2|6204|SKF|套|3|12.345|"
                                          "37.04|纸盒|现货|含税价|二|三",
                          saved.quoteid + "|2|华东机电|2024-03-04|张三|王五|上海|021-1|021-2|6205|SKF|套|2|50|100|"
                                          "纸盒|现货|含税价|二|三"}));

    // Loaded and saved again unchanged: every value as it was, price included.
    const QStringList before = snapshot(db);
    const QuoteDraftContent loaded = QuoteDraft(db).load(saved.quoteid);
    QVERIFY(loaded.outcome.ok);
    QCOMPARE(loaded.header.taskman, QStringLiteral("王五"));
    QCOMPARE(loaded.header.remark3, QStringLiteral("三"));
    QCOMPARE(loaded.lines.size(), 2);
    // Takes the same way as a user who opens and saves without editing. If the cells showed 12.35,
    // the amount would turn from 37.04 into 37.05.
    QList<QuoteLine> shown;
    for (const QuoteLine &l : loaded.lines)
        shown << QuoteLine::fromCells(l.cells()); // through the grid and back
    // The loaded header carries its number, so this save replaces the draft and issues no new one.
    const QuoteDraftSaveResult again = QuoteDraft(db).save(loaded.header, shown, kDay);
    QVERIFY(again.outcome.ok);
    QCOMPARE(again.quoteid, saved.quoteid);
    QVERIFY(!again.newNumber);
    // The number table is part of the snapshot, so this also shows that no further number was used
    // up.
    QCOMPARE(snapshot(db), before);

    // Saving with other lines replaces them, numbered from 1 again.
    QVERIFY(QuoteDraft(db).save(loaded.header, {quoteLine(7, 1, QStringLiteral("7000"))}, kDay).outcome.ok);
    QCOMPARE(rows(db, QStringLiteral("SELECT quoteid, mno, model FROM quotetable")),
             QStringList{saved.quoteid + "|1|7000"});

    // A draft filed or deleted elsewhere is not saved again under its number.
    QVERIFY(QuoteFiling(db).file(saved.quoteid).ok);
    // Taken after filing, when the draft rows are gone. Writing them again would leave the same
    // quotation both filed and open.
    const QStringList filed = snapshot(db);
    const QuoteDraftSaveResult gone = QuoteDraft(db).save(loaded.header, shown, kDay);
    QVERIFY(!gone.outcome.ok);
    QCOMPARE(gone.outcome.text, QuoteDraft::missingText());
    QCOMPARE(snapshot(db), filed);
}

void TestQuoteContract::contractHeaderRoundTrips()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    ContractHeader header = contractHeader();
    // The second line has no arrival date; it must be stored as null and load as a null date, not
    // as some default day.
    const ContractDraftSaveResult saved =
        ContractDraft(db).save(header, {contractLine(3, 12.5), contractLine(1, 0.5, QDate())}, kDay);
    QVERIFY2(saved.outcome.ok, qPrintable(saved.outcome.detail));
    QCOMPARE(saved.outcome.text, QStringLiteral("操作成功。"));
    QCOMPARE(saved.outcome.title, QString()); // a plain box
    // Dtotal is the sum of the whole contract in words, repeated on each line: 37.5 + 0.5 = 38.
    QCOMPARE(rows(db, QStringLiteral("SELECT mno, quantity, price, total, endtime, Dtotal FROM contract ORDER BY mno")),
             (QStringList{"1|3|12.5|37.5|2024-04-01|叁拾捌元零角零分", "2|1|0.5|0.5|null|叁拾捌元零角零分"}));

    const ContractDraftContent loaded = ContractDraft(db).load(saved.contractid);
    QVERIFY(loaded.outcome.ok);
    // The number is the one field the save adds, so it is set here before the two headers are
    // compared.
    header.contractid = saved.contractid;
    const ContractHeader &h = loaded.header;
    QCOMPARE(QStringList({h.contractid, h.client, h.type, h.coin, h.ontime, h.address, h.postcode, h.bankname,
                          h.banknumber, h.noth, h.telephone, h.fax}),
             QStringList({header.contractid, header.client, header.type, header.coin, header.ontime, header.address,
                          header.postcode, header.bankname, header.banknumber, header.noth, header.telephone,
                          header.fax}));
    QCOMPARE(h.terms.remarks, header.terms.remarks);
    QCOMPARE(QStringList({h.terms.Contime, h.terms.ConAddress, h.terms.sequenceid, h.terms.corp, h.terms.corp2}),
             (QStringList{"2024-03-06", "宁波", "LS-7", "赵六", "钱七"}));
    QCOMPARE(loaded.lines.size(), 2);
    QCOMPARE(loaded.lines[0].endtime, QDate(2024, 4, 1));
    QVERIFY(loaded.lines[1].endtime.isNull());

    // A contract of nothing says so in words.
    const ContractDraftSaveResult zero = ContractDraft(db).save(contractHeader(), {contractLine(0, 10)}, kDay);
    // 0 × 10 gives a sum of zero, and this sentence takes the place of the amount in words.
    QCOMPARE(zero.Dtotal, QStringLiteral("输入参数应大于零。"));

    // The print reads the saved draft with its sums.
    const report::ReportData print = ContractPrint::read(db, saved.contractid);
    // The zero contract saved just before is in the same table, so two rows show that the print
    // keeps to the number asked for.
    QCOMPARE(print.rows.size(), 2);
    QCOMPARE(report::lookup(print.values, QStringLiteral("stotal")).toDouble(), 38.0);
    QCOMPARE(report::lookup(print.values, QStringLiteral("Dtotal")).toString(), QStringLiteral("叁拾捌元零角零分"));
    QCOMPARE(report::lookup(print.rows[1], QStringLiteral("maxnum")).toInt(), 2);
}

void TestQuoteContract::filingMovesTheDraftOnce()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    const QString quoteid =
        QuoteDraft(db).save(quoteHeader(), {quoteLine(3, 12.345), quoteLine(2, 50, QStringLiteral("6205"))}, kDay)
            .quoteid;
    const QString contractid =
        ContractDraft(db).save(contractHeader(), {contractLine(3, 12.5), contractLine(1, 2)}, kDay).contractid;

    const DocumentOutcome quoteFiled = QuoteFiling(db).file(quoteid);
    QVERIFY2(quoteFiled.ok, qPrintable(quoteFiled.detail));
    QCOMPARE(quoteFiled.text, QStringLiteral("执行操作成功! "));
    // The rows keep price and amount as they were in the draft. Sorting by model makes the order
    // certain for the comparison.
    QCOMPARE(rows(db, QStringLiteral("SELECT quoteid, client, quotetime, model, quantity, price, total, remark, remark1 "
                                     "FROM quotetable2 ORDER BY model")),
             (QStringList{quoteid + "|华东机电|2024-03-04|6204|3|12.345|37.04|现货|含税价",
                          quoteid + "|华东机电|2024-03-04|6205|2|50|100|现货|含税价"}));
    const DocumentOutcome contractFiled = ContractFiling(db).file(contractid);
    QVERIFY2(contractFiled.ok, qPrintable(contractFiled.detail));
    QCOMPARE(contractFiled.text, QStringLiteral("操作成功。"));
    // The terms are written to each line's row, so both rows must carry the last remark, the place
    // and date of signing and corp2.
    QCOMPARE(rows(db, QStringLiteral("SELECT contractid, mno, type, coin, endtime, ontime, remark10, ConAddress, "
                                     "Contime, corp2 FROM contract2 ORDER BY mno")),
             (QStringList{contractid + "|1|增值税票|人民币|2024-04-01|2024-03-04|条款10|宁波|2024-03-06|钱七",
                          contractid + "|2|增值税票|人民币|2024-04-01|2024-03-04|条款10|宁波|2024-03-06|钱七"}));
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM quotetable")), QStringList{"0"});
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM contract")), QStringList{"0"});
    // The number stays although its draft is gone. New numbers continue from this table, so a
    // removed row could let a number be given out twice.
    QCOMPARE(rows(db, QStringLiteral("SELECT quoteid FROM quoteid")), QStringList{quoteid});

    // Filed once: again, or under a number never saved, nothing is written.
    const QStringList after = snapshot(db);
    // The four filings all run while the list is built, before the first check. They cover a
    // repeat of each kind, the text of a new document and an empty number.
    for (const DocumentOutcome &refused :
         {QuoteFiling(db).file(quoteid), ContractFiling(db).file(contractid), QuoteFiling(db).file(QStringLiteral("新增单据")),
          ContractFiling(db).file(QString())}) {
        QVERIFY(!refused.ok);
        QCOMPARE(refused.text, QStringLiteral("对不起该单据不存在或已归档，请核对! "));
    }
    QCOMPARE(snapshot(db), after);
}

void TestQuoteContract::failedFilingLeavesTheDraft_data()
{
    // Written out by hand because each engine is paired with each ledger: 2 × 2 = 4 rows.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("ledger");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    for (const char *engine : {"sqlite", "postgres"}) {
        // The two kinds report differently: a failed quotation filing has a box title, a failed
        // contract filing has none.
        QTest::addRow("%s quotation line 2", engine) << engine << "quotetable2" << "执行操作失败! " << "系统信息";
        QTest::addRow("%s contract line 2", engine) << engine << "contract2" << "系统出错。" << "";
    }
}

void TestQuoteContract::failedFilingLeavesTheDraft()
{
    QFETCH(QString, ledger);
    QFETCH(QString, text);
    QFETCH(QString, title);
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    const QString quoteid =
        QuoteDraft(db).save(quoteHeader(), {quoteLine(3, 1), quoteLine(2, 5, QStringLiteral("6205"))}, kDay).quoteid;
    const QString contractid =
        ContractDraft(db)
            .save(contractHeader(), {contractLine(3, 1), contractLine(2, 5, QDate(), QStringLiteral("6205"))}, kDay)
            .contractid;
    testdb::forceFailure(db, ledger, QStringLiteral("INSERT"), QStringLiteral("NEW.model = '6205'"));
    const QStringList before = snapshot(db);
    const DocumentOutcome outcome =
        ledger == "quotetable2" ? QuoteFiling(db).file(quoteid) : ContractFiling(db).file(contractid);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.text, text);
    QCOMPARE(outcome.title, title);
    // The main text is general, so the database's own message has to be passed on in the detail.
    QVERIFY(outcome.detail.contains(QStringLiteral("forced failure")));
    // Equal snapshots show both halves: no ledger row was left behind and no draft row was taken
    // away.
    QCOMPARE(snapshot(db), before);
}

void TestQuoteContract::deletionAndPickers()
{
    TESTDB_OPEN_SCHEMA(scratch, salesCatalogue());
    // Both lines have the brand SKF, which makes this the quotation that could be listed twice.
    const QString first =
        QuoteDraft(db).save(quoteHeader(), {quoteLine(1, 1), quoteLine(1, 1, QStringLiteral("NU205"))}, kDay).quoteid;
    QuoteHeader other = quoteHeader();
    other.client = QStringLiteral("别家");
    const QString second = QuoteDraft(db).save(other, {quoteLine(1, 1, QStringLiteral("7000"))}, kDay).quoteid;
    // Joins the fields of each quotation found into one text, so the contents and order of the
    // list are compared in one step.
    const auto listed = [&db](const QString &text) {
        QStringList out;
        for (const QuoteHeader &h : QuoteDraft(db).find(text))
            out << h.quoteid + '|' + h.client + '|' + h.taskman + '|' + h.quotetime;
        return out;
    };
    // A quotation matching on two lines is listed once; the customer matches too.
    QCOMPARE(listed(QString()), (QStringList{first + "|华东机电|王五|2024-03-04", second + "|别家|王五|2024-03-04"}));
    // Typed in small letters against the stored SKF: case must not matter on either engine.
    QCOMPARE(listed(QStringLiteral("skf")).size(), 2);
    QCOMPARE(listed(QStringLiteral("nu")), QStringList{first + "|华东机电|王五|2024-03-04"});
    QCOMPARE(listed(QStringLiteral("别")).size(), 1);
    // The whole string is looked for as plain text. No quotation contains it, so the list is empty
    // and not complete.
    QCOMPARE(listed(QStringLiteral("%' OR 1=1 --")), QStringList{});

    const QString contractid =
        ContractDraft(db).save(contractHeader(), {contractLine(1, 1), contractLine(2, 2, QDate(), QStringLiteral("NU205"))},
                               kDay)
            .contractid;
    // Here find returns lines, each with its contract's number, where the quotation's find returns
    // one header for each document.
    const auto lines = [&db](const QString &text) {
        QStringList out;
        for (const ContractDraftLine &l : ContractDraft(db).find(text))
            out << l.contractid + '|' + l.line.model;
        return out;
    };
    // One row per line; a brand or model narrows to the lines.
    QCOMPARE(lines(QString()), (QStringList{contractid + "|6204", contractid + "|NU205"}));
    QCOMPARE(lines(QStringLiteral("nu2")), QStringList{contractid + "|NU205"});

    // Deleting removes the draft rows only; the numbers stay issued.
    QCOMPARE(QuoteDraft(db).remove(first).text, QStringLiteral("删除成功! "));
    QVERIFY(ContractDraft(db).remove(contractid).ok);
    QCOMPARE(rows(db, QStringLiteral("SELECT DISTINCT quoteid FROM quotetable")), QStringList{second});
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM contract")), QStringList{"0"});
    // Both quotations still have their numbers although only the second has a draft left.
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM quoteid")), QStringList{"2"});
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM contractid")), QStringList{"1"});
    QVERIFY(!QuoteDraft(db).load(first).outcome.ok);
    // A number without a draft deletes nothing and says so as success.
    QVERIFY(QuoteDraft(db).remove(first).ok);
}

QTEST_MAIN(TestQuoteContract)
#include "tst_quotecontract.moc"
