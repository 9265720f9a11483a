/*
 * Tests that documents saved and posted from two connections at once leave the books consistent. A
 * Workstation carries out randomly chosen operations through the draft and posting classes,
 * runWorkstation() gives it a connection and its share of the work, and record() sorts the
 * outcomes into a Tally. The slots prepare a scratch database, run the workstations or one staged
 * conflict, and then look at what is left, mostly through consistencyViolations(). One slot breaks
 * the data by hand to show that this check would notice.
 */
#include "AtOnce.h"
#include "ConsistencyCheck.h"
#include "Database.h"
#include "DbTransaction.h"
#include "ForcedFailure.h"
#include "GoodsReceiptDraft.h"
#include "GoodsReceiptDraftRows.h"
#include "GoodsReceiptPosting.h"
#include "LineTarget.h"
#include "LoanDraft.h"
#include "LoanDraftRows.h"
#include "LoanPosting.h"
#include "OpenLines.h"
#include "PelodrinSchema.h"
#include "PostedLoans.h"
#include "PostedReceipts.h"
#include "PostedSales.h"
#include "PurchaseReturnDraft.h"
#include "PurchaseReturnDraftRows.h"
#include "PurchaseReturnPosting.h"
#include "ReturnLoanDraft.h"
#include "ReturnLoanDraftRows.h"
#include "ReturnLoanPosting.h"
#include "ReturnSellDraft.h"
#include "ReturnSellDraftRows.h"
#include "ReturnSellPosting.h"
#include "SchemaCatalogue.h"
#include "SellDraft.h"
#include "SellDraftRows.h"
#include "SellPosting.h"
#include "Settlement.h"
#include "SettlementSide.h"
#include "Sql.h"
#include "StockLots.h"
#include "StockTotals.h"
#include "TestDatabase.h"
#include "InventoryDraft.h"
#include "InventoryPosting.h"
#include "TransferInDraft.h"
#include "TransferInDraftRows.h"
#include "TransferInPosting.h"
#include "TransferOutDraft.h"
#include "TransferOutDraftRows.h"
#include "TransferOutPosting.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>

namespace {

// Two workstations, each with its own connection, run mixed operations at
// the same time; after each round every invariant of the ledgers must hold.
constexpr quint32 kDefaultSeed = 20240305;
// With 16 rounds and two workstations this comes to 16 x 14 x 2 = 448 operations for one run of
// the test.
constexpr int kOperationsPerRound = 14; // per workstation

// A fixed day keeps the documents the same whatever date the test runs on.
const QDate kDay(2024, 3, 5);
const QString kBrand = QStringLiteral("SKF");
// Few models and two depots make the workstations meet on the same stocks often.
const QStringList kModels{QStringLiteral("6204"), QStringLiteral("6205"), QStringLiteral("6206")};
const QStringList kDepots{QStringLiteral("一号库"), QStringLiteral("二号库")};

// Rows of these make the forced failure of a round fire: a posting that
// meets one must roll back whole.
const QString kFailingModel = QStringLiteral("F-6300");
// The conditions in kFailurePoints spell these values out as SQL text, so a change here has to be
// made there as well.
const QString kFailingCustomer = QStringLiteral("F-华南");
const QString kFailingSupplier = QStringLiteral("F-南方");

// The failing customer is one of three and the failing supplier one of two, so documents that meet
// a condition on a party's name turn up often.
const QStringList kCustomers{QStringLiteral("华东机电"), QStringLiteral("华北机电"), kFailingCustomer};
const QStringList kSuppliers{QStringLiteral("洛阳轴承厂"), kFailingSupplier};

// The one stock that stocktakings and loans fight over in the race test.
const StockKey kRaceStock{QStringLiteral("6204"), kBrand, QStringLiteral("一号库")};
constexpr int kRaceOperationsEach = 60; // per workstation

// The condition is SQL over the new row of the named table; a write of the named kind that meets
// it is made to fail.
struct FailurePoint {
    const char *table;
    const char *event;
    const char *condition;
};

// Each round has one of them in place.
const FailurePoint kFailurePoints[] = {
    {"storage", "UPDATE", "NEW.model = 'F-6300'"},
    {"storagedetail", "UPDATE", "NEW.model = 'F-6300'"},
    {"selldetail", "INSERT", "NEW.model = 'F-6300'"},
    {"sellfinance", "INSERT", "NEW.model = 'F-6300'"},
    {"stockfinance", "INSERT", "NEW.model = 'F-6300'"},
    {"clienttable2", "UPDATE", "NEW.name = 'F-华南'"},
    {"suppliertable2", "UPDATE", "NEW.name = 'F-南方'"},
    {"moveselltable2", "INSERT", "NEW.model = 'F-6300'"},
    {"movestocktable2", "INSERT", "NEW.model = 'F-6300'"},
    {"loantable2", "INSERT", "NEW.model = 'F-6300'"},
    {"returnsell2", "INSERT", "NEW.model = 'F-6300'"},
    {"sellpayment", "INSERT", "NEW.client = 'F-华南'"},
    {"returntable2", "INSERT", "NEW.model = 'F-6300'"},
    {"returnloan2", "INSERT", "NEW.model = 'F-6300'"},
    {"stockpayment", "INSERT", "NEW.supplier = 'F-南方'"},
    {"Inventorytable2", "INSERT", "NEW.model = 'F-6300'"},
};
// One round per failure point, so a new entry in the table lengthens the run by a round.
constexpr int kRounds = int(std::size(kFailurePoints));

// Sales bills both workstations try to post: each may be posted once only.
struct SharedDrafts {
    // Guards the three members below while the workstations run; the test reads them without it
    // once the threads have ended.
    QMutex mutex;
    QStringList numbers;
    // Successful postings by bill number, counted by whichever workstation succeeded. The test
    // wants 1 for each entry.
    QMap<QString, int> postings;
    // Bills whose second posting did not end in the refusal for a missing draft.
    QStringList faults;
};

// What the operations came to, by operation.
struct Tally {
    // Keyed by the operation's name, the same text that tallyText() and the final checks look up.
    QMap<QString, int> posted;
    QMap<QString, int> refused;
    QMap<QString, int> failed;
    QMap<QString, int> forced;
    QMap<QString, int> idle; // nothing there to work on
    QStringList errors;      // failures and reads that threw, with their text

