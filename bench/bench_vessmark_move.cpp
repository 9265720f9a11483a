// vessmark-bench-move: moves SQLite databases into PostgreSQL with
// Vessmark's own transfer run, side by side with a per-table CSV dump piped
// into COPY followed by the indexes, and with pgloader when it is installed,
// and prints rows/s, the ratios and each move's peak memory. Three shapes:
// a generated table of a dealer's sales lines (--rows; also into SQLite,
// Paradox and dBASE when asked), a table of wide texts (--wide) and a whole
// generated dealer's database (--dealer, from pelodrin-bench-generate).
// With --sources it also moves the Paradox and dBASE tables those targets
// received into SQLite, to measure reading desktop sources. With --pg-source
// it copies a PostgreSQL database whole into a new one, beside pg_dump -Fd
// -j 8 with pg_restore -j 8 and pg_dump piped into psql.
//
// Each move runs in a child process of its own, so that its peak memory is
// its own and not the generator's; the moves of a round take turns.

#include "Database.h"
#include "DbTransaction.h"
#include "Sql.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "move/TableSteps.h"
#include "move/TransferRun.h"
#include "report/TransferReport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include <sys/resource.h>

namespace {

// The same name is written out in the SQL texts below; a child that moves one table from a SQL
// source asks for it by this constant.
const QString tableName = QStringLiteral("bench_rows");

// One stream for the whole process, made on first use. Lines end in Qt::endl, which flushes, so
// progress shows at once and a parent process reads complete lines.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Nine column types and one secondary index, as a dealer's sales lines have them.
const QString sourceColumns = QStringLiteral(
    "id INTEGER NOT NULL PRIMARY KEY, model VARCHAR(30), remark TEXT, price REAL, amount NUMERIC(12,2), selltime DATE, "
    "stamped TIMESTAMP, paid BOOLEAN");
// The binary column comes last and outside sourceColumns, so the dBASE copy can use the shared
// list without it. The inserts name no columns, so their values must follow this order.
const QString createSource = QStringLiteral("CREATE TABLE bench_rows (%1, mark BLOB)").arg(sourceColumns);
// Run after the rows are in, as one build over a full table costs less than keeping the index up
// to date row by row. It also gives every move a secondary index to carry over.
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
    // A file left from an earlier run would make the CREATE TABLE fail.
    QFile::remove(path);
    Database db(QStringLiteral("generate"));
    if (!openSqlite(db, path))
        throw DbError(db.lastError());
    sql::exec(db, createSource);
    // The same seed draws the same sequence of numbers, so a source can be made again.
    std::mt19937 random(seed);
    const QStringList brands = {QStringLiteral("洛阳"), QStringLiteral("哈尔滨"), QStringLiteral("瓦房店"), QStringLiteral("人本"),
                                QStringLiteral("SKF"), QStringLiteral("NSK")};
    // Tab, newline, backslash, quote and comma are what CSV and COPY texts have to escape or
    // quote. The last entry is a null text, which becomes just the row's number once that is
    // appended.
    const QStringList remarks = {QStringLiteral("深沟球轴承"), QStringLiteral("tab\there"), QStringLiteral("line\nbreak"),
                                 QStringLiteral("back\\slash"), QStringLiteral("\"quoted\", comma"), QString()};
    // 100 rows of 9 values bind 900 parameters, under the 999 that SQLite's older default limit
    // allows in one statement.
    constexpr int rowsPerStatement = 100;
    QStringList marks;
    for (int i = 0; i < 9; ++i)
        marks << QStringLiteral("?");
    const QString oneRow = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList all;
    for (int i = 0; i < rowsPerStatement; ++i)
        all << oneRow;
    // Two prepared statements: one takes 100 rows at a time, the other the rows left over at the
    // end. Each is parsed once and then only bound anew.
    QSqlQuery full(db.handle());
    full.prepare(QStringLiteral("INSERT INTO bench_rows VALUES ") + all.join(QLatin1Char(',')));
    QSqlQuery single(db.handle());
    single.prepare(QStringLiteral("INSERT INTO bench_rows VALUES ") + oneRow);
    // Binds by position, so values must hold exactly as many entries as the statement has
    // placeholders: 900 for full, 9 for single.
    const auto execute = [&](QSqlQuery &q, const QVariantList &values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw sql::errorOf(db, q.lastError());
    };
    const QDate first(2019, 1, 1);
    // Without an open transaction SQLite commits every INSERT by itself and waits for the disk
    // each time.
    DbTransaction transaction(db);
    // The values of the waiting rows laid end to end, nine for each row.
    QVariantList pending;
    for (int id = 1; id <= rows; ++id) {
        // Spreads the sales over 2400 days, about six and a half years.
        const QDate day = first.addDays(int(random() % 2400));
        // Gives texts such as "C-6205 SKF": a letter from A to Z, a number from 1000 to 90999 and
        // a brand.
        const QString model = QStringLiteral("%1-%2 %3").arg(QChar(char16_t(u'A' + random() % 26))).arg(random() % 90000 + 1000)
                                  .arg(brands.at(int(random() % brands.size())));
        // A whole number below 2^30 divided by a power of two from 2^0 to 2^19. The double holds
        // it exactly, yet its decimal form can be long: 3 divided by 2^2 is 0.75, and at 2^19 up
        // to 19 decimals follow the point.
        const double price = std::ldexp(double(random() % (1u << 30)), -int(random() % 20));
        // One row in 40 has an empty text, and the line that fills pending turns one in 50 into
        // NULL, so a move meets both and has to keep them apart. Other remarks end in the row's id
        // and so differ from row to row.
        const QString remark = random() % 40 == 0 ? QStringLiteral("") : remarks.at(int(random() % remarks.size())) + QString::number(id);
        QByteArray mark;
        // Two rows in three keep a null array, which is stored as NULL. The rest get 1 to 12
        // random bytes, zero bytes included, as the loop counts from a draw of 0 to 11 down to 0.
        if (random() % 3 == 0)
            for (int b = int(random() % 12); b >= 0; --b)
                mark += char(random() % 256);
        // The amount is drawn in hundredths and made signed before the subtraction, so it runs
        // from -200000.00 to 1799999.99 and includes negative sums. It is bound as text with two
        // decimals, not as a double. The time lies within the row's own day, and paid is NULL in
        // one row of seven.
        pending << id << model << (random() % 50 == 0 ? QVariant() : QVariant(remark)) << price
                << QString::number(double(qint64(random() % 200000000) - 20000000) / 100.0, 'f', 2) << sql::dateText(day)
                << sql::timestampText(day.startOfDay().addSecs(random() % 86400))
                << (random() % 7 == 0 ? QVariant() : QVariant(int(random() % 2))) << (mark.isNull() ? QVariant() : QVariant(mark));
        // Flushes at 900 values, the size the full statement takes. 250 rows make two such
        // statements and leave 450 values for the loop below.
        if (pending.size() == 9 * rowsPerStatement) {
            execute(full, pending);
            pending.clear();
        }
    }
    // The remainder goes in row by row; nothing is left when the row count is a multiple of 100.
    for (qsizetype at = 0; at < pending.size(); at += 9)
        execute(single, pending.mid(at, 9));
    transaction.commit();
    sql::exec(db, createSourceIndex);
}

