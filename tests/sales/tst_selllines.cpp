/*
 * Follows one sales line from typed text to the row that is saved, and checks amounts written out
 * in Chinese capitals. SellLineEntry checks quantity and price against stock and cost, then writes
 * the grid cells; recalcRow reworks such cells in place, and SellLine reads them for saving. Cells
 * are text, so the expected strings fix the number of decimals as well as the values. Each slot
 * ending in _data fills the table for its namesake, which Qt Test runs once per row.
 */
#include "GridCells.h"
#include "MoneyToCapitals.h"
#include "NumberText.h"
#include "SellLine.h"
#include "SellLineEntry.h"
#include "StockBatchLookup.h"

#include <QTest>

#include <limits>

using namespace sell;

class TestSellLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void capitals_data();
    void capitals();
    void lineDialogChecks_data();
    void lineDialogChecks();
    void lineDialogWritesTheRow_data();
    void lineDialogWritesTheRow();
    void gridArithmetic_data();
    void gridArithmetic();
    void costShownOnlyWithRightW_data();
    void costShownOnlyWithRightW();
    void rateTextRoundTrip();
    void gridRowAsSaved();
};

// Every place from the first non-zero digit down to the fen keeps its unit, zeros included:
// 20500.3 gives 2 万, 0 仟, 5 佰, 0 拾, 0 元, 3 角, 0 分. Places in front of that digit are dropped, so
// 0.05 is just 伍分.
void TestSellLines::capitals_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("123.45") << 123.45 << "壹佰贰拾叁元肆角伍分";
    QTest::newRow("100 keeps its zeros") << 100.0 << "壹佰零拾零元零角零分";
    QTest::newRow("1") << 1.0 << "壹元零角零分";
    QTest::newRow("0.5") << 0.5 << "伍角零分";
    QTest::newRow("0.05") << 0.05 << "伍分";
    QTest::newRow("20500.3") << 20500.3 << "贰万零仟伍佰零拾零元叁角零分";
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 fen are true ties: the first goes down
    // to 12, the second up to 38.
    QTest::newRow("half fen to even, down") << 0.125 << "壹角贰分";
    QTest::newRow("half fen to even, up") << 0.375 << "叁角捌分";
    QTest::newRow("10^11") << 1e11 << "壹仟零佰零拾零亿零仟零佰零拾零万零仟零佰零拾零元零角零分";
    QTest::newRow("10^12 goes on with 万") << 1e12 << "壹万零仟零佰零拾零亿零仟零佰零拾零万零仟零佰零拾零元零角零分";
    QTest::newRow("zero") << 0.0 << "输入参数应大于零。";
    QTest::newRow("negative") << -5.0 << "输入参数应大于零。";
    // NaN compares false with any number, so a plain "amount <= 0" test would let it through.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "输入参数应大于零。";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "输入参数过大。";
}

void TestSellLines::capitals()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(MoneyToCapitals(amount), text);
}

// The first row sits on both limits: 5 pieces out of 5, and a price of 10.5 against a cost of
// 10.5, must pass with no refusal and no below-cost mark.
void TestSellLines::lineDialogChecks_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("belowCost");
    QTest::addColumn<bool>("mayUndercut");
    // Stock total 5, average cost 10.5.
    QTest::newRow("whole stock at cost") << "5" << "10.5" << "" << "" << false << false;
    QTest::newRow("above stock") << "6" << "20" << "W" << "销售数量大于库存不能执行，请重输在确定! " << false << false;
    QTest::newRow("no quantity") << "" << "20" << "W" << "数量和销售价格不能为空! " << false << false;
    QTest::newRow("no price") << "2" << " " << "W" << "数量和销售价格不能为空! " << false << false;
    // A price below cost is no refusal, so that text stays empty. 10.49 is under 10.5 in both
    // rows, and the W in the rights decides mayUndercut.
    QTest::newRow("below cost with W") << "2" << "10.49" << "AH2W" << "" << true << true;
    QTest::newRow("below cost without W") << "2" << "10.49" << "AH2" << "" << true << false;
}

