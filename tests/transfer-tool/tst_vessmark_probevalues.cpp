#include "AliasTransfer.h"
#include "DatabaseReaders.h"
#include "DesktopFileReaders.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "desktop/DesktopTables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vesstest;
using databasereaders::psqlRows;
using databasereaders::sqliteRows;

namespace {

// Values at the edges of what each engine holds: integers beyond 32 bits
// and beyond a double, decimals beyond their declared digits, doubles no
// decimal field holds, microseconds at the end of time, texts outside GBK,
// an untyped column of whole numbers, and two long names that cut to one
// dBASE field name. Row 3 holds 5e-324, row 4 a text outside GBK.
const QStringList probeTable = {
    QStringLiteral("CREATE TABLE probe (id INTEGER PRIMARY KEY, wide INTEGER, money NUMERIC(12,2), tenth DECIMAL(5,1), "
                   "ratio REAL, stamp TIMESTAMP, clock TIME, name VARCHAR(40), loose, returnsellid INTEGER, returnselltime TIMESTAMP)"),
    QStringLiteral("CREATE INDEX probe_positive ON probe (wide) WHERE wide > 0"),
    QStringLiteral("INSERT INTO probe VALUES (1, 9007199254740993, 1234567890.125, 0.05, 1.0 / 3, '9999-12-31 23:59:59.999999', "
                   "'23:59:59.999999', '滚针轴承', 42, 1, '2024-01-02 03:04:05')"),
    QStringLiteral("INSERT INTO probe VALUES (2, -9223372036854775808, -0.5, 9999.9, 0.1, '2024-02-29 12:00:00.5', "
                   "'00:00:00.000001', 'plain', 7, 2, NULL)"),
    QStringLiteral("INSERT INTO probe VALUES (3, 2147483648, 0, -0.1, 5e-324, NULL, NULL, 'x', NULL, NULL, NULL)"),
    QStringLiteral("INSERT INTO probe VALUES (4, 42, NULL, NULL, NULL, NULL, NULL, 'Öß é Ελλάδα 한국어 😀', 1, NULL, NULL)"),
};
const QString nonGbk = QStringLiteral("Öß é Ελλάδα 한국어 😀");

// A PostgreSQL table of decimals wider than a double and times to the microsecond.
const QStringList postgresWide = {
    QStringLiteral("CREATE TABLE pgwide (id integer PRIMARY KEY, exact numeric(30,10), free numeric, stamp timestamp, at time)"),
    QStringLiteral("INSERT INTO pgwide VALUES (1, 12345678901234567890.1234567891, 98765432109876543210.123456789012345, "
                   "'2000-01-01 00:00:00.000001', '12:34:56.789012')"),
    QStringLiteral("CREATE INDEX pgwide_timed ON pgwide (id) WHERE stamp IS NOT NULL AND at <> '00:00'::time"),
};

const QString probeSelect = QStringLiteral("SELECT id, wide, money, tenth, ratio, stamp, clock, name, loose, returnsellid, "
                                           "returnselltime FROM probe ORDER BY id");

// A dBASE table as the format's reader sees it: the line of fields, then
// each record's values joined by "|", an empty field as nothing.
QStringList dbaseRows(const QString &path)
{
    QStringList rows = desktopfilereaders::dbaseRows(path);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QStringList values;
        for (const QJsonValue &value : QJsonDocument::fromJson(rows.at(r).toUtf8()).array())
            values << value.toString();
        rows[r] = values.join(QLatin1Char('|'));
    }
    return rows;
}

// A value a move keeps as it is or leaves out, never changes: the source
// engine, the table (one per declared type, the engine's own name for it),
// the value as an SQL literal, and what each target then holds: Python's
// sqlite3 type and repr on SQLite, psql's text on PostgreSQL, "-" for a row
// left out and reported; a case without one is not tried on that target.
struct ValueCase {
    const char *source;   // "sqlite" or "postgres"
    const char *table;
    const char *type;
    const char *literal;
    const char *onSqlite;
    const char *onPostgres;
};

