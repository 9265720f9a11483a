// pelodrin-bench-generate: fills an empty database with years of a dealer's
// trade, for the posting benchmarks.

#include "BenchArguments.h"
#include "Database.h"
#include "DealerDatabaseWriter.h"
#include "DealerHistory.h"
#include "Sql.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>

using bencharguments::out;

namespace {

// Runs one step and says how long it took.
void step(const QString &what, const std::function<void()> &work)
{
    // Flushed so the step's name is on screen while it works. If the work throws, the line stays
    // open, and the handler in main() ends it.
    out() << what << QStringLiteral(" ... ") << Qt::flush;
    QElapsedTimer timer;
    timer.start();
    work();
    // Milliseconds become seconds with one decimal: 1234 ms prints as 1.2 s.
    out() << QString::number(timer.elapsed() / 1000.0, 'f', 1) << QStringLiteral(" s") << Qt::endl;
}

} // namespace

// Arguments are checked before the database is opened, so a mistyped option changes nothing. Exit
// code 2 means bad arguments, 1 a database that failed or already holds rows, 0 a finished fill.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fills an empty Pelodrin database with years of a dealer's trade."));
    parser.addHelpOption();
    bencharguments::addConnectionOptions(parser);
    // Supplies the default texts of the count options, while the scale declared below receives the
    // values asked for.
    const DealerScale defaults;
    // The default comes from DealerScale itself, so the help text and a run without the option
    // agree.
    const auto number = [&parser](const char *name, const char *what, qint64 value) {
        parser.addOption({QString::fromLatin1(name), QString::fromLatin1(what), QStringLiteral("n"), QString::number(value)});
    };
    number("suppliers", "Suppliers.", defaults.suppliers);
    number("customers", "Customers.", defaults.customers);
    number("models", "Bearing models.", defaults.models);
    number("lots", "Stock lots (goods-received lines).", defaults.lots);
    number("sales", "Posted sales lines.", defaults.salesLines);
    number("years", "Years of trade, ending yesterday.", defaults.years);
    number("seed", "Seed of the random history.", qint64(defaults.seed));
    // The other documents' shares, so that a small database can hold a page
    // of every list too.
    DealerScale scale;
    // Each entry points into scale. The same table first supplies the option defaults and later
    // takes the parsed values, so a new share needs only one more line here.
    const struct {
        const char *option;
        const char *what;
        double *value;
    } shares[] = {{"transfer-in-share", "Share of goods receipts that are transfers in.", &scale.transferInShare},
                  {"transfer-out-share", "Share of lines drawing lots that are transfers out.", &scale.transferOutShare},
                  {"stocktaking-share", "Share of lines drawing lots that are stocktaking losses.", &scale.stocktakingShare},
                  {"sales-return-share", "Share of sales lines taken back in part.", &scale.salesReturnShare},
                  {"purchase-return-share", "Share of lots sent back in part.", &scale.purchaseReturnShare},
                  {"loan-share", "Loans per lot.", &scale.loanShare}};
    // Has to run before parser.process(), while the pointers still lead to the defaults of
    // DealerScale.
    for (const auto &share : shares)
        parser.addOption({QString::fromLatin1(share.option), QString::fromLatin1(share.what), QStringLiteral("share"),
                          QString::number(*share.value)});
    parser.addOption({QStringLiteral("no-analyze"), QStringLiteral("Leave the planners without statistics.")});
    // Ends the program by itself on --help or an unknown option, so all options must be added
    // before it.
    parser.process(app);

    const QList<ConnectionParams> targets = bencharguments::databases(parser);
    // The connection options may be repeated, as the window benchmark does to compare databases;
    // here two names are refused just like none.
    if (targets.size() != 1) {
        out() << QStringLiteral("Name one database: --sqlite FILE or --pg-dbname NAME (with --pg-host, --pg-port, --pg-user).")
              << Qt::endl;
        return 2;
    }
    for (const auto &share : shares) {
        bool ok = false;
        const double value = parser.value(QString::fromLatin1(share.option)).toDouble(&ok);
        // Loans are counted per lot, a lot may lend more than once.
        const double most = share.value == &scale.loanShare ? 10 : 1;
        // Both ends are allowed. A value of 2.5 passes for loan-share, whose limit is 10, and is
        // refused for the other shares, whose limit is 1. Text that is no number fails through ok.
        if (!ok || value < 0 || value > most) {
            out() << QStringLiteral("--%1 takes a share from 0 to %2.").arg(QString::fromLatin1(share.option)).arg(most)
                  << Qt::endl;
            return 2;
        }
        *share.value = value;
    }
    // These fields are int and can be filled through one kind of pointer; the seed is a quint64
    // and is handled on its own below.
    const struct {
        const char *option;
        int *value;
    } counts[] = {{"suppliers", &scale.suppliers}, {"customers", &scale.customers}, {"models", &scale.models},
                  {"lots", &scale.lots},           {"sales", &scale.salesLines},     {"years", &scale.years}};
    for (const auto &count : counts) {
        const std::optional<int> n = bencharguments::positive(parser, QString::fromLatin1(count.option));
        if (!n)
            return 2;
        *count.value = *n;
    }
    // Read as a positive int like the counts, then widened, so a seed outside that range cannot be
    // given here.
    const std::optional<int> seed = bencharguments::positive(parser, QStringLiteral("seed"));
    if (!seed)
        return 2;
    scale.seed = quint64(*seed);

    try {
        Database db(QStringLiteral("bench"));
        bencharguments::open(db, targets.first());
        DealerDatabaseWriter writer(db);
        // Asked before the first change: dropping indexes and writing rows must not start on a
        // database in use.
        const QString used = writer.tableHoldingRows();
        if (!used.isEmpty()) {
            out() << bencharguments::describe(targets.first())
                  << QStringLiteral(": table %1 already holds rows; the generator fills only an empty database.").arg(used)
                  << Qt::endl;
            return 1;
        }
        DealerHistory history;
        // The whole history is made up in memory before the database is altered. This label gives
        // the numbers asked for; the later ones give the sizes actually made, which exist only
        // once this step has returned.
        step(QStringLiteral("Making up %1 lots and %2 sales lines").arg(scale.lots).arg(scale.salesLines),
             [&] { history = DealerHistory::generate(scale); });
        // Filling tables without indexes and building these once at the end spares updating them
        // for every row.
        step(QStringLiteral("Dropping indexes"), [&] { writer.dropIndexes(); });
        step(QStringLiteral("Writing %1 suppliers, %2 customers, %3 models, %4 stock totals")
                 .arg(history.suppliers.size())
                 .arg(history.customers.size())
                 .arg(history.models.size())
                 .arg(history.keys.size()),
             [&] { writer.writeMasterData(history); });
        step(QStringLiteral("Writing %1 goods receipts with %2 lots").arg(history.receipts.size()).arg(history.lots.size()),
             [&] { writer.writeReceipts(history); });
        step(QStringLiteral("Writing %1 bills with %2 lines drawing %3 lots")
                 .arg(history.bills.size())
                 .arg(history.saleLines.size())
                 .arg(history.draws.size()),
             [&] { writer.writeSales(history); });
        // Sales returns have no list of their own; they are the sale lines with a returned
        // quantity. Lines with returned 0, 3, 0 and 1 count as 2.
        step(QStringLiteral("Writing %1 purchase returns and %2 sales returns")
                 .arg(history.purchaseReturns.size())
                 .arg(std::count_if(history.saleLines.begin(), history.saleLines.end(),
                                    [](const SaleLine &l) { return l.returned > 0; })),
             [&] { writer.writeReturns(history); });
        step(QStringLiteral("Writing %1 transfer-out lines, %2 stocktaking losses, %3 loans")
                 .arg(history.transfersOut.size())
                 .arg(history.stocktakingLosses.size())
                 .arg(history.loans.size()),
             [&] { writer.writeStockMoves(history); });
        step(QStringLiteral("Writing %1 receipts and %2 payments")
                 .arg(history.customerReceipts.size())
                 .arg(history.supplierPayments.size()),
             [&] { writer.writeSettlements(history); });
        // Comes after the last write, so that the indexes are built over the full tables.
        step(QStringLiteral("Building indexes"), [&] { writer.buildIndexes(); });
        // Statistics are gathered last because they should describe the filled tables. Leaving
        // them out lets the benchmarks run against planners that know nothing of the data.
        if (!parser.isSet(QStringLiteral("no-analyze")))
            step(QStringLiteral("Gathering planner statistics"), [&] { writer.analyze(); });
        // Reached only when all steps have returned; a DbError from any of them jumps past it to
        // the handler.
        writer.finish();
    } catch (const DbError &e) {
        // The leading line end closes the "name ... " line that an interrupted step() left open.
        out() << Qt::endl << bencharguments::describe(targets.first()) << QStringLiteral(": ") << e.text() << Qt::endl;
        return 1;
    }
    return 0;
}