    // operator[] starts a missing name at 0, so an operation met in one tally alone is carried
    // over as well.
    void add(const Tally &o)
    {
        const auto sum = [](QMap<QString, int> &to, const QMap<QString, int> &from) {
            for (auto it = from.cbegin(); it != from.cend(); ++it)
                to[it.key()] += it.value();
        };
        sum(posted, o.posted);
        sum(refused, o.refused);
        sum(failed, o.failed);
        sum(forced, o.forced);
        sum(idle, o.idle);
        errors += o.errors;
    }
};

// An operation that found nothing to work on.
DocumentOutcome idle()
{
    // Not ok and without a text: record() tells an idle operation from a refusal by the missing
    // text.
    return {false, {}};
}

GoodsReceiptLine receiptLine(const QString &model, const QString &depot, int quantity, double price, const QDate &day)
{
    GoodsReceiptLine l;
    l.model = model;
    l.company = kBrand;
    l.depot = depot;
    l.unit = QStringLiteral("套");
    l.quantity = quantity;
    l.inquantity = quantity;
    l.price = price;
    l.stocktime = day;
    return l;
}

// Saves a goods receipt in US dollars and posts it.
DocumentOutcome postReceipt(Database &db, const QString &supplier, const QList<GoodsReceiptLine> &lines)
{
    GoodsReceiptHeader h;
    h.supplier = supplier;
    h.type = QStringLiteral("税票");
    h.coin = QStringLiteral("美元");
    h.cost = QStringLiteral("0");
    h.taxRate = QStringLiteral("17");
    h.rate = QStringLiteral("6.8");
    DraftSaveOptions options;
    // The same factors that prepareParties() writes to mycompany.
    options.factors = {1.3, 1.2, 1.1};
    options.userName = QStringLiteral("张三");
    options.today = kDay;
    // Saving comes first because posting works from the stored draft and its number; a refused
    // save is returned as the outcome of the whole operation.
    const DraftSaveResult saved = GoodsReceiptDraft(db).save(h, lines, options);
    if (!saved.outcome.ok)
        return saved.outcome;
    return GoodsReceiptPosting(db).post(saved.stockno);
}

// One workstation: saves and posts through the GUI-free classes on its own
// connection, drawing its choices from its own generator.
class Workstation
{
public:
    // The generator is seeded here and belongs to this object, so the random numbers of one
    // workstation do not depend on how far the other has got.
    Workstation(Database &db, quint32 seed, SharedDrafts &shared)
        : m_db(db)
        , m_random(seed)
        , m_shared(shared)
    {
    }

    // Gives 0 to n - 1; a bound below 1 counts as 1, so the answer is then 0.
    int below(int n) { return int(m_random.bounded(quint32(std::max(n, 1)))); }
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty: below(0) gives 0, and at(0) needs an element, so callers test
    // for that first. The result refers into the list and may not outlive it.
    template <class T>
    const T &pick(const QList<T> &list)
    {
        return list.at(below(int(list.size())));
    }
    // About one call in ten gives the failing model, which 12 of the 16 failure points look for.
    QString model() { return chance(10) ? kFailingModel : pick(kModels); }

    // A number out of the rows the query lists, in a fixed order.
    QString someNumber(const QString &select)
    {
        // The queries passed in sort their rows, because without an order the same random number
        // could pick a different document on a repeated run.
        QStringList numbers;
        QSqlQuery q = sql::exec(m_db, select);
        while (q.next())
            numbers << q.value(0).toString().trimmed();
        return numbers.isEmpty() ? QString() : pick(numbers);
    }

    DocumentOutcome goodsReceipt()
    {
        // One to three lines of 1 to 20 pieces at 1.50, 2.00 or 2.50, dated up to 29 days back and
        // so younger than the 60-day-old goods from prepare().
        QList<GoodsReceiptLine> lines;
        for (int i = 0, n = 1 + below(3); i < n; ++i)
            lines << receiptLine(model(), pick(kDepots), 1 + below(20), 1.5 + below(3) * 0.5, kDay.addDays(-below(30)));
        return postReceipt(m_db, pick(kSuppliers), lines);
    }

    // Now and then a stale return of the whole line, as a window loaded
    // before another workstation returned part of it would save it.
    DocumentOutcome purchaseReturn()
    {
        const QString stockno =
            someNumber(QStringLiteral("SELECT DISTINCT stockno FROM stocktable2 WHERE quantity > alquantity ORDER BY stockno"));
        if (stockno.isEmpty())
            return idle();
        // Between the query and this load the other workstation may have returned what was open,
        // so the list can stay empty even for a number just found.
        QList<PurchaseReturnLine> open;
        for (const PurchaseReturnLine &l : PostedReceipts(m_db).linesOf(stockno, QStringLiteral("李四"))) {
            if (l.stquantity > l.restquantity)
                open << l;
        }
        if (open.isEmpty())
            return idle();
        PurchaseReturnLine l = pick(open);
        // With a stquantity of 20 and a restquantity of 5, the usual branch asks for 1 to 15
        // pieces; the stale one asks for 20 with restquantity set to 0, which is 5 more than is
        // open.
        if (chance(15)) {
            l.restquantity = 0;
            l.quantity = l.stquantity;
        } else {
            l.quantity = 1 + below(l.stquantity - l.restquantity);
        }
        l.total = l.quantity * l.price;
        const PurchaseReturnHeader h{{}, QStringLiteral("2024-03-06"), stockno, l.supplier, QStringLiteral("质量问题")};
        const PurchaseReturnSaveResult saved = PurchaseReturnDraft(m_db).save(h, {l.rounded()}, kDay);
        if (!saved.outcome.ok)
            return saved.outcome;
        return PurchaseReturnPosting(m_db).post(saved.returnid);
    }

    SellLine sellLine(int quantity)
    {
        SellLine l;
        l.model = model();
        l.company = kBrand;
        l.depot = pick(kDepots);
        l.quantity = quantity;
        l.inprice = 9.5;
        // The gross price runs from 11.70 to 15.70 in whole steps; 11.70 / 1.17 gives a net price
        // of 10.
        l.yesprice = 11.7 + below(5);
        l.noprice = l.yesprice / 1.17;
        l.units = QStringLiteral("套");
        l.total = quantity * l.noprice;
        l.sumtotal = quantity * l.yesprice;
        l.taxtotal = l.sumtotal - l.total;
        l.stockid = QStringLiteral("11");
        return l;
    }