// Time stamps with zone (table "zoned") are compared as instants in UTC.
const ValueCase valueCases[] = {
    // A flag: SQLite keeps what it stores; PostgreSQL takes the words for
    // false and true, and nothing else.
    {"sqlite", "flags", "BOOLEAN", "'no'", "str:'no'", "f"},
    {"sqlite", "flags", "BOOLEAN", "'yes'", "str:'yes'", "t"},
    {"sqlite", "flags", "BOOLEAN", "'FALSE'", "str:'FALSE'", "f"},
    {"sqlite", "flags", "BOOLEAN", "'t'", "str:'t'", "t"},
    {"sqlite", "flags", "BOOLEAN", "'0'", "int:0", "f"},
    {"sqlite", "flags", "BOOLEAN", "1", "int:1", "t"},
    {"sqlite", "flags", "BOOLEAN", "2", "int:2", "-"},
    {"sqlite", "flags", "BOOLEAN", "0.5", "float:0.5", "-"},
    {"sqlite", "flags", "BOOLEAN", "'maybe'", "str:'maybe'", "-"},
    // A date with a time of day: kept whole, or left out where a date holds no time.
    {"sqlite", "days", "DATE", "'2024-01-01 10:30:00'", "str:'2024-01-01 10:30:00'", "-"},
    {"sqlite", "days", "DATE", "'2024-01-01 00:00:00'", "str:'2024-01-01 00:00:00'", "2024-01-01"},
    {"sqlite", "days", "DATE", "'2024-01-02'", "str:'2024-01-02'", "2024-01-02"},
    {"sqlite", "clocks", "TIME", "'24:00:00'", "str:'24:00:00'", "24:00:00"},
    {"sqlite", "clocks", "TIME", "'08:09:10.5'", "str:'08:09:10.5'", "08:09:10.5"},
    {"sqlite", "zoned", "TIMESTAMPTZ", "'2024-06-01 12:00:00+02'", "str:'2024-06-01 12:00:00+02'", "2024-06-01 10:00:00"},
    // Date and time texts in the forms SQLite reads stay as stored on SQLite,
    // an offset from UTC included.
    {"sqlite", "stamps", "TIMESTAMP", "'2024-06-01T08:00:00+08:00'", "str:'2024-06-01T08:00:00+08:00'", nullptr},
    {"sqlite", "stamps", "TIMESTAMP", "'2024-06-01 08:00:00Z'", "str:'2024-06-01 08:00:00Z'", "2024-06-01 08:00:00"},
    {"sqlite", "stamps", "TIMESTAMP", "'2024-06-01T08:00'", "str:'2024-06-01T08:00'", "2024-06-01 08:00:00"},
    {"sqlite", "stamps", "TIMESTAMP", "'2024-06-01 08:00:00.500'", "str:'2024-06-01 08:00:00.500'", "2024-06-01 08:00:00.5"},
    {"sqlite", "stamps", "TIMESTAMP", "'2024-06-01 08:00 -05:30'", "str:'2024-06-01 08:00 -05:30'", "-"},
    {"sqlite", "stamps", "TIMESTAMP", "'2024-06-01'", "str:'2024-06-01'", "2024-06-01 00:00:00"},
    {"sqlite", "clocks", "TIME", "'08:00'", "str:'08:00'", "08:00:00"},
    {"sqlite", "clocks", "TIME", "'08:00:00+08:00'", "str:'08:00:00+08:00'", "-"},
    {"sqlite", "days", "DATE", "'2024-06-01T08:00:00+08:00'", "str:'2024-06-01T08:00:00+08:00'", "-"},
    // From PostgreSQL: what its types hold beyond ISO's years, the end of a
    // day, a time with its zone, NaN, and instants with their zone.
    {"postgres", "days", "date", "'infinity'", "str:'infinity'", "infinity"},
    {"postgres", "days", "date", "'-infinity'", "str:'-infinity'", "-infinity"},
    {"postgres", "days", "date", "'10000-01-01'", "str:'10000-01-01'", "10000-01-01"},
    {"postgres", "days", "date", "'0044-03-15 BC'", "str:'0044-03-15 BC'", "0044-03-15 BC"},
    {"postgres", "days", "date", "'2024-02-29'", "str:'2024-02-29'", "2024-02-29"},
    {"postgres", "stamps", "timestamp", "'infinity'", "str:'infinity'", "infinity"},
    {"postgres", "stamps", "timestamp", "'0044-03-15 10:00:00.25 BC'", "str:'0044-03-15 10:00:00.25 BC'", "0044-03-15 10:00:00.25 BC"},
    {"postgres", "clocks", "time", "'24:00:00'", "str:'24:00:00'", "24:00:00"},
    {"postgres", "clocks", "time", "'12:34:56.789012'", "str:'12:34:56.789012'", "12:34:56.789012"},
    {"postgres", "zclocks", "time with time zone", "'12:34:56+05:30'", "str:'12:34:56+05:30'", "12:34:56+05:30"},
    {"postgres", "zclocks", "time with time zone", "'24:00:00-03'", "str:'24:00:00-03'", "24:00:00-03"},
    {"postgres", "ratios", "double precision", "'NaN'", "-", "NaN"},
    {"postgres", "ratios", "double precision", "'Infinity'", "float:inf", "Infinity"},
    {"postgres", "ratios", "double precision", "0.1", "float:0.1", "0.1"},
    // The source's zone is Asia/Shanghai: SQLite gets the instant's text with its offset.
    {"postgres", "zoned", "timestamp with time zone", "'2024-06-01 12:00:00+02'", "str:'2024-06-01 18:00:00+08'", "2024-06-01 10:00:00"},
    {"postgres", "zoned", "timestamp with time zone", "'2024-01-01 00:00:00.123456Z'", "str:'2024-01-01 08:00:00.123456+08'",
     "2024-01-01 00:00:00.123456"},
    {"postgres", "flags", "boolean", "true", "int:1", "t"},
};

