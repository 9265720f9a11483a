// pelodrin-bench-lookups: opens the sales bill's stock-batch look-up on each
// database named, as a user does: the list with its first page, a search for
// a model, and the totals of a double-clicked lot. Prints how long each takes
// and what the engine read for it.

#include "BenchArguments.h"
#include "Database.h"
#include "PagedQueryModel.h"
#include "Percentiles.h"
#include "RowsRead.h"
#include "Sql.h"
#include "StockBatchLookup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <functional>

using bencharguments::out;

namespace {

// One thing the user does in the look-up; returns the rows it shows.
struct Action {
    QString name;
    std::function<qint64()> run;
};

// ms gets one entry per timed run, while shown is overwritten by each and ends as the last run's
// count. reads stays -1 until the counted run has been made.
struct Timing {
    QList<double> ms;
    qint64 shown = 0;
    qint64 reads = -1;
};

// Runs the action warmup + runs + 1 times: first untimed, then timed one by one, then once more
// under the row counter. With the defaults that is 10 + 200 + 1 = 211 runs.
Timing measure(Database &db, const Action &action, int warmup, int runs)
{
    Timing t;
    for (int i = 0; i < warmup; ++i)
        action.run();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        t.shown = action.run();
        t.ms << timer.nsecsElapsed() / 1e6;
    }
    // The counter is created only after the timed loop, so whatever counting costs stays out of
    // the times, and the figure covers one run rather than the sum of them.
    rowsread::Counter counter(db);
    action.run();
    t.reads = counter.rowsRead();
    return t;
}