    SellDraftSaveResult saveSale(int lineCount, int maxQuantity)
    {
        SellHeader h;
        h.selltime = QStringLiteral("2024-03-04");
        h.client = pick(kCustomers);
        h.taskman = QStringLiteral("张三");
        h.preparer = QStringLiteral("李四");
        h.types = QStringLiteral("税票");
        QList<SellLine> lines;
        // Eight lines in a hundred ask for 500 pieces, far above the 30 that prepare() puts into a
        // stock, to bring on the refusal for missing stock.
        for (int i = 0; i < lineCount; ++i)
            lines << sellLine(chance(8) ? 500 : 1 + below(maxQuantity));
        return SellDraft(m_db).save(h, lines, kDay);
    }

    DocumentOutcome sale()
    {
        const SellDraftSaveResult saved = saveSale(1 + below(3), 6);
        if (!saved.outcome.ok)
            return saved.outcome;
        return SellPosting(m_db).post(saved.sellid);
    }

    // Half the time the other workstation's bill, which it is posting too.
    DocumentOutcome draftPostedTwice()
    {
        QString sellid;
        {
            // The lock covers the choice alone. Held through the posting it would make the
            // workstations take turns, and no two postings of one bill would meet.
            QMutexLocker lock(&m_shared.mutex);
            if (!m_shared.numbers.isEmpty() && chance(50))
                sellid = pick(m_shared.numbers);
        }
        const bool own = sellid.isEmpty();
        if (own) {
            const SellDraftSaveResult saved = saveSale(1, 3);
            if (!saved.outcome.ok)
                return saved.outcome;
            sellid = saved.sellid;
            // The number is made known before the bill is posted, which gives the other
            // workstation the chance to post it at the same moment.
            QMutexLocker lock(&m_shared.mutex);
            m_shared.numbers << sellid;
        }
        // A number from the list may be long posted by now; the posting then refuses, since the
        // draft is gone.
        const DocumentOutcome outcome = SellPosting(m_db).post(sellid);
        if (outcome.ok) {
            QMutexLocker lock(&m_shared.mutex);
            ++m_shared.postings[sellid];
        }
        // A bill just posted is posted once more on purpose. The refusal for a missing draft is
        // the one right answer, and anything else is kept as a fault for the test to report.
        if (own && outcome.ok) {
            const DocumentOutcome again = SellPosting(m_db).post(sellid);
            if (again.ok || again.text != SellDraft::missingText()) {
                QMutexLocker lock(&m_shared.mutex);
                m_shared.faults << QStringLiteral("%1 posted again: %2 %3").arg(sellid, again.text, again.detail);
            }
        }
        return outcome;
    }

    DocumentOutcome salesReturn()
    {
        const QString sellid =
            someNumber(QStringLiteral("SELECT DISTINCT sellid FROM selltable2 WHERE quantity > 0 ORDER BY sellid"));
        if (sellid.isEmpty())
            return idle();
        const PostedSale sale = PostedSales(m_db).load(sellid);
        QList<ReturnSellLine> lines;
        // Lines with a sequantity of 0 are passed over and the others taken with a chance of 60
        // percent, so the list can stay empty although the bill has goods to return.
        for (ReturnSellLine l : sale.lines) {
            if (l.sequantity > 0 && chance(60)) {
                l.quantity = 1 + below(l.sequantity);
                lines << l;
            }
        }
        if (lines.isEmpty())
            return idle();
        ReturnSellHeader h;
        h.sellid = sellid;
        h.returnselltime = QStringLiteral("2024-03-06");
        h.taskman = QStringLiteral("张三");
        h.preparer = QStringLiteral("李四");
        h.client = sale.client;
        h.qrate = sale.qrate;
        const ReturnSellSaveResult saved = ReturnSellDraft(m_db).save(h, lines, kDay);
        if (!saved.outcome.ok)
            return saved.outcome;
        return ReturnSellPosting(m_db).post(saved.returnsellid);
    }

    DocumentOutcome loan()
    {
        // Lots are read in a fixed order for the same reason as in someNumber().
        QSqlQuery q = sql::exec(m_db, QStringLiteral("SELECT stockid, stid, model, company, depot, quantity "
                                                     "FROM storagedetail WHERE quantity > 0 ORDER BY stockid, stid"));
        QList<LoanLine> lots;
        while (q.next()) {
            LoanLine l;
            l.stockid = q.value(QStringLiteral("stockid")).toString().trimmed();
            l.stid = q.value(QStringLiteral("stid")).toInt();
            l.model = q.value(QStringLiteral("model")).toString().trimmed();
            l.company = q.value(QStringLiteral("company")).toString().trimmed();
            l.depot = q.value(QStringLiteral("depot")).toString().trimmed();
            l.quantity = q.value(QStringLiteral("quantity")).toInt();
            lots << l;
        }
        if (lots.isEmpty())
            return idle();
        LoanLine l = pick(lots);
        // One loan in ten asks for 50 more than the lot held when read, the others for 1 to 5
        // pieces within it. Even those can be refused if the other workstation took from the lot
        // in between.
        l.quantity = chance(10) ? l.quantity + 50 : 1 + below(std::min(l.quantity, 5));
        l.price = 3;
        l.returntime = QStringLiteral("四月底");
        const LoanDraftSaveResult saved =
            LoanDraft(m_db).save({{}, pick(kCustomers), QStringLiteral("张三"), QStringLiteral("2024-03-04")}, {l}, kDay);
        if (!saved.outcome.ok)
            return saved.outcome;
        return LoanPosting(m_db).post(saved.loanid);
    }