QString statusOf(const TransferResult &r, const QString &operation, const QString &name)
{
    for (const vess::ReportRow &row : r.rows)
        if (row.Operation == operation && (row.NewName.startsWith(name) || row.OldName == name))
            return row.Status;
    return QStringLiteral("no row");
}

// Bytes at the edges: none, NUL, 0xff, a backslash, every byte, and 20 MB
// of every byte in turn; then NULL.
QList<QByteArray> byteValues()
{
    QByteArray every(256, '\0');
    for (int b = 0; b < 256; ++b)
        every[b] = char(b);
    QByteArray large(20 * 1024 * 1024, '\0');
    quint32 state = 7;
    for (char &b : large) {
        state = state * 1664525u + 1013904223u;
        b = char(state >> 24);
    }
    return {QByteArray(""), QByteArray("\0", 1), QByteArray("\x00\xff\x00", 3), QByteArray("\\"), QByteArray("A"), every, large,
            QByteArray()};
}

// Each row as id|bytes|length|md5, or id|null, as the readers below print it.
QStringList byteRows(const QList<QByteArray> &values)
{
    QStringList rows;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QByteArray &v = values.at(i);
        rows << (v.isNull() ? QStringLiteral("%1|null").arg(i + 1)
                            : QStringLiteral("%1|bytes|%2|%3").arg(i + 1).arg(v.size())
                                  .arg(QString::fromLatin1(QCryptographicHash::hash(v, QCryptographicHash::Md5).toHex())));
    }
    return rows;
}

// The rows of a table of bytes as Python's sqlite3 reads them: a blob as
// bytes, anything else by its type's name.
QStringList sqliteByteRows(const QString &path, const QString &table)
{
    const QString script = QStringLiteral(
        "import hashlib, sqlite3, sys\n"
        "c = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
        "for i, v in c.execute('SELECT id, v FROM %1 ORDER BY id'):\n"
        "    print('%d|null' % i if v is None else '%d|%s|%d|%s' % (i, type(v).__name__, len(v), "
        "hashlib.md5(v if isinstance(v, bytes) else str(v).encode()).hexdigest()))\n").arg(table);
    QStringList rows = pythonreader::rows(script, path, QStringLiteral("python failed"));
    rows.removeAll(QString());
    return rows;
}

QStringList postgresByteRows(const testdb::Scratch &db, const QString &table)
{
    return psqlRows(db, QStringLiteral("SELECT id, CASE WHEN v IS NULL THEN 'null' ELSE concat_ws('|', "
                                       "CASE WHEN pg_typeof(v) = 'bytea'::regtype THEN 'bytes' ELSE pg_typeof(v)::text END, "
                                       "length(v), md5(v)) END FROM %1 ORDER BY id").arg(table));
}

