// pelodrin-bench-rankings: runs rankings over the last year of each database
// named, the databases taking turns run by run: the ranking window as a user
// runs it (查询 clicked, until its grid has painted, the event loop running),
// beside it the ranking without a window and the bare SQL of its query read
// row by row, and prints the medians and the ratio of the painted window to
// the bare SQL.

#include "BenchArguments.h"
#include "Database.h"
#include "MessageService.h"
#include "PaintWatch.h"
#include "Percentiles.h"
#include "RankingQuery.h"
#include "RankingSetup.h"
#include "RankingWindow.h"
#include "Sql.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlRecord>

#include <functional>
#include <memory>
#include <vector>

using bencharguments::out;

namespace {

// Milliseconds of one run.
double timed(const std::function<void()> &run)
{
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

// The query alone, every value of every row read as a plain client reads
// it: the record once, the values by index.
qsizetype bareSql(Database &db, const RankingSetup &setup, const QDate &from, const QDate &to)
{
    QVariantList values;
    if (setup.dated)
        values = {sql::dateText(from), sql::dateText(to.addDays(1))};
    QSqlQuery q = sql::exec(db, setup.sql, values);
    const int columns = q.record().count();
    qsizetype rows = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            q.value(i);
        ++rows;
    }
    return rows;
}

// As the ranking window ranks, without the window: the column types from
// the statement, then the ranks, cells and export kinds.
void rankWithoutWindow(Database &db, const RankingSetup &setup, const QDate &from, const QDate &to)
{
    ColumnTypes types;
    const RankingRows rows = RankingQuery(db, setup).read(from, to, &types);
    RankingQuery::rank(setup, rows, std::nullopt, RankingQuery::dayCount(from, to), types);
}

// A new ranking window over the range, shown and painted; then 查询 clicked
// and the event loop run until its grid has painted after the click
// returned. Milliseconds from the click.
double windowPainted(Database &db, const RankingSetup &setup, const QDate &from, const QDate &to)
{
    RankingWindow window(db, setup);
    if (setup.dated) {
        window.findChild<QLineEdit *>(QStringLiteral("bsSkinMaskEdit1"))->setText(sql::dateText(from));
        window.findChild<QLineEdit *>(QStringLiteral("bsSkinMaskEdit2"))->setText(sql::dateText(to));
    }
    QWidget *grid = window.findChild<QAbstractItemView *>(QStringLiteral("StringGrid1"))->viewport();
    QElapsedTimer clock;
    clock.start();
    PaintWatch opening(grid, clock);
    opening.arm();
    window.show();
    spinUntil([&] { return opening.painted() >= 0; });

    PaintWatch rowsPainted(grid, clock);
    clock.restart();
    window.bsSkinButton1Click();
    rowsPainted.arm();
    spinUntil([&] { return rowsPainted.painted() >= 0; });
    return rowsPainted.painted();
}

QString ms(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the ranking windows over the last year, as painted, against their bare SQL."));
    parser.addHelpOption();
    bencharguments::addConnectionOptions(parser);
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Timed runs of each ranking."), QStringLiteral("n"),
                      QStringLiteral("7")});
    parser.addOption({QStringLiteral("rankings"), QStringLiteral("Class names, comma-separated (default: every ranking)."),
                      QStringLiteral("list")});
    parser.process(app);

    const QList<ConnectionParams> targets = bencharguments::databases(parser);
    const std::optional<int> runs = bencharguments::positive(parser, QStringLiteral("runs"));
    if (targets.isEmpty() || !runs) {
        out() << QStringLiteral("Name the databases: --sqlite FILE or --pg-dbname NAME (with --pg-host, --pg-port, "
                                "--pg-user).")
              << Qt::endl;
        return 2;
    }
    // A ranking that finds nothing says so in a box: answered, not shown.
    msgbox::ScriptedResponder boxes;
    const QDate to = QDate::currentDate().addDays(-1);
    const QDate from = to.addYears(-1);

    std::vector<std::unique_ptr<Database>> dbs;
    try {
        for (const ConnectionParams &target : targets) {
            dbs.push_back(std::make_unique<Database>(QStringLiteral("bench-rankings-%1").arg(dbs.size() + 1)));
            bencharguments::open(*dbs.back(), target);
        }
    } catch (const DbError &e) {
        out() << e.text() << Qt::endl;
        return 1;
    }

    QStringList names = parser.value(QStringLiteral("rankings")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (names.isEmpty()) {
        for (const RankingSetup &s : RankingSetup::all())
            names << s.className;
    }
    QStringList table{QStringLiteral("| database | ranking | groups | bare SQL (ms) | ranking, no window (ms) | "
                                     "window painted (ms) | painted / bare |"),
                      QStringLiteral("|---|---|--:|--:|--:|--:|--:|")};
    int failures = 0;
    for (const QString &name : std::as_const(names)) {
        const RankingSetup *setup = RankingSetup::find(name.trimmed());
        if (!setup) {
            out() << QStringLiteral("no ranking ") << name << Qt::endl;
            ++failures;
            continue;
        }
        const auto count = dbs.size();
        std::vector<qsizetype> groups(count);
        std::vector<QList<double>> bare(count), ranked(count), painted(count);
        try {
            // One untimed run of each fills the caches alike; then the
            // databases take turns, so that the machine's load falls on all
            // alike.
            for (int run = -1; run < *runs; ++run) {
                for (size_t d = 0; d < count; ++d) {
                    Database &db = *dbs[d];
                    const double b = timed([&] { groups[d] = bareSql(db, *setup, from, to); });
                    const double r = timed([&] { rankWithoutWindow(db, *setup, from, to); });
                    const double p = windowPainted(db, *setup, from, to);
                    if (run < 0)
                        continue;
                    bare[d] << b;
                    ranked[d] << r;
                    painted[d] << p;
                }
            }
        } catch (const DbError &e) {
            out() << name << QStringLiteral(": ") << e.text() << Qt::endl;
            ++failures;
            continue;
        }
        for (size_t d = 0; d < count; ++d) {
            const double b = percentiles::median(bare[d]);
            const double p = percentiles::median(painted[d]);
            table << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |")
                         .arg(bencharguments::describe(targets.at(qsizetype(d))), setup->className)
                         .arg(groups[d])
                         .arg(ms(b), ms(percentiles::median(ranked[d])), ms(p))
                         .arg(b > 0 ? p / b : 0, 0, 'f', 2);
            out() << table.last() << Qt::endl;
        }
    }
    out() << Qt::endl << table.join(QLatin1Char('\n')) << Qt::endl;
    return failures ? 1 : 0;
}
