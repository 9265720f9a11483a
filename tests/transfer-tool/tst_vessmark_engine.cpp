/*
 * Runs the transfer engine through Qt Test, from its text, type, number and name helpers up to
 * opening databases, loading schemas and writing reports. Tests of configuration and opening write
 * an alias file into a temporary folder, build an engine from it and check the outcome and the
 * engine's state. The schema tests create tables in a scratch database, open it as the source,
 * load the mappings with a Paradox folder as target and then read fields, indexes and links from
 * the loader. The link, expression and report tests open no database: they fill the mappings or
 * the state by hand. Where a database or engine state is needed, order matters: configuration
 * first, then the default driver, then the open, then the load or report.
 */
#include "DesktopFileReaders.h"
#include "LogicalSamples.h"
#include "MessageService.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "core/EngineConfig.h"
#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "core/VessmarkTexts.h"
#include "desktop/DesktopTables.h"
#include "drivers/Drivers.h"
#include "drivers/NameValidation.h"
#include "drivers/TypeMapping.h"
#include "move/DecimalText.h"
#include "report/TransferReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace vess;
using vesstest::sampleOf;
using vesstest::textOf;

namespace {

// A file that cannot be opened gives the same empty array as an empty file. Comparisons against
// non-empty content therefore also fail when the file is gone.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a mapping whose two sides are alike: fields numbered from 1 in list order, each with type
// code 1 and no sizes. Link and index tests refer to fields by these numbers, so {"A","B","C"}
// makes B field 2. Tests that care about types or the source driver overwrite those members
// afterwards.
TTableMapping mapping(const QString &name, const QStringList &fields)
{
    TTableMapping m;
    m.SrcProps.name = name;
    m.SrcProps.tableType = QStringLiteral("SQLITE");
    m.SrcRow = drivers::find(m.SrcProps.tableType);
    m.TgtDisplayName = name;
    for (int i = 0; i < fields.size(); ++i) {
        m.SrcFields << FieldDesc{i + 1, fields.at(i), 1, 0, 0, 0};
        m.TgtFields << FieldDesc{i + 1, fields.at(i), 1, 0, 0, 0};
    }
    return m;
}

// The field lists hold field numbers counted from 1, and the two lists pair up by position. All
// links made here share the name "L", so checks that use them cannot tell links apart by name.
LinkDesc link(LinkType type, const QString &other, QList<int> mine, QList<int> theirs)
{
    LinkDesc l;
    l.type = type;
    l.name = QStringLiteral("L");
    l.otherTable = other;
    l.thisFields = std::move(mine);
    l.otherFields = std::move(theirs);
    return l;
}

// An engine whose source is the scratch database and whose target a folder
// of Paradox tables; null where the source does not open.
std::unique_ptr<TransferEngine> intoParadoxFolder(testdb::Scratch &scratch, const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("aliases.ini"));
    scratch.writeAliasesFile(path);
    auto transfer = std::make_unique<TransferEngine>(EngineConfig::load(path));
    transfer->ReadDefaultDriver();
    // The lambda names nothing but its own parameters and a static function, so it stays valid
    // after this function has returned, although it is written with a capture by reference.
    transfer->setOpener([&](const AliasDef &alias, OpenFor purpose) { return TransferEngine::openAlias(alias, {}, purpose); });
    if (!transfer->OpenSourceDatabase(QStringLiteral("Pelodrin"), false))
        return nullptr;
    // The argument is built before write is called, so the old content is read before the file is
    // overwritten. The section is added once the source is open, and the target below is set
    // directly, not by opening this alias.
    testfiles::write(path, fileBytes(path) + "[Desk]\nDRIVER=STANDARD\nPATH=" + folder.toUtf8() + "\n");
    // These members stand in for what opening a target would set, so they have to agree with one
    // another: the row is looked up from the driver name, and the table type picks Paradox within
    // the STANDARD driver.
    transfer->state().TargetDatabase = openDesktopDirectory(folder);
    transfer->state().TargetDriver = QStringLiteral("STANDARD");
    transfer->state().TargetRow = drivers::find(transfer->state().TargetDriver);
    transfer->state().TargetTableType = QStringLiteral("PARADOX");
    transfer->state().TargetCategory = DriverCategory::Desktop;
    transfer->state().TargetLangDriver = LanguageDriver::defaultDriver();
    return transfer;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data supplies
// the rows for the slot of the same name without the suffix, which then runs once for each row. A
// new test therefore needs its declaration here, and a renamed one needs both names changed.
class TestVessmarkEngine : public QObject
{
    Q_OBJECT

private slots:
    void stringTableHoldsTheNumberedTexts();
    void typeMappingCreatesEveryPair_data();
    void typeMappingCreatesEveryPair();
    void typeMappingNamesWhatATargetCannotHold();
    void decimalTextKeepsEveryDigit_data();
    void decimalTextKeepsEveryDigit();
    void namesAreMadeValid_data();
    void namesAreMadeValid();
    void gbkRoundTripsAndRefusesWhatItCannotHold();
    void damagedConfigurationIsRefusedByName_data();
    void damagedConfigurationIsRefusedByName();
    void configurationValuesAndQuoteFlag();
    void directorySourceTakesTheDefaultDriversCategory();
    void passThroughChangesOnTheConnectionOnly();
    void failedOpenComesBackAsAWarningAndLeavesNothingOpen();
    void schemaOfSqlTablesWithLinks_data();
    void schemaOfSqlTablesWithLinks();
    void keysOfOneNameOnTwoTablesStayApart_data();
    void keysOfOneNameOnTwoTablesStayApart();
    void verifyLinksKeepsTheFirstProblem_data();
    void verifyLinksKeepsTheFirstProblem();
    void expressionIndexBecomesFieldList();
    void reportRowsAndCopies_data();
    void reportRowsAndCopies();
    void reportCountsWhatItsCharacterSetCannotHold();
    void serverLoginIsAskedOnlyWhenRefused_data();
    void serverLoginIsAskedOnlyWhenRefused();
};

void TestVessmarkEngine::stringTableHoldsTheNumberedTexts()
{
    // Texts are found by number, so changing a number or a wording breaks this test. The message
    // with 5305 also proves that textf puts its argument into the text's placeholder.
    QCOMPARE(text(1000), QStringLiteral("Vessmark"));
    QCOMPARE(text(5201), QStringLiteral("Table exists, overwrite?"));
    QCOMPARE(textf(5305, QStringLiteral("ORDERS")), QStringLiteral("Master table ORDERS is not selected"));
    QCOMPARE(text(5815), QStringLiteral("~USiz001"));
    // Both ends count: seven consecutive numbers must be present. The check on 4999 then shows
    // that hasText can also say no.
    for (int id = 5700; id <= 5706; ++id)
        QVERIFY(hasText(id));
    QVERIFY(!hasText(4999));
}

void TestVessmarkEngine::typeMappingCreatesEveryPair_data()
{
    // The rows name the database engines to run against, so the test body is repeated on each of
    // them.
    testdb::addEngineRows();
}

// Every type of every driver maps to a type the target creates and that holds
// a value of its kind, on a real database.
void TestVessmarkEngine::typeMappingCreatesEveryPair()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    // The target row follows the database actually opened. A dialect other than POSTGRES is taken
    // as SQLITE, so a further engine in the rows would need a branch here.
    const DriverDesc *target = drivers::find(db.dialect().name() == QLatin1String("POSTGRES") ? QStringLiteral("POSTGRES")
                                                                                            : QStringLiteral("SQLITE"));
    QVERIFY(target);
    int n = 0;
    for (const DriverDesc &source : drivers::all())
        for (const FieldTypeDesc &type : source.fieldTypes) {
            // Sizes are kept within what the source type allows: a limit of 255 gives 30, a limit
            // of 10 gives 10, and a type without a limit gets 0. Types that take decimals get 2.
            const FieldDesc field{1, QStringLiteral("f"), type.code, type.maxSize > 0 ? qMin(type.maxSize, 30) : 0,
                                  type.maxDecimals > 0 ? 2 : 0, 0};
            const MappedField mapped = typemap::translate(source, field, *target);
            // The mapped code belongs to the target's own list of types, so it is looked up there.
            // An unknown code gives null, which the check below catches before the pointer is
            // used.
            const FieldTypeDesc *to = target->type(mapped.type);
            const QString pair = source.name + QLatin1Char('.') + type.name;
            QVERIFY2(to && to->creatable, qPrintable(pair));
            const FieldDesc column{1, QStringLiteral("f"), mapped.type, mapped.units1, mapped.units2, 0};
            // Each pair gets a table of its own, pair1, pair2 and so on, so no name is created
            // twice in the one database. The same counter tells at the end how many pairs ran.
            const QString table = QStringLiteral("pair%1").arg(++n);
            sql::exec(db, QStringLiteral("CREATE TABLE %1 (f %2)").arg(table, typemap::columnDdl(*target, column)));
            // The sample follows the target type's kind, not the source's. A time that becomes
            // text in the target is therefore tested with a text sample.
            const Logical logical = to->logical;
            // An exception would end the test without saying which pair was at fault; caught here,
            // the message starts with the source driver and type.
            try {
                sql::exec(db, QStringLiteral("INSERT INTO %1 (f) VALUES (?)").arg(table), {sampleOf(logical)});
            } catch (const DbError &e) {
                QFAIL(qPrintable(pair + QStringLiteral(": ") + e.text()));
            }
            // A time with a zone is read as text, because a QTime has no place for the offset. The
            // other kinds are read as the driver delivers them.
            const QVariant back = sql::scalar(db, QStringLiteral("SELECT %1 FROM %2")
                                                      .arg(logical == Logical::TimeTz ? QStringLiteral("CAST(f AS TEXT)") : QStringLiteral("f"), table));
            // Both values pass through textOf with the same kind, so they are compared by their
            // text and not by the type of QVariant the driver happens to return.
            QVERIFY2(textOf(back, logical) == textOf(sampleOf(logical), logical),
                     qPrintable(pair + QStringLiteral(" -> ") + to->name + QStringLiteral(": ") + back.toString()));
        }
    // With an empty driver list the loops would do nothing and the test would pass; this lower
    // bound rules that out.
    QVERIFY(n > 60);
}