    DocumentOutcome loanReturn()
    {
        const QString loanid =
            someNumber(QStringLiteral("SELECT DISTINCT loanid FROM loantable2 WHERE quantity > alquantity ORDER BY loanid"));
        if (loanid.isEmpty())
            return idle();
        const QList<ReturnLoanLine> open = PostedLoans(m_db).openLines(loanid, kDay, QStringLiteral("李四"));
        if (open.isEmpty())
            return idle();
        ReturnLoanLine l = pick(open);
        // With 10 lent and an alquantity of 4, 6 are out: the usual return is 1 to 6 pieces, and
        // one in ten asks for 9.
        const int out = l.lent - l.alquantity;
        l.quantity = chance(10) ? out + 3 : 1 + below(out);
        // The header needs the borrower, which is read from the ledger row of the chosen loan
        // line.
        const QString client =
            sql::scalar(m_db, QStringLiteral("SELECT client FROM loantable2 WHERE loanid = ? AND mno = ?"), {loanid, l.loanmno})
                .toString()
                .trimmed();
        const ReturnLoanSaveResult saved = ReturnLoanDraft(m_db).save({{}, loanid, client}, {l}, kDay);
        if (!saved.outcome.ok)
            return saved.outcome;
        return ReturnLoanPosting(m_db).post(saved.returnloanid);
    }

    DocumentOutcome transferOut()
    {
        TransferOutHeader h;
        h.selltime = QStringLiteral("2024-03-05");
        h.client = pick(kCustomers);
        h.taskman = QStringLiteral("张三");
        h.remark2 = QStringLiteral("李四");
        h.types = QStringLiteral("税票");
        // Stored as the text 17%. The same 17 goes to price() below, and the two have to agree for
        // the header to match its lines.
        h.qrate = TransferOutDraft::rateText(17);
        QList<TransferOutLine> lines;
        for (int i = 0, n = 1 + below(2); i < n; ++i) {
            TransferOutLine l;
            l.model = model();
            l.company = kBrand;
            l.depot = pick(kDepots);
            l.units = QStringLiteral("套");
            l.quantity = chance(8) ? 500 : 1 + below(6);
            l.inprice = 8.25;
            l.yesprice = 11.7;
            l.stockid = QStringLiteral("11");
            // save() takes the amounts as they come, so the line is priced first; 11.70 gross
            // becomes a net price of 10.
            TransferOutDraft::price(l, 17, PriceMode::GrossLed);
            lines << l;
        }
        const TransferOutSaveResult saved = TransferOutDraft(m_db).save(h, lines, kDay);
        if (!saved.outcome.ok)
            return saved.outcome;
        return TransferOutPosting(m_db).post(saved.sellid);
    }

    DocumentOutcome transferIn()
    {
        // The sender is none of kSuppliers, so a forced failure in this operation can come from
        // the failing model alone.
        const TransferInHeader h{{}, QStringLiteral("北方轴承厂"), QStringLiteral("税票"), QStringLiteral("人民币"), 0};
        QList<TransferInLine> lines;
        for (int i = 0, n = 1 + below(2); i < n; ++i) {
            TransferInLine l;
            l.model = model();
            l.company = kBrand;
            l.depot = pick(kDepots);
            l.unit = QStringLiteral("套");
            l.quantity = 1 + below(10);
            l.price = 6 + below(4);
            l.taskman = QStringLiteral("张三");
            l.stocktime = kDay;
            lines << l;
        }
        const TransferInSaveResult saved = TransferInDraft(m_db).save(h, 1, lines, kDay);
        if (!saved.outcome.ok)
            return saved.outcome;
        return TransferInPosting(m_db).post(saved.stockno);
    }

    // Counted differences: mostly small losses and gains, now and then a
    // loss beyond what the lots hold (refused whole).
    DocumentOutcome stocktaking()
    {
        const InventoryHeader h{{}, kDay.toString(Qt::ISODate), QStringLiteral("正常盘库"), {}};
        QList<InventoryLine> lines;
        for (int i = 0, n = 1 + below(2); i < n; ++i) {
            InventoryLine l;
            l.model = model();
            l.company = kBrand;
            l.depot = pick(kDepots);
            // below(7) - 3 gives -3 to 3, where a positive figure is a loss. A 0 is turned into 1
            // below, so a line has a difference in any case.
            l.quantity = chance(8) ? 500 : below(7) - 3;
            if (l.quantity == 0)
                l.quantity = 1;
            lines << l;
        }
        const InventoryDraftSaveResult saved = InventoryDraft(m_db).save(h, lines, kDay);
        if (!saved.outcome.ok)
            return saved.outcome;
        return InventoryPosting(m_db).post(saved.Inventoryid);
    }

    // A loss of everything the race stock's lots hold, counted just before
    // the stocktaking is saved: a loan posted meanwhile on the other
    // workstation leaves too little for it.
    DocumentOutcome countedLoss()
    {
        // COALESCE turns the empty sum of a stock without lots into 0, which counts as nothing to
        // do.
        const int held = sql::scalar(m_db,
                                     QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM storagedetail "
                                                    "WHERE model = ? AND company = ? AND depot = ?"),
                                     {kRaceStock.model, kRaceStock.company, kRaceStock.depot})
                             .toInt();
        if (held < 1)
            return idle();
        InventoryLine l;
        l.model = kRaceStock.model;
        l.company = kRaceStock.company;
        l.depot = kRaceStock.depot;
        // The whole held quantity is booked as lost, so a single piece lent after the count is
        // enough for a refusal, unless new lots came in as well.
        l.quantity = held;
        const InventoryHeader h{{}, kDay.toString(Qt::ISODate), QStringLiteral("公司报损"), {}};
        const InventoryDraftSaveResult saved = InventoryDraft(m_db).save(h, {l}, kDay);
        if (!saved.outcome.ok)
            return saved.outcome;
        return InventoryPosting(m_db).post(saved.Inventoryid);
    }

    // New lots of the race stock, so that losses find something to take.
    DocumentOutcome refill()
    {
        return postReceipt(m_db, kSuppliers.first(),
                           {receiptLine(kRaceStock.model, kRaceStock.depot, 5 + below(20), 1.5, kDay.addDays(-below(30)))});
    }

