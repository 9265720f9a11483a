/*
 * Writes Paradox and dBASE tables into temporary directories, reads them back through the schema
 * and record readers, and compares what returns with what went in. The helpers at the top generate
 * field lists and values from a size or row number, so a check can compute the expected value
 * again instead of storing it. A writer has to be closed before its table is read, since the tests
 * look at finished files. The damage tests first write a sound table, then cut or overwrite its
 * bytes and expect an EngineError that names the file. Some tests go through a TransferEngine
 * opened on the directory, the others call the desktop functions directly.
 */
#include "TestFiles.h"
#include "core/EngineConfig.h"
#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "desktop/DesktopFormat.h"
#include "desktop/DesktopTableFiles.h"
#include "desktop/DesktopTables.h"
#include "drivers/Drivers.h"
#include "drivers/TypeMapping.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <limits>

#include <sys/resource.h>

using namespace vess;

namespace {

// The order is part of the contract: the test that uses this list appends its 17 values by
// position and reads them back by index, for example 12 for At and 16 for Bits. A new type belongs
// at the end, or those indexes shift.
QList<DesktopField> everyParadoxType()
{
    using namespace drivers::px;
    // Logical is spelled out in full because vess has a Logical of its own, used further down as
    // Logical::String, and the short name would be ambiguous here.
    return {{QStringLiteral("编号"), Long},     {QStringLiteral("名称"), Alpha, 20}, {QStringLiteral("Day"), Date},
            {QStringLiteral("Small"), Short},  {QStringLiteral("Price"), Money},    {QStringLiteral("Ratio"), Number},
            {QStringLiteral("Flag"), drivers::px::Logical}, {QStringLiteral("Note"), Memo, 10},  {QStringLiteral("Raw"), Binary, 10},
            {QStringLiteral("Rich"), FmtMemo, 10}, {QStringLiteral("Ole"), Ole, 10}, {QStringLiteral("Pic"), Graphic, 10},
            {QStringLiteral("At"), Time},      {QStringLiteral("Stamp"), Timestamp}, {QStringLiteral("Seq"), AutoInc},
            {QStringLiteral("Amount"), Bcd, 32, 2}, {QStringLiteral("Bits"), Bytes, 4}};
}

// Gives a test an engine of its own, with its default driver read before anything is opened. The
// caller must keep the returned pointer alive for as long as it uses references into the engine.
std::unique_ptr<TransferEngine> engineOnDirectory(const QString &dir)
{
    // The tests never create none.ini in their temporary directory, so no settings of theirs reach
    // the engine.
    auto engine = std::make_unique<TransferEngine>(EngineConfig::load(dir + QStringLiteral("/none.ini")));
    engine->ReadDefaultDriver();
    return engine;
}

// One number and three blob fields, in the order in which writeBlobTable fills them and
// checkBlobRows reads them. The widths 30 and 10 decide how much of a value can stay in the
// record.
QList<DesktopField> blobFields()
{
    using namespace drivers::px;
    return {{QStringLiteral("ID"), Long}, {QStringLiteral("备注"), Memo, 30}, {QStringLiteral("RAW"), Binary, 10},
            {QStringLiteral("PIC"), Graphic, 10}};
}

// Sizes that land in the record, in a shared 4 kB block and in blocks of
// their own.
const QList<int> blobSizes{0, 5, 19, 21, 300, 2047, 2049, 9000};

// Builds a text of exactly size characters, one per pass, with 轴 at every third place and letters
// between. Size 4 gives "轴bc轴". The size counts characters and not stored bytes: 510 characters
// are 170 times 轴 and 340 letters, which is 680 bytes in GBK.
QString memoOf(int size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += i % 3 == 0 ? QStringLiteral("轴") : QString(QLatin1Char(char('a' + i % 26)));
    return text.left(size);
}

// Builds bytes that depend on position and seed, so a shifted, swapped or cut value is noticed.
// Because 31 is odd, any 256 bytes in a row hold each byte value once, zero included; seed 0
// starts 0, 31, 62.
QByteArray bytesOf(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) % 256);
    return bytes;
}

// Writes one row per entry of blobSizes, with the row number as ID and as seed. An empty password
// leaves the table unencrypted. checkBlobRows recomputes the same values, so the two must be
// changed together.
void writeBlobTable(const QString &path, const QString &password)
{
    auto writer = DesktopTableWriter::createParadox(path, blobFields(), LanguageDriver::defaultDriver(), 0, password);
    for (int i = 0; i < blobSizes.size(); ++i) {
        const int size = blobSizes.at(i);
        // Size 0 is written as null in the three blob fields, not as an empty text or byte array,
        // and the check expects null back. The seeds i and i + 7 keep RAW and PIC different within
        // a row, so mixing up the two fields would show.
        writer->append({i, size ? QVariant(memoOf(size)) : QVariant(), size ? QVariant(bytesOf(size, i)) : QVariant(),
                        size ? QVariant(bytesOf(size, i + 7)) : QVariant()});
    }
    writer->close();
}

