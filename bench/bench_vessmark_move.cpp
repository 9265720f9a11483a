// vessmark-bench-move: moves a generated table of a dealer's sales history
// from SQLite into PostgreSQL (and, when asked, into SQLite, Paradox and
// dBASE) with Vessmark's own transfer run, times the same move into
// PostgreSQL with a CSV dump, COPY and CREATE INDEX, and with pgloader when
// it is installed, and prints rows/s, the ratios and each move's peak memory.
// With --sources it also moves the Paradox and dBASE tables those targets
// received into SQLite, to measure reading desktop sources.
//
// Each move runs in a child process of its own, so that its peak memory is
// its own and not the generator's.

#include "Database.h"
#include "DbTransaction.h"
#include "SchemaLoader.h"
#include "Sql.h"
#include "TransferEngine.h"
#include "TableSteps.h"
#include "TransferReport.h"
#include "TransferRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <cmath>
#include <random>

#include <sys/resource.h>

namespace {

const QString tableName = QStringLiteral("bench_rows");

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Nine column types and one secondary index, as a dealer's sales lines have them.
const QString createSource = QStringLiteral(
    "CREATE TABLE bench_rows (id INTEGER NOT NULL PRIMARY KEY, model VARCHAR(30), remark TEXT, price REAL, "
    "amount NUMERIC(12,2), selltime DATE, stamped TIMESTAMP, paid BOOLEAN, mark BLOB)");
const QString createSourceIndex = QStringLiteral("CREATE INDEX bench_rows_model ON bench_rows (model)");

// Opens a SQLite file; false with the driver's text in lastError().
bool openSqlite(Database &db, const QString &path)
{
    ConnectionParams params;
    params.driver = QStringLiteral("SQLITE");
    params.databaseName = path;
    db.configure(params);
    return db.connect();
}

// Rows made up from a seed: texts in Chinese with the characters a loader
// must escape, doubles of full precision, blanks and empty texts.
void generate(const QString &path, int rows, unsigned seed)
{
    QFile::remove(path);
    Database db(QStringLiteral("generate"));
    if (!openSqlite(db, path))
        throw DbError(db.lastError());
    sql::exec(db, createSource);
    std::mt19937 random(seed);
    const QStringList brands = {QStringLiteral("洛阳"), QStringLiteral("哈尔滨"), QStringLiteral("瓦房店"), QStringLiteral("人本"),
                                QStringLiteral("SKF"), QStringLiteral("NSK")};
    const QStringList remarks = {QStringLiteral("深沟球轴承"), QStringLiteral("tab\there"), QStringLiteral("line\nbreak"),
                                 QStringLiteral("back\\slash"), QStringLiteral("\"quoted\", comma"), QString()};
    constexpr int rowsPerStatement = 100;
    QStringList marks;
    for (int i = 0; i < 9; ++i)
        marks << QStringLiteral("?");
    const QString oneRow = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList all;
    for (int i = 0; i < rowsPerStatement; ++i)
        all << oneRow;
    QSqlQuery full(db.handle());
    full.prepare(QStringLiteral("INSERT INTO bench_rows VALUES ") + all.join(QLatin1Char(',')));
    QSqlQuery single(db.handle());
    single.prepare(QStringLiteral("INSERT INTO bench_rows VALUES ") + oneRow);
    const auto execute = [&](QSqlQuery &q, const QVariantList &values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw sql::errorOf(db, q.lastError());
    };
    const QDate first(2019, 1, 1);
    DbTransaction transaction(db);
    QVariantList pending;
    for (int id = 1; id <= rows; ++id) {
        const QDate day = first.addDays(int(random() % 2400));
        const QString model = QStringLiteral("%1-%2 %3").arg(QChar(char16_t(u'A' + random() % 26))).arg(random() % 90000 + 1000)
                                  .arg(brands.at(int(random() % brands.size())));
        const double price = std::ldexp(double(random() % (1u << 30)), -int(random() % 20));
        const QString remark = random() % 40 == 0 ? QStringLiteral("") : remarks.at(int(random() % remarks.size())) + QString::number(id);
        QByteArray mark;
        if (random() % 3 == 0)
            for (int b = int(random() % 12); b >= 0; --b)
                mark += char(random() % 256);
        pending << id << model << (random() % 50 == 0 ? QVariant() : QVariant(remark)) << price
                << QString::number(double(qint64(random() % 200000000) - 20000000) / 100.0, 'f', 2) << sql::dateText(day)
                << sql::timestampText(day.startOfDay().addSecs(random() % 86400))
                << (random() % 7 == 0 ? QVariant() : QVariant(int(random() % 2))) << (mark.isNull() ? QVariant() : QVariant(mark));
        if (pending.size() == 9 * rowsPerStatement) {
            execute(full, pending);
            pending.clear();
        }
    }
    for (qsizetype at = 0; at < pending.size(); at += 9)
        execute(single, pending.mid(at, 9));
    transaction.commit();
    sql::exec(db, createSourceIndex);
}

int sourceRows(const QString &path)
{
    if (!QFile::exists(path))
        return -1;
    Database db(QStringLiteral("count"));
    if (!openSqlite(db, path))
        return -1;
    try {
        return sql::scalar(db, QStringLiteral("SELECT count(*) FROM bench_rows")).toInt();
    } catch (const DbError &) {
        return -1;
    }
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child: one transfer run of the table from the source alias into the
// target alias; a desktop source holds the table as a file.
int moveWithVessmark(const QString &config, const QString &source, const QString &target)
{
    vess::TransferEngine engine(vess::EngineConfig::load(config));
    engine.ReadDefaultDriver();
    engine.openSource(source, false);
    engine.openTarget(target);
    vess::SchemaLoader schema(engine);
    QStringList types;
    // A folder of desktop tables holds the one table a desktop target received.
    const QString table = engine.state().SourceDatabase->sqlDatabase() ? tableName : engine.state().SourceDatabase->tableNames().value(0);
    if (!schema.load({table}, &types, {}))
        throw std::runtime_error("the table cannot be read");
    // dBASE tables hold no binary fields: the dBASE move goes without them.
    if (target == QLatin1String("dbase"))
        for (vess::TTableMapping &m : schema.TableMappings)
            if (m.SrcFields.constLast().name == QLatin1String("mark")) {
                m.SrcFields.removeLast();
                m.TgtFields.removeLast();
            }
    vess::TableSteps steps(engine, schema);
    steps.setOverwritePrompt([](const QString &) { return vess::OverwriteAnswer::Overwrite; });
    vess::TransferReport report(engine.state(), schema);
    report.CreateReportTable();
    QElapsedTimer timer;
    timer.start();
    vess::TransferRun run(engine.state(), schema, report, steps);
    run.setWorkers(steps.parallelWorkers(), [&steps] { return steps.openWorker(); });
    const vess::RunOutcome outcome = run.run();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // Desktop targets take no secondary index; that is noted, not failed.
    QStringList failures;
    for (const vess::ReportRow &row : report.rows()) {
        if (row.Status == QLatin1String("Success") || row.Status == QLatin1String("N/A"))
            continue;
        if (row.Status.endsWith(QLatin1String("not supported")))
            out() << "NOTE " << row.Operation << ": " << row.Status << Qt::endl;
        else
            failures << row.Operation + QStringLiteral(": ") + row.Status;
    }
    if (!outcome.completed() || !failures.isEmpty()) {
        out() << "FAILED " << outcome.stoppedBy << failures.join(QLatin1Char('\n')) << Qt::endl;
        return 1;
    }
    out() << "RESULT " << seconds << ' ' << peakKilobytes() << Qt::endl;
    return 0;
}

struct Measured {
    QString what;
    double seconds = 0;
    long peakKb = 0;   // 0: not measured
    bool ok = false;
};

// Runs a program; its own time and, for our own child, the peak it reports.
Measured runChild(const QString &what, const QString &program, const QStringList &arguments, const QString &stdoutFile = {})
{
    Measured m{what};
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    QElapsedTimer timer;
    timer.start();
    p.start(program, arguments);
    p.waitForFinished(-1);
    m.seconds = double(timer.nsecsElapsed()) / 1e9;
    const QString output = stdoutFile.isEmpty() ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    m.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("RESULT "))) {
            const QStringList parts = line.split(QLatin1Char(' '));
            m.seconds = parts.value(1).toDouble();
            m.peakKb = parts.value(2).toLong();
        }
    if (!m.ok)
        out() << what << " failed: " << output << Qt::endl;
    return m;
}

