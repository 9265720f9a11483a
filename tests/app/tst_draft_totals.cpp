/*
 * Saves a two-line draft of each document kind into a scratch database and checks what is stored
 * or why it is refused. The save functions share one signature, so draftKinds can list them with
 * the table and the totals each kind stores. The data function crosses that list with two engines
 * and four pairs of quantity and price, and derives the expected refusal from the flags. The test
 * then calls the listed save function and reads the draft table back, in both outcomes.
 */
#include "ContractDraft.h"
#include "ContractDraftRows.h"
#include "GoodsReceiptDraft.h"
#include "GoodsReceiptDraftRows.h"
#include "LoanDraft.h"
#include "PelodrinSchema.h"
#include "PurchaseOrderDraft.h"
#include "PurchaseOrderDraftRows.h"
#include "PurchaseReturnDraft.h"
#include "PurchaseReturnDraftRows.h"
#include "QuoteDraft.h"
#include "QuoteDraftRows.h"
#include "QuoteLine.h"
#include "ReturnSellDraft.h"
#include "SellDraft.h"
#include "SellDraftRows.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TransferInDraft.h"
#include "TransferOutDraft.h"

#include <QTest>

#include <functional>

namespace {

// The day handed to the drafts as today. The document date below is the day before it, so the two
// can be told apart.
const QDate kDay(2024, 3, 5);
const QString kDate = QStringLiteral("2024-03-04");

// Two or more lines of one model, each of a quantity at one unit price.
using Quantities = QList<int>;
using SaveDraft = std::function<DocumentOutcome(Database &, const Quantities &, double price)>;

// What a document stores beside its lines.
struct DraftKind {
    const char *name;
    // A function and not the table itself, so the table description is fetched when the test runs
    // and not while the list is being built.
    const DraftTable &(*table)();
    bool quantityTotal; // a squantity column
    bool amountTotal;   // a stotal column, or the total in words
    bool amounts;       // an amount on each line
    SaveDraft save;
};

// The price is taken as yesprice, and noprice is derived from it by dividing by 1.17. For a
// quantity of 2 at 1.17, noprice is 1, total 2, sumtotal 2.34 and taxtotal 0.34. The products are
// computed in double, so even a quantity of 2147483647 does not overflow an int here.
DocumentOutcome saveSell(Database &db, const Quantities &quantities, double price)
{
    SellHeader h;
    h.selltime = kDate;
    h.client = QStringLiteral("华东机电");
    h.taskman = QStringLiteral("张三");
    QList<SellLine> lines;
    for (int quantity : quantities) {
        SellLine l;
        l.model = QStringLiteral("6204");
        l.company = QStringLiteral("SKF");
        l.depot = QStringLiteral("一号库");
        l.quantity = quantity;
        l.yesprice = price;
        l.noprice = price / 1.17;
        l.total = quantity * l.noprice;
        l.sumtotal = quantity * price;
        l.taxtotal = l.sumtotal - l.total;
        lines << l;
    }
    return SellDraft(db).save(h, lines, kDay).outcome;
}

DocumentOutcome saveReturnSell(Database &db, const Quantities &quantities, double price)
{
    ReturnSellHeader h;
    h.sellid = QStringLiteral("SE_1");
    h.returnselltime = kDate;
    h.taskman = QStringLiteral("张三");
    h.client = QStringLiteral("华东机电");
    QList<ReturnSellLine> lines;
    for (int quantity : quantities) {
        ReturnSellLine l;
        l.model = QStringLiteral("6204");
        l.company = QStringLiteral("SKF");
        l.quantity = quantity;
        // Both quantities are set alike, so the two lines differ just in the quantity under test
        // and in their number.
        l.sequantity = quantity;
        l.inprice = price;
        l.sumtotal = quantity * price;
        // The size is read before the line is appended, so the lines are numbered from 1.
        l.seid = int(lines.size()) + 1;
        lines << l;
    }
    return ReturnSellDraft(db).save(h, lines, kDay).outcome;
}

DocumentOutcome saveQuote(Database &db, const Quantities &quantities, double price)
{
    QuoteHeader h;
    h.quotetime = kDate;
    h.client = QStringLiteral("华东机电");
    h.quoteman = QStringLiteral("张三");
    QList<QuoteLine> lines;
    // The line gets a price and a quantity but no amount. The quotation is still listed with
    // amounts on its lines, so the amount that the test expects to be refused has to be worked out
    // in the save.
    for (int quantity : quantities) {
        QuoteLine l;
        l.model = QStringLiteral("6204");
        l.company = QStringLiteral("SKF");
        l.quantity = quantity;
        l.price = price;
        lines << l;
    }
    return QuoteDraft(db).save(h, lines, kDay).outcome;
}

DocumentOutcome saveContract(Database &db, const Quantities &quantities, double price)
{
    ContractHeader h;
    h.ontime = kDate;
    h.client = QStringLiteral("华东机电");
    h.type = QStringLiteral("税票");
    h.coin = QStringLiteral("人民币");
    QList<ContractLine> lines;
    for (int quantity : quantities) {
        ContractLine l;
        l.model = QStringLiteral("6204");
        l.company = QStringLiteral("SKF");
        l.quantity = quantity;
        l.price = price;
        // The amount comes from the helper of the quotation lines, which takes the price first and
        // the quantity second.
        l.total = quote::amountOf(price, quantity);
        lines << l;
    }
    return ContractDraft(db).save(h, lines, kDay).outcome;
}

DocumentOutcome saveGoodsReceipt(Database &db, const Quantities &quantities, double price)
{
    GoodsReceiptHeader h;
    h.supplier = QStringLiteral("洛阳轴承厂");
    h.type = QStringLiteral("税票");
    h.coin = QStringLiteral("人民币");
    h.rate = QStringLiteral("1");
    QList<GoodsReceiptLine> lines;
    for (int quantity : quantities) {
        GoodsReceiptLine l;
        l.model = QStringLiteral("6204");
        l.company = QStringLiteral("SKF");
        l.depot = QStringLiteral("一号库");
        l.quantity = quantity;
        l.inquantity = quantity;
        l.price = price;
        l.total = quantity * price;
        lines << l;
    }
    // This save takes its day, the user and three factors in one options object, where the other
    // drafts are given the day directly.
    DraftSaveOptions options;
    options.factors = {1.3, 1.2, 1.1};
    options.userName = QStringLiteral("张三");
    options.today = kDay;
    return GoodsReceiptDraft(db).save(h, lines, options).outcome;
}

DocumentOutcome savePurchaseOrder(Database &db, const Quantities &quantities, double price)
{
    PurchaseOrderHeader h;
    h.ordertime = kDate;
    h.supplier = QStringLiteral("洛阳轴承厂");
    h.type = QStringLiteral("税票");
    QList<PurchaseOrderLine> lines;
    for (int quantity : quantities) {
        PurchaseOrderLine l;
        l.model = QStringLiteral("6204");
        l.company = QStringLiteral("SKF");
        l.quantity = quantity;
        l.unitprice = price;
        l.total = quantity * price;
        lines << l;
    }
    return PurchaseOrderDraft(db).save(h, lines, kDay).outcome;
}

DocumentOutcome savePurchaseReturn(Database &db, const Quantities &quantities, double price)
{
    PurchaseReturnHeader h;
    h.returntime = kDate;
    h.stockno = QStringLiteral("ST_1");
    h.supplier = QStringLiteral("洛阳轴承厂");
    QList<PurchaseReturnLine> lines;
    for (int quantity : quantities) {
        PurchaseReturnLine l;
        // The lines repeat the supplier of the header, so the header has to be filled before the
        // loop.
        l.supplier = h.supplier;
        l.model = QStringLiteral("6204");
        l.company = QStringLiteral("SKF");
        l.quantity = quantity;
        l.stquantity = quantity;
        l.price = price;
        l.total = quantity * price;
        // Numbers the lines from 1, as the size is read before the line is added.
        l.stid = int(lines.size()) + 1;
        lines << l;
    }
    return PurchaseReturnDraft(db).save(h, lines, kDay).outcome;
}

// The line has a price but no amount, and the kind is listed without amounts or an amount total. A
// price that is refused elsewhere for its product is therefore saved here.
DocumentOutcome saveLoan(Database &db, const Quantities &quantities, double price)
{
    LoanHeader h;
    h.loantime = kDate;
    h.client = QStringLiteral("华东机电");
    h.taskman = QStringLiteral("张三");
    QList<LoanLine> lines;
    for (int quantity : quantities) {
        LoanLine l;
        l.model = QStringLiteral("6204");
        l.company = QStringLiteral("SKF");
        l.quantity = quantity;
        l.price = price;
        lines << l;
    }
    return LoanDraft(db).save(h, lines, kDay).outcome;
}

DocumentOutcome saveTransferOut(Database &db, const Quantities &quantities, double price)
{
    TransferOutHeader h;
    h.selltime = kDate;
    h.client = QStringLiteral("华东机电");
    h.taskman = QStringLiteral("张三");
    // The header's rate text and the rate used to price the lines below must be the same 17, or
    // header and lines would disagree.
    h.qrate = TransferOutDraft::rateText(17);
    QList<TransferOutLine> lines;
    for (int quantity : quantities) {
        TransferOutLine l;
        l.model = QStringLiteral("6204");
        l.company = QStringLiteral("SKF");
        l.depot = QStringLiteral("一号库");
        l.quantity = quantity;
        l.yesprice = price;
        // Works on the line in place, starting from the values already set, so quantity and
        // yesprice must be filled in before this call.
        TransferOutDraft::price(l, 17, PriceMode::GrossLed);
        lines << l;
    }
    return TransferOutDraft(db).save(h, lines, kDay).outcome;
}

DocumentOutcome saveTransferIn(Database &db, const Quantities &quantities, double price)
{
    // The fields are filled by position, with the first one left empty, so a change to the order
    // of the header's members would shift these values.
    const TransferInHeader h{{}, QStringLiteral("北方轴承厂"), QStringLiteral("税票"), QStringLiteral("人民币"), 0};
    QList<TransferInLine> lines;
    for (int quantity : quantities) {
        TransferInLine l;
        l.model = QStringLiteral("6204");
        l.company = QStringLiteral("SKF");
        l.depot = QStringLiteral("一号库");
        l.quantity = quantity;
        l.price = price;
        lines << l;
    }
    return TransferInDraft(db).save(h, 1, lines, kDay).outcome;
}

// The list is built on the first call and shared after that. The test data carries an index into
// it, so the order must not change during a run. The three flags stand in the order quantityTotal,
// amountTotal, amounts: a quotation stores neither total, a contract just the amount total, and a
// loan just the quantity total. They decide which rows expect a refusal, so a wrong flag turns a
// right result into a failure.
const QList<DraftKind> &draftKinds()
{
    static const QList<DraftKind> kinds{
        {"sales bill", selldraftrows::draftTable, true, true, true, saveSell},
        {"sales return", returnselldraftrows::draftTable, true, true, true, saveReturnSell},
        {"quotation", quotedraftrows::draftTable, false, false, true, saveQuote},
        {"contract", contractdraftrows::draftTable, false, true, true, saveContract},
        {"goods receipt", goodsreceiptrows::draftTable, true, true, true, saveGoodsReceipt},
        {"purchase order", purchaseorderrows::draftTable, true, true, true, savePurchaseOrder},
        {"purchase return", purchasereturnrows::draftTable, true, true, true, savePurchaseReturn},
        {"loan", loandraftrows::draftTable, true, false, false, saveLoan},
        {"transfer out", transferoutrows::draftTable, true, true, true, saveTransferOut},
        {"transfer in", transferinrows::draftTable, true, true, true, saveTransferIn},
    };
    return kinds;
}

} // namespace