// Compares rows with what writeBlobTable stored, in writing order. By default a failed QCOMPARE
// returns from this helper only; the test is marked failed, but its caller runs on.
void checkBlobRows(const QList<QVariantList> &rows)
{
    QCOMPARE(rows.size(), blobSizes.size());
    for (int i = 0; i < blobSizes.size(); ++i) {
        const int size = blobSizes.at(i);
        const QVariantList &r = rows.at(i);
        QCOMPARE(r.at(0).toInt(), i);
        if (size == 0) {
            QVERIFY(r.at(1).isNull() && r.at(2).isNull() && r.at(3).isNull());
            continue;
        }
        QCOMPARE(r.at(1).toString(), memoOf(size));
        QCOMPARE(r.at(2).toByteArray(), bytesOf(size, i));
        QCOMPARE(r.at(3).toByteArray(), bytesOf(size, i + 7));
    }
}

// Takes the table name without its extension and returns the path of the blob file that lies
// beside the table.
QString mbOf(const QString &dir, const QString &table)
{
    return QDir(dir).filePath(table + QStringLiteral(".mb"));
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data supplies the
// rows for the slot of the same name without that ending, so both have to be renamed together.
class TestVessmarkDesktop : public QObject
{
    Q_OBJECT

private slots:
    void everyDesktopRowWritesAndReadsItsFiles_data();
    void everyDesktopRowWritesAndReadsItsFiles();
    void paradoxTableWithEveryFieldType();
    void dbaseTableWithGbkNamesAndText();
    void encryptedParadoxOpensWithItsPassword();
    void passwordsWithBlanksOpenTablesWithBlobs_data();
    void passwordsWithBlanksOpenTablesWithBlobs();
    void paradoxBlobValuesOfEverySize();
    void damagedBlobFilesAreRefusedByName_data();
    void damagedBlobFilesAreRefusedByName();
    void dbaseMemosAreWrittenAndReadBack();
    void largeTablesAreWrittenWhole_data();
    void largeTablesAreWrittenWhole();
    void dbaseTableTheDiskCannotHoldFails();
    void damagedTablesAreRefusedByName_data();
    void damagedTablesAreRefusedByName();
    void numberFieldsTakeTheirKindFromTheirValues_data();
    void numberFieldsTakeTheirKindFromTheirValues();
};

void TestVessmarkDesktop::everyDesktopRowWritesAndReadsItsFiles_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("tableType");
    // A format gets one row under its own name and one for each table type it shares. The shared
    // ones still expect d->name as their row, so writerOf has to lead from the shared type back to
    // the format.
    for (const DriverDesc *d : drivers::desktopFormats()) {
        QTest::newRow(qPrintable(d->name)) << d->name << d->name;
        for (const QString &shared : d->sharedTableTypes)
            QTest::newRow(qPrintable(shared)) << d->name << shared;
    }
}

