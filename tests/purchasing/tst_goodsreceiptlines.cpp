/*
 * Checks how a goods receipt line is typed, turned into text cells, parsed back and priced,
 * without opening a window. A typed entry yields one row of cells, a GoodsReceiptLine converts to
 * and from such rows, and lists of lines go through CostAllocation, which spreads an extra cost
 * and derives the sale prices. Bad input is reported in different ways, and each is covered: a
 * message from refusal(), an exception while numbers or cells are parsed, and a result with ok
 * false from the allocation.
 */
#include "CompanyRecord.h"
#include "CostAllocation.h"
#include "GoodsReceiptLine.h"
#include "ReceivingLineEntry.h"
#include "GridLines.h"
#include "NumberText.h"

#include <QTest>

using namespace goodsreceipt;

// QtTest calls a slot once for every row its "_data" partner adds, or just once when it has no
// partner. The pairing is by name, so both must be renamed together.
class TestGoodsReceiptLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineDialogRefusesIncompleteLines_data();
    void lineDialogRefusesIncompleteLines();
    void lineDialogWritesTheRow();
    void cellsRoundTripAndBadCells_data();
    void cellsRoundTripAndBadCells();
    void allocation_data();
    void allocation();
    void zeroDivisorIsRefused_data();
    void zeroDivisorIsRefused();
    void factorsAndMarkups();
};

namespace {

// The price and rate defaults suit cases that supply the local price and amount directly. The save
// case does the reverse: it leaves inprice and total at 0 and gives price and rate.
GoodsReceiptLine line(int quantity, double inprice, double total, double price = 0, double rate = 1)
{
    GoodsReceiptLine l;
    l.model = QStringLiteral("6204");
    l.quantity = quantity;
    l.inprice = inprice;
    l.total = total;
    l.price = price;
    l.rate = rate;
    return l;
}

using Lines = QList<GoodsReceiptLine>;

} // namespace

void TestGoodsReceiptLines::lineDialogRefusesIncompleteLines_data()
{
    QTest::addColumn<QString>("blank");
    for (const char *field : {"model", "company", "quantity", "price", "amount"})
        QTest::newRow(field) << QString::fromLatin1(field);
}

void TestGoodsReceiptLines::lineDialogRefusesIncompleteLines()
{
    QFETCH(QString, blank);
    // The fifth value is inquantity, which has no blank case in the data table.
    ReceivingLineEntry e{"6204", "SKF", "3", "2", "3", "6.00"};
    // The complete entry must pass first; otherwise the refusal below could come from something
    // other than the blanked field.
    QCOMPARE(e.refusal(), QString());
    // Any name not matched earlier falls through to amount, so a new data row also needs its own
    // branch here.
    QString *field = blank == "model" ? &e.model : blank == "company" ? &e.company : blank == "quantity" ? &e.quantity
                   : blank == "price" ? &e.price : &e.amount;
    *field = QStringLiteral("  ");
    // Two spaces count as blank, and the same message is expected whichever field is missing.
    QCOMPARE(e.refusal(), QStringLiteral("请添写完整的信息! "));
}

void TestGoodsReceiptLines::lineDialogWritesTheRow()
{
    QCOMPARE(ReceivingLineEntry::amountFor("3", "2.5"), QStringLiteral("7.50"));
    QCOMPARE(ReceivingLineEntry::amountFor("", "2.5"), QString()); // price typed before the quantity

    // Quantity 10 and inquantity 8 differ on purpose, so a mix-up of the two columns shows. The
    // spaces around the model must be gone from the cell.
    ReceivingLineEntry e{" 6204 ", "SKF", "10", "2", "8", ReceivingLineEntry::amountFor("10", "2"),
                            "一号库", "套", "纸盒", "深沟球", "张三", "2024-3-5"};
    // The rate is applied here, not in the entry: 2 x 6.8 = 13.6 for the local price and 10 x 13.6
    // = 136 for the total, while the typed amount was 20.00.
    const QStringList cells = e.toCells(QStringLiteral("6.8"));
    QCOMPARE(cells.size(), int(ColumnCount));
    QCOMPARE(cells[Model], QStringLiteral("6204"));
    QCOMPARE(cells[InQuantity], QStringLiteral("8")); // keeps its own value
    QCOMPARE(cells[Rate], QStringLiteral("6.8"));
    QCOMPARE(cells[InPrice], QStringLiteral("13.6")); // unrounded
    QCOMPARE(cells[Total], QStringLiteral("136"));
    QCOMPARE(cells[StockTime], QStringLiteral("2024-3-5"));

    // A rate that is no number stops before anything is written.
    QVERIFY_THROWS_EXCEPTION(NotANumber, e.toCells(QString()));

    // What belongs to one line is emptied, while the warehouse and the person stay for the next
    // line.
    e.clearForNextLine();
    QVERIFY(e.model.isEmpty() && e.quantity.isEmpty() && e.price.isEmpty() && e.inquantity.isEmpty() && e.amount.isEmpty());
    QCOMPARE(e.depot, QStringLiteral("一号库"));
    QCOMPARE(e.taskman, QStringLiteral("张三"));
}