// The same rows as a dBASE table holds them, for the dBASE target: no
// binary column (dBASE tables hold no binary fields) and prices to four
// decimals (a double of 17 digits fits no number field of 20 characters, and
// its row would be left out). The move then takes every row and column.
void copyForDbase(const QString &from, const QString &path)
{
    // Made anew on each run that has dBASE among its targets, even when the source itself was
    // reused.
    QFile::remove(path);
    Database db(QStringLiteral("for-dbase"));
    if (!openSqlite(db, path))
        throw DbError(db.lastError());
    // The file name can be bound, as ATTACH takes an expression. From here on, source.bench_rows
    // is the generated table and plain bench_rows the one in the new file.
    sql::exec(db, QStringLiteral("ATTACH DATABASE ? AS source"), {from});
    sql::exec(db, QStringLiteral("CREATE TABLE bench_rows (%1)").arg(sourceColumns));
    // The select names its columns in the order of sourceColumns, because the insert matches them
    // by position. It is one statement, so it needs no transaction of its own to be written in one
    // go.
    sql::exec(db, QStringLiteral("INSERT INTO bench_rows SELECT id, model, remark, round(price, 4), amount, selltime, stamped, paid "
                                 "FROM source.bench_rows"));
    sql::exec(db, createSourceIndex);
    sql::exec(db, QStringLiteral("DETACH DATABASE source"));
}

long peakKilobytes()
{
    // Linux gives ru_maxrss in kilobytes. It is the highest value since the process began, so
    // opening the databases and loading the schema count too.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child: one transfer run of the table from the source alias into the
// target alias; a desktop source holds the table as a file.
int moveWithVessmark(const QString &config, const QString &source, const QString &target, bool allTables, int workers)
{
    // The parent wrote this file before it started the child; source and target are names of its
    // sections.
    vess::TransferEngine engine(vess::EngineConfig::load(config));
    engine.ReadDefaultDriver();
    engine.openSource(source, false);
    engine.openTarget(target);
    vess::SchemaLoader schema(engine);
    QStringList types;
    // A folder of desktop tables holds the one table a desktop target received.
    const QStringList tables = allTables ? engine.state().SourceDatabase->tableNames()
                               : engine.state().SourceDatabase->sqlDatabase() ? QStringList{tableName}
                                                                               : engine.state().SourceDatabase->tableNames().mid(0, 1);
    // Thrown rather than returned, so main prints it as a FAILED line and ends the child with 1.
    if (!schema.load(tables, &types, {}))
        throw std::runtime_error("the table cannot be read");
    vess::TableSteps steps(engine, schema);
    // Nobody sits at the child to answer, so a table that already exists in the target is
    // overwritten.
    steps.setOverwritePrompt([](const QString &) { return vess::OverwriteAnswer::Overwrite; });
    vess::TransferReport report(engine.state(), schema);
    report.CreateReportTable();
    // Starts after connecting and reading the schema. The time reported here is the move alone,
    // while the parent's clock covers the whole process.
    QElapsedTimer timer;
    timer.start();
    vess::TransferRun run(engine.state(), schema, report, steps);
    // A positive --workers wins; 0 leaves the number to the target. The factory keeps a reference
    // to steps, which is declared before run and so outlives it.
    run.setWorkers(workers > 0 ? workers : steps.parallelWorkers(), [&steps] { return steps.openWorker(); });
    const vess::RunOutcome outcome = run.run();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // Desktop targets take no secondary index; that is noted, not failed.
    QStringList failures;
    // Sorts the report into three: Success and N/A pass silently, a status ending in "not
    // supported" becomes a note, and any other status fails the move.
    for (const vess::ReportRow &row : report.rows()) {
        if (row.Status == QLatin1String("Success") || row.Status == QLatin1String("N/A"))
            continue;
        if (row.Status.endsWith(QLatin1String("not supported")))
            out() << "NOTE " << row.Operation << ": " << row.Status << Qt::endl;
        else
            failures << row.Operation + QStringLiteral(": ") + row.Status;
    }
    // A run that went to its end still fails if one of its steps did. The exit code of 1 is what
    // clears ok in the parent.
    if (!outcome.completed() || !failures.isEmpty()) {
        out() << "FAILED " << outcome.stoppedBy << failures.join(QLatin1Char('\n')) << Qt::endl;
        return 1;
    }
    // The line runChild looks for: the word, the seconds and the kilobytes with single spaces
    // between, for example "RESULT 12.5 204800".
    out() << "RESULT " << seconds << ' ' << peakKilobytes() << Qt::endl;
    return 0;
}

struct Measured {
    QString what;
    double seconds = 0;      // the whole child's, what a user waits for
    double runSeconds = 0;   // the transfer run alone, when the child tells it
    long peakKb = 0;   // 0: not measured
    // False from the start, so a move that was never started is printed as failed.
    bool ok = false;
};

// Runs a program; its own time and, for our own child, the peak it reports.
Measured runChild(const QString &what, const QString &program, const QStringList &arguments, const QString &stdoutFile = {})
{
    Measured m{what};
    QProcess p;
    // Errors go straight to the terminal, while standard output is kept here to find the RESULT
    // line in.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Output sent to a file is not read back, so such a run has no run time and no peak.
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    QElapsedTimer timer;
    timer.start();
    p.start(program, arguments);
    // -1 waits without a limit; the default of 30 seconds would cut off a long move.
    p.waitForFinished(-1);
    m.seconds = double(timer.nsecsElapsed()) / 1e9;
    const QString output = stdoutFile.isEmpty() ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    m.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // Other lines, such as notes, are passed over. "RESULT 12.5 204800" gives 12.5 seconds and
    // 204800 KB; value() yields an empty text for a missing part, which converts to 0.
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("RESULT "))) {
            const QStringList parts = line.split(QLatin1Char(' '));
            m.runSeconds = parts.value(1).toDouble();
            m.peakKb = parts.value(2).toLong();
        }
    // The captured output is shown only on failure, as it holds the child's FAILED line with the
    // reason.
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
    // The program writes into this process's own output, which the parent is reading, so its
    // messages arrive there together with the RESULT line.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer timer;
    timer.start();
    // The first word is the program, the rest are its arguments; no shell comes between.
    p.start(command.value(0), command.mid(1));
    p.waitForFinished(-1);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        out() << "FAILED exit code " << p.exitCode() << Qt::endl;
        return 1;
    }
    rusage usage{};
    // Counts only children already waited for, so it has to follow waitForFinished. For a pipeline
    // under bash it is the peak of the largest single process, not the sum of them all.
    getrusage(RUSAGE_CHILDREN, &usage);
    out() << "RESULT " << seconds << ' ' << usage.ru_maxrss << Qt::endl;
    return 0;
}