// A format is its row: the row's extension finds the format again, a table
// the format writes reads back through the row with its fields and records,
// and the names and types the row offers are the format's own.
void TestVessmarkDesktop::everyDesktopRowWritesAndReadsItsFiles()
{
    QFETCH(QString, row);
    QFETCH(QString, tableType);
    const DriverDesc *driver = drivers::writerOf(tableType);
    QVERIFY(driver && driver->desktop);
    QCOMPARE(driver->name, row);
    const DesktopFormat &format = *driver->desktop;
    QCOMPARE(driver->fieldTypes.size(), format.fieldTypes().size());
    QCOMPARE(driver->names.maxTable, format.nameRules().maxTable);
    QVERIFY(driver->cellFor(Logical::String) && driver->cellFor(Logical::LockInfo));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PARTS") + desktopfiles::extensionOf(tableType));
    // The lookup goes by the name alone, as the file has not been created yet. Upper-casing the
    // path shows that the case of the extension does not matter.
    QCOMPARE(&drivers::forTableFile(path.toUpper()), driver);
    // The memo field makes the format keep a memo store as well, which lets the removal at the end
    // cover more than the table file.
    const QList<DesktopField> fields = {{QStringLiteral("NAME"), format.textFieldType(), 12},
                                        {QStringLiteral("NOTE"), format.memoFieldType(), 10}};
    const auto writer = format.create(path, fields, LanguageDriver::defaultDriver());
    writer->append({QStringLiteral("6204-2RS"), QStringLiteral("sealed")});
    writer->close();
    // Asked for "parts", the search must return the path as it is on disk, with PARTS in capitals.
    QCOMPARE(desktopfiles::findTable(dir.path(), QStringLiteral("parts"), tableType), path);
    const TableSchema schema = format.readSchema(path, TablePasswords());
    // The schema reports the format's own name even when the table was made under a shared type,
    // hence the comparison with row and not with tableType.
    QCOMPARE(schema.props.tableType, row);
    QCOMPARE(schema.fields.size(), 2);
    QCOMPARE(schema.fields.at(0).type, format.textFieldType());
    QCOMPARE(desktop::readRecords(path, TablePasswords()),
             (QList<QVariantList>{{QStringLiteral("6204-2RS"), QStringLiteral("sealed")}}));
    // Removing the table has to take its companion files along: not one file may be left in the
    // directory.
    desktopfiles::removeTable(path);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestVessmarkDesktop::paradoxTableWithEveryFieldType()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("权限信息表.db"));
    // The last argument asks for a key. The schema read below must then show one primary index
    // with key field 1, whereas tables created with 0 here have no such check.
    auto writer = DesktopTableWriter::createParadox(path, everyParadoxType(), LanguageDriver::defaultDriver(), 1);
    writer->append({7, QStringLiteral("深沟球轴承"), QDate(2026, 3, 4), 12, 9.5, 0.25, true, QStringLiteral("备注"),
                    QByteArray("\x01\x02", 2), QVariant(), QVariant(), QVariant(), QTime(12, 34, 56),
                    QDateTime(QDate(2026, 3, 4), QTime(1, 2, 3)), 1, QVariant(), QByteArray("abcd")});
    writer->close();
    // The hash is taken after close and before the first read, so that it can prove at the end
    // that neither the schema nor the record reader changed the table.
    const QByteArray before = testfiles::sha256(path);

    const TableSchema s = desktop::readParadox(path, {});
    QCOMPARE(s.props.tableType, QStringLiteral("PARADOX"));
    QCOMPARE(s.props.langDriver, QStringLiteral("GBK"));
    QCOMPARE(s.fields.size(), everyParadoxType().size());
    // Fields must come back in the order of creation with name and type unchanged, the Chinese
    // names included.
    for (int i = 0; i < s.fields.size(); ++i) {
        QCOMPARE(s.fields.at(i).name, everyParadoxType().at(i).name);
        QCOMPARE(s.fields.at(i).type, everyParadoxType().at(i).type);
    }
    QCOMPARE(s.fields.at(1).units1, 20);
    QCOMPARE(s.indexes.size(), 1);
    QVERIFY(s.indexes.at(0).primary);
    QCOMPARE(s.indexes.at(0).keyFields, QList<int>{1});

    const QList<QVariantList> rows = desktop::readRecords(path, {});
    QCOMPARE(rows.size(), 1);
    const QVariantList &r = rows.at(0);
    QCOMPARE(r.at(0).toInt(), 7);
    QCOMPARE(r.at(1).toString(), QStringLiteral("深沟球轴承"));
    QCOMPARE(r.at(2).toDate(), QDate(2026, 3, 4));
    QCOMPARE(r.at(3).toInt(), 12);
    QCOMPARE(r.at(4).toDouble(), 9.5);
    QCOMPARE(r.at(6).toBool(), true);
    QCOMPARE(r.at(12).toTime(), QTime(12, 34, 56));
    QCOMPARE(r.at(13).toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(1, 2, 3)));
    QCOMPARE(r.at(16).toByteArray(), QByteArray("abcd"));
    QCOMPARE(testfiles::sha256(path), before); // read-only

    // A text the character set cannot hold is refused, not replaced.
    auto again = DesktopTableWriter::createParadox(dir.filePath(QStringLiteral("t.db")), {{QStringLiteral("A"), drivers::px::Alpha, 10}},
                                                   LanguageDriver::defaultDriver());
    QVERIFY_THROWS_EXCEPTION(EngineError, again->append({QStringLiteral("😀")}));
}