void TestVessmarkEngine::typeMappingNamesWhatATargetCannotHold()
{
    // The limits come as a list of lines. They are joined before the search because contains on a
    // string list would match whole lines only, and the test knows just their beginnings.
    const QStringList dbase = typemap::limitsOf(*drivers::find(QStringLiteral("DBASE")));
    QVERIFY(dbase.join(QLatin1Char('\n')).contains(QLatin1String("Time: times of day kept as text")));
    QVERIFY(dbase.join(QLatin1Char('\n')).contains(QLatin1String("Timestamp:")));
    // A long text goes to the memo type rather than being cut.
    const DriverDesc &px = *drivers::find(QStringLiteral("PARADOX"));
    const MappedField m = typemap::translate(*drivers::find(QStringLiteral("POSTGRES")),
                                             FieldDesc{1, QStringLiteral("f"), 1, 1000, 0, 0}, px);
    // The result carries a code of the target, so it is named through the Paradox row. The same
    // number in the source's row could be another type.
    QCOMPARE(px.type(m.type)->name, QStringLiteral("Memo"));
    // A dBASE numeric without decimals is an integer.
    const MappedField i = typemap::translate(*drivers::find(QStringLiteral("DBASE")),
                                             FieldDesc{1, QStringLiteral("f"), 'N', 9, 0, 0}, *drivers::find(QStringLiteral("POSTGRES")));
    // Nine digits reach at most 999999999, which is below the 2147483647 that a PostgreSQL INTEGER
    // holds.
    QCOMPARE(drivers::find(QStringLiteral("POSTGRES"))->type(i.type)->name, QStringLiteral("INTEGER"));
}

void TestVessmarkEngine::decimalTextKeepsEveryDigit_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");      // empty: not a number
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("fixed4");    // with four decimals; empty: a digit would be lost
    // This is 2^53 + 1, the first whole number a double cannot hold. A detour through one would
    // give 9007199254740992.
    QTest::newRow("beyond a double") << QVariant(qlonglong(9007199254740993)) << "9007199254740993" << 0 << "9007199254740993.0000";
    // The magnitude is one more than the largest qlonglong, so code that negates the value before
    // writing its digits would overflow.
    QTest::newRow("smallest integer") << QVariant(std::numeric_limits<qlonglong>::min()) << "-9223372036854775808" << 0
                                      << "-9223372036854775808.0000";
    // The expected text is the shortest that reads back as the same double, which takes 16
    // decimals. Four decimals would drop twelve of them, so fixed gives nothing instead of
    // rounding.
    QTest::newRow("third") << QVariant(1.0 / 3) << "0.3333333333333333" << 16 << "";
    // 0.125 is exact in binary, so no stray digits may appear. Asked for four decimals, the number
    // is only padded with a zero.
    QTest::newRow("tie") << QVariant(1234567890.125) << "1234567890.125" << 3 << "1234567890.1250";
    // The smallest positive double is written without an exponent: 323 zeros after the point and
    // then the 5, which makes 324 decimals.
    QTest::newRow("denormal") << QVariant(5e-324) << QStringLiteral("0.") + QString(323, QLatin1Char('0')) + QStringLiteral("5") << 324 << "";
    // A double has a negative zero; as text the sign goes, so equal values do not get two
    // spellings.
    QTest::newRow("minus zero") << QVariant(-0.0) << "0" << 0 << "0.0000";
    // The blanks around the text and the last zero of .10 are dropped, which leaves one decimal.
    // Twenty digits before the point are more than a qlonglong holds, so they have to stay text.
    QTest::newRow("text of twenty digits") << QVariant(QStringLiteral(" 12345678901234567890.10 ")) << "12345678901234567890.1" << 1
                                           << "12345678901234567890.1000";
    QTest::newRow("exponent") << QVariant(QStringLiteral("-1.5e+3")) << "-1500" << 0 << "-1500.0000";
    // The point moves five places left: 25 becomes 0.00025. That is five decimals, one more than
    // fixed(4) can keep, so the last column is empty.
    QTest::newRow("small exponent") << QVariant(QStringLiteral("25E-5")) << "0.00025" << 5 << "";
    // Infinity has no digits, so it counts as not a number here, like the texts with letters
    // below.
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << "" << 0 << "";
    QTest::newRow("letters") << QVariant(QStringLiteral("12a")) << "" << 0 << "";
    // An exponent needs digits in front of it; this text is refused, not read as 0 or 100000.
    QTest::newRow("exponent alone") << QVariant(QStringLiteral("e5")) << "" << 0 << "";
    // Zeros before the first digit and after the last decimal carry no value and go, while the
    // sign stays because the number is not zero.
    QTest::newRow("zeros about") << QVariant(QStringLiteral("-00012.5000")) << "-12.5" << 1 << "-12.5000";
    QTest::newRow("minus zero text") << QVariant(QStringLiteral("-0.000")) << "0" << 0 << "0.0000";
}