void TestGoodsReceiptLines::cellsRoundTripAndBadCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("blank number is 0") << int(Retail) << "" << "";
    QTest::newRow("date with slashes") << int(StockTime) << "2024/3/5" << "";
    QTest::newRow("price") << int(Price) << "1.2.3" << "输入的数据有误! \n原因：“1.2.3”不是有效的数字。";
    QTest::newRow("quantity") << int(Quantity) << "2.5" << "输入的数据有误! \n原因：“2.5”不是有效的整数。";
    QTest::newRow("date") << int(StockTime) << "2024-13-01" << "输入的数据有误! \n原因：“2024-13-01”不是有效的日期。";
}

void TestGoodsReceiptLines::cellsRoundTripAndBadCells()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The figures agree with each other: 2 x 6.8 = 13.6 and 3 x 13.6 = 40.8. Comparing the cell
    // texts before and after covers every column at once.
    GoodsReceiptLine l = line(3, 13.6, 40.8, 2, 6.8);
    l.company = QStringLiteral("SKF");
    l.stocktime = QDate(2024, 3, 5);
    QStringList cells = l.toCells();
    QCOMPARE(GoodsReceiptLine::fromCells(cells).toCells(), cells);
    GridLines grid(ColumnCount, 3);
    l.toGrid(grid, 2);
    QCOMPARE(GoodsReceiptLine::fromGrid(grid, 2).toCells(), cells);

    // One cell of a good row is replaced, so the outcome depends on that cell alone.
    cells[column] = text;
    if (message.isEmpty()) {
        // Returning normally is the whole check for accepted text; an InvalidCell thrown here
        // would not be caught.
        GoodsReceiptLine::fromCells(cells);
        return;
    }
    try {
        GoodsReceiptLine::fromCells(cells);
        QFAIL("accepted");
    } catch (const InvalidCell &e) {
        QCOMPARE(e.message(), message);
        // The exception also has to name the offending column, not just carry the right text.
        QCOMPARE(e.column(), column);
    }
}

void TestGoodsReceiptLines::allocation_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<double>("cost");
    QTest::addColumn<bool>("atSave");
    QTest::addColumn<QList<double>>("pricecost");
    QTest::addColumn<QList<double>>("costtotal");
    QTest::addColumn<QList<double>>("sale"); // retail, wholesale, minimum of each line

    // Each line's share is cost x line total / sum of totals. With totals 300 and 100 and a cost
    // of 100, the shares are 75 and 25, giving 375 / 3 = 125 and 125 / 1 = 125 per piece.
    QTest::newRow("no extra cost") << Lines{line(3, 100, 300), line(1, 100, 100)} << 0.0 << false
                                   << QList<double>{100, 100} << QList<double>{300, 100}
                                   << QList<double>{130, 120, 110, 130, 120, 110};
    QTest::newRow("cost spread by amount") << Lines{line(3, 100, 300), line(1, 100, 100)} << 100.0 << false
                                           << QList<double>{125, 125} << QList<double>{375, 125}
                                           << QList<double>{162.5, 150, 137.5, 162.5, 150, 137.5};
    QTest::newRow("full precision at pricing") << Lines{line(3, 1, 3), line(1, 1, 1)} << 1.0 << false
                                               << QList<double>{1.25, 1.25} << QList<double>{3.75, 1.25}
                                               << QList<double>{1.625, 1.5, 1.375, 1.625, 1.5, 1.375};
    // At a save the local price and amount are recomputed from price x rate
    // and everything is rounded as the save rounds.
    QTest::newRow("save recomputes and rounds") << Lines{line(3, 0, 0, 2, 6.8), line(1, 0, 0, 1, 1)} << 10.0 << true
                                                << QList<double>{16.85, 1.24} << QList<double>{50.5608, 1.2392}
                                                << QList<double>{21.91, 20.22, 18.54, 1.61, 1.49, 1.36};
}