void TestVessmarkDesktop::dbaseTableWithGbkNamesAndText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kunden.dbf"));
    using namespace drivers::dbf;
    const QList<DesktopField> fields = {{QStringLiteral("客户名称"), Character, 30}, {QStringLiteral("QTY"), Numeric, 6},
                                        {QStringLiteral("PRICE"), Numeric, 10, 2}, {QStringLiteral("DAY"), Date},
                                        {QStringLiteral("OK"), drivers::dbf::Logical}};
    auto writer = DesktopTableWriter::createDbase(path, fields, LanguageDriver::defaultDriver());
    writer->append({QStringLiteral("上海轴承"), 12, 3.25, QDate(2026, 1, 2), true});
    writer->close();

    auto enginePtr = engineOnDirectory(dir.path());
    TransferEngine &engine = *enginePtr;
    QVERIFY(engine.OpenSourceDatabase(dir.path(), true));
    // Tables are listed by file name with the extension, and this same name is what readTable
    // takes.
    QCOMPARE(engine.state().SourceDatabase->tableNames(), QStringList{QStringLiteral("kunden.dbf")});
    const TableSchema s = engine.state().SourceDatabase->readTable(QStringLiteral("kunden.dbf"), engine.passwords());
    QCOMPARE(s.fields.size(), 5);
    QCOMPARE(s.fields.at(0).name, QStringLiteral("客户名称"));
    // A dBASE field type is the letter code itself, so a Character field reads back as 'C'. In the
    // next check units2 is the number of decimals, 2 for PRICE.
    QCOMPARE(s.fields.at(0).type, int('C'));
    QCOMPARE(s.fields.at(2).units2, 2);
    const QList<QVariantList> rows = desktop::readRecords(path, {});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(0).toString(), QStringLiteral("上海轴承"));
    QCOMPARE(rows.at(0).at(1).toInt(), 12);
    QCOMPARE(rows.at(0).at(2).toDouble(), 3.25);
    QCOMPARE(rows.at(0).at(3).toDate(), QDate(2026, 1, 2));
    QCOMPARE(rows.at(0).at(4).toBool(), true);
}

void TestVessmarkDesktop::encryptedParadoxOpensWithItsPassword()
{
    QTemporaryDir dir;
    auto writer = DesktopTableWriter::createParadox(dir.filePath(QStringLiteral("SECRET.db")), {{QStringLiteral("NAME"), drivers::px::Alpha, 10}},
                                                    LanguageDriver::defaultDriver(), 0, QStringLiteral("secret"));
    writer->append({QStringLiteral("hidden")});
    writer->close();
    const QStringList selected{QStringLiteral("SECRET.db")};

    // Table of prompts: the answers and what the load ends with.
    struct Case {
        // No answer stands for a prompt the user cancelled. That ends the load with false and no
        // exception, while a wrong password ends it with an EngineError.
        std::optional<QString> answer;
        bool loaded;
        bool error;
    };
    for (const Case &c : {Case{std::nullopt, false, false}, Case{QStringLiteral("wrong"), false, true},
                          Case{QStringLiteral("secret"), true, false}}) {
        // Each case needs a new engine, because an engine remembers the passwords it has accepted
        // and would otherwise not ask again.
        auto enginePtr = engineOnDirectory(dir.path());
    TransferEngine &engine = *enginePtr;
        QVERIFY(engine.OpenSourceDatabase(dir.path(), true));
        // The target is filled in by hand before the loader runs. TargetRow is looked up from
        // TargetDriver, so the driver name has to be set first.
        engine.state().TargetDatabase = openDesktopDirectory(dir.path());
        engine.state().TargetDriver = QStringLiteral("STANDARD");
        engine.state().TargetRow = drivers::find(engine.state().TargetDriver);
        engine.state().TargetTableType = QStringLiteral("DBASE");
        SchemaLoader schema(engine);
        QStringList asked;
        const PasswordPrompt prompt = [&](const QString &table) {
            asked << table;
            return c.answer;
        };
        bool loaded = false, error = false;
        try {
            loaded = schema.load(selected, nullptr, prompt);
        } catch (const EngineError &) {
            error = true;
        }
        // The prompt comes exactly once in all three cases; a wrong answer is not followed by a
        // second question.
        QCOMPARE(asked, selected);
        QCOMPARE(loaded, c.loaded);
        QCOMPARE(error, c.error);
        // A cancelled or failed load leaves no tables counted.
        QCOMPARE(schema.TableCount, c.loaded ? 1 : 0);
        if (c.loaded) {
            QCOMPARE(schema.TableMappings.at(0).TgtDisplayName, QStringLiteral("SECRET"));
            QCOMPARE(desktop::readRecords(dir.filePath(QStringLiteral("SECRET.db")), engine.passwords()).at(0).at(0).toString(),
                     QStringLiteral("hidden"));
            // Asked once: the password stays known for later opens.
            QVERIFY(schema.load(selected, nullptr, prompt));
            QCOMPARE(asked.size(), 1);
        }
    }
}