// Numbers as their decimal digits, never through a double on the way.
void TestVessmarkEngine::decimalTextKeepsEveryDigit()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, fixed4);
    const std::optional<DecimalText> d = DecimalText::of(value);
    // An empty text column means that no number is expected, so one comparison covers both
    // accepted and refused values.
    QCOMPARE(d.has_value(), !text.isEmpty());
    // Its shape, read from the value as SQLite stores it without writing the digits, is the same.
    const QByteArray trimmed = value.toString().trimmed().toLatin1();
    // The cell is built by the kind of the value, as an integer, a real or text. The trimmed bytes
    // live in a named local, so the pointer given to ofText is still good when the shape is read
    // from the cell.
    const Cell cell = value.typeId() == QMetaType::LongLong ? Cell::ofInteger(value.toLongLong())
                      : value.typeId() == QMetaType::Double ? Cell::ofReal(value.toDouble())
                                                            : Cell::ofText(trimmed.constData(), trimmed.size());
    const std::optional<DecimalText::Shape> shape = DecimalText::shape(cell);
    QCOMPARE(shape.has_value(), d.has_value());
    // Both ways have agreed by now that this is not a number, and the lines below use both
    // optionals without asking again.
    if (!d)
        return;
    QCOMPARE(shape->negative, d->negative());
    QCOMPARE(shape->integerDigits, d->integerDigits());
    QCOMPARE(shape->decimals, d->decimals());
    QCOMPARE(QString::fromLatin1(d->text()), text);
    QCOMPARE(d->decimals(), decimals);
    // No result turns into an empty string, the same sign the column uses for a digit that would
    // be lost.
    QCOMPARE(QString::fromLatin1(d->fixed(4).value_or(QByteArray())), fixed4);
}

void TestVessmarkEngine::namesAreMadeValid_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("name");
    // The number is cast to NameKind in the test, so these values depend on the order of that
    // enum. The rows that name a dBASE field use 1.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("valid stays") << "POSTGRES" << "customer" << 0 << "customer";
    QTest::newRow("chinese stays") << "POSTGRES" << "权限信息表" << 0 << "权限信息表";
    QTest::newRow("blank and dash") << "POSTGRES" << "order line-2" << 1 << "order_line_2";
    // A leading digit is not removed; an X is put before it, so the year stays readable.
    QTest::newRow("leading digit") << "SQLITE" << "2024sales" << 0 << "X2024sales";
    // A reserved word gets an underscore at its end, which keeps the name recognisable.
    QTest::newRow("reserved word") << "MSSQL" << "ORDER" << 1 << "ORDER_";
    // Forty letters are cut to the first thirty.
    QTest::newRow("oracle length") << "ORACLE" << QString(40, QLatin1Char('a')) << 0 << QString(30, QLatin1Char('a'));
    QTest::newRow("dbase field 10 bytes") << "DBASE" << "CUSTOMERNAME" << 1 << "CUSTOMERNA";
    // The limit counts bytes, not characters: six characters take 12 bytes in GBK, so one is cut
    // and five remain, exactly 10 bytes. Counting characters would let all six through.
    QTest::newRow("dbase gbk bytes") << "DBASE" << "权限信息表名" << 1 << "权限信息表";
    // The three forbidden characters each become an underscore, so the length stays six.
    QTest::newRow("paradox forbidden") << "PARADOX" << "a#b(c)" << 1 << "a_b_c_";
    QTest::newRow("paradox keeps blank") << "PARADOX" << "Last Name" << 1 << "Last Name";
    // The emoji is a surrogate pair, two UTF-16 units in a QString, and each unit is replaced,
    // which gives two underscores for one visible character.
    QTest::newRow("not in gbk") << "POSTGRES" << "a😀" << 1 << "a__";
}

void TestVessmarkEngine::namesAreMadeValid()
{
    QFETCH(QString, driver);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    // The driver's row is dereferenced unchecked, so each data row has to name a driver that find
    // knows. The language driver matters too, as it sets how many bytes a character takes and
    // which ones can be kept.
    QCOMPARE(validName(*drivers::find(driver), name, NameKind(kind), LanguageDriver::defaultDriver()), expected);
}

void TestVessmarkEngine::gbkRoundTripsAndRefusesWhatItCannotHold()
{
    // The default being GBK is a premise of other tests here as well: the name rows count on two
    // bytes for a Chinese character, and the schema test on a Chinese column name.
    const LanguageDriver gbk = LanguageDriver::defaultDriver();
    QCOMPARE(gbk.symbolicName(), QStringLiteral("GBK"));
    const auto bytes = gbk.encode(QStringLiteral("权限信息表"));
    QVERIFY(bytes);
    // Five characters at two bytes each; the same text would take 15 bytes in UTF-8.
    QCOMPARE(bytes->size(), 10);
    QCOMPARE(*gbk.decode(*bytes), QStringLiteral("权限信息表"));
    // One character that does not fit makes the whole encode fail, although "ok" alone would pass.
    // Nothing is silently replaced at this level.
    QVERIFY(!gbk.encode(QStringLiteral("ok😀")));
    QVERIFY(!LanguageDriver::load(QStringLiteral("DB437US0"))->encode(QStringLiteral("权")));
    // An unknown language driver is reported by an empty result, so callers must test it before
    // use. The line above skips that test because it relies on the name being known.
    QVERIFY(!LanguageDriver::load(QStringLiteral("NOSUCH")));
    // Without a language driver the two functions still need a character set, and it must be the
    // same one in both directions for the name to come back.
    QCOMPARE(NativeToAnsiName(std::nullopt, AnsiToNativeName(std::nullopt, QStringLiteral("权限"))), QStringLiteral("权限"));
    // Here the failure is an exception, unlike encode, which returns an empty result for the same
    // character.
    QVERIFY_THROWS_EXCEPTION(EngineError, AnsiToNativeName(std::nullopt, QStringLiteral("😀")));
}