    // Settles lines of one open document: some in full, some in part, now
    // and then more than is open (refused before anything is written).
    DocumentOutcome settle(const SettlementSide &side)
    {
        const OpenLines open(m_db, side);
        const QList<OpenDocument> documents = open.documents();
        if (documents.isEmpty())
            return idle();
        const OpenDocument &document = pick(documents);
        SettlementRequest request{document.party, QStringLiteral("现金"), kDay, QStringLiteral("张三"), {}};
        for (const OpenLine &line : open.ofDocument(document.docNo)) {
            // Amounts are compared in whole cents, because the difference of two doubles could
            // come out a fraction off and a settlement in full would miss the open amount.
            const qint64 openCents = Settlement::cents(line.total) - Settlement::cents(line.already);
            // With 12.34 open, openCents is 1234: half the lines settle that in full, the others 1
            // to 1234 cents. The lower bound of 1 keeps the random range from being empty.
            qint64 amount = chance(50) ? openCents : 1 + below(int(std::max<qint64>(openCents, 1)));
            if (chance(5))
                amount = openCents + 100;
            // The amount is handed over as text with two decimals, 1234 cents as 12.34.
            request.lines.append({line, QString::number(amount / 100.0, 'f', 2)});
        }
        return Settlement(m_db, side).execute(request).outcome;
    }
    // The side says which ledger is settled, so one method serves receipts and payments alike.
    DocumentOutcome receipt() { return settle(SettlementSide::receivables()); }
    DocumentOutcome payment() { return settle(SettlementSide::payables()); }

private:
    Database &m_db;
    QRandomGenerator m_random;
    SharedDrafts &m_shared;
};

// Every posting and settlement there is, with how often a workstation
// chooses it. A new posting is one more row.
struct Operation {
    // Key of the operation in the tallies. The tests look some up by literal text, such as
    // stocktaking, so a new name has to be changed there too.
    const char *name;
    int weight;
    // A pointer to member lets the tables list methods of Workstation and lets runWorkstation()
    // call them on its own object.
    DocumentOutcome (Workstation::*run)();
};

// The weights add up to 23, so an operation of weight 1 is drawn about 19 times in 448. A much
// smaller share would put the final demand at risk that each operation succeeds at least once.
const Operation kOperations[] = {
    {"goods receipt", 3, &Workstation::goodsReceipt},
    {"purchase return", 2, &Workstation::purchaseReturn},
    {"sales bill", 3, &Workstation::sale},
    {"sales bill posted twice", 1, &Workstation::draftPostedTwice},
    {"sales return", 2, &Workstation::salesReturn},
    {"loan", 2, &Workstation::loan},
    {"loan return", 2, &Workstation::loanReturn},
    {"transfer out", 2, &Workstation::transferOut},
    {"transfer in", 1, &Workstation::transferIn},
    {"stocktaking", 1, &Workstation::stocktaking},
    {"receipt", 2, &Workstation::receipt},
    {"payment", 2, &Workstation::payment},
};

// Stocktakings of the whole race stock against loans of its lots.
const Operation kRaceOperations[] = {
    {"loan", 3, &Workstation::loan},
    {"loan return", 2, &Workstation::loanReturn},
    {"stocktaking of all", 2, &Workstation::countedLoss},
    {"refill", 3, &Workstation::refill},
};

// Walks along the weights: a roll of 4 in kOperations passes goods receipt, where 4 - 3 leaves 1,
// and stops at purchase return, as 1 is below its weight of 2.
template <std::size_t N>
const Operation &chooseOperation(Workstation &w, const Operation (&operations)[N])
{
    int total = 0;
    for (const Operation &op : operations)
        total += op.weight;
    int roll = w.below(total);
    for (const Operation &op : operations) {
        if (roll < op.weight)
            return op;
        roll -= op.weight;
    }
    return operations[0];
}

// The order of the tests matters. A forced failure has a detail too and has to be caught before
// the general failures; after those, a missing text means idle and a text means a refusal.
void record(Tally &tally, const QString &name, const DocumentOutcome &outcome)
{
    if (outcome.ok) {
        ++tally.posted[name];
    } else if (outcome.detail.contains(QLatin1String("forced failure"))) {
        ++tally.forced[name];
    } else if (!outcome.detail.isEmpty()) {
        // Another connection changed what this one had loaded, or the
        // engine gave up waiting: rolled back, and the round's check shows
        // that nothing was left half done.
        ++tally.failed[name];
        tally.errors << name + QStringLiteral(": ") + outcome.text + QLatin1Char(' ') + outcome.detail;
    } else if (outcome.text.isEmpty()) {
        ++tally.idle[name];
    } else {
        ++tally.refused[name];
    }
}

// One workstation's share of a round, on a connection of its own opened in
// its thread.
template <std::size_t N>
void runWorkstation(const ConnectionParams &params, const QString &connection, quint32 seed, SharedDrafts &shared,
                    Tally &tally, const Operation (&operations)[N], int count)
{
    // Qt allows a database connection to be used only in the thread that made it, so it is opened
    // here and not handed in.
    Database db(connection);
    db.configure(params);
    if (!db.connect()) {
        tally.errors << QStringLiteral("no connection: ") + db.lastError();
        return;
    }
    Workstation w(db, seed, shared);
    for (int i = 0; i < count; ++i) {
        const Operation &op = chooseOperation(w, operations);
        const QString name = QString::fromUtf8(op.name);
        try {
            record(tally, name, (w.*op.run)());
        } catch (const DbError &e) {
            // A read that throws, as in someNumber(), is noted in errors and counted under no
            // heading, and the loop goes on with the next operation.
            tally.errors << name + QStringLiteral(": ") + e.text();
        }
    }
}

QList<testdb::NumberedRecord> numberedRecords()
{
    // Ledgers without a line number of their own, such as moveselltable2, are passed with an empty
    // line column; movestocktable2 has stid.
    const auto posted = [](const DraftTable &d, const char *ledger, const char *number, const char *line) {
        return testdb::NumberedRecord{d.counterTable, d.counterColumn, d.table, d.numberColumn,
                                      QString::fromUtf8(ledger), QString::fromUtf8(number), QString::fromUtf8(line)};
    };
    // Settlements have no draft, so the draft table and its number stay empty. The counter's table
    // name is also its column name.
    const auto settled = [](const SettlementSide &s, const QString &lines) {
        return testdb::NumberedRecord{s.counterTable, s.counterTable, {}, {}, s.journalTable, s.journalNumber, lines};
    };
    // A new kind of posted document needs an entry here as well as in kOperations, or its numbers
    // and keys go unchecked.
    return {posted(goodsreceiptrows::draftTable(), "stocktable2", "stockno", "stid"),
            posted(purchasereturnrows::draftTable(), "returntable2", "returnid", ""),
            posted(selldraftrows::draftTable(), "selltable2", "sellid", "seid"),
            posted(returnselldraftrows::draftTable(), "returnsell2", "returnsellid", ""),
            posted(loandraftrows::draftTable(), "loantable2", "loanid", "mno"),
            posted(returnloandraftrows::draftTable(), "returnloan2", "returnloanid", ""),
            posted(transferoutrows::draftTable(), "moveselltable2", "sellid", ""),
            posted(transferinrows::draftTable(), "movestocktable2", "stockno", "stid"),
            posted(inventoryrows::draftTable(), "Inventorytable2", "Inventoryid", ""),
            settled(SettlementSide::receivables(), QStringLiteral("sellno, seid")),
            settled(SettlementSide::payables(), QStringLiteral("stockno, stid"))};
}