void TestVessmarkDesktop::damagedTablesAreRefusedByName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("keep");     // bytes of a sound table kept; -1 for garbage
    // The kept sizes stop at different depths. A dBASE header takes 32 bytes plus 32 for each
    // field, so 40 ends inside the description of the only field, while 200 is far short of 100
    // records with 40 characters each.
    QTest::newRow("truncated db") << "bad.db" << 3000;
    QTest::newRow("db header only") << "bad.db" << 100;
    QTest::newRow("garbage db") << "bad.db" << -1;
    QTest::newRow("truncated dbf") << "bad.dbf" << 200;
    QTest::newRow("dbf header cut") << "bad.dbf" << 40;
    QTest::newRow("garbage dbf") << "bad.dbf" << -1;
    QTest::newRow("empty dbf") << "bad.dbf" << 0;
}

void TestVessmarkDesktop::damagedTablesAreRefusedByName()
{
    QFETCH(QString, file);
    QFETCH(int, keep);
    QTemporaryDir dir;
    const QString sound = dir.filePath(file.endsWith(QLatin1String(".db")) ? QStringLiteral("sound.db") : QStringLiteral("sound.dbf"));
    const QList<DesktopField> fields{{QStringLiteral("NAME"), file.endsWith(QLatin1String(".db")) ? drivers::px::Alpha : drivers::dbf::Character, 40}};
    auto writer = file.endsWith(QLatin1String(".db")) ? DesktopTableWriter::createParadox(sound, fields, LanguageDriver::defaultDriver())
                                                      : DesktopTableWriter::createDbase(sound, fields, LanguageDriver::defaultDriver());
    for (int i = 0; i < 100; ++i)
        writer->append({QStringLiteral("row %1").arg(i)});
    writer->close();
    QFile in(sound);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    if (keep < 0) {
        // The garbage comes from a formula and is the same on each run, starting with 13 and 151.
        // The largest product, 4095 * 7919, is about 32 million and fits an int.
        bytes = QByteArray(4096, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919 + 13) % 251);
    } else {
        bytes.truncate(keep);
    }
    // The damaged copy gets a name of its own, so the sound table stays beside it in the
    // directory.
    const QString path = dir.filePath(file);
    testfiles::write(path, bytes);

    auto enginePtr = engineOnDirectory(dir.path());
    TransferEngine &engine = *enginePtr;
    // Opening the directory must succeed although it holds a damaged table; the error belongs to
    // the reading of that table.
    QVERIFY(engine.OpenSourceDatabase(dir.path(), true));
    try {
        engine.state().SourceDatabase->readTable(file, engine.passwords());
        QFAIL("a damaged table was read");
    } catch (const EngineError &e) {
        // The message has to carry the full path in the platform's notation, so that the user can
        // tell which file is meant.
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
    QVERIFY_THROWS_EXCEPTION(EngineError, desktop::readRecords(path, {}));
    // A refused file must be left byte for byte as it was, without any attempt to repair or
    // shorten it.
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

void TestVessmarkDesktop::passwordsWithBlanksOpenTablesWithBlobs_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("blank inside") << "open sesame";
    QTest::newRow("plain") << "secret";
    QTest::newRow("blank and digit") << "Geheim 1";
    QTest::newRow("Chinese") << "芝麻 开门";
}