void TestSellLines::lineDialogChecks()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, rights);
    QFETCH(QString, refusal);
    QFETCH(bool, belowCost);
    QFETCH(bool, mayUndercut);
    const SellLineCheck c = SellLineEntry{quantity, price}.check({5, 10.5}, rights);
    QCOMPARE(c.refusal, refusal);
    QCOMPARE(c.belowCost, belowCost);
    // In the other rows the false in the table is only a filler, not an expectation.
    if (belowCost)
        QCOMPARE(c.mayUndercut, mayUndercut);

    // A lone point is no price: the standard conversion error, nothing written.
    QVERIFY_THROWS_EXCEPTION(NotANumber, (SellLineEntry{QStringLiteral("1"), QStringLiteral(".")}.check({5, 10.5}, {})));
}

// The leading price stays as typed and the other is derived with four decimals: 117 / 1.17 gives
// 100.0000. Amounts are not padded: 3 * 117 = 351 gross, 300 net, 51 tax.
void TestSellLines::lineDialogWritesTheRow_data()
{
    QTest::addColumn<bool>("grossLed");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("prices");  // net, gross
    QTest::addColumn<QStringList>("amounts"); // net, gross, tax
    QTest::newRow("gross-led 17%") << true << 17.0 << "3" << "117" << QStringList{"100.0000", "117"}
                                   << QStringList{"300", "351", "51"};
    QTest::newRow("net-led 17%") << false << 17.0 << "2" << "100" << QStringList{"100", "117.0000"}
                                 << QStringList{"200", "234", "34"};
    QTest::newRow("gross-led 0%") << true << 0.0 << "1" << "50" << QStringList{"50.0000", "50"}
                                  << QStringList{"50", "50", "0"};
}

void TestSellLines::lineDialogWritesTheRow()
{
    QFETCH(bool, grossLed);
    QFETCH(double, rate);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QStringList, prices);
    QFETCH(QStringList, amounts);
    PickedBatch batch;
    batch.model = QStringLiteral("6204");
    batch.company = QStringLiteral("SKF");
    batch.unit = QStringLiteral("套");
    batch.bearingClass = QStringLiteral("深沟球");
    batch.depot = QStringLiteral("一号库");
    const QStringList cells = SellLineEntry{quantity, price}.line(batch, {5, 10.5}, rate,
                                                                  grossLed ? PriceMode::GrossLed : PriceMode::NetLed);
    QCOMPARE(cells.size(), int(ColumnCount));
    // The mid() calls rely on neighbouring columns, so a change in the column order breaks them.
    // The cost is the stock's 10.5, written with two decimals.
    QCOMPARE(cells.mid(Model, 4), (QStringList{"6204", "SKF", quantity, "10.50"}));
    QCOMPARE(cells.mid(NetPrice, 2), prices);
    QCOMPARE(cells.mid(Unit, 3), (QStringList{"套", "深沟球", "一号库"}));
    QCOMPARE((QStringList{cells[NetAmount], cells[GrossAmount], cells[Tax]}), amounts);
    QCOMPARE(cells[Profit], QStringLiteral("0"));
    QCOMPARE(cells[StockRef], QStringLiteral("11"));
}

void TestSellLines::gridArithmetic_data()
{
    QTest::addColumn<bool>("grossLed");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QStringList>("typed");    // quantity, net price, gross price
    QTest::addColumn<QStringList>("computed"); // net price, gross price, net amount, gross amount, tax
    QTest::newRow("gross-led 17%") << true << 17.0 << QStringList{"2", "", "117"}
                                   << QStringList{"100.0000000", "117", "200.0000000", "234.00", "34.00"};
    QTest::newRow("net-led 0% copies the price") << false << 0.0 << QStringList{"3", "12.5", ""}
                                                 << QStringList{"12.5", "12.50", "37.5000000", "37.50", "0.00"};
    // Prices are derived even without a quantity, but the amounts stay empty rather than becoming
    // zero.
    QTest::newRow("no quantity yet") << true << 17.0 << QStringList{"", "", "117"}
                                     << QStringList{"100.0000000", "117", "", "", ""};
    // The typed point stays in its cell and nothing is derived from it; the dialog throws
    // NotANumber for the same text.
    QTest::newRow("a lone point computes nothing") << false << 17.0 << QStringList{"2", ".", ""}
                                                   << QStringList{".", "", "", "", ""};
}