QStringList byteRowsOf(const testdb::Scratch &db, const QString &table)
{
    return db.engine() == QLatin1String("sqlite") ? sqliteByteRows(db.params().databaseName, table) : postgresByteRows(db, table);
}

} // namespace

// A table of probe values moved SQLite → SQLite, SQLite → PostgreSQL,
// PostgreSQL → SQLite, and to dBASE and Paradox, compared value by value with
// readers of our own making on no side: Python's sqlite3, psql, and the dBASE
// file format read by a few lines of Python.
class TestVessmarkProbeValues : public QObject
{
    Q_OBJECT

private slots:
    void probeValuesKeepTheirDigitsKeysAndTexts();
    void valuesKeptOrLeftOutNeverChanged_data();
    void valuesKeptOrLeftOutNeverChanged();
    void bytesArriveExactly_data();
    void bytesArriveExactly();
};

void TestVessmarkProbeValues::probeValuesKeepTheirDigitsKeysAndTexts()
{
    testdb::Scratch backup(QStringLiteral("postgres"));
    if (!backup.ready()) {
        if (testdb::postgresRequired())
            QFAIL(qPrintable(backup.problem()));
        QSKIP(qPrintable(backup.problem()));
    }
    TESTDB_OPEN_SQLITE(source);
    for (const QString &statement : probeTable)
        sql::exec(source.db(), statement);
    for (const QString &statement : postgresWide)
        sql::exec(backup.db(), statement);

    QTemporaryDir dir;
    const QString copyPath = dir.filePath(QStringLiteral("copy.db"));
    const QString restoredPath = dir.filePath(QStringLiteral("restored.db"));
    QDir().mkpath(dir.filePath(QStringLiteral("dbf")));
    QDir().mkpath(dir.filePath(QStringLiteral("px")));
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("Source"), source), aliasOn(QStringLiteral("Backup"), backup),
                                          fileAlias(QStringLiteral("Copy"), copyPath), fileAlias(QStringLiteral("Restored"), restoredPath),
                                          directoryAlias(QStringLiteral("Dbf"), dir.filePath(QStringLiteral("dbf")), QStringLiteral("DBASE")),
                                          directoryAlias(QStringLiteral("Px"), dir.filePath(QStringLiteral("px")), QStringLiteral("PARADOX"))});
    const QStringList original = sqliteRows(source.params().databaseName, probeSelect);
    QCOMPARE(original.size(), 4);

    // SQLite → SQLite: every value as it was, of its storage class; the
    // rowid alias, the untyped column's integers and the partial index kept.
    const TransferResult copied = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Copy"), dir.path());
    QVERIFY2(copied.failure.isEmpty(), qPrintable(copied.failure));
    QCOMPARE(failedSteps(copied), QStringList());
    QCOMPARE(sqliteRows(copyPath, probeSelect), original);
    QCOMPARE(sqliteRows(copyPath, QStringLiteral("SELECT typeof(loose), typeof(wide) FROM probe WHERE id = 1")),
             QStringList{QStringLiteral("str:'integer'|str:'integer'")});
    QCOMPARE(sqliteRows(copyPath, QStringLiteral("SELECT name, type, pk FROM pragma_table_info('probe') WHERE pk > 0")),
             QStringList{QStringLiteral("str:'id'|str:'INTEGER'|int:1")});
    // A rowid alias has no index of its own.
    QCOMPARE(sqliteRows(copyPath, QStringLiteral("SELECT count(*) FROM pragma_index_list('probe') WHERE origin = 'pk'")),
             QStringList{QStringLiteral("int:0")});
    QVERIFY(sqliteRows(copyPath, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'probe_positive'"))
                .value(0).contains(QLatin1String("WHERE wide > 0")));

    // SQLite → PostgreSQL: 64-bit integers, decimals of the source's digits
    // widened to the values, doubles to the last bit, microseconds, every
    // character; a primary key and the partial index.
    const TransferResult saved = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Backup"), dir.path(),
                                             {QStringLiteral("probe")});
    QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure));
    QCOMPARE(failedSteps(saved), QStringList());
    QCOMPARE(psqlRows(backup, probeSelect),
             QStringList({QStringLiteral("1|9007199254740993|1234567890.125|0.05|0.3333333333333333|9999-12-31 23:59:59.999999|"
                                         "23:59:59.999999|滚针轴承|42|1|2024-01-02 03:04:05"),
                          QStringLiteral("2|-9223372036854775808|-0.500|9999.90|0.1|2024-02-29 12:00:00.5|00:00:00.000001|plain|7|2|"),
                          QStringLiteral("3|2147483648|0.000|-0.10|5e-324|||x|||"),
                          QStringLiteral("4|42||||||") + nonGbk + QStringLiteral("|1||")}));
    QCOMPARE(psqlRows(backup, QStringLiteral("SELECT column_name, data_type, numeric_precision, numeric_scale FROM information_schema.columns "
                                             "WHERE table_name = 'probe' AND column_name IN ('id', 'wide', 'money', 'tenth', 'loose') "
                                             "ORDER BY ordinal_position")),
             QStringList({QStringLiteral("id|bigint|64|0"), QStringLiteral("wide|bigint|64|0"), QStringLiteral("money|numeric|13|3"),
                          QStringLiteral("tenth|numeric|6|2"), QStringLiteral("loose|bigint|64|0")}));
    QCOMPARE(psqlRows(backup, QStringLiteral("SELECT pg_get_constraintdef(oid) FROM pg_constraint WHERE conrelid = 'probe'::regclass "
                                             "AND contype = 'p'")),
             QStringList{QStringLiteral("PRIMARY KEY (id)")});
    QCOMPARE(psqlRows(backup, QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'probe_positive'")),
             QStringList{QStringLiteral("CREATE INDEX probe_positive ON public.probe USING btree (wide) WHERE (wide > 0)")});

    // PostgreSQL → SQLite: the probe comes back as it left, decimals wider
    // than a double keep every digit, times their microseconds.
    const TransferResult restored = transferAll(aliases, QStringLiteral("Backup"), QStringLiteral("Restored"), dir.path());
    QVERIFY2(restored.failure.isEmpty(), qPrintable(restored.failure));
    QCOMPARE(failedSteps(restored), QStringList());
    QCOMPARE(sqliteRows(restoredPath, probeSelect), original);
    QCOMPARE(sqliteRows(restoredPath, QStringLiteral("SELECT exact, free, stamp, at FROM pgwide")),
             QStringList{QStringLiteral("str:'12345678901234567890.1234567891'|str:'98765432109876543210.123456789012345'|"
                                        "str:'2000-01-01 00:00:00.000001'|str:'12:34:56.789012'")});
    QCOMPARE(sqliteRows(restoredPath, QStringLiteral("SELECT name, pk FROM pragma_table_info('probe') WHERE pk > 0 "
                                                     "UNION ALL SELECT name, pk FROM pragma_table_info('pgwide') WHERE pk > 0")),
             QStringList({QStringLiteral("str:'id'|int:1"), QStringLiteral("str:'id'|int:1")}));
    QVERIFY(sqliteRows(restoredPath, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'probe_positive'"))
                .value(0).contains(QLatin1String("WHERE (wide > 0)")));
    // PostgreSQL's casts are left out of a condition SQLite reads.
    const QString timed = sqliteRows(restoredPath, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'pgwide_timed'")).value(0);
    QVERIFY2(timed.contains(QLatin1String("WHERE ((stamp IS NOT NULL) AND (at <> '00:00:00'))")), qPrintable(timed));

    // dBASE (GBK): number fields as wide as the values need, each value digit
    // for digit; 5e-324 and the text outside GBK leave their rows out, the
    // problem table keeps them; the two long names become two fields, and
    // the report says which.
    const TransferResult dbf = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Dbf"), dir.path(), {QStringLiteral("probe")});
    QVERIFY2(dbf.failure.isEmpty(), qPrintable(dbf.failure));
    const QStringList written = dbaseRows(dir.filePath(QStringLiteral("dbf/probe.dbf")));
    QCOMPARE(written.value(0), QStringLiteral("id:N20.0|wide:N20.0|money:N14.3|tenth:N7.2|ratio:F18.16|stamp:C26.0|clock:C15.0|"
                                              "name:C40.0|loose:N20.0|returnsell:N20.0|returnsel1:C26.0"));
    QCOMPARE(written.mid(1),
             QStringList({QStringLiteral("1|9007199254740993|1234567890.125|0.05|0.3333333333333333|9999-12-31 23:59:59.999999|"
                                         "23:59:59.999999|滚针轴承|42|1|2024-01-02 03:04:05"),
                          QStringLiteral("2|-9223372036854775808|-0.500|9999.90|0.1000000000000000|2024-02-29 12:00:00.5|"
                                         "00:00:00.000001|plain|7|2|")}));
    QStringList fields;
    for (const vess::ReportRow &row : dbf.rows)
        if (row.Object == QLatin1String("Field") && row.OldName.contains(QLatin1String("returnsell")))
            fields << row.OldName + QStringLiteral(" → ") + row.NewName;
    QCOMPARE(fields, QStringList({QStringLiteral("probe:returnsellid → returnsell"), QStringLiteral("probe:returnselltime → returnsel1")}));
    const QString moved = statusOf(dbf, QStringLiteral("Move Data"), QStringLiteral("probe"));
    static const QRegularExpression problemFile(QStringLiteral("in (\\S+\\.dbf)"));
    const QString problems = problemFile.match(moved).captured(1);
    QVERIFY2(moved.startsWith(QLatin1String("Not all data could be moved.")) && !problems.isEmpty(), qPrintable(moved));
    QStringList left = dbaseRows(dir.filePath(problems)).mid(1);
    left.sort();
    QCOMPARE(left.size(), 2);
    QVERIFY2(left.at(0).startsWith(QLatin1String("3|2147483648|0|-0.1|5e-324|||x||||")), qPrintable(left.at(0)));
    // The text outside GBK is kept, each character GBK lacks written as its code.
    QVERIFY2(left.at(1).startsWith(QStringLiteral("4|42||||||\\u00D6\\u00DF é Ελλ\\u03ACδα \\uD55C\\uAD6D\\uC5B4 \\U0001F600|1|||name: ")),
             qPrintable(left.at(1)));
    // dBASE keeps no partial index, and the report says so.
    const QString partial = statusOf(dbf, QStringLiteral("Create Index"), QStringLiteral("probe_positive"));
    QVERIFY2(partial.contains(QLatin1String("only the rows where wide > 0; the target has no partial indexes")), qPrintable(partial));

    // Paradox (GBK): integers are held to the last digit; times finer than a
    // millisecond and the text outside GBK leave their rows out, the problem
    // table says why; the others arrive exactly.
    const TransferResult px = transferAll(aliases, QStringLiteral("Source"), QStringLiteral("Px"), dir.path(), {QStringLiteral("probe")});
    QVERIFY2(px.failure.isEmpty(), qPrintable(px.failure));
    QStringList arrived;
    for (const QVariantList &row : vess::desktop::readRecords(dir.filePath(QStringLiteral("px/probe.db")), {}))
        arrived << QStringList{row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                               QString::number(row.at(4).toDouble(), 'g', 17)}
                       .join(QLatin1Char('|'));
    QCOMPARE(arrived, QStringList({QStringLiteral("3|2147483648|0.000|4.9406564584124654e-324")}));
    const QString pxMoved = statusOf(px, QStringLiteral("Move Data"), QStringLiteral("probe"));
    QVERIFY2(pxMoved.startsWith(QLatin1String("Not all data could be moved. Rows left out: 3 ")), qPrintable(pxMoved));
    QStringList reasons;
    static const QRegularExpression paradoxProblems(QStringLiteral("in (\\S+\\.db)\\. "));
    for (const QVariantList &row : vess::desktop::readRecords(dir.filePath(paradoxProblems.match(pxMoved).captured(1)), {}))
        reasons << row.constFirst().toString() + QLatin1Char('|') + row.constLast().toString();
    reasons.sort();
    QCOMPARE(reasons.mid(0, 2), QStringList({QStringLiteral("1|stamp: 9999-12-31 23:59:59.999999 is finer than milliseconds"),
                                             QStringLiteral("2|clock: 00:00:00.000001 is finer than milliseconds")}));
}

void TestVessmarkProbeValues::valuesKeptOrLeftOutNeverChanged_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("sqlite → sqlite") << "sqlite" << "sqlite";
    QTest::newRow("sqlite → postgres") << "sqlite" << "postgres";
    QTest::newRow("postgres → postgres") << "postgres" << "postgres";
    QTest::newRow("postgres → sqlite") << "postgres" << "sqlite";
}

// Each value of the table of cases arrives as it is or its row is left out
// and reported, read back by Python's sqlite3 and by psql; zoned types stay
// zoned between the engines.
void TestVessmarkProbeValues::valuesKeptOrLeftOutNeverChanged()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    testdb::Scratch from(source);
    testdb::Scratch to(target);
    for (testdb::Scratch *db : {&from, &to})
        if (!db->ready()) {
            if (db->engine() == QLatin1String("sqlite") || testdb::postgresRequired())
                QFAIL(qPrintable(db->problem()));
            QSKIP(qPrintable(db->problem()));
        }
    // Rows of each table by id, in the order of the cases.
    QMap<QString, QStringList> expected;
    QStringList tables;
    for (const ValueCase &c : valueCases) {
        if (source != QLatin1String(c.source) || !(target == QLatin1String("sqlite") ? c.onSqlite : c.onPostgres))
            continue;
        const QString table = QString::fromLatin1(c.table);
        if (!tables.contains(table)) {
            tables << table;
            sql::exec(from.db(), QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, v %2)").arg(table, QString::fromLatin1(c.type)));
        }
        QStringList &rows = expected[table];
        const int id = int(rows.size()) + 1;
        sql::exec(from.db(), QStringLiteral("INSERT INTO %1 VALUES (%2, %3)").arg(table).arg(id).arg(QString::fromLatin1(c.literal)));
        const QString held = QString::fromLatin1(target == QLatin1String("sqlite") ? c.onSqlite : c.onPostgres);
        rows << (held == QLatin1String("-") ? QString()
                 : target == QLatin1String("sqlite") ? QStringLiteral("int:%1|%2").arg(id).arg(held)
                                                     : QStringLiteral("%1|%2").arg(id).arg(held));
    }
    if (source == QLatin1String("postgres"))
        sql::exec(from.db(), QStringLiteral("ALTER DATABASE %1 SET timezone TO 'Asia/Shanghai'").arg(from.params().databaseName));

    QTemporaryDir dir;
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")), {aliasOn(QStringLiteral("From"), from),
                                                                                      aliasOn(QStringLiteral("To"), to)});
    const TransferResult moved = transferAll(aliases, QStringLiteral("From"), QStringLiteral("To"), dir.path(), tables);
    QVERIFY2(moved.failure.isEmpty(), qPrintable(moved.failure));
    for (const QString &table : std::as_const(tables)) {
        QStringList want = expected.value(table);
        const qsizetype leftOut = want.removeAll(QString());
        const QString select = target == QLatin1String("sqlite")
                                   ? QStringLiteral("SELECT id, v FROM %1 ORDER BY id").arg(table)
                                   : QStringLiteral("SELECT id, %1 FROM %2 ORDER BY id")
                                         .arg(table == QLatin1String("zoned") ? QStringLiteral("(v AT TIME ZONE 'UTC')::text") : QStringLiteral("v"), table);
        QCOMPARE(target == QLatin1String("sqlite") ? sqliteRows(to.params().databaseName, select) : psqlRows(to, select), want);
        // Each row left out is reported, and the others moved.
        const QString status = statusOf(moved, QStringLiteral("Move Data"), table);
        if (leftOut > 0)
            QVERIFY2(status.startsWith(QStringLiteral("Not all data could be moved. Rows left out: %1 ").arg(leftOut)), qPrintable(status));
        else
            QCOMPARE(status, QStringLiteral("Success"));
    }
    // Zoned types stay zoned.
    if (target == QLatin1String("postgres"))
        QCOMPARE(psqlRows(to, QStringLiteral("SELECT table_name, data_type FROM information_schema.columns WHERE column_name = 'v' "
                                             "AND data_type LIKE '%with time zone' ORDER BY table_name")),
                 source == QLatin1String("sqlite") ? QStringList{QStringLiteral("zoned|timestamp with time zone")}
                                                   : QStringList({QStringLiteral("zclocks|time with time zone"),
                                                                  QStringLiteral("zoned|timestamp with time zone")}));
}

