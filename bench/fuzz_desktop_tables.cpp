// Reads mutated copies of sound Paradox and dBASE tables, each in a child
// process with a time limit, and counts what happened: read, refused by
// name, crashed, hung, or a file of the source changed.

#include "core/EngineError.h"
#include "desktop/DesktopTables.h"
#include "drivers/Drivers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// Under AddressSanitizer a finding ends the child with its own exit code.
extern "C" const char *__asan_default_options() { return "exitcode=86:detect_leaks=0"; }

using namespace vess;

namespace {

// Must equal the exitcode in __asan_default_options(). runChild() tells a sanitizer finding from
// an ordinary error by this number alone; were the two to differ, findings would be counted as
// OtherError.
constexpr int asanExit = 86;

struct Options {
    int files = 2000;
    quint32 seed = 1;
    int timeoutMs = 3000;
    QString keep;   // where inputs that crashed, hung or changed are kept
};

// Each input adds one to files and one to exactly one of read, refused, otherError, crashes and
// hangs, so those five sum to files. changed is counted on top: an input that crashed and altered
// a file shows in both columns.
struct Tally {
    int files = 0, read = 0, refused = 0, otherError = 0, crashes = 0, hangs = 0, changed = 0;
};

// A file that cannot be opened gives the same empty array as an empty file. fuzz() relies on this
// to notice a seed table that was not written.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write ends the whole run, so that a half-written input is never taken for a mutated one.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Keyed by file name, so comparing two of these maps shows a file added or removed as well as one
// whose bytes changed. Hidden files and subfolders are not listed.
QMap<QString, QByteArray> hashes(const QString &dir)
{
    QMap<QString, QByteArray> out;
    for (const QString &name : QDir(dir).entryList(QDir::Files))
        out.insert(name, QCryptographicHash::hash(bytesOf(QDir(dir).filePath(name)), QCryptographicHash::Sha256));
    return out;
}

// Lengths vary with i so that memos of very different sizes get written: i = 0 gives one copy of
// the text, i = 39 gives 40 copies of 6 characters, 240 in all.
QString textOf(int i)
{
    QString text = QStringLiteral("轴承 %1 ").arg(i);
    return text.repeated(1 + i % 40);
}

// The sound tables: every field type the readers know, blanks, and memos
// in the record, in shared and in own blocks.
void writeSeeds(const QString &dir)
{
    using namespace drivers;
    const QList<DesktopField> pxFields = {
        {QStringLiteral("ID"), px::Long},        {QStringLiteral("NAME"), px::Alpha, 20}, {QStringLiteral("DAY"), px::Date},
        {QStringLiteral("SMALL"), px::Short},    {QStringLiteral("COST"), px::Money},     {QStringLiteral("RATIO"), px::Number},
        {QStringLiteral("OK"), px::Logical},     {QStringLiteral("NOTE"), px::Memo, 20},  {QStringLiteral("RAW"), px::Binary, 10},
        {QStringLiteral("AT"), px::Time},        {QStringLiteral("STAMP"), px::Timestamp}, {QStringLiteral("AMOUNT"), px::Bcd, 32, 2},
        {QStringLiteral("BITS"), px::Bytes, 4}};
    auto paradox = DesktopTableWriter::createParadox(QDir(dir).filePath(QStringLiteral("SEED.DB")), pxFields,
                                                     LanguageDriver::defaultDriver(), 1);
    // The number of fields is built into headerBytes of the dbase entry in main(); adding or
    // removing one here means changing the 6 there.
    const QList<DesktopField> dbFields = {{QStringLiteral("ID"), dbf::Numeric, 6},    {QStringLiteral("NAME"), dbf::Character, 20},
                                          {QStringLiteral("PRICE"), dbf::Numeric, 10, 2}, {QStringLiteral("DAY"), dbf::Date},
                                          {QStringLiteral("OK"), dbf::Logical},       {QStringLiteral("NOTE"), dbf::Memo}};
    auto dbase = DesktopTableWriter::createDbase(QDir(dir).filePath(QStringLiteral("SEED.DBF")), dbFields,
                                                 LanguageDriver::defaultDriver());
    for (int i = 0; i < 300; ++i) {
        // Every seventh row, 3, 10, 17 and so on, leaves some columns null, so blanks sit among
        // filled rows.
        const bool blank = i % 7 == 3;
        // Only rows divisible by three that are not blank carry a memo: row 0 and row 6 do, row 3
        // is blank, and row 4 is left out by the remainder.
        const QVariant note = blank || i % 3 ? QVariant() : QVariant(textOf(i));
        // Values follow the order of pxFields. The RAW length runs from 0 to 49 bytes, so some
        // values are empty without being null. The explicit 4 keeps the zero byte inside "ab\0d",
        // where a plain C string would end after "ab".
        paradox->append({i, blank ? QVariant() : QVariant(QStringLiteral("型号 %1").arg(i)), QDate(2020, 1, 1).addDays(i),
                         blank ? QVariant() : QVariant(i - 150), i * 1.25, -i / 3.0, i % 2 == 0, note,
                         blank ? QVariant() : QVariant(QByteArray(i % 50, char(i))), QTime(i % 24, i % 60),
                         QDateTime(QDate(2020, 1, 1).addDays(i), QTime(1, 2, 3)), QStringLiteral("%1.25").arg(i - 150),
                         QByteArray("ab\0d", 4)});
        // Values follow the order of dbFields. Unlike the Paradox rows, the price, date and
        // logical columns go blank here too.
        dbase->append({i, blank ? QVariant() : QVariant(QStringLiteral("型号 %1").arg(i)), blank ? QVariant() : QVariant(i * 0.5 - 20),
                       blank ? QVariant() : QVariant(QDate(2020, 1, 1).addDays(i)), blank ? QVariant() : QVariant(i % 2 == 0), note});
    }
    paradox->close();
    dbase->close();
}

// A few bytes changed, most often in the header and field list, sometimes
// in the memo file; now and then the file is cut short.
void mutate(QByteArray &main, QByteArray &memo, QRandomGenerator &random, int headerBytes)
{
    const int edits = 1 + int(random.bounded(4));
    for (int e = 0; e < edits; ++e) {
        // One draw settles both file and place. Below 60 it is the first headerBytes of the table,
        // 60 to 84 anywhere in the table, 85 to 96 anywhere in the memo file, and 97 up cuts the
        // memo file short. Once the memo is empty, the table takes its share.
        const int what = int(random.bounded(100));
        QByteArray &target = what < 85 || memo.isEmpty() ? main : memo;
        if (target.isEmpty())
            continue;
        if (what >= 97) {
            // The new length is at most one less than the old, so at least a byte goes, and it can
            // be 0. That is why the next round checks for an empty target before drawing an
            // offset.
            target.truncate(int(random.bounded(target.size())));
            continue;
        }
        // An earlier edit may have cut the table below headerBytes, hence the smaller of the two.
        const int span = what < 60 ? qMin(headerBytes, int(target.size())) : int(target.size());
        const int at = int(random.bounded(span));
        switch (random.bounded(4)) {
        case 0: target[at] = char(random.bounded(256)); break;
        // Flipping one bit always changes the byte, whereas the other cases may happen to write
        // the value already there.
        case 1: target[at] = char(uchar(target.at(at)) ^ (1u << random.bounded(8))); break;
        case 2: target[at] = random.bounded(2) ? char(0) : char(0xFF); break;
        default: {
            // An interesting number: 0, -1, the top of a byte or word.
            static const quint16 values[] = {0, 0xFFFF, 0x7FFF, 0x8000, 0x00FF, 0x0100, 1};
            // The bound must stay the number of entries in values.
            const quint16 v = values[random.bounded(7)];
            // Low byte first: 0x0100 puts 00 at the offset and 01 after it. The second byte is
            // bounded by the file, not by span, so it may fall just past the header; on the last
            // byte of the file only the low half is written.
            target[at] = char(v & 0xFF);
            if (at + 1 < target.size())
                target[at + 1] = char(v >> 8);
        }
        }
    }
}

// The child: what the wizard does with a source table.
[[noreturn]] void readInChild(const QString &path)
{
    // The exit code is the child's only report to runChild(): 0 for a table read through, 1 for a
    // refusal whose text contains the base name (SEED, which table and memo share), 2 for any
    // other exception.
    int code = 0;
    try {
        if (path.endsWith(QLatin1String(".DBF")))
            desktop::readDbase(path);
        else
            desktop::readParadox(path, {});
        // The results are dropped; what counts is whether the calls return, throw, crash or hang.
        desktop::readRecords(path, {});
    } catch (const EngineError &e) {
        // A refusal must name the table or its memo file.
        code = e.text().contains(QFileInfo(path).completeBaseName()) ? 1 : 2;
        if (qEnvironmentVariableIsSet("VESSMARK_FUZZ_SHOW"))
            fprintf(stderr, "%s\n", qPrintable(e.text()));
    } catch (...) {
        // Without this, a foreign exception such as std::bad_alloc would end in abort() and be
        // counted as a crash.
        code = 2;
    }
    // _exit() skips the exit handlers and static destructors copied from the parent. The child
    // must not return either, or it would carry on the parent's fuzzing loop.
    _exit(code);
}

enum class Outcome { Read, Refused, OtherError, Crash, Hang };

// Each input gets its own forked process, so a crash or an endless loop ends that child and the
// run goes on.
Outcome runChild(const QString &path, int timeoutMs)
{
    const pid_t pid = fork();
    if (pid < 0)
        qFatal("fork failed");
    if (pid == 0)
        readInChild(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    // With WNOHANG, waitpid() returns 0 as long as the child runs, which leaves room to check the
    // deadline between polls.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // This wait blocks until the killed child is gone. It leaves no zombie, and nothing
            // writes to the folder any more when fuzz() hashes it again.
            waitpid(pid, &status, 0);
            return Outcome::Hang;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Has to come first, since WEXITSTATUS means something only for a child that exited by itself.
    if (WIFSIGNALED(status))
        return Outcome::Crash;
    switch (WEXITSTATUS(status)) {
    case 0: return Outcome::Read;
    case 1: return Outcome::Refused;
    case asanExit: return Outcome::Crash;
    default: return Outcome::OtherError;
    }
}

// Copies the folder as the child left it, so a changed input is kept in its changed state. Both
// formats count n from 0 and share folder names such as crash-17. QFile::copy does not overwrite,
// so files of an earlier run stay; give each run an empty folder.
void keepInput(const Options &o, const QString &dir, const QString &why, int n)
{
    if (o.keep.isEmpty())
        return;
    const QString to = QDir(o.keep).filePath(QStringLiteral("%1-%2").arg(why).arg(n));
    QDir().mkpath(to);
    for (const QString &name : QDir(dir).entryList(QDir::Files))
        QFile::copy(QDir(dir).filePath(name), QDir(to).filePath(name));
}

Tally fuzz(const Options &o, const QString &seeds, const QString &table, const QString &memoFile, int headerBytes)
{
    // Mixing in the table name gives each format its own sequence. The generator runs on from
    // input to input, so getting input 17 again takes the same seed and at least 18 files.
    QRandomGenerator random(o.seed ^ qHash(table));
    const QByteArray soundMain = bytesOf(QDir(seeds).filePath(table));
    // The name filter ignores letter case; the name found is then used for the copies, so that
    // they match what the writer produced.
    const QStringList memoNames = QDir(seeds).entryList({memoFile}, QDir::Files);  // letter case as written
    if (soundMain.isEmpty() || memoNames.size() != 1)
        qFatal("the sound table %s was not written", qPrintable(table));
    const QByteArray soundMemo = bytesOf(QDir(seeds).filePath(memoNames.first()));
    Tally t;
    for (int n = 0; n < o.files; ++n) {
        // Removed at the end of each round, so keepInput() has to copy from it before then.
        QTemporaryDir dir;
        QByteArray main = soundMain, memo = soundMemo;
        mutate(main, memo, random, headerBytes);
        const QString path = dir.filePath(table);
        writeFile(path, main);
        writeFile(dir.filePath(memoNames.first()), memo);
        // Taken after the mutated files are written, so that a difference later can come only from
        // the reading.
        const auto before = hashes(dir.path());
        const Outcome outcome = runChild(path, o.timeoutMs);
        ++t.files;
        switch (outcome) {
        case Outcome::Read: ++t.read; break;
        case Outcome::Refused: ++t.refused; break;
        case Outcome::OtherError: ++t.otherError; keepInput(o, dir.path(), QStringLiteral("error"), n); break;
        case Outcome::Crash: ++t.crashes; keepInput(o, dir.path(), QStringLiteral("crash"), n); break;
        case Outcome::Hang: ++t.hangs; keepInput(o, dir.path(), QStringLiteral("hang"), n); break;
        }
        if (hashes(dir.path()) != before) {
            ++t.changed;
            keepInput(o, dir.path(), QStringLiteral("changed"), n);
        }
    }
    return t;
}

Options parse(const QStringList &args)
{
    Options o;
    // Index 0 is the program name; after it names and values alternate, hence the step of two.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &name = args.at(i), &value = args.at(i + 1);
        if (name == QLatin1String("--files"))
            o.files = value.toInt();
        else if (name == QLatin1String("--seed"))
            o.seed = value.toUInt();
        else if (name == QLatin1String("--timeout-ms"))
            o.timeoutMs = value.toInt();
        else if (name == QLatin1String("--keep"))
            o.keep = value;
        else
            qFatal("unknown option %s", qPrintable(name));
    }
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options o = parse(app.arguments());
    QTemporaryDir seeds;
    writeSeeds(seeds.path());
    QTextStream out(stdout);
    out << "format   files   read refused other crashes hangs changed\n";
    bool clean = true;
    // headerBytes is the stretch mutate() favours. For dbase it is 32 bytes of header, 32 for each
    // of the six fields and one terminator: 225.
    const struct {
        const char *name, *table, *memo;
        int headerBytes;
    } formats[] = {{"paradox", "SEED.DB", "SEED.MB", 0x800}, {"dbase", "SEED.DBF", "SEED.DBT", 32 + 6 * 32 + 1}};
    for (const auto &f : formats) {
        const Tally t = fuzz(o, seeds.path(), QString::fromLatin1(f.table), QString::fromLatin1(f.memo), f.headerBytes);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg(QString::fromLatin1(f.name), -7)
                   .arg(t.files, 6).arg(t.read, 6).arg(t.refused, 7).arg(t.otherError, 5)
                   .arg(t.crashes, 7).arg(t.hangs, 5).arg(t.changed, 7);
        // Shows the row of a finished format before the next one starts its long run.
        out.flush();
        // Refusals do not count against the run: turning down a damaged table by name is an
        // accepted result.
        clean = clean && t.crashes == 0 && t.hangs == 0 && t.changed == 0 && t.otherError == 0;
    }
    return clean ? 0 : 1;
}