// The parties at a balance of zero and the sale factors.
void prepareParties(Database &db)
{
    // Balances start at 0, so later balances have to follow from the documents posted by the test
    // itself. The second customer alone gets an honortotal other than 0.
    for (const QString &name : kCustomers) {
        sql::exec(db, QStringLiteral("INSERT INTO clienttable2 (name, honortotal, ArrearCash) VALUES (?, ?, 0)"),
                  {name, name == kCustomers.at(1) ? 400.0 : 0.0});
    }
    for (const QString &name : kSuppliers)
        sql::exec(db, QStringLiteral("INSERT INTO suppliertable2 (name, ArrearCash) VALUES (?, 0)"), {name});
    // SaleFactors::read() gives 0 for each factor when there is no own-company record.
    sql::exec(db, QStringLiteral("INSERT INTO mycompany (name, retail, job, minp) VALUES ('泽尔莫拉', 1.3, 1.2, 1.1)"));
}

// The parties, and stock of every model in both warehouses.
void prepare(Database &db)
{
    prepareParties(db);
    QList<GoodsReceiptLine> lines;
    // Four models in two depots make 8 lines of 30 pieces. The failing model is stocked here,
    // before a failure is forced, so that later operations can get far enough to write its rows.
    for (const QString &model : kModels + QStringList{kFailingModel}) {
        for (const QString &depot : kDepots)
            lines << receiptLine(model, depot, 30, 1.5, kDay.addDays(-60));
    }
    const DocumentOutcome posted = postReceipt(db, kSuppliers.first(), lines);
    // A failed QVERIFY2 returns from this function alone, so callers have to ask
    // QTest::currentTestFailed() before they go on.
    QVERIFY2(posted.ok, qPrintable(posted.detail));
}

// The seed of a run's generators, told so that a run can be repeated.
quint32 soakSeed()
{
    // The seed repeats the random numbers, not the way two threads interleave, so a failure found
    // under load may need several runs to show again. A value that is no number counts as 0.
    const quint32 seed = qEnvironmentVariableIsSet("PELODRIN_SOAK_SEED")
                             ? quint32(qEnvironmentVariableIntValue("PELODRIN_SOAK_SEED"))
                             : kDefaultSeed;
    qInfo("seed %u (PELODRIN_SOAK_SEED repeats a run)", seed);
    return seed;
}