void TestVessmarkEngine::damagedConfigurationIsRefusedByName_data()
{
    QTest::addColumn<QByteArray>("content");
    // The length is given because the content starts with a zero byte; without it the array would
    // end there and be empty. Three control bytes and seven letters make 10.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02garbage", 10);
    // The bytes FF and FE do not occur in valid UTF-8 at any position.
    QTest::newRow("not utf-8") << QByteArray("[A]\nDRIVER=\xff\xfe\n");
    QTest::newRow("stray line") << QByteArray("[A]\nDRIVER=SQLITE\nthis is not a setting\n");
    QTest::newRow("setting before section") << QByteArray("DRIVER=SQLITE\n");
}

void TestVessmarkEngine::damagedConfigurationIsRefusedByName()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aliases.ini"));
    testfiles::write(path, content);
    // The error has to name the full path, which lies in a fresh temporary folder, so the match
    // cannot come from a fixed text. Reaching QFAIL means that load accepted the content.
    try {
        EngineConfig::load(path);
        QFAIL("a damaged file was read");
    } catch (const EngineError &e) {
        QVERIFY2(e.text().contains(path), qPrintable(e.text()));
    }
}

void TestVessmarkEngine::configurationValuesAndQuoteFlag()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aliases.ini"));
    // One file covers settings for the system, for two drivers and for an alias. The doubled
    // backslashes are C++ escapes; in the file the section reads [\SYSTEM\INIT].
    testfiles::write(path, "[\\SYSTEM\\INIT]\nDEFAULT DRIVER=DBASE\n[\\DRIVERS\\PARADOX\\INIT]\nLANGDRIVER=DBWINUS0\n"
                           "[\\DRIVERS\\ORACLE\\INIT]\nDRIVER FLAGS=3\n[Shop]\nDRIVER=POSTGRES\nPASSWORD=secret\n");
    TransferEngine engine(EngineConfig::load(path));
    engine.ReadDefaultDriver();
    QCOMPARE(engine.state().DefaultDriver, QStringLiteral("DBASE"));
    QCOMPARE(engine.ReadDriverLangDriver(QStringLiteral("PARADOX")), QStringLiteral("DBWINUS0"));
    // This driver has no section in the file, and an absent setting comes back as an empty string,
    // not as an error.
    QCOMPARE(engine.ReadDriverLangDriver(QStringLiteral("DBASE")), QString());
    // The driver is asked for in lower case while the section is in capitals, so the lookup must
    // ignore case. Without a section, as with DB2 on the next line, the answer is true.
    QVERIFY(!engine.ReadQuoteFlag(QStringLiteral("oracle")));
    QVERIFY(engine.ReadQuoteFlag(QStringLiteral("DB2")));
    QVERIFY(engine.config().aliasNames().contains(QStringLiteral("Shop")));
    // Sections with settings for the system are not aliases and must not show up in the list a
    // user picks from.
    QVERIFY(!engine.config().aliasNames().contains(QStringLiteral("\\SYSTEM\\INIT")));
    // The file does hold a password for this alias, yet the loaded alias gives none out.
    QCOMPARE(engine.config().alias(QStringLiteral("Shop")).param(QStringLiteral("PASSWORD")), QString());

    // No flags or 0 leave quoting on and 1 turns it off, as did 3 above. The text is a number, so
    // an empty value has to be read as 0.
    for (const auto &[flags, quotes] : {std::pair{"0", true}, std::pair{"", true}, std::pair{"1", false}}) {
        testfiles::write(path, QByteArray("[\\DRIVERS\\ORACLE\\INIT]\nDRIVER FLAGS=") + flags + "\n");
        // A new engine is built on each turn, since the configuration is taken from the file when
        // load runs.
        QCOMPARE(TransferEngine(EngineConfig::load(path)).ReadQuoteFlag(QStringLiteral("ORACLE")), quotes);
    }
    // Without a file the defaults hold.
    TransferEngine fresh(EngineConfig::load(dir.filePath(QStringLiteral("none.ini"))));
    fresh.ReadDefaultDriver();
    QCOMPARE(fresh.state().DefaultDriver, QStringLiteral("PARADOX"));
}

void TestVessmarkEngine::directorySourceTakesTheDefaultDriversCategory()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aliases.ini"));
    testfiles::write(path, "[\\SYSTEM\\INIT]\nDEFAULT DRIVER=DBASE\n");
    TransferEngine engine(EngineConfig::load(path));
    engine.ReadDefaultDriver();
    // The second argument says that the first is a folder and not an alias name. The driver then
    // comes out as STANDARD, although the default driver in the file is DBASE.
    QVERIFY(engine.OpenSourceDatabase(dir.path(), true));
    QCOMPARE(engine.state().SourceDriver, QStringLiteral("STANDARD"));
    QCOMPARE(engine.state().SourceCategory, DriverCategory::Desktop);
    QVERIFY(engine.OpenSourceDatabase(QStringLiteral("/no/such/dir"), true)); // a source is open already
}

void TestVessmarkEngine::passThroughChangesOnTheConnectionOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aliases.ini"));
    const QByteArray content = "[IB]\nDRIVER=INTRBASE\nSQLPASSTHRU MODE=SHARED NOAUTOCOMMIT\n"
                               "[IB2]\nDRIVER=INTRBASE\nSQLPASSTHRU MODE=shared autocommit\n";
    testfiles::write(path, content);
    TransferEngine engine(EngineConfig::load(path));
    engine.ReadDefaultDriver();
    EngineDatabase *opened = nullptr;
    // This opener hands out a folder database whatever the alias says, so no server is needed. The
    // pointer kept aside only borrows: it is not read after the close below until the next open
    // has replaced it.
    engine.setOpener([&](const AliasDef &, OpenFor) {
        auto db = openDesktopDirectory(dir.path());
        opened = db.get();
        return db;
    });
    QVERIFY(engine.OpenTargetDatabase(QStringLiteral("IB")));
    QVERIFY(engine.state().PassThruChanged);
    // The mode moves from SHARED NOAUTOCOMMIT to SHARED AUTOCOMMIT on the open connection, while
    // the state remembers the former value. The alias file must keep its bytes, so the change ends
    // with the connection.
    QCOMPARE(opened->passThruMode(), QStringLiteral("SHARED AUTOCOMMIT"));
    QCOMPARE(engine.state().SavedPassThruMode, QStringLiteral("SHARED NOAUTOCOMMIT"));
    QCOMPARE(fileBytes(path), content);
    engine.CloseTargetDatabase();
    // Closing must clear the flag, or the next open, which changes nothing, would seem to have
    // changed its mode.
    QVERIFY(!engine.state().PassThruChanged);

    QVERIFY(engine.OpenTargetDatabase(QStringLiteral("IB2")));
    // The alias already has the wanted mode in small letters. The comparison ignores case, so
    // nothing is changed and the value keeps its own spelling.
    QVERIFY(!engine.state().PassThruChanged);
    QCOMPARE(opened->passThruMode(), QStringLiteral("shared autocommit"));
    QCOMPARE(fileBytes(path), content);
}