void TestVessmarkProbeValues::bytesArriveExactly_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("folder");   // a backup folder between, restored into the target; none: straight
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("byteaOutput");   // the PostgreSQL source's
    QTest::newRow("sqlite → sqlite") << "sqlite" << "" << "sqlite" << "";
    QTest::newRow("sqlite → postgres") << "sqlite" << "" << "postgres" << "";
    QTest::newRow("postgres → postgres, hex") << "postgres" << "" << "postgres" << "hex";
    QTest::newRow("postgres → postgres, escape") << "postgres" << "" << "postgres" << "escape";
    QTest::newRow("postgres → sqlite, hex") << "postgres" << "" << "sqlite" << "hex";
    QTest::newRow("postgres → sqlite, escape") << "postgres" << "" << "sqlite" << "escape";
    QTest::newRow("postgres → paradox → postgres") << "postgres" << "PARADOX" << "postgres" << "escape";
    QTest::newRow("sqlite → paradox → sqlite") << "sqlite" << "PARADOX" << "sqlite" << "";
    QTest::newRow("postgres → paradox → sqlite") << "postgres" << "PARADOX" << "sqlite" << "escape";
}

// Bytes arrive byte for byte on every route, whatever form the server
// writes them in, read back by Python's sqlite3 and by psql.
void TestVessmarkProbeValues::bytesArriveExactly()
{
    QFETCH(QString, source);
    QFETCH(QString, folder);
    QFETCH(QString, target);
    QFETCH(QString, byteaOutput);
    testdb::Scratch from(source);
    testdb::Scratch to(target);
    for (testdb::Scratch *db : {&from, &to})
        if (!db->ready()) {
            if (db->engine() == QLatin1String("sqlite") || testdb::postgresRequired())
                QFAIL(qPrintable(db->problem()));
            QSKIP(qPrintable(db->problem()));
        }
    const bool postgres = source == QLatin1String("postgres");
    sql::exec(from.db(), postgres ? QStringLiteral("CREATE TABLE blobs (id integer PRIMARY KEY, v bytea)")
                                  : QStringLiteral("CREATE TABLE blobs (id INTEGER PRIMARY KEY, v BLOB)"));
    const QList<QByteArray> values = byteValues();
    for (qsizetype i = 0; i < values.size(); ++i)
        sql::exec(from.db(), QStringLiteral("INSERT INTO blobs VALUES (?, ?)"), {int(i + 1), values.at(i)});
    if (postgres)
        sql::exec(from.db(), QStringLiteral("ALTER DATABASE %1 SET bytea_output = '%2'").arg(from.params().databaseName, byteaOutput));
    const QStringList expected = byteRows(values);
    QCOMPARE(byteRowsOf(from, QStringLiteral("blobs")), expected);

    QTemporaryDir dir;
    const QString between = dir.filePath(QStringLiteral("folder"));
    QDir().mkpath(between);
    const QString aliases = writeAliases(dir.filePath(QStringLiteral("aliases.ini")),
                                         {aliasOn(QStringLiteral("From"), from), aliasOn(QStringLiteral("To"), to),
                                          directoryAlias(QStringLiteral("Folder"), between, folder)});
    const QString first = folder.isEmpty() ? QStringLiteral("To") : QStringLiteral("Folder");
    const TransferResult moved = transferAll(aliases, QStringLiteral("From"), first, dir.path(), {QStringLiteral("blobs")});
    QVERIFY2(moved.failure.isEmpty(), qPrintable(moved.failure));
    QVERIFY2(failedSteps(moved).isEmpty(), qPrintable(failedSteps(moved).join(QLatin1Char('\n'))));
    if (!folder.isEmpty()) {
        const TransferResult restored = transferAll(aliases, QStringLiteral("Folder"), QStringLiteral("To"), dir.path());
        QVERIFY2(restored.failure.isEmpty(), qPrintable(restored.failure));
        QCOMPARE(failedSteps(restored), QStringList());
    }
    // A desktop table's blank is its only empty value: empty bytes come back null.
    QStringList arrived = expected;
    if (!folder.isEmpty())
        arrived[0] = QStringLiteral("1|null");
    QCOMPARE(byteRowsOf(to, QStringLiteral("blobs")), arrived);
}

QTEST_MAIN(TestVessmarkProbeValues)
#include "tst_vessmark_probevalues.moc"