template <std::size_t N>
QString tallyText(const Tally &t, const Operation (&operations)[N])
{
    QStringList lines;
    // Walks the operations table and not the tallies, so an operation that did not come up at all
    // is shown with zeros.
    for (const Operation &op : operations) {
        const QString name = QString::fromUtf8(op.name);
        lines << QStringLiteral("%1: %2 posted, %3 refused, %4 forced failures, %5 failed, %6 idle")
                     .arg(name)
                     .arg(t.posted.value(name))
                     .arg(t.refused.value(name))
                     .arg(t.forced.value(name))
                     .arg(t.failed.value(name))
                     .arg(t.idle.value(name));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestConcurrency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The check itself finds what it is there to find: each kind of break
    // made by hand on a consistent database is reported.
    void checkFindsBrokenInvariants_data()
    {
        // expected is a piece of the message that the check has to give; other messages may come
        // along with it.
        struct Breakage {
            const char *tag;
            const char *statement;
            const char *expected;
        };
        // Two of the breaks keep the sum of held and lent pieces, so the stock total still
        // matches. SQL works out the right-hand sides from the old row: a lot of 30 with none lent
        // becomes -1 and 31 in the negative lot, and 29 and 1 in the loan that does not exist.
        static const Breakage breakages[] = {
            {"stock total", "UPDATE storage SET quantity = quantity + 1 WHERE model = '6204'",
             "stock total differs from its lots"},
            {"negative lot",
             "UPDATE storagedetail SET quantity = -1, loanquantity = loanquantity + quantity + 1 "
             "WHERE model = '6205' AND depot = '一号库'",
             "negative lot"},
            {"lent without a loan",
             "UPDATE storagedetail SET quantity = quantity - 1, loanquantity = 1 WHERE model = '6206' AND depot = '一号库'",
             "lent quantity of a lot differs from its open loan lines"},
            {"draw", "UPDATE selldetail SET quantity = quantity + 1", "sale line's draws differ"},
            {"receivable settled", "UPDATE sellfinance SET alreadytotal = alreadytotal + 1",
             "receivable's settled amount differs from its receipts"},
            {"payable owed", "UPDATE stockfinance SET owetotal = owetotal - 1", "payable's open amount differs"},
            {"customer balance", "UPDATE clienttable2 SET ArrearCash = ArrearCash + 0.01",
             "customer's balance differs from its receivables"},
            {"supplier balance", "UPDATE suppliertable2 SET ArrearCash = ArrearCash - 1",
             "supplier's balance differs from its payables"},
            {"number never issued", "DELETE FROM sellid", "selltable2 uses a number never issued"},
            {"posted draft kept", "INSERT INTO selltable (sellid, mno) SELECT sellid, seid FROM selltable2",
             "selltable still holds a posted draft"},
            {"line posted twice",
             "INSERT INTO stocktable2 (stockno, stid, supplier, model, company, quantity, alquantity) "
             "SELECT stockno, stid, supplier, model, company, 0, 0 FROM stocktable2",
             "stocktable2 holds a key twice"},
        };
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("expected");
        // 11 kinds of break on two engines make 22 rows.
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const Breakage &b : breakages)
                QTest::addRow("%s: %s", engine, b.tag) << engine << b.statement << b.expected;
        }
    }
    void checkFindsBrokenInvariants()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, expected);
        TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
        prepare(db);
        if (QTest::currentTestFailed())
            return;
        // A sale, a receipt and a payment, whatever the generator picks.
        Workstation w(db, kDefaultSeed, m_unshared);
        // One try can be refused, for instance when a sale asks for 500 pieces, hence up to 20
        // attempts. The sale comes first because the receipt settles a receivable; without rows in
        // these ledgers some of the statements would change nothing and break nothing.
        for (auto run : {&Workstation::sale, &Workstation::receipt, &Workstation::payment}) {
            bool done = false;
            for (int attempt = 0; attempt < 20 && !done; ++attempt)
                done = (w.*run)().ok;
            QVERIFY(done);
        }
        // The data is consistent before the break, so what is found afterwards comes from that
        // statement.
        QCOMPARE(testdb::consistencyViolations(db, numberedRecords()), QStringList());
        sql::exec(db, breakage);
        const QStringList found = testdb::consistencyViolations(db, numberedRecords());
        QVERIFY2(!found.filter(expected).isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void twoWorkstations_data() { testdb::addEngineRows(); }
    void twoWorkstations()
    {
        TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
        const quint32 seed = soakSeed();
        prepare(db);
        if (QTest::currentTestFailed())
            return;
        const QList<testdb::NumberedRecord> numbered = numberedRecords();
        // The prepared stock must pass the check, or the first round would be blamed for it.
        QCOMPARE(testdb::consistencyViolations(db, numbered), QStringList());

        QElapsedTimer clock;
        clock.start();
        // Shared by the rounds as well as the workstations: a bill whose posting failed in one
        // round can be posted in a later one.
        SharedDrafts shared;
        Tally total;
        for (int round = 0; round < kRounds; ++round) {
            const FailurePoint &failure = kFailurePoints[round];
            const QString failingTable = QString::fromUtf8(failure.table);
            // Set before the threads start and dropped after they have ended, so it is in place
            // for the whole round and does not reach into the next.
            testdb::forceFailure(db, failingTable, QString::fromUtf8(failure.event), QString::fromUtf8(failure.condition));

            // One tally per thread, so neither needs a lock; they are added up when atOnce() has
            // returned.
            Tally tallies[2];
            // Seeds differ for each workstation and round: with seed s, round 0 uses s and s + 1,
            // and round 1 uses s + 2 and s + 3.
            testdb::atOnce(2, [&](int i) {
                runWorkstation(scratch.params(), QStringLiteral("workstation-%1-%2").arg(round).arg(i),
                               seed + quint32(round * 2 + i), shared, tallies[i], kOperations, kOperationsPerRound);
            });
            for (const Tally &t : tallies)
                total.add(t);
            testdb::dropForcedFailure(db, failingTable);

            const QStringList violations = testdb::consistencyViolations(db, numbered);
            QVERIFY2(violations.isEmpty(), qPrintable(QStringLiteral("seed %1, round %2 (failure on %3):\n%4")
                                                          .arg(seed)
                                                          .arg(round)
                                                          .arg(failingTable, violations.join(QLatin1Char('\n')))));
        }
        qInfo("%d rounds of %d operations on each of two connections in %lld ms\n%s", kRounds, kOperationsPerRound,
              clock.elapsed(), qPrintable(tallyText(total, kOperations)));
        // An error is not in itself a reason for this test to fail; in stocktakingRacesLoans() it
        // is.
        if (!total.errors.isEmpty())
            qInfo("failures under load:\n%s", qPrintable(total.errors.join(QLatin1Char('\n'))));

        QVERIFY2(shared.faults.isEmpty(), qPrintable(shared.faults.join(QLatin1Char('\n'))));
        // An entry exists once a bill has been posted, so this looks for a second success, the
        // sign of one draft posted by both workstations.
        for (auto it = shared.postings.cbegin(); it != shared.postings.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1 posted %2 times").arg(it.key()).arg(it.value())));
        // Every operation went through at least once, and forced failures
        // did fire: otherwise the run proved little.
        for (const Operation &op : kOperations)
            QVERIFY2(total.posted.value(QString::fromUtf8(op.name)) > 0, op.name);
        // A stocktaking holds its stock totals before it reads the lots, so
        // whatever another workstation does to them, it posts or refuses.
        QCOMPARE(total.failed.value(QStringLiteral("stocktaking")), 0);
        int forced = 0;
        for (int n : total.forced)
            forced += n;
        QVERIFY(forced > 0);
    }

    // A stocktaking of all 30 pieces of a stock while another workstation is
    // lending 10 of them: it waits for the loan, then refuses as it would
    // after it, and never finds the lots gone half way through its posting.
    void stocktakingWaitsForALoanOfItsLots_data() { testdb::addEngineRows(); }
    void stocktakingWaitsForALoanOfItsLots()
    {
        TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
        prepare(db);
        if (QTest::currentTestFailed())
            return;
        const QString lotOfStock = QStringLiteral("FROM storagedetail WHERE model = ? AND company = ? AND depot = ?");
        const QVariantList stockValues{kRaceStock.model, kRaceStock.company, kRaceStock.depot};
        // prepare() made one lot of this stock, so the first row is the lot the whole test turns
        // on.
        QSqlQuery q = sql::exec(db, QStringLiteral("SELECT stockid, stid ") + lotOfStock, stockValues);
        QVERIFY(q.next());
        const LotId lot{q.value(QStringLiteral("stockid")), q.value(QStringLiteral("stid"))};
        // A query left open could keep a read lock in SQLite and stand in the way of the writers
        // below.
        q.finish();
        InventoryLine line;
        line.model = kRaceStock.model;
        line.company = kRaceStock.company;
        line.depot = kRaceStock.depot;
        // 30 is the whole stock from prepare(), so the loan of 10 leaves 20 and the stocktaking
        // has to be refused.
        line.quantity = 30;
        const InventoryDraftSaveResult saved = InventoryDraft(db).save(
            {{}, kDay.toString(Qt::ISODate), QStringLiteral("公司报损"), {}}, {line}, kDay);
        QVERIFY(saved.outcome.ok);

        const bool postgres = scratch.engine() == QLatin1String("postgres");
        // Longer than the 10 seconds the lender waits at most, so the stocktaking's connection
        // does not give up before the loan is committed.
        SessionLimits limits;
        limits.lockSeconds = 20;
        limits.busySeconds = 20;
        std::unique_ptr<Database> counting = scratch.connectAgain(QStringLiteral("counting-") + scratch.engine(), limits);
        // The lender looks for this backend in pg_stat_activity to see whether the stocktaking is
        // waiting. SQLite has no such view, and the value stays empty.
        const QVariant countingPid = postgres ? sql::scalar(*counting, QStringLiteral("SELECT pg_backend_pid()")) : QVariant();

        // Tells the main thread that the loan is in place but not yet committed. lendingProblem
        // below needs no lock, as the main thread reads it after join().
        std::atomic<bool> lent = false;
        QString lendingProblem;
        // Declared after the variables it captures: if a check returns early, the jthread is
        // destroyed first, and its destructor joins while they still exist.
        std::jthread lending([&] {
            std::unique_ptr<Database> lender = scratch.connectAgain(QStringLiteral("lending-") + scratch.engine(), limits);
            try {
                DbTransaction transaction(*lender);
                // The total is taken before the lot, the order a stocktaking keeps too, so the two
                // meet at the total and one waits there instead of both blocking each other.
                StockTotals(*lender).hold({kRaceStock});
                if (!StockLots(*lender).lendWithTotal(lot, kRaceStock, 10))
                    lendingProblem = QStringLiteral("the lot did not lend 10");
                lent = true;
                // Committed only once the stocktaking waits for it.
                const QDeadlineTimer deadline(10000);
                if (postgres) {
                    // Asks every 20 ms whether the counting backend waits for a lock. After 10
                    // seconds the loop gives up with a message, and the commit below is still
                    // made, so a blocked stocktaking is let go.
                    while (sql::scalar(*lender,
                                       QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                      "WHERE pid = ? AND wait_event_type = 'Lock'"),
                                       {countingPid})
                               .toInt()
                           == 0) {
                        if (deadline.hasExpired()) {
                            lendingProblem = QStringLiteral("the stocktaking never waited for the loan");
                            break;
                        }
                        QThread::msleep(20);
                    }
                } else {
                    QThread::msleep(300); // the stocktaking's BEGIN IMMEDIATE waits meanwhile
                }
                transaction.commit();
            } catch (const DbError &e) {
                lendingProblem = e.text();
                // Set on an error too, so that the main thread goes on and reports the problem
                // instead of running into the timeout.
                lent = true;
            }
        });
        // Posting before the lender holds the total could let the stocktaking come first and take
        // the 30 pieces.
        QTRY_VERIFY_WITH_TIMEOUT(lent.load(), 10000);
        // Waits in here until the lender commits, then sees what the loan left.
        const DocumentOutcome outcome = InventoryPosting(*counting).post(saved.Inventoryid);
        lending.join();
        QVERIFY2(lendingProblem.isEmpty(), qPrintable(lendingProblem));

        QVERIFY(!outcome.ok);
        // The lots hold 20 of the 30 and the other 10 are lent, which is why the text speaks of
        // lending.
        QCOMPARE(outcome.text, InventoryPosting::lentOutText());
        QCOMPARE(outcome.title, QStringLiteral("系统信息"));
        // The loan alone left a mark: the lot has 20 held and 10 lent, while the storage total
        // stays at 30 because lent pieces still count in it.
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity, loanquantity ") + lotOfStock, stockValues),
                 QStringList{QStringLiteral("20|10")});
        QCOMPARE(testdb::rowTexts(db, QStringLiteral("SELECT quantity FROM storage WHERE model = ? AND company = ? "
                                                     "AND depot = ?"),
                                  stockValues),
                 QStringList{QStringLiteral("30")});
        // The refusal rolled the whole posting back, so the draft is still there to be posted
        // later.
        QCOMPARE(sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Inventorytable")).toInt(), 1);
    }

    // Two workstations on one stock: one counts it and books the loss of
    // everything it holds while the other lends out of its lots and takes
    // loans back. Whichever comes second sees what the first left, so every
    // operation is posted or refused, and none fails half way.
    void stocktakingRacesLoans_data() { testdb::addEngineRows(); }
    void stocktakingRacesLoans()
    {
        TESTDB_OPEN_SCHEMA(scratch, pelodrinSchema());
        const quint32 seed = soakSeed();
        // prepareParties() and not prepare(): the race stock stays the one stock in the database,
        // so whichever lot loan() picks belongs to it.
        prepareParties(db);
        QVERIFY(postReceipt(db, kSuppliers.first(),
                            {receiptLine(kRaceStock.model, kRaceStock.depot, 20, 1.5, kDay.addDays(-60)),
                             receiptLine(kRaceStock.model, kRaceStock.depot, 20, 2, kDay.addDays(-50))})
                    .ok);

        SharedDrafts shared;
        Tally tallies[2];
        // No failure is forced here, so an error in the tallies would come from the race itself.
        testdb::atOnce(2, [&](int i) {
            runWorkstation(scratch.params(), QStringLiteral("race-%1-%2").arg(scratch.engine()).arg(i), seed + quint32(i),
                           shared, tallies[i], kRaceOperations, kRaceOperationsEach);
        });
        Tally total;
        for (const Tally &t : tallies)
            total.add(t);
        qInfo("%s", qPrintable(tallyText(total, kRaceOperations)));
        QVERIFY2(total.errors.isEmpty(), qPrintable(total.errors.join(QLatin1Char('\n'))));
        QCOMPARE(testdb::consistencyViolations(db, numberedRecords()), QStringList());
        // Both sides of the race have to succeed at least once, or they did not compete.
        for (const char *name : {"loan", "stocktaking of all"})
            QVERIFY2(total.posted.value(QString::fromUtf8(name)) > 0, name);
    }

private:
    // A Workstation needs a SharedDrafts to refer to. The slot that uses this one runs a single
    // workstation and none of the operations that touch it.
    SharedDrafts m_unshared;
};

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