// The engine shows no box: a failed open or load comes back as the warning
// the wizard shows, and leaves nothing open.
void TestVessmarkEngine::failedOpenComesBackAsAWarningAndLeavesNothingOpen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aliases.ini"));
    // A server name that starts with a slash is a socket folder to PostgreSQL. As this one does
    // not exist, the open fails at once and needs neither a server nor a network.
    testfiles::write(path, "[Broken]\nDRIVER=POSTGRES\nSERVER NAME=/nonexistent-socket-dir\nPORT=1\nDATABASE NAME=x\n");
    // The responder is in place before the engine does anything, so a message box shown by one of
    // the failing calls below would be on record at the end.
    msgbox::ScriptedResponder boxes;
    TransferEngine engine(EngineConfig::load(path));
    engine.ReadDefaultDriver();
    const EngineOutcome target = engine.OpenTargetDatabase(QStringLiteral("Broken"));
    // An outcome converts to true on success only; on failure its box kind and text say what to
    // show.
    QVERIFY(!target);
    QCOMPARE(target.box, EngineOutcome::Box::Warning);
    QVERIFY(!target.text.isEmpty());
    QVERIFY(!engine.state().TargetDatabase);
    const EngineOutcome source = engine.OpenSourceDatabase(QStringLiteral("NoSuchAlias"), false);
    QVERIFY(!source);
    QCOMPARE(source.box, EngineOutcome::Box::Warning);
    QCOMPARE(source.text, QStringLiteral("Unknown database alias: NoSuchAlias"));
    QVERIFY(!engine.state().SourceDatabase);
    SchemaLoader schema(engine);
    // Neither side is open after the two failures, so the load has to stop with a message of its
    // own before it looks for the table.
    const EngineOutcome loaded = schema.LoadSchema({QStringLiteral("orders")}, nullptr, {});
    QVERIFY(!loaded);
    QCOMPARE(loaded.box, EngineOutcome::Box::Warning);
    QCOMPARE(loaded.text, QStringLiteral("No source or target database is open"));
    QVERIFY(boxes.shown().isEmpty());
}

void TestVessmarkEngine::schemaOfSqlTablesWithLinks_data()
{
    testdb::addEngineRows();
}

// Master and detail tables read from a real database: fields, indexes, checks,
// links verified when both are selected, refused and pruned when one is not.
void TestVessmarkEngine::schemaOfSqlTablesWithLinks()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    // Each column serves a check below: the required key, a name outside ASCII with a default, and
    // a number with two decimals.
    sql::exec(db, QStringLiteral("CREATE TABLE orders (orderno INTEGER NOT NULL PRIMARY KEY, 客户 VARCHAR(40) DEFAULT 'x', total NUMERIC(12,2))"));
    // The key spans two columns but only the first refers to orders, so the link must list field 1
    // alone and not the whole primary key.
    sql::exec(db, QStringLiteral("CREATE TABLE items (orderno INTEGER NOT NULL REFERENCES orders (orderno), line INTEGER NOT NULL, "
                                 "note TEXT, PRIMARY KEY (orderno, line))"));
    sql::exec(db, QStringLiteral("CREATE INDEX items_note ON items (note)"));

    QTemporaryDir dir;
    // The engine is declared after the temporary folder and is therefore destroyed first, which
    // closes the target before its folder is removed.
    const std::unique_ptr<TransferEngine> opened = intoParadoxFolder(scratch, dir.path());
    QVERIFY(opened);
    TransferEngine &transfer = *opened;

    SchemaLoader schema(transfer);
    QStringList items;
    // The mappings follow the order of the names given, so orders is at 0 and items at 1. The
    // second argument receives the names of the target's field types, among them Alpha.
    QVERIFY(schema.load({QStringLiteral("orders"), QStringLiteral("items")}, &items, {}));
    QVERIFY(items.contains(QStringLiteral("Alpha")));
    QCOMPARE(schema.TableCount, 2);
    const TTableMapping &orders = schema.TableMappings.at(0);
    QCOMPARE(orders.SrcFields.size(), 3);
    QCOMPARE(orders.SrcFields.at(1).name, QStringLiteral("客户"));
    QCOMPARE(orders.TgtFields.at(1).name, QStringLiteral("客户"));
    const DriverDesc &px = *drivers::find(QStringLiteral("PARADOX"));
    QCOMPARE(px.type(orders.TgtFields.at(1).type)->name, QStringLiteral("Alpha"));
    // VARCHAR(40) keeps its length as an Alpha of 40, and NUMERIC(12,2) below keeps its two
    // decimals as a BCD.
    QCOMPARE(orders.TgtFields.at(1).units1, 40);
    QCOMPARE(px.type(orders.TgtFields.at(2).type)->name, QStringLiteral("BCD"));
    QCOMPARE(orders.TgtFields.at(2).units2, 2);
    QVERIFY(orders.SrcIndexes.at(0).primary);
    QCOMPARE(orders.SrcChecks.size(), 2); // the required key, the default
    QVERIFY(orders.SrcChecks.at(1).hasDefault);
    const TTableMapping &detail = schema.TableMappings.at(1);
    // The primary key counts as an index beside items_note, which makes two.
    QCOMPARE(detail.SrcIndexes.size(), 2);
    QCOMPARE(detail.Links.size(), 1);
    QCOMPARE(detail.Links.at(0).thisFields, QList<int>{1});
    QVERIFY2(orders.LinksVerified && detail.LinksVerified, qPrintable(orders.LinkProblem + detail.LinkProblem));

    // Loading again replaces the mappings, so the references taken above are not used past this
    // line and the mapping is fetched anew. With one table asked for, items now sits at 0.
    QVERIFY(schema.load({QStringLiteral("items")}, nullptr, {}));
    QVERIFY(!schema.TableMappings.at(0).LinksVerified);
    QCOMPARE(schema.TableMappings.at(0).LinkProblem, QStringLiteral("Master table orders is not selected"));
    // The link that cannot be followed is removed, while the text saying why stays in LinkProblem.
    QVERIFY(schema.TableMappings.at(0).Links.isEmpty());
}