// Twenty texts of 50 to 500 characters a row, Chinese among them: rows
// whose width, not their number, decides what a batch holds.
void generateWide(const QString &path, int rows, unsigned seed)
{
    QFile::remove(path);
    Database db(QStringLiteral("generate-wide"));
    if (!openSqlite(db, path))
        throw DbError(db.lastError());
    constexpr int columns = 20;
    QStringList names, marks;
    for (int c = 1; c <= columns; ++c) {
        names << QStringLiteral("note%1 TEXT").arg(c);
        marks << QStringLiteral("?");
    }
    sql::exec(db, QStringLiteral("CREATE TABLE wide_rows (id INTEGER NOT NULL PRIMARY KEY, %1)").arg(names.join(QStringLiteral(", "))));
    std::mt19937 random(seed);
    // A text of 65,536 random characters from which every note is cut. One draw for the place and
    // one for the length then make a note, instead of a draw for each character.
    QString alphabet;
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 轴承深沟球洛阳哈尔滨");
    for (int i = 0; i < 1 << 16; ++i)
        alphabet += letters.at(int(random() % letters.size()));
    QSqlQuery insert(db.handle());
    // The id and twenty notes, 21 placeholders, filled by position.
    insert.prepare(QStringLiteral("INSERT INTO wide_rows VALUES (?, %1)").arg(marks.join(QLatin1Char(','))));
    // Transactions of 10,000 rows keep the journal small beside a file of a gigabyte.
    std::optional<DbTransaction> transaction;
    for (int id = 1; id <= rows; ++id) {
        // Opens the next transaction at the first row and after each commit.
        if (!transaction)
            transaction.emplace(db);
        insert.bindValue(0, id);
        for (int c = 1; c <= columns; ++c) {
            // 50 plus a draw from 0 to 450 gives 50 to 500 characters.
            const int length = 50 + int(random() % 451);
            // The start stays below the alphabet's size less the length, so the cut never runs
            // over the end and the note has its full length.
            insert.bindValue(c, alphabet.mid(int(random() % (alphabet.size() - length)), length));
        }
        if (!insert.exec())
            throw sql::errorOf(db, insert.lastError());
        // The last row commits too, whatever its number: 25,000 rows commit at 10,000, 20,000 and
        // 25,000. The reset lets the next row open a new transaction.
        if (id % 10000 == 0 || id == rows) {
            transaction->commit();
            transaction.reset();
        }
    }
    sql::exec(db, QStringLiteral("CREATE INDEX wide_rows_note1 ON wide_rows (note1)"));
}

// A SQLite source's tables with their rows, and the SELECT that dumps each
// as CSV the way COPY reads it: blobs as bytea's hex, NULL as nothing.
struct SourceTable {
    QString name;
    qint64 rows = 0;
    // Run by the sqlite3 program in copyMove, its output piped into \copy.
    QString dumpSelect;
};

// Reads the names first, then each table's count and columns. The counts are the rows that the
// rates in the final tables are worked out from.
QList<SourceTable> sourceTables(const QString &path)
{
    Database db(QStringLiteral("tables"));
    if (!openSqlite(db, path))
        throw DbError(db.lastError());
    // The underscore in the name pattern is escaped, as LIKE takes a bare one for any character.
    // Only names that begin with "sqlite_", SQLite's own tables, are left out.
    QList<SourceTable> tables;
    // The tables Vessmark lists: ordinary ones, without a full-text table's own.
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (q.next())
        tables << SourceTable{q.value(0).toString()};
    for (SourceTable &t : tables) {
        // Names are put in double quotes here and in the dump, so a reserved word or a space in
        // one does no harm.
        t.rows = sql::scalar(db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t.name)).toLongLong();
        QStringList columns;
        // Ordered by cid, the order the columns were declared in, because the \copy names no
        // columns and fills them from left to right.
        QSqlQuery c = sql::exec(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {t.name});
        while (c.next()) {
            const QString column = QLatin1Char('"') + c.value(0).toString() + QLatin1Char('"');
            // The bytes 01 FF become \x01FF, which PostgreSQL reads as bytea. NULL needs its own
            // branch: hex(NULL) is an empty text in SQLite, so the result would be \x, an empty
            // value instead of no value.
            columns << (c.value(1).toString().compare(QLatin1String("BLOB"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE '\\x' || hex(%1) END").arg(column)
                            : column);
        }
        t.dumpSelect = QStringLiteral("SELECT %1 FROM \"%2\"").arg(columns.join(QStringLiteral(", ")), t.name);
    }
    return tables;
}

// What a bench compares on one source.
struct Shape {
    QString name;
    // Also tells the shapes apart: "Source" marks the sales lines, the only shape sent to every
    // target asked for.
    QString alias;    // of the source in the aliases file
    QString path;     // the SQLite file
    QList<SourceTable> tables;
    QStringList pgloaderOptions;   // beside its defaults
    qint64 rows() const
    {
        // Summed on each call from the counts sourceTables took, without asking the database
        // again.
        qint64 n = 0;
        for (const SourceTable &t : tables)
            n += t.rows;
        return n;
    }
};

QString shellQuoted(const QString &text)
{
    // Inside single quotes the shell expands nothing, so only the quote itself needs care: it
    // closes the text, adds an escaped quote and opens it again. it's becomes 'it'\''s'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// Runs a shell command line; true when it succeeded.
bool shell(const QString &command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // With pipefail a pipeline fails when any part of it does. Otherwise only the last command
    // would count, and a dump that broke off would pass as long as the loader behind it ended
    // well.
    p.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), command});
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Cut to 300 characters, since a command may hold the select of a table with many columns.
        out() << "failed: " << command.left(300) << Qt::endl;
        return false;
    }
    return true;
}

// A shell command line's standard output, trimmed; empty when it failed.
QString shellOutput(const QString &command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started like shell() above, but with standard output kept for the caller. Empty output and a
    // failure look the same to the caller.
    p.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), command});
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