void TestSellLines::gridArithmetic()
{
    QFETCH(bool, grossLed);
    QFETCH(double, rate);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, computed);
    QStringList cells(ColumnCount);
    cells[Quantity] = typed[0];
    cells[NetPrice] = typed[1];
    cells[GrossPrice] = typed[2];
    recalcRow(cells, rate, grossLed ? PriceMode::GrossLed : PriceMode::NetLed);
    QCOMPARE((QStringList{cells[NetPrice], cells[GrossPrice], cells[NetAmount], cells[GrossAmount], cells[Tax]}),
             computed);
}

void TestSellLines::costShownOnlyWithRightW_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("shown");
    QTest::newRow("with W") << "AH2W" << "95.5";
    QTest::newRow("without W") << "AH2J3" << "####";
    QTest::newRow("no rights") << "" << "####";
}

void TestSellLines::costShownOnlyWithRightW()
{
    QFETCH(QString, rights);
    QFETCH(QString, shown);
    QCOMPARE(StockBatchLookup::costText(95.5, rights), shown);
}

void TestSellLines::rateTextRoundTrip()
{
    QCOMPARE(rateText(17), QStringLiteral("17%"));
    QCOMPARE(rateText(6.5), QStringLiteral("6.5%"));
    double rate = 0;
    QVERIFY(parseRateText(QStringLiteral("13%"), &rate));
    QCOMPARE(rate, 13.0);
    // A failed parse leaves the caller's variable alone, so the 13 from the call before must still
    // be there.
    QVERIFY(!parseRateText(QString(), &rate));
    QCOMPARE(rate, 13.0);
}

// Saving rounds by column: the net price to four decimals (100.0034188 to 100.0034), the gross
// price and the amounts to two (200.0068376 to 200.01). The cost drops its trailing zero and the
// model its outer spaces.
void TestSellLines::gridRowAsSaved()
{
    QStringList cells(ColumnCount);
    cells[Model] = QStringLiteral(" 6204 ");
    cells[Company] = QStringLiteral("SKF");
    cells[Quantity] = QStringLiteral("2");
    cells[CostPrice] = QStringLiteral("92.50");
    cells[NetPrice] = QStringLiteral("100.0034188");
    cells[GrossPrice] = QStringLiteral("117.004");
    cells[NetAmount] = QStringLiteral("200.0068376");
    cells[GrossAmount] = QStringLiteral("234.008");
    cells[Profit] = QStringLiteral("0");
    cells[Tax] = QStringLiteral("34.0011624");
    cells[StockRef] = QStringLiteral("11");
    const SellLine line = SellLine::fromCells(cells);
    QCOMPARE(line.model, QStringLiteral("6204"));
    QCOMPARE(line.savedCells().mid(Model, 14),
             (QStringList{"6204", "SKF", "2", "92.5", "100.0034", "117.00", "", "", "", "200.01", "234.01", "0.00",
                          "34.00", "11"}));
    QCOMPARE(line.rounded().sumtotal, 234.01);
    QCOMPARE(SellLine::fromCells(line.toCells()).taxtotal, line.taxtotal);

    // A quantity that is no whole number stops the save with the conversion's text.
    cells[Quantity] = QStringLiteral("2.5");
    QVERIFY_THROWS_EXCEPTION(InvalidCell, SellLine::fromCells(cells));
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestSellLines)
#include "tst_selllines.moc"
