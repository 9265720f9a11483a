// pelodrin-bench-scroll: scrolls the sales history (Tindex_sell) over its
// default year from the first row to the last, page by page as a view asks
// for them, on each database named; the databases take turns, run by run.
// Prints per database the median time of the first page, of the pages
// around row --far-row, of a dropped page read again when scrolled back to,
// and how much memory the scroll added.

#include "BenchArguments.h"
#include "Database.h"
#include "HistoryQuery.h"
#include "PagedQueryModel.h"
#include "Percentiles.h"
#include "SalesHistoryMembers.h"
#include "Sql.h"

#include <QCoreApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>

#include <memory>

using bencharguments::out;

namespace {

// Bytes the heap hands out now, and the resident set.
struct Memory {
    // Blocks in use, from the arenas and from mmap together, without what the allocator keeps free
    // for later.
    double heapMb = 0;
    // What the kernel counts as in memory, so it also holds freed heap not yet given back. Stays 0
    // when /proc/self/status cannot be opened.
    double residentMb = 0;
};

Memory memoryNow()
{
    Memory m;
    // mallinfo2 counts blocks that malloc took straight from mmap in hblkhd and not in uordblks.
    // Without the second term large buffers would be missing from the figure.
    const struct mallinfo2 info = mallinfo2();
    m.heapMb = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        // The line reads like "VmRSS:   20480 kB". Cutting the six characters of the label and
        // trimming leaves "20480 kB", whose first word divided by 1024 gives 20 MB.
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                m.residentMb = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return m;
}

// What a view reads of a page it shows: every cell of its rows.
void showRows(const PagedQueryModel &list, int first, int count)
{
    // The row count is asked again for each row, so a last page shorter than count ends at the
    // last loaded row.
    for (int r = first; r < first + count && r < list.rowCount(); ++r)
        for (int c = 0; c < list.columnCount(); ++c)
            list.data(list.index(r, c));
}

// The timings and memory growth of one pass over one database. main reduces each list to its
// median before it compares passes.
struct Scroll {
    double firstPageMs = 0;
    QList<double> nearFirstMs; // the pages after the first, up to the width
    QList<double> farMs;       // the pages around the far row
    QList<double> backMs;      // dropped pages read again
    qint64 rows = 0;
    // Growth since before the model existed, read while the model still holds its pages.
    Memory grown;
};

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// One pass with a model of its own: first page, every further page down to the end, then width
// pages read again higher up. The steps share the model, so the later reads meet whatever it has
// kept or dropped by then.
Scroll scrollOnce(Database &db, const HistoryMember &member, int farRow, int width)
{
    Scroll s;
    const QDate today = QDate::currentDate();
    const HistoryQuery query(db, member);
    // One null text for each filter the member has, so the list matches the member's filters in
    // length and carries no filter value.
    const PagedStatement listing =
        query.listing(QStringList(member.filters.size()), HistoryQuery::defaultFrom(today), today);
    // Taken after the statement is built and before the model is, so the growth is that of the
    // model and its pages.
    const Memory before = memoryNow();
    {
        PagedQueryModel list(db);
        const int page = PagedQueryModel::defaultPageSize;
        QElapsedTimer timer;
        timer.start();
        // The clock covers setting the statement and reading the cells, since either may be where
        // the query really runs.
        list.setStatement(listing);
        showRows(list, 0, page);
        s.firstPageMs = msSince(timer);
        while (list.canFetchMore()) {
            // The row count before the fetch is the index of the first new row, so showRows below
            // touches just what the fetch added.
            const int at = list.rowCount();
            timer.restart();
            list.fetchMore();
            showRows(list, at, page);
            const double ms = msSince(timer);
            // The first page is timed apart, so at starts one page down. With a width of 16 and
            // whole pages, at runs from 1 to 16 pages and gives 16 timings.
            if (at < page * (width + 1))
                s.nearFirstMs << ms;
            // A half-open window of width pages with the far row in its middle: for a width of 16,
            // from 8 pages before it up to 8 pages after it. A listing that ends before the window
            // leaves farMs empty, which main prints as fewer rows.
            if (at >= farRow - page * width / 2 && at < farRow + page * width / 2)
                s.farMs << ms;
        }
        s.rows = list.rowCount();
        // Read before the pages below are fetched again, so only the way down counts.
        s.grown.heapMb = memoryNow().heapMb - before.heapMb;
        s.grown.residentMb = memoryNow().residentMb - before.residentMb;
        // Scrolled back up: pages long dropped are read again.
        for (int i = 1; i <= width; ++i) {
            // Spreads the rereads evenly and leaves out both ends: with 170,000 rows and a width
            // of 16 they fall at rows 10,000, 20,000 and so on to 160,000. The product is worked
            // out in 64 bits, as rows is a qint64, and only the quotient is narrowed.
            const int row = int(s.rows * i / (width + 1));
            timer.restart();
            // Rounds down to the start of the page, so one page is read and not parts of two. With
            // pages of 200, row 10,050 becomes 10,000.
            showRows(list, row - row % page, page);
            s.backMs << msSince(timer);
        }
    }
    return s;
}

QString fixed(double value, int decimals = 2)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Scrolls the sales history over a year from top to bottom on each database, taking turns, and times its pages."));
    parser.addHelpOption();
    bencharguments::addConnectionOptions(parser);
    bencharguments::addRunOptions(parser, QStringLiteral("scrolls of each database"), 5, 1);
    parser.addOption({QStringLiteral("far-row"), QStringLiteral("The row whose pages are set against the first."),
                      QStringLiteral("row"), QStringLiteral("290000")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Pages timed around the far row, and read again."),
                      QStringLiteral("n"), QStringLiteral("16")});
    parser.process(app);