// Lets the quantities be used as a column of test data. The macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Quantities)

// Every draft sums its quantities and amounts without wrapping, and refuses
// a line amount or a total that its column cannot hold with the cause;
// nothing is written then.
class TestDraftTotals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aTotalItsColumnCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<Quantities>("quantities");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("refusal"); // a part of the refusal; empty: saved
        // The true sum, 2147483647 + 2147483647 = 4294967294. A sum wrapped to 32 bits would give
        // -2 and pass below the limit unnoticed.
        const QString wrapped = QStringLiteral("数量合计“4294967294”超过了整数的上限2147483647。");
        const QString lineAmount = QStringLiteral("第1行的金额");
        // Twice 9999999999999.99 is 19999999999999.98, which has 14 digits before the point and 2
        // after it. The closing quotation mark comes with the text that is appended to it.
        const QString amountTotal = QStringLiteral("金额合计“19999999999999.98");
        const QString beyondDigits = QStringLiteral("”超过15位有效数字，无法准确保存。");
        // Two engines, ten kinds and four rows for each make 80 rows.
        for (const char *engine : {"sqlite", "postgres"}) {
            for (int k = 0; k < draftKinds().size(); ++k) {
                const DraftKind &kind = draftKinds().at(k);
                // 1073741823 + 1073741824 is exactly 2147483647, the largest int, so each kind
                // must save it.
                QTest::addRow("%s %s: quantities up to the limit", engine, kind.name)
                    << engine << k << Quantities{1073741823, 1073741824} << 1.0 << QString();
                // Each line fits an int by itself and only the sum does not. A kind without a
                // quantity total has nothing to overflow and saves the lines.
                QTest::addRow("%s %s: quantities past the limit", engine, kind.name)
                    << engine << k << Quantities{2147483647, 2147483647} << 1.0
                    << (kind.quantityTotal ? wrapped : QString());
                // 999999999 times 99999999999.99 is just under 10 to the power of 20, so it has 20
                // digits before the point. The quantities add up to 1000000000, which fits, so the
                // amount is the sole cause. The loan stores no amounts and is saved.
                QTest::addRow("%s %s: a line amount of 20 digits", engine, kind.name)
                    << engine << k << Quantities{999999999, 1} << 99999999999.99
                    << (kind.amounts ? lineAmount : QString());
                // Both line amounts have 13 digits before the point and 2 after it and are
                // accepted, so the refusal must come from the total. The quotation has line
                // amounts but no total and is saved.
                QTest::addRow("%s %s: amounts of 15 digits, their total of 16", engine, kind.name)
                    << engine << k << Quantities{1, 1} << 9999999999999.99
                    << (kind.amountTotal ? amountTotal + beyondDigits : QString());
            }
        }
    }
    void aTotalItsColumnCannotHoldIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(Quantities, quantities);
        QFETCH(double, price);
        QFETCH(QString, refusal);
        // Sets up the scratch database with the schema and supplies db, which is used below
        // without a declaration of its own.
        TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
        const DraftKind &draft = draftKinds().at(kind);
        const QString table = draft.table().table;

        const DocumentOutcome outcome = draft.save(db, quantities, price);

        // Read before the outcome is judged, because both branches need it: a saved draft must
        // have its rows and a refused one must have none.
        const QStringList rows = testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM ") + table);
        if (refusal.isEmpty()) {
            QVERIFY2(outcome.ok, qPrintable(outcome.text + outcome.detail));
            QCOMPARE(rows.size(), quantities.size());
            if (draft.quantityTotal) {
                // A 64-bit sum, so that the expected value cannot wrap the way the test is meant
                // to detect.
                qint64 sum = 0;
                for (int q : quantities)
                    sum += q;
                // The total is repeated on each row of the draft. DISTINCT gives a single value
                // only if the rows agree, so this checks the agreement and the value at once.
                QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT DISTINCT squantity FROM ") + table),
                         QStringList{QString::number(sum)});
            }
            return;
        }
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.text.startsWith(QStringLiteral("输入的数据有误! \n原因：")), qPrintable(outcome.text));
        // The data holds just a part of the message, as the line amount is checked by its line and
        // not by its digits.
        QVERIFY2(outcome.text.contains(refusal), qPrintable(outcome.text));
        // The first line may be fine by itself, yet it must not stay behind when the draft is
        // refused.
        QCOMPARE(rows, QStringList{});
    }
};

// The drafts need a database but no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDraftTotals)
#include "tst_draft_totals.moc"