void TestVessmarkEngine::keysOfOneNameOnTwoTablesStayApart_data()
{
    testdb::addEngineRows();
}

// Two tables each refer to a third by a key of the same name (PostgreSQL
// names a key within its table): the master has two links of one field each,
// each detail its own.
void TestVessmarkEngine::keysOfOneNameOnTwoTablesStayApart()
{
    TESTDB_OPEN(scratch);
    Database &db = scratch.db();
    // The key is field 1 here, and client is field 3 in both tables below, after id and note.
    // These are the numbers the links are checked against.
    sql::exec(db, QStringLiteral("CREATE TABLE clients (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20))"));
    for (const QString table : {QStringLiteral("orders"), QStringLiteral("payments")})
        sql::exec(db, QStringLiteral("CREATE TABLE %1 (id INTEGER NOT NULL PRIMARY KEY, note VARCHAR(10), "
                                     "client INTEGER CONSTRAINT client_key REFERENCES clients (id))").arg(table));

    QTemporaryDir dir;
    const std::unique_ptr<TransferEngine> transfer = intoParadoxFolder(scratch, dir.path());
    QVERIFY(transfer);
    SchemaLoader schema(*transfer);
    // The order of the names fixes the positions used below: the master at 0, the two details at 1
    // and 2.
    QVERIFY(schema.load({QStringLiteral("clients"), QStringLiteral("orders"), QStringLiteral("payments")}, nullptr, {}));
    QCOMPARE(schema.TableCount, 3);
    const TTableMapping &clients = schema.TableMappings.at(0);
    QStringList details;
    for (const LinkDesc &l : clients.Links) {
        QCOMPARE(l.type, LinkType::Master);
        QCOMPARE(l.thisFields, QList<int>{1});
        QCOMPARE(l.otherFields, QList<int>{3});
        // Only the base name is compared, since the link now holds a path with an extension. The
        // names are sorted afterwards because the order of the master's links is not part of the
        // promise.
        details << QFileInfo(l.otherTable).baseName(); // the target's file by now
    }
    details.sort();
    QCOMPARE(details, QStringList({"orders", "payments"}));
    // Seen from the detail the link is the mirror image: its own field 3 points to field 1 of
    // clients. Keys merged by name would put two fields into one link here.
    for (int t : {1, 2}) {
        const TTableMapping &detail = schema.TableMappings.at(t);
        QCOMPARE(detail.Links.size(), 1);
        QCOMPARE(detail.Links.at(0).type, LinkType::Dependent);
        QCOMPARE(QFileInfo(detail.Links.at(0).otherTable).baseName(), QStringLiteral("clients"));
        QCOMPARE(detail.Links.at(0).thisFields, QList<int>{3});
        QCOMPARE(detail.Links.at(0).otherFields, QList<int>{1});
        QVERIFY2(detail.LinksVerified, qPrintable(detail.LinkProblem));
    }
    QVERIFY2(clients.LinksVerified, qPrintable(clients.LinkProblem));
}

void TestVessmarkEngine::verifyLinksKeepsTheFirstProblem_data()
{
    // These are the detail's field numbers as the master's link states them. The detail itself
    // says {2}, so any other list is a mismatch.
    QTest::addColumn<QList<int>>("backFields");
    QTest::addColumn<bool>("linkBack");
    QTest::addColumn<bool>("selectMaster");
    QTest::addColumn<QString>("problem");
    QTest::newRow("same key") << QList<int>{2} << true << true << QString();
    // Two fields against one is reported as a wrong count, and the values are not what the message
    // speaks of.
    QTest::newRow("field count") << QList<int>{2, 3} << true << true << "Table MASTER has wrong number of fields in linking key";
    // The count agrees, one against one, but field 3 is not field 2.
    QTest::newRow("fields") << QList<int>{3} << true << true << "Table MASTER has wrong fields in linking key";
    QTest::newRow("no link back") << QList<int>{2} << false << true << "Table MASTER does not have a link to this table";
    // The master has a proper link back in this row, but it is not among the mappings, so the
    // message speaks of the selection and not of the key.
    QTest::newRow("master not selected") << QList<int>{2} << true << false << "Master table MASTER is not selected";
}

