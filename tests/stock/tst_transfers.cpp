/*
 * Runs transfers out, transfers in and the safety limits straight against database schemas, with a
 * window used only for the limits. A draft is saved first; the posting takes its number, draws or
 * adds lots, adjusts the stock totals, writes the ledger and removes the draft. Expected refusals
 * are framed by snapshots of six tables, so that a partial write shows as a difference. Failures
 * in the middle of a posting are provoked by forced database errors, which have to be dropped
 * again before the good run. The slots ending in _data supply the engines and cases.
 */
#include "ForcedFailure.h"
#include "Frm_setquantity.h"
#include "MessageService.h"
#include "NumberFormat.h"
#include "StringGrid.h"
#include "TestWidgets.h"
#include "LoanFixture.h"
#include "SafetyLimits.h"
#include "TransferInDraft.h"
#include "TransferInPosting.h"
#include "TransferInPricing.h"
#include "TransferOutDraft.h"
#include "TransferOutPosting.h"

#include <QTest>

using loanfixture::kBrand;
using loanfixture::kDay;
using loanfixture::kDepot;
using loanfixture::kModel;

namespace {

// A lot "stockid|stid|quantity|pricecost|inprice|stocktime" of the
// fixture's stock.
void addLot(Database &db, const QString &lot)
{
    // The fields are read by position, so all six must be given. pricecost and inprice are
    // separate because the postings use both: the first for the profit, the second for the value
    // of what is left in a lot.
    const QStringList f = lot.split(QLatin1Char('|'));
    loanfixture::insertLot(db, {f[0], f[1].toInt(), f[2].toInt(), 0, f[3].toDouble(), f[4].toDouble(), f[5]});
}

TransferOutLine outLine(int quantity, double yesprice = 117, const QString &depot = kDepot)
{
    TransferOutLine l;
    l.model = kModel;
    l.company = kBrand;
    l.depot = depot;
    l.units = QStringLiteral("套");
    l.quantity = quantity;
    // The profit is not worked out from this price: 6 × 82.5 would give 702 - 495 = 207, while the
    // posting records 212 from the lots drawn.
    l.inprice = 82.5;
    l.yesprice = yesprice;
    l.stockid = QStringLiteral("11");
    // Comes after quantity and yesprice, which it reads to fill in the net price and the amounts.
    TransferOutDraft::price(l, 17, PriceMode::GrossLed);
    return l;
}

QString saveOut(Database &db, const QList<TransferOutLine> &lines)
{
    TransferOutHeader h;
    h.selltime = QStringLiteral("2024-03-05");
    h.client = QStringLiteral("华东机电");
    h.taskman = QStringLiteral("张三");
    h.remark2 = QStringLiteral("李四");
    h.types = QStringLiteral("税票");
    // The same 17 as in outLine; the draft stores the rate as text, apart from the prices worked
    // out with it.
    h.qrate = TransferOutDraft::rateText(17);
    const TransferOutSaveResult r = TransferOutDraft(db).save(h, lines, kDay);
    // The Qt Test macros return without a value and cannot be used in this function, so a refused
    // save is only logged and the caller's checks have to catch it.
    if (!r.outcome.ok)
        qWarning("transfer out not saved: %s", qPrintable(r.outcome.text));
    return r.sellid;
}

TransferInLine inLine(int quantity, double price, const QString &model, const QString &unit)
{
    TransferInLine l;
    l.model = model;
    l.company = kBrand;
    l.depot = kDepot;
    l.unit = unit;
    l.pack = QStringLiteral("纸盒");
    // inquantity keeps its default. Lots posted from such lines get the full quantity, 10 and 5 in
    // transferInPosts.
    l.quantity = quantity;
    l.price = price;
    l.taskman = QStringLiteral("张三");
    return l;
}

QStringList snapshot(Database &db)
{
    // Covers drafts, ledgers, lots and totals of both directions. safetyLimits relies on one entry
    // per row when it expects the size to drop by one.
    return testdb::snapshot(db, {"moveselltable", "moveselltable2", "movestocktable", "movestocktable2",
                                 "storagedetail", "storage"});
}

} // namespace