    const std::optional<QList<ConnectionParams>> targets = bencharguments::namedDatabases(parser);
    const std::optional<int> runs = bencharguments::positive(parser, QStringLiteral("runs"));
    const std::optional<int> warmup = bencharguments::positive(parser, QStringLiteral("warmup"));
    const std::optional<int> farRow = bencharguments::positive(parser, QStringLiteral("far-row"));
    const std::optional<int> width = bencharguments::positive(parser, QStringLiteral("width"));
    // One missing or unusable option ends the program before any database is opened.
    if (!targets || !runs || !warmup || !farRow || !width)
        return 2;
    HistoryMember sales;
    for (const HistoryMember &m : salesHistoryMembers())
        if (m.name == QLatin1String("Tindex_sell"))
            sales = m;

    std::vector<std::unique_ptr<Database>> dbs;
    QStringList names;
    try {
        for (const ConnectionParams &target : *targets) {
            // The number comes from the count before the insertion, so the connections are named
            // from 1 up, each differently.
            dbs.push_back(std::make_unique<Database>(QStringLiteral("bench-scroll-%1").arg(dbs.size() + 1)));
            bencharguments::open(*dbs.back(), target);
            names << bencharguments::describe(target);
        }
    } catch (const DbError &e) {
        out() << e.text() << Qt::endl;
        return 1;
    }

    // Index d means the same database here, in dbs and in names.
    std::vector<std::vector<Scroll>> scrolls(dbs.size());
    try {
        // Warm-up passes come first and are printed like the others, but only the later ones are
        // kept. With 1 warm-up and 5 runs, six lines appear for each database and runs 2 to 6
        // enter the table.
        for (int run = 0; run < *warmup + *runs; ++run) {
            for (size_t d = 0; d < dbs.size(); ++d) {
                const Scroll s = scrollOnce(*dbs[d], sales, *farRow, *width);
                out() << names.at(qsizetype(d)) << QStringLiteral(" run ") << run + 1 << QStringLiteral(": ") << s.rows
                      << QStringLiteral(" rows, first page ") << fixed(s.firstPageMs) << QStringLiteral(" ms, far ")
                      << fixed(percentiles::median(s.farMs)) << QStringLiteral(" ms, heap +") << fixed(s.grown.heapMb, 1)
                      << QStringLiteral(" MB, resident +") << fixed(s.grown.residentMb, 1) << QStringLiteral(" MB")
                      << Qt::endl;
                if (run >= *warmup)
                    scrolls[d].push_back(s);
            }
        }
    } catch (const DbError &e) {
        // An error on one database ends the whole comparison, without a table.
        out() << e.text() << Qt::endl;
        return 1;
    }

    out() << Qt::endl
          << QStringLiteral("| database | rows in the year | first page ms | next pages ms | pages at row %1 ms | "
                            "ratio to the first page | page read again ms | heap grown MB | resident grown MB |")
                 .arg(*farRow)
          << Qt::endl
          << QStringLiteral("|---|--:|--:|--:|--:|--:|--:|--:|--:|") << Qt::endl;
    for (size_t d = 0; d < dbs.size(); ++d) {
        QList<double> first, next, far, back, heap, resident;
        qint64 rows = 0;
        // Each pass gives one value to each list, so a pass with many pages weighs no more than
        // another. The far list may stay empty, as a pass without pages near the far row adds
        // nothing to it.
        for (const Scroll &s : scrolls[d]) {
            first << s.firstPageMs;
            next << percentiles::median(s.nearFirstMs);
            if (!s.farMs.isEmpty())
                far << percentiles::median(s.farMs);
            back << percentiles::median(s.backMs);
            heap << s.grown.heapMb;
            resident << s.grown.residentMb;
            rows = s.rows;
        }
        const double firstMs = percentiles::median(first);
        const double farMs = far.isEmpty() ? 0 : percentiles::median(far);
        // Times are medians over the passes, memory is the largest growth of any pass. max_element
        // is dereferenced directly, so each database needs at least one kept pass.
        out() << QStringLiteral("| ") << names.at(qsizetype(d)) << QStringLiteral(" | ") << rows << QStringLiteral(" | ")
              << fixed(firstMs) << QStringLiteral(" | ") << fixed(percentiles::median(next)) << QStringLiteral(" | ")
              << (far.isEmpty() ? QStringLiteral("(fewer rows)") : fixed(farMs)) << QStringLiteral(" | ")
              << (far.isEmpty() ? QStringLiteral("-") : fixed(farMs / firstMs)) << QStringLiteral(" | ")
              << fixed(percentiles::median(back)) << QStringLiteral(" | ")
              << fixed(*std::max_element(heap.begin(), heap.end()), 1) << QStringLiteral(" | ")
              << fixed(*std::max_element(resident.begin(), resident.end()), 1) << QStringLiteral(" |") << Qt::endl;
    }
    return 0;
}