// The lot the user double-clicks: the first one the list shows of a stock.
QSqlRecord firstListedLot(Database &db, const StockBatchLookup &lookup, const QString &model, const QString &company,
                          const QString &depot)
{
    // The listing is narrowed by the model text alone, so brand and warehouse have to be compared
    // here, row by row. Pages are fetched until a row matches in all three columns; if the list
    // ends first, the result is an empty record.
    PagedQueryModel list(db);
    const PagedStatement listing = lookup.listing(model);
    list.setStatement(listing);
    for (;;) {
        for (int row = 0; row < list.rowCount(); ++row) {
            const QSqlRecord lot = list.record(row);
            if (lot.value(QStringLiteral("model")).toString() == model
                && lot.value(QStringLiteral("company")).toString() == company
                && lot.value(QStringLiteral("depot")).toString() == depot)
                return lot;
        }
        if (!list.canFetchMore())
            return {};
        list.fetchMore();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the sales bill's stock-batch look-up: its list, a search for a model and the totals of a "
                       "double-clicked lot. It only reads."));
    parser.addHelpOption();
    bencharguments::addConnectionOptions(parser);
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Timed runs of each action."), QStringLiteral("n"),
                      QStringLiteral("200")});
    parser.addOption({QStringLiteral("warmup"), QStringLiteral("Runs of each action before timing."), QStringLiteral("n"),
                      QStringLiteral("10")});
    parser.process(app);

    const QList<ConnectionParams> targets = bencharguments::databases(parser);
    const std::optional<int> runs = bencharguments::positive(parser, QStringLiteral("runs"));
    const std::optional<int> warmup = bencharguments::positive(parser, QStringLiteral("warmup"));
    // Exit code 2 stands for unusable arguments and is returned before any database is opened; 1
    // is kept for a database that fails or has no stock on hand.
    if (!runs || !warmup)
        return 2;
    if (targets.isEmpty()) {
        out() << QStringLiteral("Name the databases: --sqlite FILE or --pg-dbname NAME (with --pg-host, --pg-port, --pg-user), "
                                "each as often as needed.")
              << Qt::endl;
        return 2;
    }

    // The first two rows of a Markdown table. Each database adds one row per action, and the whole
    // is printed after the last database, below the progress lines.
    QStringList table{QStringLiteral("| engine | lots | open lots | action | rows shown | median ms | p95 ms | reads |"),
                      QStringLiteral("|---|--:|--:|---|--:|--:|--:|--:|")};
    // Numbers the connections, so that each database gets a name of its own: bench-lookups-1,
    // bench-lookups-2 and so on.
    int index = 0;
    for (const ConnectionParams &target : targets) {
        try {
            Database db(QStringLiteral("bench-lookups-%1").arg(++index));
            bencharguments::open(db, target);
            const qint64 lots = sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM storagedetail")).toLongLong();
            // A lot counts as open while it has either quantity or loanquantity. The busiest stock
            // below is ranked by quantity alone, so a lot with only loanquantity is in this count
            // but not in that one.
            const qint64 open =
                sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM storagedetail WHERE quantity > 0 OR loanquantity > 0"))
                    .toLongLong();
            // The stock with the most lots on hand, where the totals have the
            // most to add up.
            QSqlQuery busiest = sql::exec(
                db, db.dialect().limitRows(QStringLiteral("SELECT model, company, depot, COUNT(*) AS n FROM storagedetail "
                                                          "WHERE quantity > 0 GROUP BY model, company, depot "
                                                          "ORDER BY n DESC, model, company, depot"),
                                           1));
            // Equal lot counts are ordered by model, company and depot, so unchanged data gives
            // the same stock each time and results can be compared between runs.
            if (!busiest.next()) {
                out() << bencharguments::describe(target)
                      << QStringLiteral(": no stock on hand; fill the database with pelodrin-bench-generate first")
                      << Qt::endl;
                return 1;
            }
            const QString model = busiest.value(QStringLiteral("model")).toString();
            const QString company = busiest.value(QStringLiteral("company")).toString();
            const QString depot = busiest.value(QStringLiteral("depot")).toString();
            const qint64 stockLots = busiest.value(QStringLiteral("n")).toLongLong();

            // The sales bill's look-up counts the picked lot's warehouse.
            const StockBatchLookup lookup(db, StockBatchLookup::Scope::ModelBrandAndWarehouse);
            // Looked up ahead of the measurements, because paging to this lot may take many
            // fetches and the action is meant to time pick() alone.
            const QSqlRecord busiestLot = firstListedLot(db, lookup, model, company, depot);
            PagedQueryModel list(db);
            // Both list actions share this one model and replace its statement on each call. The
            // row count is taken before any fetchMore(), so it is the size of the first page and
            // not of the whole result.
            const auto firstPage = [&](const QString &text) {
                const PagedStatement listing = lookup.listing(text);
                list.setStatement(listing);
                return qint64(list.rowCount());
            };
            // Fills the list so that row 0 can be read. The record is kept in a variable of its
            // own, since the list actions replace the contents of the model later.
            firstPage(QString());
            const QSqlRecord firstLot = list.record(0);
            out() << bencharguments::describe(target) << QStringLiteral(": ") << lots << QStringLiteral(" lots, ") << open
                  << QStringLiteral(" open; busiest stock ") << model << QLatin1Char(' ') << company << QLatin1Char(' ')
                  << depot << QStringLiteral(" with ") << stockLots << QStringLiteral(" lots on hand") << Qt::endl;

            // The lambdas refer to locals of this block, the list, the look-up and the two lots,
            // so they must not be kept beyond this pass of the loop. A pick reports 1 when it
            // found totals and 0 when not, which goes into the "rows shown" column.
            const QList<Action> actions{
                {QStringLiteral("list, first page"), [&] { return firstPage(QString()); }},
                {QStringLiteral("search for the busiest model, first page"), [&] { return firstPage(model); }},
                {QStringLiteral("double-click totals, first listed lot"),
                 [&] { return qint64(lookup.pick(firstLot).found ? 1 : 0); }},
                {QStringLiteral("double-click totals, busiest stock"),
                 [&] { return qint64(lookup.pick(busiestLot).found ? 1 : 0); }},
            };
            for (const Action &action : actions) {
                const Timing t = measure(db, action, *warmup, *runs);
                // Each arg() fills the lowest place number left, so the calls must follow the
                // order of the columns. The call with two strings fills %6 and %7 together.
                table << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |")
                             .arg(db.dialect().name())
                             .arg(lots)
                             .arg(open)
                             .arg(action.name)
                             .arg(t.shown)
                             .arg(QString::number(percentiles::median(t.ms), 'f', 2),
                                  QString::number(percentiles::p95(t.ms), 'f', 2))
                             .arg(t.reads);
            }
        } catch (const DbError &e) {
            // One failing database ends the program here, before the table is printed, so rows
            // gathered from earlier databases are not shown.
            out() << bencharguments::describe(target) << QStringLiteral(": ") << e.text() << Qt::endl;
            return 1;
        }
    }
    out() << Qt::endl << table.join(QLatin1Char('\n')) << Qt::endl;
    // The unit differs by engine, so the reads column compares actions or sizes within one engine,
    // not PostgreSQL with SQLite.
    out() << QStringLiteral("reads: rows read by PostgreSQL (sequential and index fetches), virtual-machine steps by "
                            "SQLite, in one run.")
          << Qt::endl;
    return 0;
}