// Transfers out and in, posted through the stock core, and the safety stock
// limits, on both engines.
class TestTransfers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The draft pickers read the drafts by position.
    void columnOrder_data()
    {
        // The lists give every column in its physical place: one inserted in the middle would
        // shift those behind it.
        testdb::addColumnOrderRows(
            {{QStringLiteral("moveselltable"),
              {"sellid",   "selltime", "client",   "address",    "telephone", "noth",     "banknumber",
               "bankname", "model",    "units",    "company",    "depot",     "quantity", "mno",
               "inprice",  "noprice",  "total",    "sumtotal",   "selltotal", "taskman",  "class",
               "addressing", "calling", "yesprice", "taxtotal",  "stockid",   "remark2",  "remark1",
               "dtotal",   "stotal",   "squantity", "remark3",   "remark4",   "types",    "qrate"}},
             {QStringLiteral("movestocktable"),
              {"mno",      "stockno",  "supplier", "type",      "model",     "company",  "quantity", "depot",
               "unit",     "pack",     "class",    "coin",      "price",     "rate",     "inprice",  "pricecost",
               "retail",   "job",      "minprice", "total",     "taskman",   "costtotal", "cost",    "telephone",
               "address",  "stocktime", "inquantity", "fax",     "stotal",    "squantity"}}});
    }
    void columnOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        QCOMPARE(testdb::physicalColumns(db, table), columns);
    }

    // 6 at 117 over lots of 5 and 3, oldest first; an emptied lot older
    // than both is not met. The profit is that of the lots drawn.
    void transferOutDrawsOldestFirst_data() { testdb::addEngineRows(); }
    void transferOutDrawsOldestFirst()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("ST_0|1|0|50|50|2023-06-01"));
        // The younger lot goes in before the older one, so the order of the draw cannot come from
        // the order of insertion.
        addLot(db, QStringLiteral("ST_2|1|3|90|85|2024-02-01"));
        addLot(db, QStringLiteral("ST_1|1|5|80|80|2024-01-01"));
        loanfixture::addStockTotal(db, 8);
        const QString sellid = saveOut(db, {outLine(6)});
        QCOMPARE(sellid, QStringLiteral("mv_20240305001"));
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT noprice, dtotal, stotal, squantity, qrate FROM moveselltable")),
                 QStringList{QStringLiteral("100|柒佰零拾贰元零角零分|702|6|17%")});

        // check() leaves the draft where it is: the count below is still 1, and post() can follow.
        QVERIFY(TransferOutPosting(db).check(sellid).ok);
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT COUNT(*) FROM moveselltable")), QStringList{"1"});
        const DocumentOutcome outcome = TransferOutPosting(db).post(sellid);
        QVERIFY2(outcome.ok, qPrintable(outcome.detail));
        QCOMPARE(outcome.text, QStringLiteral("执行操作成功! "));
        // 5 come from ST_1 and 1 from ST_2. The 2 left are valued at inprice, 2 × 85 = 170, not at
        // pricecost.
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT stockid, quantity, total FROM storagedetail ORDER BY stockid")),
                 (QStringList{"ST_0|0|0", "ST_1|0|0", "ST_2|2|170"}));
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM storage")), QStringList{"2"});
        // selltotal goes by pricecost: 702 - 5 × 80 - 1 × 90 = 212.
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT sellid, client, unit, quantity, noprice, yesprice, total, "
                                                     "sumtotal, taxtotal, selltotal, qrate, alquantity, remark2 "
                                                     "FROM moveselltable2")),
                 QStringList{QStringLiteral("mv_20240305001|华东机电|套|6|100|117|600|702|102|212|17%|0|李四")});
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT COUNT(*) FROM moveselltable")), QStringList{"0"});

        // Posted once only.
        const QStringList before = snapshot(db);
        // The first posting removed the draft, so the second finds nothing under that number and
        // cannot draw the lots twice.
        QCOMPARE(TransferOutPosting(db).post(sellid).text, QStringLiteral("没有找到相应的记录! "));
        QCOMPARE(snapshot(db), before);
    }

    // Every refusal and failure leaves every table as it was, the draft
    // included.
    void transferOutRefusalsWriteNothing_data() { testdb::addEngineRows(); }
    void transferOutRefusalsWriteNothing()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("ST_1|1|6|80|80|2024-01-01"));
        loanfixture::addStockTotal(db, 6);
        const auto refused = [&](const QString &sellid, const QString &text, const QString &title) {
            // A draft saved in the argument list is stored before this snapshot is taken, so it
            // belongs to what must stay unchanged.
            const QStringList before = snapshot(db);
            const DocumentOutcome outcome = TransferOutPosting(db).post(sellid);
            // A failed check in here returns only from the lambda; the cases after it still run.
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.text, text);
            QCOMPARE(outcome.title, title);
            QCOMPARE(snapshot(db), before);
        };
        // 3 + 4 of the same stock against 6.
        refused(saveOut(db, {outLine(3), outLine(4)}), TransferOutPosting::stockText(), QStringLiteral("系统信息"));
        // The save refuses a quantity of 0; a draft holding one anyway is
        // refused at posting.
        const QString zero = saveOut(db, {outLine(1), outLine(1)});
        sql::exec(db, QStringLiteral("UPDATE moveselltable SET quantity = 0 WHERE mno = 2"));
        refused(zero, QStringLiteral("对不起数量有误，请核对后在进行！"), QStringLiteral("提示"));
        // The quantity would fit, but this depot has no stock of the model.
        refused(saveOut(db, {outLine(1, 117, QStringLiteral("二号库"))}), TransferOutPosting::stockText(),
                QStringLiteral("系统信息"));

        // The total counts 4 lent out that the lots no longer hold.
        sql::exec(db, QStringLiteral("UPDATE storage SET quantity = 10"));
        // 8 passes against the total of 10 but not against the 6 in the lots, which has a refusal
        // text of its own.
        refused(saveOut(db, {outLine(8)}), TransferOutPosting::lentOutText(), QStringLiteral("系统信息"));

        // 2 + 3 = 5 fit into the 6, so the next two refusals come from the forced errors alone.
        const QString good = saveOut(db, {outLine(2), outLine(3)});
        testdb::forceFailure(db, QStringLiteral("storagedetail"), QStringLiteral("UPDATE"), QStringLiteral("1 = 1"));
        refused(good, TransferOutPosting::drawFailedText(), QString());
        // The first error must go before the second is set, or the update of the lots would still
        // fail and the ledger case would not be tested on its own.
        testdb::dropForcedFailure(db, QStringLiteral("storagedetail"));
        testdb::forceFailure(db, QStringLiteral("moveselltable2"), QStringLiteral("INSERT"), QStringLiteral("1 = 1"));
        refused(good, QStringLiteral("执行操作失败! "), QStringLiteral("系统信息"));
        testdb::dropForcedFailure(db, QStringLiteral("moveselltable2"));
        // The same draft posts after both failures, so they left it whole; 6 - 5 = 1 remains in
        // the lot.
        QVERIFY(TransferOutPosting(db).post(good).ok);
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM storagedetail")), QStringList{"1"});
    }

    // A line whose amount was lost on the way is never posted, out or in:
    // the posting refuses it with its cause and writes nothing.
    void lostAmountsAreNotPosted_data()
    {
        // The test body fetches only the direction; the engine is there for the schema macro.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("out");
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s transfer out", engine) << engine << true;
            QTest::addRow("%s transfer in", engine) << engine << false;
        }
    }
    void lostAmountsAreNotPosted()
    {
        QFETCH(bool, out);
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        addLot(db, QStringLiteral("ST_1|1|6|80|80|2024-01-01"));
        loanfixture::addStockTotal(db, 6);
        TransferInHeader header{{}, QStringLiteral("北方轴承厂"), QStringLiteral("税票"), QStringLiteral("人民币"), 100};
        const QString number = out ? saveOut(db, {outLine(1), outLine(2)})
                                   : TransferInDraft(db)
                                         .save(header, 1, {inLine(10, 60, kModel, QStringLiteral("套")),
                                                           inLine(5, 80, kModel, QStringLiteral("套"))},
                                               kDay)
                                         .stockno;
        // The save works the amounts out itself, so the loss is made by hand. Price and quantity
        // stay as they were, which is what the 0 contradicts.
        sql::exec(db, out ? QStringLiteral("UPDATE moveselltable SET sumtotal = 0 WHERE mno = 2")
                          : QStringLiteral("UPDATE movestocktable SET total = 0 WHERE mno = 2"));
        const QStringList before = snapshot(db);
        const DocumentOutcome outcome = out ? TransferOutPosting(db).post(number) : TransferInPosting(db).post(number);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.text, QStringLiteral("执行操作失败! "));
        // The cause names the line by its number and model, so that it can be found in the
        // document.
        QCOMPARE(outcome.cause, QStringLiteral("原因：第2行（6204）的金额为0，与单价和数量不符。"));
        QCOMPARE(snapshot(db), before);
    }

    // The other price and the amounts from the price the mode names.
    void transferOutPricing()
    {
        // Only the quantity and the leading price are filled in; price() writes the rest into the
        // same line. 117 / 1.17 = 100, and the tax is 2 × 17 = 34.
        TransferOutLine gross;
        gross.quantity = 2;
        gross.yesprice = 117;
        TransferOutDraft::price(gross, 17, PriceMode::GrossLed);
        QCOMPARE(QStringList({numfmt::formatFixed(gross.noprice, 7), numfmt::formatFixed(gross.total, 7),
                              numfmt::formatFixed(gross.sumtotal, 2), numfmt::formatFixed(gross.taxtotal, 2)}),
                 QStringList({"100.0000000", "200.0000000", "234.00", "34.00"}));
        TransferOutLine net;
        net.quantity = 3;
        net.noprice = 10;
        // Here yesprice is a result: 10 × 1.13 = 11.30, and the tax is 3 × 1.30 = 3.90.
        TransferOutDraft::price(net, 13, PriceMode::NetLed);
        QCOMPARE(numfmt::formatFixed(net.yesprice, 2), QStringLiteral("11.30"));
        QCOMPARE(numfmt::formatFixed(net.taxtotal, 2), QStringLiteral("3.90"));
        QCOMPARE(TransferOutDraft::rateText(17), QStringLiteral("17%"));
        // Decimals appear only where the rate has them.
        QCOMPARE(TransferOutDraft::rateText(6.5), QStringLiteral("6.5%"));
    }

    // 10 @ 60 and 5 @ 80 share an extra cost of 100 by amount; sale prices
    // from the factors at one decimal.
    void transferInPricing_data()
    {
        QTest::addColumn<double>("retail");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("prices"); // inprice|pricecost|retail|job|minprice|costtotal
        const QStringList shared{"60|66|85.8|79.2|72.6|660", "80|88|114.4|105.6|96.8|440"};
        QTest::newRow("shared") << 1.3 << 1.0 << 100.0 << QString() << shared;
        // Expects the prices of the row before: the unrounded 1.34 would make the first retail
        // price 66 × 1.34 = 88.44 instead of 85.8.
        QTest::newRow("factor 1.34 as 1.3") << 1.34 << 1.0 << 100.0 << QString() << shared;
        QTest::newRow("no extra cost") << 1.3 << 1.0 << 0.0 << QString()
                                       << QStringList{"60|60|78|72|66|600", "80|80|104|96|88|400"};
        // The price is multiplied by the rate first and the factors apply to the result: 60 × 7.5
        // = 450, then 450 × 1.3 = 585 and 10 × 450 = 4500.
        QTest::newRow("foreign") << 1.3 << 7.5 << 0.0 << QString()
                                 << QStringList{"450|450|585|540|495|4500", "600|600|780|720|660|3000"};
        QTest::newRow("rate 0") << 1.3 << 0.0 << 100.0 << TransferInPricing::rateText() << QStringList();
        // Refused without an extra cost as well, so the check of the rate does not depend on there
        // being one.
        QTest::newRow("rate below 0") << 1.3 << -1.0 << 0.0 << TransferInPricing::rateText() << QStringList();
    }
    void transferInPricing()
    {
        QFETCH(double, retail);
        QFETCH(double, rate);
        QFETCH(double, cost);
        QFETCH(QString, refusal);
        QFETCH(QStringList, prices);
        // Quantity, price and rate go in; price() writes its results into the same list.
        QList<TransferInPrice> lines{{10, 60, rate}, {5, 80, rate}};
        QCOMPARE(TransferInPricing(SaleFactors::of(retail, 1.2, 1.1)).price(lines, cost), refusal);
        QStringList got;
        for (const TransferInPrice &l : lines) {
            // A refusal must leave the lines unpriced; got then stays empty and matches the empty
            // list of the refused rows.
            if (refusal.isEmpty())
                got << QStringList{QString::number(l.inprice), QString::number(l.pricecost), QString::number(l.retail),
                                   QString::number(l.job), QString::number(l.minprice), QString::number(l.costtotal)}
                           .join(QLatin1Char('|'));
            else
                QCOMPARE(l.pricecost, 0.0);
        }
        QCOMPARE(got, prices);

        // An extra cost with nothing to share it over.
        QList<TransferInPrice> free{{10, 0, 1}};
        // 10 pieces at a price of 0 have an amount of 0, so a share by amount would divide by
        // zero.
        QCOMPARE(TransferInPricing(SaleFactors::of(1.3, 1.2, 1.1)).price(free, 100), TransferInPricing::costText());
    }

    // One lot per line with its line number, the ledger, the stock raised
    // where it exists and created where it does not.
    void transferInPosts_data() { testdb::addEngineRows(); }
    void transferInPosts()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        sql::exec(db, QStringLiteral("INSERT INTO mycompany (name, retail, job, minp) VALUES ('泽尔莫拉', 1.34, 1.2, 1.1)"));
        // The factor is already rounded when it is read, before any price is worked out.
        QCOMPARE(SaleFactors::read(db).retail, 1.3);
        // Only 6204 has a total, so the two lines go different ways at the posting: one raises a
        // total, the other creates it.
        loanfixture::addStockTotal(db, 4);
        TransferInHeader header{{}, QStringLiteral("北方轴承厂"), QStringLiteral("税票"), QStringLiteral("人民币"), 100};
        const QList<TransferInLine> lines{inLine(10, 60, kModel, QStringLiteral("套")),
                                          inLine(5, 80, QStringLiteral("6205"), QStringLiteral("个"))};
        TransferInDraft drafts(db);
        const QStringList empty = snapshot(db);
        // The second argument is the rate. The save refuses 0 with the text of the pricing.
        QCOMPARE(drafts.save(header, 0, lines, kDay).outcome.text, TransferInPricing::rateText());
        TransferInHeader noSupplier = header;
        noSupplier.supplier.clear();
        QCOMPARE(drafts.save(noSupplier, 1, lines, kDay).outcome.text, QStringLiteral("请填写完整信息，然后在保存! "));
        QCOMPARE(snapshot(db), empty);
        const QString stockno = drafts.save(header, 1, lines, kDay).stockno;
        QCOMPARE(stockno, QStringLiteral("ms_20240305001"));
        // The picker lists each draft once; 入库's check runs the posting and keeps nothing.
        const QList<TransferInDraftSummary> found = drafts.find(QStringLiteral("620"));
        // 620 is part of both models, 6204 and 6205, yet the document is found once, with 10 + 5 =
        // 15 pieces. stotal is 600 + 400, without the extra cost of 100.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().squantity, 15);
        QCOMPARE(found.first().stotal, 1000.0);
        QVERIFY(drafts.find(QStringLiteral("7000")).isEmpty());
        QCOMPARE(drafts.load(stockno).lines.size(), 2);
        const QStringList saved = snapshot(db);
        QVERIFY(TransferInPosting(db).check(stockno).ok);
        QCOMPARE(snapshot(db), saved);

        // The total of 6204 needs an update, that of 6205 an insert. The error therefore hits a
        // posting that can be partly done, and all of it has to be undone.
        testdb::forceFailure(db, QStringLiteral("storage"), QStringLiteral("INSERT"), QStringLiteral("1 = 1"));
        const QStringList before = snapshot(db);
        QCOMPARE(TransferInPosting(db).post(stockno).text, QStringLiteral("执行操作失败! "));
        QCOMPARE(snapshot(db), before);
        testdb::dropForcedFailure(db, QStringLiteral("storage"));

        const DocumentOutcome outcome = TransferInPosting(db).post(stockno);
        QVERIFY2(outcome.ok, qPrintable(outcome.detail));
        // The extra cost goes into pricecost (66 and 88), while total stays quantity times
        // inprice: 10 × 60 = 600.
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT stockid, stid, model, supplier, quantity, pricecost, "
                                                     "inprice, retail, job, minprice, total, stocktime "
                                                     "FROM storagedetail ORDER BY stid")),
                 (QStringList{"ms_20240305001|1|6204|北方轴承厂|10|66|60|85.8|79.2|72.6|600|2024-03-05",
                              "ms_20240305001|2|6205|北方轴承厂|5|88|80|114.4|105.6|96.8|400|2024-03-05"}));
        // The existing total gets 4 + 10 = 14 and nothing else: its unit and pack stay NULL
        // although the line has them. The new total takes both from its line, and its limits stay
        // NULL.
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT model, unit, pack, quantity, lowquantity, highquantity "
                                                     "FROM storage ORDER BY model"),
                                  {}, QStringLiteral("null")),
                 (QStringList{"6204|null|null|14|null|null", "6205|个|纸盒|5|null|null"}));
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT stid, quantity, costtotal, alquantity FROM movestocktable2 "
                                                     "ORDER BY stid")),
                 (QStringList{"1|10|660|0", "2|5|440|0"}));

        const QStringList posted = snapshot(db);
        QCOMPARE(TransferInPosting(db).post(stockno).text, QStringLiteral("没有找到相应的记录! "));
        QCOMPARE(snapshot(db), posted);
        // The posting has already removed the draft, so there is none to delete.
        QCOMPARE(drafts.remove(stockno).text, QStringLiteral("删除失败! "));

        // The quantity taken into stock is the line's own, not the quantity sent.
        TransferInLine partly = inLine(10, 60, kModel, QStringLiteral("套"));
        partly.inquantity = 8;
        const QString partlyNo = drafts.save(header, 1, {partly}, kDay).stockno;
        // Checked on the draft alone: the 8 survives save and load and is not overwritten by the
        // quantity of 10.
        QCOMPARE(drafts.load(partlyNo).lines.value(0).inquantity, 8);
    }

    // All rows checked before any is written; an empty limit is left as it
    // is, NULL included.
    void safetyLimits_data() { testdb::addEngineRows(); }
    void safetyLimits()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        for (const char *row : {"6204|SKF|一号库|5|null|8", "6205|NSK|一号库|3|2|null", "6206|SKF|二号库|1|1|2"}) {
            const QStringList f = QString::fromUtf8(row).split(QLatin1Char('|'));
            // The word null in the row text is bound as SQL NULL, so searches and saves meet
            // limits that are not set.
            sql::exec(db,
                      QStringLiteral("INSERT INTO storage (model, company, depot, quantity, lowquantity, highquantity) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {f[0], f[1], f[2], f[3].toInt(), f[4] == "null" ? QVariant() : QVariant(f[4].toInt()),
                       f[5] == "null" ? QVariant() : QVariant(f[5].toInt())});
        }
        SafetyLimits limits(db);
        // low and high are texts, and a NULL limit arrives as an empty one; that is how 6204||8
        // comes about.
        const auto models = [](const QList<StockLimitRow> &rows) {
            QStringList m;
            for (const StockLimitRow &r : rows)
                m << r.stock.model + QLatin1Char('|') + r.low + QLatin1Char('|') + r.high;
            return m;
        };
        // The search for unset limits ignores the text: 6206 is asked for, but it has both limits
        // and is left out.
        QCOMPARE(models(limits.search(SafetyLimits::Search::Unset, QStringLiteral("6206"))),
                 (QStringList{"6204||8", "6205|2|"}));
        QCOMPARE(models(limits.search(SafetyLimits::Search::Brand, QStringLiteral("KF"))),
                 (QStringList{"6204||8", "6206|1|2"}));
        QCOMPARE(models(limits.search(SafetyLimits::Search::Model, {})).size(), 3);
        // One limit is enough to count as set. Here the text does narrow the result: 6204 and 6206
        // have limits too but are of another brand.
        QCOMPARE(models(limits.search(SafetyLimits::Search::Set, QStringLiteral("NSK"))), QStringList{"6205|2|"});

        QList<StockLimitRow> rows = limits.search(SafetyLimits::Search::Model, {});
        // The first two rows are acceptable, the -3 included; the 1.5 in the last one is not. The
        // good rows must not be written either.
        rows[0].low = QStringLiteral("5");
        rows[1].low = QStringLiteral("-3");
        rows[2].high = QStringLiteral("1.5");
        const QStringList before = snapshot(db);
        int failed = -1;
        QCOMPARE(limits.save(rows, &failed).text, QStringLiteral("执行失败! "));
        // The index counts from 0 in the list handed in, so 2 is the row with 1.5.
        QCOMPARE(failed, 2);
        QCOMPARE(snapshot(db), before);

        // A stock total gone meanwhile refuses the whole save.
        rows[2].high = QStringLiteral("9");
        sql::exec(db, QStringLiteral("DELETE FROM storage WHERE model = '6206'"));
        QCOMPARE(limits.save(rows).text, QStringLiteral("执行失败! "));
        // One entry fewer for the deleted 6206; only the number of entries is compared here.
        QCOMPARE(snapshot(db).size(), before.size() - 1);

        rows.removeLast();
        QCOMPARE(limits.save(rows).text, QStringLiteral("执行成功! "));
        // The empty limit of 6205 is still NULL, not 0, and its -3 is stored as typed.
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT model, lowquantity, highquantity FROM storage ORDER BY model"),
                                  {}, QStringLiteral("null")),
                 (QStringList{"6204|5|8", "6205|-3|null"}));
    }

    // The window as a user runs it: list the totals missing a limit, type a
    // minimum, save; a limit that is not a whole number keeps the grid.
    void safetyLimitsWindow_data() { testdb::addEngineRows(); }
    void safetyLimitsWindow()
    {
        TESTDB_OPEN_SCHEMA(scratch, stockMovesCatalogue());
        loanfixture::addStockTotal(db, 7);
        msgbox::ScriptedResponder boxes;
        Tsetquantity window(db);
        // The window lives on the stack; if it deleted itself on closing, the end of the scope
        // would destroy it a second time.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        // Saving is offered only after a search has filled the grid.
        QVERIFY(!testui::enabled(&window, "bsSkinButton6"));
        testui::press(&window, "bsSkinButton1");
        QVERIFY(testui::enabled(&window, "bsSkinButton6"));
        StringGrid *grid = window.StringGrid1;
        QCOMPARE(grid->cell(Tsetquantity::Model, 1), kModel);
        QCOMPARE(grid->cell(Tsetquantity::Quantity, 1), QStringLiteral("7"));
        QVERIFY(!grid->isColumnEditable(Tsetquantity::Quantity));

        grid->setCurrentCell(Tsetquantity::Low, 1);
        testui::typeKeys(*grid, QStringLiteral("1.5"));
        testui::keyPress(*grid, Qt::Key_Return);
        // The grid takes the text as typed; whether it is a whole number is decided at the save.
        QCOMPARE(grid->cell(Tsetquantity::Low, 1), QStringLiteral("1.5"));
        boxes.answer(true);
        testui::press(&window, "bsSkinButton6");
        QCOMPARE(boxes.texts().last(), QStringLiteral("执行失败! "));
        QCOMPARE(grid->cell(Tsetquantity::Low, 1), QStringLiteral("1.5"));

        grid->setCell(Tsetquantity::Low, 1, QStringLiteral("3"));
        boxes.answer(true);
        testui::press(&window, "bsSkinButton6");
        QCOMPARE(boxes.texts().last(), QStringLiteral("执行成功! "));
        // A successful save empties the grid, whereas the refused one above kept the entry to be
        // corrected.
        QVERIFY(grid->cell(Tsetquantity::Model, 1).isEmpty());
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT lowquantity, highquantity FROM storage"), {},
                                  QStringLiteral("null")),
                 QStringList{"3|null"});
        // Saved: 退出 closes without a question.
        boxes.clear();
        testui::press(&window, "bsSkinButton9");
        QVERIFY(boxes.shown().isEmpty());
    }
};

// The class is declared in this .cpp, so its moc output has to be included below; without it the
// test does not link.
QTEST_MAIN(TestTransfers)
#include "tst_transfers.moc"
