// pelodrin-bench-rankings: runs rankings over the last year of each database
// named, and beside each the bare SQL of its query read row by row, and
// prints the medians and their ratio.

#include "BenchArguments.h"
#include "Database.h"
#include "RankingQuery.h"
#include "RankingSetup.h"
#include "Sql.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlRecord>

#include <algorithm>
#include <functional>

using bencharguments::out;

namespace {

double medianMs(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the rankings over the last year against their bare SQL."));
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
    const QDate to = QDate::currentDate().addDays(-1);
    const QDate from = to.addYears(-1);
    QStringList table{QStringLiteral("| database | ranking | groups | bare SQL (ms) | ranking (ms) | ratio |"),
                      QStringLiteral("|---|---|--:|--:|--:|--:|")};
    int failures = 0;
    for (const ConnectionParams &target : targets) {
        try {
            Database db(QStringLiteral("bench-rankings"));
            bencharguments::open(db, target);
            QStringList names = parser.value(QStringLiteral("rankings")).split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (names.isEmpty()) {
                for (const RankingSetup &s : RankingSetup::all())
                    names << s.className;
            }
            for (const QString &name : std::as_const(names)) {
                const RankingSetup *setup = RankingSetup::find(name.trimmed());
                if (!setup) {
                    out() << QStringLiteral("no ranking ") << name << Qt::endl;
                    ++failures;
                    continue;
                }
                // One untimed run of each fills the caches alike.
                const qsizetype groups = bareSql(db, *setup, from, to);
                RankingQuery(db, *setup).read(from, to);
                // As the ranking window does: the column types from the
                // statement, then the ranks, cells and export kinds.
                const auto rankAsTheWindow = [&] {
                    ColumnTypes types;
                    const QList<QVariantMap> rows = RankingQuery(db, *setup).read(from, to, &types);
                    RankingQuery::rank(*setup, rows, std::nullopt, RankingQuery::dayCount(from, to), types);
                };
                QList<double> bare;
                QList<double> ranked;
                for (int i = 0; i < *runs; ++i) {
                    bare << timed([&] { bareSql(db, *setup, from, to); });
                    ranked << timed(rankAsTheWindow);
                }
                const double b = medianMs(bare);
                const double r = medianMs(ranked);
                table << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                             .arg(bencharguments::describe(target), setup->className)
                             .arg(groups)
                             .arg(b, 0, 'f', 1)
                             .arg(r, 0, 'f', 1)
                             .arg(b > 0 ? r / b : 0, 0, 'f', 2);
            }
        } catch (const DbError &e) {
            out() << bencharguments::describe(target) << QStringLiteral(": ") << e.text() << Qt::endl;
            ++failures;
        }
    }
    out() << table.join(QLatin1Char('\n')) << Qt::endl;
    return failures ? 1 : 0;
}
