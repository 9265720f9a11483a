// pelodrin-bench-postings: saves and posts goods receipts, sales bills and
// stocktakings, again and again, on each database named, the databases
// taking turns run by run, and prints how long a save and a posting take.

#include "BenchArguments.h"
#include "Database.h"
#include "GoodsReceiptDraft.h"
#include "GoodsReceiptPosting.h"
#include "InventoryDraft.h"
#include "InventoryPosting.h"
#include "Percentiles.h"
#include "RowsRead.h"
#include "SellDraft.h"
#include "SellPosting.h"
#include "Sql.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

using bencharguments::out;

namespace {

struct Stock {
    QString model;
    QString company;
    QString depot;
    // Counts the storagedetail rows of the stock, emptied lots included, so it measures the length
    // of the history and not what is on hand.
    qint64 lots = 0;
};

// The busiest stocks and parties of a database: the postings run where the
// history is longest.
struct Subject {
    QList<Stock> stocks;
    Stock singleLot; // a stock of one lot, for the stocktaking
    QString supplier;
    QString customer;
    // The number of the customer's rows in sellfinance, whatever their state; it is not an amount
    // of money.
    qint64 customerReceivables = 0;
    double customerLimit = 0;
};

// A refused or failed posting ends the benchmark: its numbers would mean
// nothing.
class PostingFailed : public std::runtime_error
{
public:
    // The text is stored as UTF-8 and main() turns it back with fromStdString(), so Chinese names
    // in a message survive the way through what().
    explicit PostingFailed(const QString &text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// Turns a refusal, which the drafts and postings report in their result, into an exception. That
// way a refused document leaves the measuring loop at once and its time is never recorded.
void require(const DocumentOutcome &outcome, const QString &what)
{
    if (!outcome.ok)
        throw PostingFailed(what + QStringLiteral(": ") + outcome.text + QLatin1Char(' ') + outcome.detail);
}

// Copies the first columns of every row as text. A query may select more than is asked for: the
// supplier query needs its count only for sorting, so one column of two is read.
QList<QStringList> rowsOf(Database &db, const QString &select, int columns)
{
    QSqlQuery q = sql::exec(db, select);
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row << q.value(i).toString();
        rows << row;
    }
    return rows;
}

// Picks the stocks and parties by number of rows, with names breaking ties so that the same data
// gives the same choice. It throws when the database cannot supply them, so a caller gets a
// complete Subject or none.
Subject busiestOf(Database &db, int stockCount)
{
    Subject s;
    const SqlDialect &d = db.dialect();
    for (const QStringList &r :
         rowsOf(db,
                d.limitRows(QStringLiteral("SELECT model, company, depot, COUNT(*) AS n FROM storagedetail "
                                           "GROUP BY model, company, depot ORDER BY n DESC, model, company, depot"),
                            stockCount),
                4))
        s.stocks.append({r[0], r[1], r[2], r[3].toLongLong()});
    const QList<QStringList> suppliers = rowsOf(
        db, d.limitRows(QStringLiteral("SELECT supplier, COUNT(*) AS n FROM stocktable2 GROUP BY supplier ORDER BY n DESC, supplier"), 1), 1);
    const QList<QStringList> customers = rowsOf(
        db, d.limitRows(QStringLiteral("SELECT client, COUNT(*) AS n FROM sellfinance GROUP BY client ORDER BY n DESC, client"), 1), 2);
    // Every document line uses a different stock, so a --lines value above the number of stocks in
    // the database ends here too, just like an empty history.
    if (s.stocks.size() < stockCount || suppliers.isEmpty() || customers.isEmpty())
        throw PostingFailed(QStringLiteral("the database holds no history; fill it with pelodrin-bench-generate first"));
    s.supplier = suppliers.first().first();
    s.customer = customers.first().first();
    s.customerReceivables = customers.first().at(1).toLongLong();
    s.customerLimit = sql::scalar(db, QStringLiteral("SELECT honortotal FROM clienttable2 WHERE name = ?"), {s.customer}).toDouble();
    // The stocktaking takes away one piece, so the lot needs at least one on hand, and lots with
    // lent goods are passed over. With COUNT(*) = 1 each SUM is simply the value of that one row.
    const QList<QStringList> single = rowsOf(
        db,
        d.limitRows(QStringLiteral("SELECT model, company, depot FROM storagedetail GROUP BY model, company, depot "
                                   "HAVING COUNT(*) = 1 AND SUM(quantity) >= 1 AND SUM(loanquantity) = 0 "
                                   "ORDER BY model, company, depot"),
                    1),
        3);
    if (single.isEmpty())
        throw PostingFailed(QStringLiteral("the database holds no stock of a single lot"));
    s.singleLot = {single.first()[0], single.first()[1], single.first()[2], 1};
    return s;
}

// Each line receives or sells this many, so the stock stays as it was. The
// bills are cheap, so that many runs stay within the customer's credit limit.
constexpr int kQuantity = 10;

GoodsReceiptHeader receiptHeader(const Subject &s)
{
    GoodsReceiptHeader h;
    h.supplier = s.supplier;
    h.type = QString::fromUtf8("税票");
    h.coin = QString::fromUtf8("人民币");
    h.cost = QStringLiteral("0");
    h.taxRate = QStringLiteral("17");
    h.rate = QStringLiteral("1");
    return h;
}

// One line for each chosen stock, in the same order and quantity as billLines(), so what a receipt
// brings in is what the next bill takes out.
QList<GoodsReceiptLine> receiptLines(const Subject &s)
{
    QList<GoodsReceiptLine> lines;
    for (const Stock &stock : s.stocks) {
        GoodsReceiptLine l;
        l.model = stock.model;
        l.company = stock.company;
        l.depot = stock.depot;
        l.unit = QString::fromUtf8("套");
        l.pack = QString::fromUtf8("纸盒");
        l.quantity = kQuantity;
        l.inquantity = kQuantity;
        l.price = 50;
        lines << l;
    }
    return lines;
}

SellHeader billHeader(const Subject &s)
{
    SellHeader h;
    h.selltime = sql::dateText(QDate::currentDate());
    h.client = s.customer;
    h.taskman = QString::fromUtf8("张三");
    h.preparer = QString::fromUtf8("李四");
    h.types = QString::fromUtf8("税票");
    return h;
}

QList<SellLine> billLines(const Subject &s)
{
    QList<SellLine> lines;
    for (const Stock &stock : s.stocks) {
        SellLine l;
        l.model = stock.model;
        l.company = stock.company;
        l.depot = stock.depot;
        l.quantity = kQuantity;
        l.inprice = 8;
        // The gross price is the net price plus 17 percent, 10 * 1.17 = 11.7, the same rate as in
        // the receipt header. For 10 pieces that gives total 100, sumtotal 117 and taxtotal 17.
        // Change the two prices together, or the tax no longer fits the rate.
        l.yesprice = 11.7;
        l.noprice = 10;
        l.units = QString::fromUtf8("套");
        l.total = kQuantity * l.noprice;
        l.sumtotal = kQuantity * l.yesprice;
        l.taxtotal = l.sumtotal - l.total;
        l.stockid = sell::dialogStockRef();
        lines << l;
    }
    return lines;
}

struct Timings {
    QList<double> save;
    QList<double> post;
    // Stays -1 until the counted posting that follows the timed runs.
    qint64 postWork = -1;
};

// The clock is read only when the work returns. If it throws, the exception passes through and
// there is no time to record.
double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// One document kind: save a draft, then post it.
struct DocumentKind {
    QString name;
    std::function<QString()> save;              // returns the draft's number
    // Takes the number that save returned, so a draft has to be saved before each posting.
    std::function<void(const QString &)> post;
    int lines = 0; // 0: --lines
};

// The lambdas keep a reference to the database but their own copies of the subject and options.
// The database must therefore outlive the returned kind and stay at its address, while the subject
// may go away.
DocumentKind goodsReceipt(Database &db, const Subject &s)
{
    DraftSaveOptions options;
    options.factors = {1.3, 1.2, 1.1};
    options.userName = QString::fromUtf8("张三");
    return {QStringLiteral("goods receipt"),
            [&db, s, options] {
                // The header and lines are built inside the timed call, so the save time includes
                // that small share of work in memory.
                const DraftSaveResult r = GoodsReceiptDraft(db).save(receiptHeader(s), receiptLines(s), options);
                require(r.outcome, QStringLiteral("goods receipt save"));
                return r.stockno;
            },
            [&db](const QString &stockno) { require(GoodsReceiptPosting(db).post(stockno), QStringLiteral("goods receipt posting")); }};
}

DocumentKind salesBill(Database &db, const Subject &s)
{
    return {QStringLiteral("sales bill"),
            [&db, s] {
                const SellDraftSaveResult r = SellDraft(db).save(billHeader(s), billLines(s));
                require(r.outcome, QStringLiteral("sales bill save"));
                return r.sellid;
            },
            [&db](const QString &sellid) { require(SellPosting(db).post(sellid), QStringLiteral("sales bill posting")); }};
}

// A stocktaking of the stock of one lot: a piece lost, then found again on
// the next run, so the stock ends every second run as it started.
DocumentKind stocktaking(Database &db, const Subject &s)
{
    // Copies of the save function share this counter through the pointer. With a plain int
    // captured by value, each copy of the closure would count for itself and the alternation could
    // start again.
    auto runs = std::make_shared<int>(0);
    return {QStringLiteral("stocktaking, one lot"),
            [&db, s, runs] {
                InventoryHeader h;
                h.Inventime = sql::dateText(QDate::currentDate());
                h.remark1 = QString::fromUtf8("盘点");
                InventoryLine l;
                l.model = s.singleLot.model;
                l.company = s.singleLot.company;
                l.depot = s.singleLot.depot;
                // The first save gives 1, the loss, the second -1, the find, and so on. Warm-up
                // and counted runs advance the counter as well: with the defaults there are 10 +
                // 200 + 1 = 211 saves, and the last one is again a loss.
                l.quantity = (*runs)++ % 2 == 0 ? 1 : -1;
                l.unit = QString::fromUtf8("套");
                l.pack = QString::fromUtf8("纸盒");
                const InventoryDraftSaveResult r = InventoryDraft(db).save(h, {l});
                require(r.outcome, QStringLiteral("stocktaking save"));
                return r.Inventoryid;
            },
            [&db](const QString &id) { require(InventoryPosting(db).post(id), QStringLiteral("stocktaking posting")); },
            1};
}

// The documents of one database.
struct Target {
    // Held by pointer because the kinds refer to the Database itself: moving a Target into the
    // vector, or the vector growing, leaves the object where it is. It is declared before the
    // kinds, so it is also destroyed after them.
    std::unique_ptr<Database> db;
    qint64 lots = 0;
    qint64 salesLines = 0;
    QList<DocumentKind> kinds;
    // Runs parallel to kinds: the entry at k belongs to the kind at k. measure() sets the size
    // before it writes.
    QList<Timings> timings;
};

// The databases take turns run by run, so that the machine's load falls on
// all alike; within a run the receipt and the bill take turns, so the stock
// sold is the stock received and every run draws lots alike.
void measure(std::vector<Target> &targets, int warmup, int runs)
{
    for (Target &t : targets)
        t.timings = QList<Timings>(t.kinds.size());
    // Warm-up runs save and post real documents like the others; only their times are dropped.
    // With 10 warm-up and 200 timed runs, runs 0 to 9 are left out and 10 to 209 are kept.
    for (int run = 0; run < warmup + runs; ++run) {
        for (Target &t : targets) {
            for (int k = 0; k < t.kinds.size(); ++k) {
                QString number;
                // Saving and posting are timed apart. The first call also sets the number that the
                // second one needs, so the two cannot change places.
                const double save = millisecondsOf([&] { number = t.kinds[k].save(); });
                const double post = millisecondsOf([&] { t.kinds[k].post(number); });
                if (run >= warmup) {
                    t.timings[k].save << save;
                    t.timings[k].post << post;
                }
            }
        }
    }
    // What one posting reads, counted apart from the timed runs.
    for (Target &t : targets) {
        // One more document of each kind is saved and posted here. The counter is created between
        // the two steps, so the reads of the save are left out and the figure belongs to the
        // posting alone.
        for (int k = 0; k < t.kinds.size(); ++k) {
            const QString number = t.kinds[k].save();
            rowsread::Counter counter(*t.db);
            t.kinds[k].post(number);
            t.timings[k].postWork = counter.rowsRead();
        }
    }
}

QString ms(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times saving and posting goods receipts and sales bills on generated databases. "
                       "Name several databases to compare them; each run adds its documents to them."));
    parser.addHelpOption();
    bencharguments::addConnectionOptions(parser);
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Timed postings of each kind."), QStringLiteral("n"), QStringLiteral("200")});
    parser.addOption({QStringLiteral("warmup"), QStringLiteral("Postings of each kind before timing."), QStringLiteral("n"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("lines"), QStringLiteral("Lines of each document."), QStringLiteral("n"), QStringLiteral("3")});
    parser.process(app);

    const QList<ConnectionParams> targets = bencharguments::databases(parser);
    const std::optional<int> runs = bencharguments::positive(parser, QStringLiteral("runs"));
    const std::optional<int> warmup = bencharguments::positive(parser, QStringLiteral("warmup"));
    const std::optional<int> lines = bencharguments::positive(parser, QStringLiteral("lines"));
    // Wrong arguments end with exit code 2 before a database is opened, while failures in opening,
    // choosing or posting end with 1.
    if (!runs || !warmup || !lines)
        return 2;
    if (targets.isEmpty()) {
        out() << QStringLiteral("Name the databases: --sqlite FILE or --pg-dbname NAME (with --pg-host, --pg-port, --pg-user), "
                                "each as often as needed.")
              << Qt::endl;
        return 2;
    }

    QStringList table{QStringLiteral("| engine | lots | sales lines | document | lines | runs | save median ms | save p95 ms "
                                     "| post median ms | post p95 ms | post ratio | post reads |"),
                      QStringLiteral("|---|--:|--:|---|--:|--:|--:|--:|--:|--:|--:|--:|")};
    // All databases are opened and their subjects chosen before the first document is saved. A
    // mistyped name at the end of the list thus stops the program before the earlier databases get
    // any documents.
    std::vector<Target> opened;
    const auto describeFailure = [](const ConnectionParams &target, const QString &text) {
        out() << bencharguments::describe(target) << QStringLiteral(": ") << text << Qt::endl;
    };
    for (const ConnectionParams &target : targets) {
        try {
            Target t;
            // The connection name comes from the number of databases already opened: bench-1,
            // bench-2 and so on. A failure ends the program, so no number is used twice.
            t.db = std::make_unique<Database>(QStringLiteral("bench-%1").arg(opened.size() + 1));
            Database &db = *t.db;
            bencharguments::open(db, target);
            // Both sizes are read before any posting, so the table shows each database as it was
            // at the start, without the documents added by the runs.
            t.lots = sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM storagedetail")).toLongLong();
            t.salesLines = sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM selltable2")).toLongLong();
            // --lines becomes the number of stocks, and each stock later gives one line of the
            // receipt and one of the bill.
            const Subject subject = busiestOf(db, *lines);
            out() << bencharguments::describe(target) << QStringLiteral(": ") << t.lots << QStringLiteral(" lots, ")
                  << t.salesLines << QStringLiteral(" sales lines; busiest stock ") << subject.stocks.first().model
                  << QLatin1Char(' ') << subject.stocks.first().company << QLatin1Char(' ')
                  << subject.stocks.first().depot << QStringLiteral(" with ") << subject.stocks.first().lots
                  << QStringLiteral(" lots; customer ") << subject.customer << QStringLiteral(" with ")
                  << subject.customerReceivables << QStringLiteral(" receivables, credit limit ")
                  << QString::number(subject.customerLimit, 'f', 0) << QStringLiteral("; stocktaking of ")
                  << subject.singleLot.model << QLatin1Char(' ') << subject.singleLot.company << QLatin1Char(' ')
                  << subject.singleLot.depot << Qt::endl;
            // This order is also the order within a run: the receipt must come before the bill
            // that sells its goods. The table rows follow it too.
            t.kinds = {goodsReceipt(db, subject), salesBill(db, subject), stocktaking(db, subject)};
            opened.push_back(std::move(t));
        } catch (const DbError &e) {
            describeFailure(target, e.text());
            return 1;
        } catch (const PostingFailed &e) {
            describeFailure(target, QString::fromStdString(e.what()));
            return 1;
        }
    }
    // An error here ends the program without a table, even if other databases had finished many
    // runs by then.
    try {
        measure(opened, *warmup, *runs);
    } catch (const DbError &e) {
        out() << e.text() << Qt::endl;
        return 1;
    } catch (const PostingFailed &e) {
        out() << QString::fromStdString(e.what()) << Qt::endl;
        return 1;
    }
    for (const Target &t : opened) {
        for (int k = 0; k < t.kinds.size(); ++k) {
            const Timings &tk = t.timings[k];
            // The first database named is the yardstick for the same kind of document. With a
            // median of 4 ms there and 6 ms here, the ratio is 1.50; a yardstick of zero gives 0
            // instead of a division by zero. The front exists, since an empty list of databases
            // has already returned.
            const double first = percentiles::median(opened.front().timings[k].post);
            const double post = percentiles::median(tk.post);
            // The single arg() calls fill %1 to %6 in order, and the last call fills %7 to %12 in
            // one go, so a new column means renumbering the places and moving the arguments
            // together.
            table << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 | %12 |")
                         .arg(t.db->dialect().name())
                         .arg(t.lots)
                         .arg(t.salesLines)
                         .arg(t.kinds[k].name)
                         .arg(t.kinds[k].lines > 0 ? t.kinds[k].lines : *lines)
                         .arg(*runs)
                         .arg(ms(percentiles::median(tk.save)), ms(percentiles::p95(tk.save)), ms(post),
                              ms(percentiles::p95(tk.post)), QString::number(first > 0 ? post / first : 0, 'f', 2),
                              QString::number(tk.postWork));
        }
    }
    out() << Qt::endl << table.join(QLatin1Char('\n')) << Qt::endl;
    // The two engines count different things, so post reads can be compared between sizes of one
    // engine only, whereas the times and the ratio compare across engines.
    out() << QStringLiteral("post reads: rows read by PostgreSQL (sequential and index fetches), virtual-machine steps "
                            "by SQLite, in one posting.")
          << Qt::endl;
    return 0;
}