// The child that runs another program (pgloader) and reports its time and
// peak memory: getrusage of the children counts the largest child waited
// for, so each measured program needs a parent of its own.
int measureProgram(const QStringList &command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer timer;
    timer.start();
    p.start(command.value(0), command.mid(1));
    p.waitForFinished(-1);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        out() << "FAILED exit code " << p.exitCode() << Qt::endl;
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    out() << "RESULT " << seconds << ' ' << usage.ru_maxrss << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times Vessmark's data move against COPY and pgloader."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("rows"), QStringLiteral("Rows of the generated table (1000000)."), QStringLiteral("n"), QStringLiteral("1000000")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the generator (1)."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("work"), QStringLiteral("Folder for the source, the dump and the targets."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("pg-host"), QStringLiteral("PostgreSQL host or socket folder."), QStringLiteral("host")});
    parser.addOption({QStringLiteral("pg-port"), QStringLiteral("PostgreSQL port (5432)."), QStringLiteral("port"), QStringLiteral("5432")});
    parser.addOption({QStringLiteral("pg-user"), QStringLiteral("PostgreSQL user."), QStringLiteral("user")});
    parser.addOption({QStringLiteral("targets"), QStringLiteral("Vessmark's targets, of postgres, sqlite, paradox, dbase (postgres)."),
                      QStringLiteral("list"), QStringLiteral("postgres")});
    parser.addOption({QStringLiteral("sources"),
                      QStringLiteral("Desktop targets of this run (paradox, dbase) whose tables are then moved into SQLite."),
                      QStringLiteral("list")});
    parser.addOption({QStringLiteral("child"), QStringLiteral("Internal: one move into the alias."), QStringLiteral("alias")});
    parser.addOption({QStringLiteral("from"), QStringLiteral("Internal: the source alias of the move (Source)."), QStringLiteral("alias"),
                      QStringLiteral("Source")});
    parser.addOption({QStringLiteral("measure"), QStringLiteral("Internal: runs the program given after the options and reports its peak memory.")});
    parser.process(app);

    const QString work = QDir(parser.value(QStringLiteral("work"))).absolutePath();
    const QString config = QDir(work).filePath(QStringLiteral("aliases.ini"));
    try {
        if (parser.isSet(QStringLiteral("child")))
            return moveWithVessmark(config, parser.value(QStringLiteral("from")), parser.value(QStringLiteral("child")));
        if (parser.isSet(QStringLiteral("measure")))
            return measureProgram(parser.positionalArguments());
    } catch (const std::exception &e) {
        out() << "FAILED " << e.what() << Qt::endl;
        return 1;
    }

    if (!parser.isSet(QStringLiteral("work")) || !parser.isSet(QStringLiteral("pg-host"))) {
        out() << "--work and --pg-host are needed" << Qt::endl;
        return 2;
    }
    const int rows = parser.value(QStringLiteral("rows")).toInt();
    const QString host = parser.value(QStringLiteral("pg-host"));
    const QString port = parser.value(QStringLiteral("pg-port"));
    const QString user = parser.value(QStringLiteral("pg-user"));
    const QStringList targets = parser.value(QStringLiteral("targets")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QDir().mkpath(work);
    const QString source = QDir(work).filePath(QStringLiteral("source.db"));

    try {
        if (sourceRows(source) != rows) {
            out() << "generating " << rows << " rows in " << source << Qt::endl;
            QElapsedTimer t;
            t.start();
            generate(source, rows, parser.value(QStringLiteral("seed")).toUInt());
            out() << "generated in " << double(t.elapsed()) / 1000.0 << " s" << Qt::endl;
        }
    } catch (const DbError &e) {
        out() << "generation failed: " << e.text() << Qt::endl;
        return 1;
    }

    const QStringList psqlBase = {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                  QStringLiteral("-h"), host, QStringLiteral("-p"), port, QStringLiteral("-U"), user};
    const auto psql = [&](const QString &db, const QString &command) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("psql"), psqlBase + QStringList{QStringLiteral("-d"), db, QStringLiteral("-c"), command});
        p.waitForFinished(-1);
        return p.exitCode() == 0;
    };
    const auto freshDatabase = [&](const QString &name) {
        return psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name))
               && psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(name));
    };

    // The aliases of the run: the source, a PostgreSQL database, a SQLite
    // file and a folder each for Paradox and dBASE tables.
    const QString sqliteTarget = QDir(work).filePath(QStringLiteral("target.db"));
    const QString paradoxDir = QDir(work).filePath(QStringLiteral("paradox"));
    const QString dbaseDir = QDir(work).filePath(QStringLiteral("dbase"));
    {
        QFile file(config);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QTextStream ini(&file);
        ini << "[Source]\nDRIVER=SQLITE\nDATABASE NAME=" << source << "\n"
            << "[postgres]\nDRIVER=POSTGRES\nSERVER NAME=" << host << "\nPORT=" << port << "\nUSER NAME=" << user
            << "\nDATABASE NAME=vm_vessmark\n"
            << "[sqlite]\nDRIVER=SQLITE\nDATABASE NAME=" << sqliteTarget << "\n"
            << "[paradox]\nDRIVER=STANDARD\nPATH=" << paradoxDir << "\nDEFAULT DRIVER=PARADOX\n"
            << "[dbase]\nDRIVER=STANDARD\nPATH=" << dbaseDir << "\nDEFAULT DRIVER=DBASE\n";
    }

    QList<Measured> results;
    for (const QString &target : targets) {
        if (target == QLatin1String("postgres") && !freshDatabase(QStringLiteral("vm_vessmark")))
            return 1;
        if (target == QLatin1String("sqlite"))
            QFile::remove(sqliteTarget);
        if (target == QLatin1String("paradox") || target == QLatin1String("dbase")) {
            QDir(target == QLatin1String("paradox") ? paradoxDir : dbaseDir).removeRecursively();
            QDir().mkpath(target == QLatin1String("paradox") ? paradoxDir : dbaseDir);
        }
        out() << "Vessmark into " << target << " ..." << Qt::endl;
        results << runChild(QStringLiteral("vessmark → ") + target, QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--work"), work, QStringLiteral("--child"), target});
    }

    // The desktop tables just written, read back as sources.
    for (const QString &from : parser.value(QStringLiteral("sources")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QFile::remove(sqliteTarget);
        out() << "Vessmark from " << from << " into sqlite ..." << Qt::endl;
        results << runChild(from + QStringLiteral(" → vessmark → sqlite"), QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--work"), work, QStringLiteral("--from"), from, QStringLiteral("--child"), QStringLiteral("sqlite")});
    }

    // The engine's own loader: dump to CSV, COPY, then the index.
    if (!freshDatabase(QStringLiteral("vm_copy"))
        || !psql(QStringLiteral("vm_copy"),
                 QStringLiteral("CREATE TABLE bench_rows (id INTEGER NOT NULL PRIMARY KEY, model VARCHAR(30), remark TEXT, "
                                "price DOUBLE PRECISION, amount NUMERIC(12,2), selltime DATE, stamped TIMESTAMP, paid BOOLEAN, mark BYTEA)")))
        return 1;
    const QString dump = QDir(work).filePath(QStringLiteral("dump.csv"));
    out() << "dump + COPY + index ..." << Qt::endl;
    QElapsedTimer copyTimer;
    copyTimer.start();
    Measured copy{QStringLiteral("dump + COPY + index")};
    copy.ok = runChild(QStringLiteral("sqlite3 dump"), QStringLiteral("sqlite3"),
                       {QStringLiteral("-csv"), source,
                        QStringLiteral("SELECT id, model, remark, price, amount, selltime, stamped, paid, "
                                       "CASE WHEN mark IS NULL THEN NULL ELSE '\\x' || hex(mark) END FROM bench_rows")},
                       dump).ok
              && psql(QStringLiteral("vm_copy"), QStringLiteral("\\copy bench_rows FROM '%1' CSV").arg(dump))
              && psql(QStringLiteral("vm_copy"), QStringLiteral("CREATE INDEX bench_rows_model ON bench_rows (model)"));
    copy.seconds = double(copyTimer.nsecsElapsed()) / 1e9;
    QFile::remove(dump);
    results << copy;

    const QString pgloader = QStandardPaths::findExecutable(QStringLiteral("pgloader"));
    if (!pgloader.isEmpty() && freshDatabase(QStringLiteral("vm_pgloader"))) {
        out() << "pgloader ..." << Qt::endl;
        const Measured loaded = runChild(QStringLiteral("pgloader"), QCoreApplication::applicationFilePath(),
                                         {QStringLiteral("--measure"), QStringLiteral("--"), pgloader, QStringLiteral("--quiet"),
                                          QStringLiteral("sqlite://") + source,
                                          QStringLiteral("pgsql://%1@unix:%2:%3/vm_pgloader").arg(user, host, port)});
        results << loaded;
    } else {
        out() << "pgloader is not installed (apt-get install pgloader): not compared" << Qt::endl;
    }

    out() << Qt::endl << "| move | rows | seconds | rows/s | peak MB |" << Qt::endl << "|---|--:|--:|--:|--:|" << Qt::endl;
    for (const Measured &m : results)
        out() << "| " << m.what << " | " << rows << " | " << QString::number(m.seconds, 'f', 2) << " | "
              << (m.ok ? QString::number(rows / m.seconds, 'f', 0) : QStringLiteral("failed")) << " | "
              << (m.peakKb > 0 ? QString::number(double(m.peakKb) / 1024.0, 'f', 0) : QStringLiteral("-")) << " |" << Qt::endl;
    const auto rate = [&](const QString &what) {
        for (const Measured &m : results)
            if (m.what == what && m.ok)
                return rows / m.seconds;
        return 0.0;
    };
    const double vessmark = rate(QStringLiteral("vessmark → postgres"));
    if (vessmark > 0) {
        if (rate(QStringLiteral("pgloader")) > 0)
            out() << "Vessmark / pgloader: " << QString::number(vessmark / rate(QStringLiteral("pgloader")), 'f', 2) << Qt::endl;
        if (rate(copy.what) > 0)
            out() << "Vessmark / dump + COPY + index: " << QString::number(vessmark / rate(copy.what), 'f', 2) << Qt::endl;
    }
    return 0;
}