void TestVessmarkEngine::verifyLinksKeepsTheFirstProblem()
{
    QFETCH(QList<int>, backFields);
    QFETCH(bool, linkBack);
    QFETCH(bool, selectMaster);
    QFETCH(QString, problem);
    // There is no such file, which load accepts with its defaults; the loader needs an engine but
    // no open database here.
    TransferEngine engine(EngineConfig::load(QStringLiteral("/nonexistent/aliases.ini")));
    SchemaLoader schema(engine);
    TTableMapping detail = mapping(QStringLiteral("DETAIL"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The link names a full path and the mapping just MASTER, so tables have to be matched by name
    // without folder and extension. The backslashes must count as separators on other platforms
    // too.
    detail.Links << link(LinkType::Dependent, QStringLiteral("C:\\data\\MASTER.DB"), {2}, {1});
    // A second, sound link after the broken one must not hide the problem.
    detail.Links << link(LinkType::Dependent, QStringLiteral("DETAIL"), {1}, {1});
    detail.Links.last().type = LinkType::Master;
    TTableMapping master = mapping(QStringLiteral("MASTER"), {QStringLiteral("K")});
    if (linkBack)
        master.Links << link(LinkType::Master, QStringLiteral("DETAIL.DB"), {1}, backFields);
    detail.Links[1].otherFields = {1};
    // The list stores a copy, so later changes and checks go through TableMappings and not through
    // the local variable.
    schema.TableMappings << detail;
    if (selectMaster)
        schema.TableMappings << master;
    // The self link checks against itself.
    schema.TableMappings[0].Links[1].thisFields = {1};
    // Only table 0 is checked, which is why it is put in first. Its second link points back to the
    // table itself, so the search for the other side must be able to find the table being
    // verified.
    schema.VerifyLinks(0);
    QCOMPARE(schema.TableMappings.at(0).LinksVerified, problem.isEmpty());
    if (!problem.isEmpty())
        QCOMPARE(schema.TableMappings.at(0).LinkProblem, problem);
}

void TestVessmarkEngine::expressionIndexBecomesFieldList()
{
    TransferEngine engine(EngineConfig::load(QStringLiteral("/nonexistent/aliases.ini")));
    SchemaLoader schema(engine);
    QStringList names;
    for (int i = 1; i <= 18; ++i)
        names << QStringLiteral("F%1").arg(i);
    // The names come after two others, so LASTNAME is field 1, FIRSTNAME is 2, F1 is 3 and F18 is
    // 20.
    TTableMapping m = mapping(QStringLiteral("PEOPLE"), QStringList{QStringLiteral("LASTNAME"), QStringLiteral("FIRSTNAME")} + names);
    IndexDesc ix;
    ix.expression = true;
    ix.keyExpression = QStringLiteral("UPPER(LASTNAME)+FIRSTNAME");
    m.TgtIndexes << ix;
    // The same variable serves for both indexes, as the list took a copy of the first one. The
    // flag that marks an expression carries over.
    ix.keyExpression = names.join(QLatin1Char('+'));
    m.TgtIndexes << ix;
    schema.TableMappings << m;
    // The arguments are the table and the index, both counted from 0. The function call around
    // LASTNAME is dropped and the names become their field numbers, 1 and 2.
    schema.ExpressionToFields(0, 0);
    QCOMPARE(schema.TableMappings.at(0).TgtIndexes.at(0).keyFields, (QList<int>{1, 2}));
    QVERIFY(!schema.TableMappings.at(0).TgtIndexes.at(0).expression);
    QVERIFY(!schema.TableMappings.at(0).IndexesUnchanged);
    schema.ExpressionToFields(0, 1);
    // Eighteen names go in and sixteen fields come out, the limit for one key. The list is cut at
    // its end, since it still starts with field 3, which is F1.
    QCOMPARE(schema.TableMappings.at(0).TgtIndexes.at(1).keyFields.size(), 16);
    QCOMPARE(schema.TableMappings.at(0).TgtIndexes.at(1).keyFields.first(), 3);
}

void TestVessmarkEngine::reportRowsAndCopies_data()
{
    // The default driver decides the format of a report copy; a driver other than PARADOX and
    // DBASE leads to a text file.
    QTest::addColumn<QString>("defaultDriver");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("filter");
    QTest::newRow("paradox") << "PARADOX" << "db" << "Paradox Tables|*.db";
    QTest::newRow("dbase") << "DBASE" << "dbf" << "dBASE Tables|*.dbf";
    QTest::newRow("other") << "MSSQL" << "txt" << "Text Files|*.txt";
}

void TestVessmarkEngine::reportRowsAndCopies()
{
    QFETCH(QString, defaultDriver);
    QFETCH(QString, extension);
    QFETCH(QString, filter);
    TransferEngine engine(EngineConfig::load(QStringLiteral("/nonexistent/aliases.ini")));
    EngineState &s = engine.state();
    // Names and categories are set by hand because no database is opened; the report rows below
    // show these two driver names.
    s.DefaultDriver = defaultDriver;
    s.SourceDriver = QStringLiteral("STANDARD");
    s.TargetDriver = QStringLiteral("POSTGRES");
    s.TargetRow = drivers::find(s.TargetDriver);
    s.SourceCategory = DriverCategory::Desktop;
    s.TargetCategory = DriverCategory::SqlServer;
    SchemaLoader schema(engine);
    schema.LoadFieldTypeLists();
    TTableMapping m = mapping(QStringLiteral("CUSTOMER"), {QStringLiteral("NAME"), QStringLiteral("ID")});
    // The full path replaces the bare name so that the rows prove the report shows CUSTOMER
    // without folder and extension.
    m.SrcProps.name = QStringLiteral("/data/CUSTOMER.DB");
    m.SrcProps.tableType = QStringLiteral("PARADOX");
    m.SrcRow = drivers::find(m.SrcProps.tableType);
    // The helper gave both sides type code 1; each side now gets a code from its own driver's
    // list, which the field row turns into the names Alpha and VARCHAR.
    m.SrcFields[0].type = drivers::px::Alpha;
    m.TgtFields[0].type = 1; // VARCHAR
    m.SrcIndexes << IndexDesc{};
    m.SrcIndexes[0].name = QStringLiteral("byname");
    m.SrcIndexes[0].tagName = QStringLiteral("byname"); // dBASE reports show tag names
    m.TgtIndexes = m.SrcIndexes;
    schema.TableMappings << m;

    TransferReport report(s, schema);
    report.CreateReportTable();
    // The name is the text numbered 5815, and only the extension depends on the format, so the
    // test stops at the point.
    QVERIFY(QFileInfo(report.tablePath()).fileName().startsWith(QLatin1String("~USiz001.")));
    // The report can hold names and messages from the user's data, so neither the group nor others
    // may read its folder. The mask leaves just these two bits, and both have to be off.
    QCOMPARE(QFileInfo(report.privateDirectory()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // The context says what the next outcome is about, and reporting the outcome adds the row. The
    // numbers are the table and then, where the operation has one, the index or field, counted
    // from 0.
    report.SetReportContext(ReportOperation::CreateTable, 0);
    report.ReportSuccess();
    report.SetReportContext(ReportOperation::MoveData, 0);
    // The text is long on purpose: it does not fit into a Paradox record, which keeps only its
    // start, so the rest has to go through the memo file.
    report.ReportFailure(QString(200, QLatin1Char('e')));
    report.SetReportContext(ReportOperation::CreateIndex, 0, 0);
    report.ReportSuccess();
    report.SetReportContext(ReportOperation::Field, 0, 0);
    report.ReportFailure(QStringLiteral("no row for fields"));
    report.ReportSuccess();
    // Five outcomes were reported but there are four rows: the two calls for the field leave a
    // single row, and its status is N/A.
    QCOMPARE(report.rows().size(), 4);
    QCOMPARE(report.rows().at(0).values(), (QStringList{"Table", "Create Table", "CUSTOMER", "STANDARD", "CUSTOMER", "POSTGRES", "Success"}));
    QCOMPARE(report.rows().at(1).Status, QString(200, QLatin1Char('e')));
    QCOMPARE(report.rows().at(2).values(), (QStringList{"Index", "Create Index", "byname", "Normal", "byname", "Normal", "Success"}));
    QCOMPARE(report.rows().at(3).values(), (QStringList{"Field", "N/A", "CUSTOMER:NAME", "Alpha", "NAME", "VARCHAR", "N/A"}));
    QCOMPARE(report.fileFilter(), filter);

    QTemporaryDir out;
    // The name asks for .DB whatever the format is, so the copy may land under another name. Later
    // reads use the returned path, not the one asked for.
    const QString written = report.copyTo(out.filePath(QStringLiteral("report.DB")));
    QCOMPARE(QFileInfo(written).suffix().toLower(), extension);
    if (extension != QLatin1String("txt")) {
        const QList<QVariantList> rows = desktop::readRecords(written, {});
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(3).at(2).toString(), QStringLiteral("CUSTOMER:NAME"));
        // Column 6 is the status, the last of the seven values in a row. The text must come back
        // whole, including the part kept outside the record.
        QCOMPARE(rows.at(1).at(6).toString(), QString(200, QLatin1Char('e')));
        // Read by a reader of the format: a dBASE memo whole from its file,
        // a Paradox one's start in the record and its whole length.
        const QString status = extension == QLatin1String("dbf")
                                   ? desktopfilereaders::dbaseRows(written).value(2).section(QLatin1String(", "), 6)
                                   : desktopfilereaders::paradoxRows(written).value(2).section(QLatin1String(", "), 6);
        // The row is printed as one line, and the text after the sixth comma is its status, closed
        // by the row's bracket. The dBASE line shows all 200 letters; the Paradox line shows 118
        // from the record and then the full length, 200.
        QCOMPARE(status, extension == QLatin1String("dbf") ? QStringLiteral("\"%1\"]").arg(QString(200, QLatin1Char('e')))
                                                           : QStringLiteral("[\"%1\", 200]]").arg(QString(118, QLatin1Char('e'))));
        // The report's own table is closed before it is read by its path, so the records are
        // complete on disk.
        report.close();
        QCOMPARE(desktop::readRecords(report.tablePath(), {}).size(), 4);
    } else {
        // One line more than the four rows.
        QCOMPARE(fileBytes(written).count('\n'), 5);
    }
    // A new target empties the report.
    report.CreateReportTable();
    QVERIFY(report.rows().isEmpty());
}

void TestVessmarkEngine::reportCountsWhatItsCharacterSetCannotHold()
{
    TransferEngine engine(EngineConfig::load(QStringLiteral("/nonexistent/aliases.ini")));
    EngineState &s = engine.state();
    s.DefaultDriver = QStringLiteral("PARADOX");
    SchemaLoader schema(engine);
    schema.TableMappings << mapping(QStringLiteral("CUSTOMER"), {QStringLiteral("NAME")});
    TransferReport report(s, schema);
    report.CreateReportTable();
    report.SetReportContext(ReportOperation::MoveData, 0);
    // 值 takes two bytes in GBK, the emoji none: it is stored as one "?".
    report.ReportFailure(QStringLiteral("值 😀 ") + QString(200, QLatin1Char('x')));
    // The row in memory keeps the emoji; the loss happens only in the stored table, which the two
    // counters announce.
    QCOMPARE(report.rows().at(0).Status, QStringLiteral("值 😀 ") + QString(200, QLatin1Char('x')));
    // The emoji takes two units in a QString but counts as one character, just as one question
    // mark replaces it in the table.
    QCOMPARE(report.unstorableCharacters(), 1);
    QCOMPARE(report.unstorableInCopy(), 1);
    report.close();
    QCOMPARE(desktop::readRecords(report.tablePath(), {}).at(0).at(6).toString(),
             QStringLiteral("值 ? ") + QString(200, QLatin1Char('x')));

    // A text copy holds every character; a new report counts afresh.
    s.DefaultDriver = QStringLiteral("MSSQL");
    report.CreateReportTable();
    QCOMPARE(report.unstorableCharacters(), 0);
    // The context is not set again: the one given before the new table still applies.
    report.ReportFailure(QStringLiteral("😀"));
    QCOMPARE(report.unstorableInCopy(), 0);
    QTemporaryDir out;
    // The text is read as UTF-8, which can hold the emoji, and from the returned path, as the name
    // asked for has no extension.
    QVERIFY(QString::fromUtf8(fileBytes(report.copyTo(out.filePath(QStringLiteral("r"))))).contains(QStringLiteral("😀")));
}

void TestVessmarkEngine::serverLoginIsAskedOnlyWhenRefused_data()
{
    testdb::addEngineRows();
}

void TestVessmarkEngine::serverLoginIsAskedOnlyWhenRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aliases.ini"));
    const QByteArray content = "[Remote]\nDRIVER=POSTGRES\nSERVER NAME=/nonexistent-socket-dir\nPORT=1\n"
                               "DATABASE NAME=x\nUSER NAME=clerk\n";
    testfiles::write(path, content);
    msgbox::ScriptedResponder boxes;
    TransferEngine transfer(EngineConfig::load(path));
    transfer.ReadDefaultDriver();
    QStringList asked;
    // While this is empty the prompt acts as if the user cancelled. The lambda holds it by
    // reference, so the value assigned further down is what the second prompt returns.
    std::optional<DatabaseLogin> answer;
    transfer.setLoginPrompt([&](const QString &alias, const QString &user) {
        // Alias and user are joined into one string, so the check below covers which database was
        // asked for and that the user name from the file was offered.
        asked << alias + QLatin1Char('/') + user;
        return answer;
    });
    // Cancelled: an open error, nothing open.
    const EngineOutcome cancelled = transfer.OpenTargetDatabase(QStringLiteral("Remote"));
    QVERIFY(!cancelled);
    QCOMPARE(asked, QStringList{QStringLiteral("Remote/clerk")});
    QCOMPARE(cancelled.text, QStringLiteral("Cannot connect to database 'Remote'"));
    QVERIFY(!transfer.state().TargetDatabase);
    // Typed: tried once more; the password shows nowhere and is written nowhere.
    answer = DatabaseLogin{QStringLiteral("clerk"), QStringLiteral("芝麻 开门")};
    const EngineOutcome refused = transfer.OpenSourceDatabase(QStringLiteral("Remote"), false);
    QVERIFY(!refused);
    // One more entry, not two: a login that is refused again ends the open and does not ask a
    // third time.
    QCOMPARE(asked.size(), 2);
    // Both what message boxes showed and what the outcomes say is searched. Half of the password
    // is enough as the search text, so a shortened one would be noticed too.
    const QStringList shown = boxes.texts() << cancelled.text << refused.text;
    for (const QString &text : shown)
        QVERIFY(!text.contains(QStringLiteral("芝麻")));
    // The file must be unchanged byte for byte, so neither the password nor the typed user name
    // was saved.
    QCOMPARE(fileBytes(path), content);

    // A database that lets the user in asks nothing.
    TESTDB_OPEN(scratch);
    // This overwrites the alias file with the scratch database's own, so it has to come after the
    // comparison with the old content.
    scratch.writeAliasesFile(path);
    // A new engine is needed, since the one above was built from the former file.
    TransferEngine open(EngineConfig::load(path));
    open.ReadDefaultDriver();
    open.setLoginPrompt([&](const QString &alias, const QString &user) {
        asked << alias + QLatin1Char('/') + user;
        return answer;
    });
    QVERIFY(open.OpenSourceDatabase(QStringLiteral("Pelodrin"), false));
    // The list is shared with the first part, so it still has the two entries from there; a third
    // would mean that this open had asked.
    QCOMPARE(asked.size(), 2);
}

// The macro supplies main. The class with Q_OBJECT is declared in a source file, so the code moc
// generates has to be included after it, or the program would not link.
QTEST_MAIN(TestVessmarkEngine)
#include "tst_vessmark_engine.moc"