// The password's key is 32 bits in the header; a key with its top bit set
// ("open sesame" has one) must match as well as one without.
void TestVessmarkDesktop::passwordsWithBlanksOpenTablesWithBlobs()
{
    QFETCH(QString, password);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOCKED.db"));
    writeBlobTable(path, password);
    // Writes the same rows without a password into a second directory. Its bytes are read before
    // the lambda returns, because the directory is deleted together with the local QTemporaryDir.
    const QByteArray plainMb = [&] {
        QTemporaryDir other;
        writeBlobTable(other.filePath(QStringLiteral("LOCKED.db")), {});
        QFile f(mbOf(other.path(), QStringLiteral("LOCKED")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QFile mb(mbOf(dir.path(), QStringLiteral("LOCKED")));
    QVERIFY(mb.open(QIODevice::ReadOnly));
    QVERIFY(mb.readAll() != plainMb); // the memo file is encrypted too
    mb.close();

    // The same list grows through three stages: empty, with a wrong password, and with the right
    // one added. Only the empty list is checked for the code PasswordRequired, which tells a
    // caller to ask.
    TablePasswords passwords;
    try {
        desktop::readParadox(path, passwords);
        QFAIL("opened without its password");
    } catch (const EngineError &e) {
        QCOMPARE(e.code(), int(EngineError::PasswordRequired));
    }
    // A password that lacks just its last character, such as "open sesam", must not open the
    // table. It stays in the list afterwards, so the right password has to be found behind a wrong
    // one.
    passwords.add(password.left(password.size() - 1));
    QVERIFY_THROWS_EXCEPTION(EngineError, desktop::readRecords(path, passwords));
    passwords.add(password);
    QCOMPARE(desktop::readParadox(path, passwords).fields.size(), blobFields().size());
    checkBlobRows(desktop::readRecords(path, passwords));
}

void TestVessmarkDesktop::paradoxBlobValuesOfEverySize()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NOTES.db"));
    writeBlobTable(path, {});
    // The blob file is made of whole 4096-byte blocks, even though the last value seldom fills its
    // block.
    QCOMPARE(QFileInfo(mbOf(dir.path(), QStringLiteral("NOTES"))).size() % 4096, 0);
    const QByteArray before = testfiles::sha256(mbOf(dir.path(), QStringLiteral("NOTES")));
    checkBlobRows(desktop::readRecords(path, {}));
    QCOMPARE(testfiles::sha256(mbOf(dir.path(), QStringLiteral("NOTES"))), before); // read-only
}

void TestVessmarkDesktop::damagedBlobFilesAreRefusedByName_data()
{
    QTest::addColumn<int>("keep");      // bytes of the .mb kept; -1 all
    QTest::addColumn<int>("poke");      // offset of a byte overwritten with 0xEE; -1 none
    // Here 0 means that the file is deleted, not that it is left empty. The other rows count from
    // 4096, where the block after the header block begins; its first byte is the block type.
    QTest::newRow("missing") << 0 << -1;
    QTest::newRow("header block only") << 4096 << -1;
    QTest::newRow("cut inside a value") << 4096 + 1000 << -1;
    QTest::newRow("block type damaged") << -1 << 4096;
    // The offset is 4424: the block at 4096, 12 bytes of block header, 63 pointers of 5 bytes
    // each, and then the second byte of the last pointer.
    QTest::newRow("blob pointer damaged") << -1 << 4096 + 12 + 63 * 5 + 1; // pxlib fills pointers from the last
}

void TestVessmarkDesktop::damagedBlobFilesAreRefusedByName()
{
    QFETCH(int, keep);
    QFETCH(int, poke);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NOTES.db"));
    writeBlobTable(path, {});
    const QString mb = mbOf(dir.path(), QStringLiteral("NOTES"));
    QFile file(mb);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    if (keep == 0)
        QVERIFY(QFile::remove(mb));
    else {
        // Cutting and overwriting are independent steps, and -1 switches either off. The bytes
        // array ends up holding exactly what is on disk, which the last check relies on.
        if (keep > 0)
            bytes.truncate(keep);
        if (poke >= 0)
            bytes[poke] = char(0xEE);
        testfiles::write(mb, bytes);
    }
    try {
        desktop::readRecords(path, {});
        QFAIL("a damaged blob file was read");
    } catch (const EngineError &e) {
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(mb)), qPrintable(e.text()));
        // A missing .mb file is told with the table it belongs to.
        QVERIFY2(keep != 0 || e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
    // The reader must not touch the damaged file. With keep 0 there is no file to compare.
    if (keep != 0)
        QCOMPARE(testfiles::sha256(mb), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

void TestVessmarkDesktop::dbaseMemosAreWrittenAndReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NOTES.DBF"));
    using namespace drivers::dbf;
    const QList<DesktopField> fields{{QStringLiteral("ID"), Numeric, 4}, {QStringLiteral("备注"), Memo}};
    const QList<int> sizes{0, 1, 509, 510, 511, 2000};
    auto writer = DesktopTableWriter::createDbase(path, fields, LanguageDriver::defaultDriver());
    for (int i = 0; i < sizes.size(); ++i)
        writer->append({i, sizes.at(i) ? QVariant(memoOf(sizes.at(i))) : QVariant()});
    // A memo holding the end-of-memo mark cannot be stored and is refused.
    QVERIFY_THROWS_EXCEPTION(EngineError, writer->append({99, QStringLiteral("a\x1A b")}));
    // The refused row 99 must leave no record behind: the count below is that of sizes alone.
    writer->close();
    // The memo file takes the table's base name, and its extension follows the capitals of .DBF.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("NOTES.DBT"))));

    const TableSchema s = desktop::readDbase(path);
    QCOMPARE(s.fields.at(1).name, QStringLiteral("备注"));
    QCOMPARE(s.fields.at(1).type, int(Memo));
    const QList<QVariantList> rows = desktop::readRecords(path, {});
    QCOMPARE(rows.size(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QCOMPARE(rows.at(i).at(0).toInt(), i);
        // The length is compared before the text, so a cut or padded memo shows up as a plain
        // number.
        QCOMPARE(rows.at(i).at(1).toString().size(), sizes.at(i));
        QCOMPARE(rows.at(i).at(1).toString(), sizes.at(i) ? memoOf(sizes.at(i)) : QString());
    }
}

void TestVessmarkDesktop::largeTablesAreWrittenWhole_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Paradox") << QStringLiteral("BIG.db");
    QTest::newRow("dBASE") << QStringLiteral("BIG.DBF");
}

// Tables of several megabytes, so that the writers' buffers and caches fill
// and are written out many times; a refused row in between leaves no trace.
// Every row reads back as written, memos in the table and in the memo file.
void TestVessmarkDesktop::largeTablesAreWrittenWhole()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    const bool paradox = file.endsWith(QLatin1String(".db"));
    const QList<DesktopField> fields =
        paradox ? QList<DesktopField>{{QStringLiteral("ID"), drivers::px::Long}, {QStringLiteral("NAME"), drivers::px::Alpha, 200},
                                      {QStringLiteral("NOTE"), drivers::px::Memo, 20}}
                : QList<DesktopField>{{QStringLiteral("ID"), drivers::dbf::Numeric, 8}, {QStringLiteral("NAME"), drivers::dbf::Character, 200},
                                      {QStringLiteral("NOTE"), drivers::dbf::Memo}};
    auto writer = paradox ? DesktopTableWriter::createParadox(path, fields, LanguageDriver::defaultDriver(), 0)
                          : DesktopTableWriter::createDbase(path, fields, LanguageDriver::defaultDriver());
    constexpr int rows = 12000;
    // At most 90 characters make at most 180 bytes in GBK and fit the 200 of NAME. The text is
    // trimmed because dBASE pads character fields with blanks, so trailing ones could not be told
    // apart on reading. Row 11 repeats its six characters 12 times, which leaves 71 after
    // trimming.
    const auto nameOf = [](int i) { return QStringLiteral("轴承 %1 ").arg(i).repeated(1 + i % 12).left(90).trimmed(); };
    // Every fifth row has no note and is written as null. A multiple of 700 is also a multiple of
    // 5, so the other rows have notes of 1 to 699 characters.
    const auto noteOf = [](int i) { return i % 5 == 0 ? QString() : memoOf(i % 700); };
    for (int i = 0; i < rows; ++i) {
        writer->append({i, nameOf(i), noteOf(i).isEmpty() ? QVariant() : QVariant(noteOf(i))});
        // The bad row comes after row 6000, in the middle of the writing. Its number and note are
        // valid and only the name is not, so the row must be refused as a whole; a leftover would
        // shift the rows after it.
        if (i == rows / 2)
            QVERIFY_THROWS_EXCEPTION(EngineError, writer->append({-1, QStringLiteral("no GBK for 😀"), QStringLiteral("x")}));
    }
    writer->close();
    // NAME alone accounts for 2.4 million bytes in 12000 records, and the other two fields carry
    // the table file past the bound. A smaller file would mean missing records.
    QVERIFY(QFileInfo(path).size() > 2'500'000);

    const QList<QVariantList> read = desktop::readRecords(path, {});
    QCOMPARE(read.size(), rows);
    for (int i = 0; i < rows; ++i) {
        QCOMPARE(read.at(i).at(0).toInt(), i);
        QCOMPARE(read.at(i).at(1).toString(), nameOf(i));
        QCOMPARE(read.at(i).at(2).toString(), noteOf(i));
    }
}

// A disk that takes only part of a block (here: the largest file size a
// process may write) fails the table's writing with the reason; before, the
// rest of the block was dropped and the table reported written.
void TestVessmarkDesktop::dbaseTableTheDiskCannotHoldFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FULL.DBF"));
    // The writer is created before the limit is set, so that the failure comes from writing rows
    // and not from creating the files.
    auto writer = DesktopTableWriter::createDbase(path, {{QStringLiteral("ID"), drivers::dbf::Numeric, 8},
                                                         {QStringLiteral("NAME"), drivers::dbf::Character, 200},
                                                         {QStringLiteral("NOTE"), drivers::dbf::Memo}},
                                                  LanguageDriver::defaultDriver());
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call fails instead and the writer can report it, so this has to
    // come before the limit.
    const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before;
    // Only the soft limit is lowered, because a process may raise that again up to the hard limit.
    // One million bytes is well below the 2.4 million that NAME needs for 12000 rows.
    limit.rlim_cur = 1'000'000;
    setrlimit(RLIMIT_FSIZE, &limit);
    QString failure;
    // Rows are buffered, so the error may come from an append or only from close; both are inside
    // the try. An EngineError with another code leaves failure empty, and the checks below then
    // fail.
    try {
        for (int i = 0; i < 12000; ++i)
            writer->append({i, QStringLiteral("轴承 %1").arg(i).repeated(10).left(90), memoOf(i % 300 + 1)});
        writer->close();
    } catch (const EngineError &e) {
        if (e.code() == EngineError::WriteFailed)
            failure = e.text();
    }
    // The limit holds for the whole process and is lifted before any check, since a failing check
    // leaves the function. The signal handler is put back last, when the limit can no longer
    // trigger it.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalBefore);
    QVERIFY2(failure.contains(QStringLiteral("cannot be written")), qPrintable(failure));
    // The table and its memo file grow side by side and either may reach the limit first, so the
    // name is checked only up to the dot.
    QVERIFY(failure.contains(QStringLiteral("FULL.")));
}

void TestVessmarkDesktop::numberFieldsTakeTheirKindFromTheirValues_data()
{
    QTest::addColumn<QString>("tableType");
    QTest::addColumn<QString>("password");
    QTest::newRow("dBASE") << "DBASE" << QString();
    QTest::newRow("Paradox") << "PARADOX" << QString();
    QTest::newRow("Paradox with a password") << "PARADOX" << QStringLiteral("geheim");
}

// Number fields wider than a 64-bit integer or a double are read as such
// only when every value allows it: a value beyond them in the last record
// of many blocks makes its field a decimal.
void TestVessmarkDesktop::numberFieldsTakeTheirKindFromTheirValues()
{
    QFETCH(QString, tableType);
    QFETCH(QString, password);
    const bool dbase = tableType == QLatin1String("DBASE");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOTS") + desktopfiles::extensionOf(tableType));
    // The dBASE table has just SMALL and WIDE. Their width of 20 is exactly what the longest
    // values below need: a minus sign and 19 digits.
    const QList<DesktopField> fields =
        dbase ? QList<DesktopField>{{QStringLiteral("SMALL"), drivers::dbf::Numeric, 20}, {QStringLiteral("WIDE"), drivers::dbf::Numeric, 20}}
              : QList<DesktopField>{{QStringLiteral("SMALL"), drivers::px::Bcd, 32, 0}, {QStringLiteral("WIDE"), drivers::px::Bcd, 32, 0},
                                    {QStringLiteral("MONEY"), drivers::px::Bcd, 32, 2}, {QStringLiteral("EXACT"), drivers::px::Bcd, 32, 2}};
    const auto writer = drivers::writerOf(tableType)->desktop->create(path, fields, LanguageDriver::defaultDriver(), 0, password);
    constexpr int rows = 3000;
    // SMALL goes down to 2999 * 3074457345618258, about 9.2203e18, which stays just inside a
    // signed 64-bit integer. The loop starts at 1, so the record appended after it makes 3000.
    for (int i = 1; i < rows; ++i)
        writer->append({-qlonglong(i) * 3074457345618258, qlonglong(i), QStringLiteral("9999999999999.99"), i});
    // The last record decides the kinds. SMALL gets the smallest 64-bit integer and still fits,
    // WIDE lies one below it. MONEY is null and must not change its field's kind, and EXACT has 16
    // digits where MONEY's values have 15.
    writer->append({QStringLiteral("-9223372036854775808"), QStringLiteral("-9223372036854775809"), QVariant(),
                    QStringLiteral("99999999999999.99")});
    writer->close();

    TablePasswords passwords;
    if (!password.isEmpty())
        passwords.add(password);
    const TableSchema schema = drivers::writerOf(tableType)->desktop->readSchema(path, passwords);
    const DriverDesc &driver = *drivers::writerOf(tableType);
    QStringList kinds;
    for (const FieldDesc &f : schema.fields)
        kinds << logicalName(typemap::logicalOf(driver, f)) + QLatin1Char(':') + QString::number(f.units1);
    // The number after the colon is units1. MONEY is narrowed to the 15 digits its values use,
    // which a double can carry, while EXACT with its 16 keeps the declared 32.
    QCOMPARE(kinds, dbase ? QStringList({"Int64:20", "Bcd:20"}) : QStringList({"Int64:32", "Bcd:32", "Bcd:15", "Bcd:32"}));
    const QList<QVariantList> read = desktop::readRecords(path, passwords);
    QCOMPARE(read.size(), rows);
    // The kind also decides how a value is delivered: SMALL comes back as a 64-bit integer, WIDE
    // as text with all its digits.
    QCOMPARE(read.last().mid(0, 2), (QVariantList{std::numeric_limits<qlonglong>::min(), QStringLiteral("-9223372036854775809")}));
}

// Supplies main() for this test program. The .moc file is included at the end because the class
// with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestVessmarkDesktop)
#include "tst_vessmark_desktop.moc"