void TestGoodsReceiptLines::allocation()
{
    QFETCH(Lines, lines);
    QFETCH(double, cost);
    QFETCH(bool, atSave);
    QFETCH(QList<double>, pricecost);
    QFETCH(QList<double>, costtotal);
    QFETCH(QList<double>, sale);
    const PriceFactors factors{1.3, 1.2, 1.1};
    const AllocationResult r = atSave ? CostAllocation::recompute(lines, cost, factors)
                                      : CostAllocation::price(lines, cost, factors);
    QVERIFY(r.ok);
    for (int i = 0; i < lines.size(); ++i) {
        // QCOMPARE allows doubles only a tiny relative difference, so the rounded figures of the
        // save case pass only if the code really rounds.
        QCOMPARE(r.lines[i].pricecost, pricecost[i]);
        QCOMPARE(r.lines[i].costtotal, costtotal[i]);
        QCOMPARE(r.lines[i].retail, sale[3 * i]);
        QCOMPARE(r.lines[i].job, sale[3 * i + 1]);
        QCOMPARE(r.lines[i].minprice, sale[3 * i + 2]);
    }
}

void TestGoodsReceiptLines::zeroDivisorIsRefused_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("message");
    QTest::newRow("no amounts") << Lines{line(3, 0, 0), line(1, 0, 0)} << CostAllocation::zeroAmountMessage();
    // The amounts add up to 15, so the spread itself could be computed; the unit cost of the first
    // line could not, because its quantity is 0.
    QTest::newRow("amount without quantity") << Lines{line(0, 5, 10), line(1, 5, 5)} << CostAllocation::zeroQuantityMessage();
}

void TestGoodsReceiptLines::zeroDivisorIsRefused()
{
    QFETCH(Lines, lines);
    QFETCH(QString, message);
    const AllocationResult r = CostAllocation::price(lines, 100, PriceFactors{1.3, 1.2, 1.1});
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    // A refused allocation hands back no lines, so a caller must look at ok before indexing them.
    QVERIFY(r.lines.isEmpty());
    // Without an extra cost there is nothing to divide.
    QVERIFY(CostAllocation::price(lines, 0, PriceFactors{}).ok);
}

void TestGoodsReceiptLines::factorsAndMarkups()
{
    CompanyRow company;
    company.retail = QStringLiteral("1.35");
    company.job = QStringLiteral("1.24");
    const PriceFactors f = PriceFactors::fromCompany(company);
    QCOMPARE(f.retail, 1.4); // one decimal
    QCOMPARE(f.job, 1.2);
    QCOMPARE(f.minp, 0.0);   // not set
    // A missing company record gives zero factors instead of an error.
    const PriceFactors none = PriceFactors::fromCompany(std::nullopt);
    QCOMPARE(none.retail + none.job + none.minp, 0.0);
    // A markup is (factor - 1) x 100, so an unset factor of 0 shows as -100 and 1.3 as 30.
    // Rounding below hides the binary error of 1.3.
    QCOMPARE(PriceFactors::markupOf(0), -100.0);
    QCOMPARE(qRound(PriceFactors::markupOf(1.3)), 30);

    // Here the arguments are percentages, not factors: 10 plus 50% is 15, plus 20% is 12, plus 0%
    // stays 10.
    const SalePrices p = CostAllocation::byMarkups(10, 50, 20, 0);
    QCOMPARE(p.retail, 15.0);
    QCOMPARE(p.job, 12.0);
    QCOMPARE(p.minprice, 10.0);
}

// No application object is created, so widgets cannot be used in these tests.
QTEST_APPLESS_MAIN(TestGoodsReceiptLines)
#include "tst_goodsreceiptlines.moc"