// One program in three roles. With --child it does a single move, with --measure it runs another
// program and reports on it; otherwise it prepares the sources, starts those two as processes of
// itself, and prints the tables.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times Vessmark's data move against COPY and pgloader."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("rows"), QStringLiteral("Rows of the generated table of sales lines (1000000); 0 leaves it out."),
                      QStringLiteral("n"), QStringLiteral("1000000")});
    parser.addOption({QStringLiteral("wide"), QStringLiteral("Rows of the generated table of twenty wide texts (0: left out)."),
                      QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("dealer"), QStringLiteral("A dealer's SQLite database made by pelodrin-bench-generate, moved whole."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("restore"),
                      QStringLiteral("Also restores the dealer's database (--dealer), moved once into PostgreSQL, into a new SQLite file, "
                                     "beside psql \\copy piped into sqlite3 .import per table followed by the same indexes.")});
    parser.addOption({QStringLiteral("restore-only"), QStringLiteral("The restore alone, without the moves into PostgreSQL.")});
    parser.addOption({QStringLiteral("pg-source"),
                      QStringLiteral("A database on the same server copied whole into a new one by Vessmark, beside pg_dump -Fd -j 8 "
                                     "with pg_restore -j 8 and pg_dump piped into psql."),
                      QStringLiteral("dbname")});
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("Rounds of the moves into PostgreSQL, taking turns (1)."), QStringLiteral("n"),
                      QStringLiteral("1")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the generator (1)."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("work"), QStringLiteral("Folder for the sources, the dumps and the targets."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("pg-host"), QStringLiteral("PostgreSQL host or socket folder."), QStringLiteral("host")});
    parser.addOption({QStringLiteral("pg-port"), QStringLiteral("PostgreSQL port (5432)."), QStringLiteral("port"), QStringLiteral("5432")});
    parser.addOption({QStringLiteral("pg-user"), QStringLiteral("PostgreSQL user."), QStringLiteral("user")});
    parser.addOption({QStringLiteral("targets"), QStringLiteral("Vessmark's targets for the sales lines, of postgres, sqlite, paradox, dbase (postgres)."),
                      QStringLiteral("list"), QStringLiteral("postgres")});
    parser.addOption({QStringLiteral("sources"),
                      QStringLiteral("Desktop targets of this run (paradox, dbase) whose tables are then moved into SQLite."),
                      QStringLiteral("list")});
    // The value is the target's alias; its presence alone turns the process into a mover.
    parser.addOption({QStringLiteral("child"), QStringLiteral("Internal: one move into the alias."), QStringLiteral("alias")});
    parser.addOption({QStringLiteral("from"), QStringLiteral("Internal: the source alias of the move (Source)."), QStringLiteral("alias"),
                      QStringLiteral("Source")});
    // Given to the parent and handed on unchanged to each child, where 0 means the target's own
    // number.
    parser.addOption({QStringLiteral("workers"), QStringLiteral("Tables Vessmark moves at once (as many as the target takes)."),
                      QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("all"), QStringLiteral("Internal: the move takes every table of the source.")});
    parser.addOption({QStringLiteral("measure"), QStringLiteral("Internal: runs the program given after the options and reports its peak memory.")});
    parser.process(app);

    // The child is started with the same --work, so it arrives at the same aliases file as its
    // parent.
    const QString work = QDir(parser.value(QStringLiteral("work"))).absolutePath();
    const QString config = QDir(work).filePath(QStringLiteral("aliases.ini"));
    // The two internal roles leave before the checks below, as a --measure child gets neither
    // --work nor --pg-host.
    try {
        if (parser.isSet(QStringLiteral("child")))
            return moveWithVessmark(config, parser.value(QStringLiteral("from")), parser.value(QStringLiteral("child")),
                                    parser.isSet(QStringLiteral("all")), parser.value(QStringLiteral("workers")).toInt());
        // What stands after "--" on the command line. The parser takes none of it as an option, so
        // the measured program keeps its own switches.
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
    // A text that is no number reads as 0, which leaves the shape out just as an explicit 0 does.
    const int rows = parser.value(QStringLiteral("rows")).toInt();
    const int wideRows = parser.value(QStringLiteral("wide")).toInt();
    const int rounds = std::max(1, parser.value(QStringLiteral("rounds")).toInt());
    const QString host = parser.value(QStringLiteral("pg-host"));
    const QString port = parser.value(QStringLiteral("pg-port"));
    const QString user = parser.value(QStringLiteral("pg-user"));
    const QStringList targets = parser.value(QStringLiteral("targets")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QDir().mkpath(work);
    const QString source = QDir(work).filePath(QStringLiteral("source.db"));
    const QString sourceForDbase = QDir(work).filePath(QStringLiteral("source-dbase.db"));
    const QString wide = QDir(work).filePath(QStringLiteral("wide.db"));
    // Empty when no dealer's database is named; the shapes and the restore both test for that.
    const QString dealer = parser.isSet(QStringLiteral("dealer")) ? QFileInfo(parser.value(QStringLiteral("dealer"))).absoluteFilePath() : QString();

    // The dealer's database is added last, and the restore tables at the end rely on that order to
    // find its row count.
    QList<Shape> shapes;
    try {
        // Makes a source only when the file does not already hold the number of rows asked for, so
        // repeated runs save the time of generating. make is generate or generateWide.
        const auto made = [&](const QString &path, int count, const QString &table, const auto &make) {
            // -1 equals no row count. A missing file, one that does not open and one without the
            // table all keep it and are generated.
            int held = -1;
            if (QFile::exists(path)) {
                Database db(QStringLiteral("count"));
                if (openSqlite(db, path))
                    try {
                        // A file without the table throws here; the error is dropped and held
                        // stays at -1. The connection ends with its block, before make removes the
                        // file.
                        held = sql::scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
                    } catch (const DbError &) {
                    }
            }
            if (held == count)
                return;
            out() << "generating " << count << " rows in " << path << Qt::endl;
            QElapsedTimer t;
            t.start();
            make(path, count, parser.value(QStringLiteral("seed")).toUInt());
            out() << "generated in " << double(t.elapsed()) / 1000.0 << " s" << Qt::endl;
        };
        if (rows > 0) {
            made(source, rows, tableName, generate);
            if (targets.contains(QStringLiteral("dbase")))
                copyForDbase(source, sourceForDbase);
            shapes << Shape{QStringLiteral("sales lines"), QStringLiteral("Source"), source, sourceTables(source)};
        }
        if (wideRows > 0) {
            made(wide, wideRows, QStringLiteral("wide_rows"), generateWide);
            // pgloader's batches of 100,000 such rows exhaust even a 4 GB heap.
            shapes << Shape{QStringLiteral("wide texts"), QStringLiteral("Wide"), wide, sourceTables(wide),
                            {QStringLiteral("--with"), QStringLiteral("prefetch rows = 10000")}};
        }
        if (!dealer.isEmpty())
            shapes << Shape{QStringLiteral("dealer's database"), QStringLiteral("Dealer"), dealer, sourceTables(dealer)};
    } catch (const DbError &e) {
        out() << "generation failed: " << e.text() << Qt::endl;
        return 1;
    }

    // -X leaves out the user's psqlrc, which could change output or settings. ON_ERROR_STOP makes
    // psql stop and fail at the first error in a script; by default it carries on and ends with 0.
    const QString psqlArguments = QStringLiteral("-X -q -v ON_ERROR_STOP=1 -h %1 -p %2 -U %3").arg(shellQuoted(host), port, shellQuoted(user));
    const auto psql = [&](const QString &db, const QString &command) {
        return shell(QStringLiteral("psql %1 -d %2 -c %3").arg(psqlArguments, db, shellQuoted(command)));
    };
    // Connects to the postgres database, since a session cannot drop the one it is in. The two
    // commands go in separate calls because several statements in one -c run as one transaction,
    // where DROP DATABASE and CREATE DATABASE are refused.
    const auto freshDatabase = [&](const QString &name) {
        return psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name))
               && psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(name));
    };

    // The aliases of the run: the sources, a PostgreSQL database, a SQLite
    // file and a folder each for Paradox and dBASE tables.
    const QString sqliteTarget = QDir(work).filePath(QStringLiteral("target.db"));
    const QString paradoxDir = QDir(work).filePath(QStringLiteral("paradox"));
    const QString dbaseDir = QDir(work).filePath(QStringLiteral("dbase"));
    {
        // The stream and the file end with this block, stream first, so everything is on disk
        // before a child reads it.
        QFile file(config);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QTextStream ini(&file);
        // The sections postgres, sqlite, paradox and dbase carry the very names --targets takes,
        // so a target's name is passed on as its alias. Paradox and dBASE folders can therefore
        // also be named as sources. Every section is written, even one whose path is empty in this
        // run.
        ini << "[Source]\nDRIVER=SQLITE\nDATABASE NAME=" << source << "\n"
            << "[SourceDbase]\nDRIVER=SQLITE\nDATABASE NAME=" << sourceForDbase << "\n"
            << "[Wide]\nDRIVER=SQLITE\nDATABASE NAME=" << wide << "\n"
            << "[Dealer]\nDRIVER=SQLITE\nDATABASE NAME=" << dealer << "\n"
            << "[postgres]\nDRIVER=POSTGRES\nSERVER NAME=" << host << "\nPORT=" << port << "\nUSER NAME=" << user
            << "\nDATABASE NAME=vm_vessmark\n"
            << "[restore]\nDRIVER=POSTGRES\nSERVER NAME=" << host << "\nPORT=" << port << "\nUSER NAME=" << user
            << "\nDATABASE NAME=vm_restore\n"
            << "[PgSource]\nDRIVER=POSTGRES\nSERVER NAME=" << host << "\nPORT=" << port << "\nUSER NAME=" << user
            << "\nDATABASE NAME=" << parser.value(QStringLiteral("pg-source")) << "\n"
            << "[sqlite]\nDRIVER=SQLITE\nDATABASE NAME=" << sqliteTarget << "\n"
            << "[paradox]\nDRIVER=STANDARD\nPATH=" << paradoxDir << "\nDEFAULT DRIVER=PARADOX\n"
            << "[dbase]\nDRIVER=STANDARD\nPATH=" << dbaseDir << "\nDEFAULT DRIVER=DBASE\n";
    }
    // Runs this same executable as a child for one move. from and target are aliases; all takes
    // every table instead of the single one.
    const auto vessmark = [&](const QString &what, const QString &from, const QString &target, bool all) {
        QStringList arguments{QStringLiteral("--work"), work, QStringLiteral("--from"), from, QStringLiteral("--child"), target,
                              QStringLiteral("--workers"), parser.value(QStringLiteral("workers"))};
        if (all)
            arguments << QStringLiteral("--all");
        out() << what << " ..." << Qt::endl;
        return runChild(what, QCoreApplication::applicationFilePath(), arguments);
    };

    // The engine's own loader, table by table: tables as Vessmark's run
    // created them (untimed), then timed each table's CSV dump piped into
    // \copy, then the keys and indexes.
    const QString dumpSchema = QStringLiteral("pg_dump -h %1 -p %2 -U %3 -s --section=%4 vm_vessmark").arg(shellQuoted(host), port, shellQuoted(user));
    // Needs vm_vessmark as the run just before it left it, since both schema parts are dumped from
    // there. It drops that database before making its own, so nothing later in the round can read
    // it.
    const auto copyMove = [&](const Shape &shape) {
        Measured copy{QStringLiteral("dump + COPY + index")};
        out() << copy.what << " ..." << Qt::endl;
        // One database at a time: the disk may hold no more.
        const QString pre = QDir(work).filePath(QStringLiteral("pre-data.sql"));
        const QString post = QDir(work).filePath(QStringLiteral("post-data.sql"));
        // Stops at the first step that fails and returns with ok still false. Both dumps must
        // stand before the DROP, as they are the only copy of the schema after it.
        if (!shell(dumpSchema.arg(QStringLiteral("pre-data")) + QStringLiteral(" > ") + shellQuoted(pre))
            || !shell(dumpSchema.arg(QStringLiteral("post-data")) + QStringLiteral(" > ") + shellQuoted(post))
            || !psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE vm_vessmark")) || !freshDatabase(QStringLiteral("vm_copy"))
            || !shell(QStringLiteral("psql %1 -d vm_copy -f %2 >/dev/null").arg(psqlArguments, shellQuoted(pre))))
            return copy;
        QElapsedTimer timer;
        timer.start();
        copy.ok = true;
        // Once one table fails the rest are skipped, because ok is tested before each command. The
        // tables go one after another, each through its own pair of processes.
        for (const SourceTable &t : shape.tables)
            copy.ok = copy.ok
                      && shell(QStringLiteral("sqlite3 -csv %1 %2 | psql %3 -d vm_copy -c %4")
                                   .arg(shellQuoted(shape.path), shellQuoted(t.dumpSelect), psqlArguments,
                                        shellQuoted(QStringLiteral("\\copy %1 FROM STDIN CSV").arg(t.name.toLower()))));
        // Inside the timed part: the rows went into tables without keys or indexes, and building
        // those is part of the work.
        copy.ok = copy.ok && shell(QStringLiteral("psql %1 -d vm_copy -f %2 >/dev/null").arg(psqlArguments, shellQuoted(post)));
        copy.seconds = double(timer.nsecsElapsed()) / 1e9;
        // After the clock has been read, so dropping costs the move nothing.
        psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE vm_copy"));
        return copy;
    };
    const QString pgloader = QStandardPaths::findExecutable(QStringLiteral("pgloader"));
    // An empty path means it was not found; the rounds then leave the move out and no ratio is
    // printed for it.
    if (pgloader.isEmpty())
        out() << "pgloader is not installed (scripts/install-deps.sh --bench): not compared" << Qt::endl;
    const auto pgloaderMove = [&](const Shape &shape) {
        // The name without a result, so the table shows the move as failed.
        if (!freshDatabase(QStringLiteral("vm_pgloader")))
            return Measured{QStringLiteral("pgloader")};
        out() << "pgloader ..." << Qt::endl;
        // Goes through a --measure child of its own, which is how the peak memory of a program
        // other than this one is learnt. The "--" keeps pgloader's switches from this program's
        // parser.
        const Measured loaded = runChild(QStringLiteral("pgloader"), QCoreApplication::applicationFilePath(),
                        // Debian's pgloader runs out of its 1 GB heap on a dealer's database.
                        QStringList{QStringLiteral("--measure"), QStringLiteral("--"), pgloader, QStringLiteral("--dynamic-space-size"),
                                    QStringLiteral("4096"), QStringLiteral("--quiet")}
                            + shape.pgloaderOptions
                            + QStringList{QStringLiteral("sqlite://") + shape.path,
                                          QStringLiteral("pgsql://%1@unix:%2:%3/vm_pgloader").arg(user, host, port)});
        // Dropped whether or not the load went well.
        psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE vm_pgloader"));
        return loaded;
    };

    // A restore of the dealer's database from PostgreSQL into a new SQLite
    // file: Vessmark's run, and the plain way, tables as Vessmark created
    // them (untimed), then timed each table's \copy piped into sqlite3's
    // .import and the same indexes.
    const bool onlyRestore = parser.isSet(QStringLiteral("restore-only"));
    // Both switches do nothing without --dealer, as there is no database to restore then.
    const bool restore = (onlyRestore || parser.isSet(QStringLiteral("restore"))) && !dealer.isEmpty();
    const QString plainTarget = QDir(work).filePath(QStringLiteral("plain.db"));
    const auto removeSqlite = [](const QString &path) {
        // SQLite keeps recent changes in these side files. One left behind could be applied to a
        // new database of the same name, so they go together with it.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(path + suffix);
    };
    if (restore) {
        // Done once; vm_restore then stays as the source of every round's two restores.
        out() << "== the dealer's database into PostgreSQL, to restore from (untimed)" << Qt::endl;
        if (!freshDatabase(QStringLiteral("vm_restore")) || !vessmark(QStringLiteral("dealer → postgres"), QStringLiteral("Dealer"),
                                                                     QStringLiteral("restore"), true).ok)
            return 1;
    }
    // Takes its table and index statements from the SQLite file that the run before it has just
    // written, and so runs only after a restore that succeeded.
    const auto plainRestore = [&] {
        Measured plain{QStringLiteral("psql \\copy | sqlite3 .import + index")};
        out() << plain.what << " ..." << Qt::endl;
        const QString tablesSql = QDir(work).filePath(QStringLiteral("tables.sql"));
        const QString indexesSql = QDir(work).filePath(QStringLiteral("indexes.sql"));
        QStringList tables;
        {
            // The connection and the two script files end with this block. The database can then
            // be deleted, and sqlite3 finds the scripts fully written.
            Database db(QStringLiteral("restored"));
            if (!openSqlite(db, sqliteTarget))
                return plain;
            QFile t(tablesSql), i(indexesSql);
            t.open(QIODevice::WriteOnly | QIODevice::Truncate);
            i.open(QIODevice::WriteOnly | QIODevice::Truncate);
            // Descending type order puts tables before indexes, and rowid keeps each kind in the
            // order of creation. Indexes that SQLite makes itself for keys have no SQL text and
            // are skipped; they come back with their tables.
            QSqlQuery q = sql::exec(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                                       "AND name NOT LIKE 'sqlite%' ORDER BY type DESC, rowid"));
            while (q.next()) {
                const bool table = q.value(0).toString() == QLatin1String("table");
                (table ? t : i).write(q.value(2).toString().toUtf8() + ";\n");
                if (table)
                    tables << q.value(1).toString();
            }
        }
        // One copy at a time: the disk may hold no more.
        removeSqlite(sqliteTarget);
        removeSqlite(plainTarget);
        // Creates the empty tables before the clock starts. As the tables exist, .import takes the
        // first line as data and not as column names, which fits a \copy without a header.
        if (!shell(QStringLiteral("sqlite3 %1 < %2").arg(shellQuoted(plainTarget), shellQuoted(tablesSql))))
            return plain;
        QElapsedTimer timer;
        timer.start();
        plain.ok = true;
        // Row data goes from one program to the other through a pipe, so no CSV file takes up disk
        // space. After a failure the remaining tables are skipped.
        for (const QString &t : tables)
            plain.ok = plain.ok
                       && shell(QStringLiteral("psql %1 -d vm_restore -c %2 | sqlite3 %3 %4")
                                    .arg(psqlArguments, shellQuoted(QStringLiteral("\\copy \"%1\" TO STDOUT CSV").arg(t)),
                                         shellQuoted(plainTarget), shellQuoted(QStringLiteral(".import --csv /dev/stdin \"%1\"").arg(t))));
        // Everything that is no table runs here, on full tables and on the clock.
        plain.ok = plain.ok && shell(QStringLiteral("sqlite3 %1 < %2").arg(shellQuoted(plainTarget), shellQuoted(indexesSql)));
        plain.seconds = double(timer.nsecsElapsed()) / 1e9;
        return plain;
    };
    // One entry for each round, Vessmark's restore first and the plain one second; the ratio at
    // the end depends on that order.
    QList<QList<Measured>> restores;

    // One table of each shape's figures, round by round.
    struct Figures {
        // Points into the storage that movedShapes shares with shapes. Both live to the end of
        // main, and neither is changed once the rounds begin.
        const Shape *shape;
        QList<Measured> results;
        int round;
    };
    QList<Figures> figures;
    // Const, so that iterating never detaches it from the shapes the figures point at.
    const QList<Shape> movedShapes = onlyRestore ? QList<Shape>() : shapes;
    // Each round takes every move once, so a slow spell of the machine falls on all of them rather
    // than on one.
    for (int round = 1; round <= rounds; ++round) {
        for (const Shape &shape : movedShapes) {
            out() << "== " << shape.name << ", round " << round << " of " << rounds << Qt::endl;
            QList<Measured> results;
            // Only the sales lines go to all targets and move as one table. Other shapes go to
            // PostgreSQL alone, with all their tables.
            const bool salesLines = shape.alias == QLatin1String("Source");
            for (const QString &target : salesLines ? targets : QStringList{QStringLiteral("postgres")}) {
                // Each run starts with an empty database, so none of its time goes into
                // overwriting.
                if (target == QLatin1String("postgres") && !freshDatabase(QStringLiteral("vm_vessmark")))
                    return 1;
                if (target == QLatin1String("sqlite"))
                    QFile::remove(sqliteTarget);
                if (target == QLatin1String("paradox") || target == QLatin1String("dbase")) {
                    // Emptied and made again, because a later move out of this folder takes the
                    // first table it finds there.
                    QDir(target == QLatin1String("paradox") ? paradoxDir : dbaseDir).removeRecursively();
                    QDir().mkpath(target == QLatin1String("paradox") ? paradoxDir : dbaseDir);
                }
                const bool forDbase = salesLines && target == QLatin1String("dbase");
                // The label is also the key by which the ratios find this result, "vessmark →
                // postgres" in their case. For dBASE the reduced copy is the source, but the rate
                // still uses the row count of the full one, which is the same.
                results << vessmark(QStringLiteral("vessmark → ") + target, forDbase ? QStringLiteral("SourceDbase") : shape.alias,
                                    target, !salesLines);
            }
            // The desktop tables just written, read back as sources.
            if (salesLines && round == 1)
                for (const QString &from : parser.value(QStringLiteral("sources")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    // Each source writes into a SQLite file of its own under the same name, so the
                    // one before it has to go.
                    QFile::remove(sqliteTarget);
                    results << vessmark(from + QStringLiteral(" → vessmark → sqlite"), from, QStringLiteral("sqlite"), false);
                }
            // copyMove reads the schema of vm_vessmark, so it is left out when the sales lines did
            // not go to PostgreSQL. The other shapes always do.
            if (targets.contains(QStringLiteral("postgres")) || !salesLines)
                results << copyMove(shape);
            if (!pgloader.isEmpty())
                results << pgloaderMove(shape);
            figures << Figures{&shape, results, round};
        }
        if (restore) {
            out() << "== restore into SQLite, round " << round << " of " << rounds << Qt::endl;
            removeSqlite(sqliteTarget);
            const Measured ours = vessmark(QStringLiteral("vessmark restore → sqlite"), QStringLiteral("restore"), QStringLiteral("sqlite"), true);
            // Without a finished restore there is no file to take the tables from, so the plain
            // way is entered as failed instead of being tried.
            restores << QList<Measured>{ours, ours.ok ? plainRestore() : Measured{QStringLiteral("plain restore")}};
            // The other file, sqliteTarget, was already removed by plainRestore once its schema
            // had been read.
            removeSqlite(plainTarget);
        }
    }

    // A PostgreSQL database copied whole into a new one on the same server:
    // Vessmark's run, pg_dump's directory format with 8 jobs restored by
    // pg_restore with 8 jobs, and pg_dump's script piped into psql; each into
    // a fresh database, dropped after it, the first to go changing round by
    // round.
    const QString pgSource = parser.value(QStringLiteral("pg-source"));
    QList<QList<Measured>> copies;
    qint64 pgRows = 0;
    if (!pgSource.isEmpty()) {
        const QString connection = QStringLiteral("-h %1 -p %2 -U %3").arg(shellQuoted(host), port, shellQuoted(user));
        // query_to_xml runs one count for each table inside a single statement, xpath takes the
        // number out of its XML, and sum adds them up. With -At psql prints just that number. No
        // tables give an empty line and a failure an empty text; both read as 0.
        pgRows = shellOutput(QStringLiteral("psql %1 -At -d %2 -c %3")
                                 .arg(psqlArguments, shellQuoted(pgSource),
                                      shellQuoted(QStringLiteral(
                                          "SELECT sum((xpath('/row/c/text()', query_to_xml(format('SELECT count(*) AS c FROM %I.%I', "
                                          "schemaname, tablename), false, true, '')))[1]::text::bigint) FROM pg_tables "
                                          "WHERE schemaname NOT IN ('pg_catalog', 'information_schema')"))))
                     .toLongLong();
        const QString dumpDir = QDir(work).filePath(QStringLiteral("dump"));
        // The command runs under bash inside a --measure child. The time is that of the whole
        // command line, the peak that of its largest process.
        const auto measured = [&](const QString &what, const QString &command) {
            out() << what << " ..." << Qt::endl;
            return runChild(what, QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--measure"), QStringLiteral("--"), QStringLiteral("bash"), QStringLiteral("-o"),
                             QStringLiteral("pipefail"), QStringLiteral("-c"), command});
        };
        // Makes a fresh database, runs one way of copying and drops the database again. If the
        // database cannot be made, the result comes back with ok false.
        const auto contender = [&](int which) {
            Measured m;
            switch (which) {
            case 0:
                if (freshDatabase(QStringLiteral("vm_vessmark")))
                    m = vessmark(QStringLiteral("vessmark → postgres"), QStringLiteral("PgSource"), QStringLiteral("postgres"), true);
                psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS vm_vessmark"));
                return m;
            case 1:
                // pg_dump refuses a directory that already holds files, so one left by an
                // interrupted run goes first.
                QDir(dumpDir).removeRecursively();
                if (freshDatabase(QStringLiteral("vm_dumprestore")))
                    m = measured(QStringLiteral("pg_dump -Fd -j 8 + pg_restore -j 8"),
                                 QStringLiteral("pg_dump %1 -Fd -j 8 -f %2 %3 && pg_restore %1 -j 8 -d vm_dumprestore %2")
                                     .arg(connection, shellQuoted(dumpDir), shellQuoted(pgSource)));
                // Frees the disk before the next way takes its turn.
                QDir(dumpDir).removeRecursively();
                psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS vm_dumprestore"));
                return m;
            default:
                if (freshDatabase(QStringLiteral("vm_plain")))
                    m = measured(QStringLiteral("pg_dump | psql"), QStringLiteral("pg_dump %1 %2 | psql %3 -d vm_plain >/dev/null")
                                                                       .arg(connection, shellQuoted(pgSource), psqlArguments));
                psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS vm_plain"));
                return m;
            }
        };
        for (int round = 1; round <= rounds; ++round) {
            out() << "== " << pgSource << " copied whole, round " << round << " of " << rounds << Qt::endl;
            QList<Measured> results(3);
            for (int i = 0; i < 3; ++i) {
                // Round 1 goes 0, 1, 2, round 2 goes 1, 2, 0 and round 3 goes 2, 0, 1, so each way
                // is first in one round of three. Results are stored by which and not by turn, so
                // index 0 is always Vessmark.
                const int which = (round - 1 + i) % 3;
                results[which] = contender(which);
            }
            copies << results;
        }
    }

    for (const Figures &f : figures) {
        // The rows of the source, used for every move in the table.
        const qint64 n = f.shape->rows();
        out() << Qt::endl << "### " << f.shape->name << ": " << f.shape->tables.size() << " tables, " << n << " rows, round " << f.round
              << Qt::endl << Qt::endl
              << "| move | rows | seconds | run s | rows/s | peak MB |" << Qt::endl << "|---|--:|--:|--:|--:|--:|" << Qt::endl;
        // The rate uses the time of the whole process and not the run alone, since programs other
        // than Vessmark report no such part. 1,000,000 rows in 8 seconds give 125000. A dash
        // stands for a figure that was not measured.
        for (const Measured &m : f.results)
            out() << "| " << m.what << " | " << n << " | " << QString::number(m.seconds, 'f', 2) << " | "
                  << (m.runSeconds > 0 ? QString::number(m.runSeconds, 'f', 2) : QStringLiteral("-")) << " | "
                  << (m.ok ? QString::number(double(n) / m.seconds, 'f', 0) : QStringLiteral("failed")) << " | "
                  << (m.peakKb > 0 ? QString::number(double(m.peakKb) / 1024.0, 'f', 0) : QStringLiteral("-")) << " |" << Qt::endl;
        // 0 stands for a move that is absent or failed, and every use below tests for it, so no
        // ratio is formed from such a move.
        const auto rate = [&](const QString &what) {
            for (const Measured &m : f.results)
                if (m.what == what && m.ok)
                    return double(n) / m.seconds;
            return 0.0;
        };
        const double ours = rate(QStringLiteral("vessmark → postgres"));
        if (ours > 0) {
            // A ratio of rates, so above 1 means Vessmark is the faster: 125000 against 100000
            // rows a second gives 1.25.
            if (rate(QStringLiteral("pgloader")) > 0)
                out() << "Vessmark / pgloader: " << QString::number(ours / rate(QStringLiteral("pgloader")), 'f', 2) << Qt::endl;
            if (rate(QStringLiteral("dump + COPY + index")) > 0)
                out() << "Vessmark / dump + COPY + index: " << QString::number(ours / rate(QStringLiteral("dump + COPY + index")), 'f', 2)
                      << Qt::endl;
        }
    }
    for (qsizetype r = 0; r < restores.size(); ++r) {
        // The last shape is the dealer's database, as restores holds entries only when one was
        // given.
        const qint64 n = shapes.constLast().rows();
        out() << Qt::endl << "### restore of the dealer's database into SQLite, round " << r + 1 << Qt::endl << Qt::endl
              << "| move | rows | seconds | run s | rows/s | peak MB |" << Qt::endl << "|---|--:|--:|--:|--:|--:|" << Qt::endl;
        for (const Measured &m : restores.at(r))
            out() << "| " << m.what << " | " << n << " | " << QString::number(m.seconds, 'f', 2) << " | "
                  << (m.runSeconds > 0 ? QString::number(m.runSeconds, 'f', 2) : QStringLiteral("-")) << " | "
                  << (m.ok ? QString::number(double(n) / m.seconds, 'f', 0) : QStringLiteral("failed")) << " | "
                  << (m.peakKb > 0 ? QString::number(double(m.peakKb) / 1024.0, 'f', 0) : QStringLiteral("-")) << " |" << Qt::endl;
        // Times are divided the other way round, the plain way's by Vessmark's, so above 1 again
        // means Vessmark is faster: 30 seconds against 20 gives 1.50.
        if (restores.at(r).at(0).ok && restores.at(r).at(1).ok)
            out() << "Vessmark / psql | sqlite3: " << QString::number(restores.at(r).at(1).seconds / restores.at(r).at(0).seconds, 'f', 2)
                  << Qt::endl;
    }
    if (!copies.isEmpty()) {
        QList<double> ours, dumps, plains;
        out() << Qt::endl << "### " << pgSource << " copied whole into a new database: " << pgRows << " rows" << Qt::endl << Qt::endl
              << "| round | move | seconds | run s | rows/s | peak MB |" << Qt::endl << "|--:|---|--:|--:|--:|--:|" << Qt::endl;
        for (qsizetype r = 0; r < copies.size(); ++r) {
            for (const Measured &m : copies.at(r))
                out() << "| " << r + 1 << " | " << m.what << " | " << QString::number(m.seconds, 'f', 2) << " | "
                      << (m.runSeconds > 0 ? QString::number(m.runSeconds, 'f', 2) : QStringLiteral("-"))
                      << " | " << (m.ok ? QString::number(double(pgRows) / m.seconds, 'f', 0) : QStringLiteral("failed")) << " | "
                      << (m.peakKb > 0 ? QString::number(double(m.peakKb) / 1024.0, 'f', 0) : QStringLiteral("-")) << " |" << Qt::endl;
            const QList<Measured> &c = copies.at(r);
            // Only a round in which all three ways succeeded counts, so the three medians are
            // drawn from the same rounds.
            if (c.at(0).ok && c.at(1).ok && c.at(2).ok) {
                ours << c.at(0).seconds;
                dumps << c.at(1).seconds;
                plains << c.at(2).seconds;
                out() << "Vessmark / dump + restore: " << QString::number(c.at(1).seconds / c.at(0).seconds, 'f', 2)
                      << "; Vessmark / pg_dump | psql: " << QString::number(c.at(2).seconds / c.at(0).seconds, 'f', 2) << Qt::endl;
            }
        }
        // Takes the list by value and sorts that copy. Four values give the mean of the second and
        // third, and an empty list gives 0.
        const auto median = [](QList<double> v) {
            std::sort(v.begin(), v.end());
            return v.isEmpty() ? 0.0 : v.size() % 2 ? v.at(v.size() / 2) : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
        };
        // Skipped when no round was complete, as the ratios divide by Vessmark's median.
        if (!ours.isEmpty())
            out() << "Medians: Vessmark " << QString::number(median(ours), 'f', 2) << " s, dump + restore "
                  << QString::number(median(dumps), 'f', 2) << " s, pg_dump | psql " << QString::number(median(plains), 'f', 2)
                  << " s; Vessmark / dump + restore " << QString::number(median(dumps) / median(ours), 'f', 2)
                  << ", Vessmark / pg_dump | psql " << QString::number(median(plains) / median(ours), 'f', 2) << Qt::endl;
    }
    // Moves that failed in a round are shown as failed in the tables and leave the exit code at 0.
    return 0;
}
