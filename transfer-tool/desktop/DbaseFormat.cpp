/*
 * Reads and writes dBASE tables and describes the format's types, names and limits to the rest of
 * the program through one shared DesktopFormat object. Both ways of reading, the schema and the
 * records, first pass through checkDbaseHeader, and the later code computes its offsets from the
 * lengths checked there. Records are then cut into fields by adding up widths, starting behind the
 * one-byte deletion flag. Writing goes through DbaseWriter, which turns each value into bytes
 * inside a record that DbaseTableFile begins and then keeps or drops.
 */
#include "desktop/DesktopFormat.h"
#include "desktop/DesktopTables.h"

#include "core/EngineError.h"
#include "core/VessmarkTexts.h"
#include "desktop/DbaseMemos.h"
#include "desktop/DbaseTableFile.h"
#include "desktop/DesktopFileHelpers.h"
#include "drivers/Drivers.h"
#include "move/DecimalText.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace vess {

using namespace deskfile;

namespace {

// ---- dBASE -----------------------------------------------------------------

struct DbfField {
    // The name's bytes as they stand in the file, without the terminating zero; readDbase decodes
    // them with the table's language driver.
    QByteArray name;
    char type;
    int length;
    int decimals;
};

// What checkDbaseHeader found in a header that passed its checks. The field widths plus one add up
// to recordLength, and there are 1 to 255 fields.
struct DbfHeader {
    QList<DbfField> fields;
    unsigned char language = 0;
    unsigned char version = 0;
    bool hasMdx = false;
    quint32 records = 0;
    // Also the file offset of the first record.
    int headerLength = 0;
    // Includes the deletion flag in front of the fields.
    int recordLength = 0;
};

// The version byte alone does not settle whether there are memos, so callers also look for a field
// that isMemoField accepts.
bool hasMemoFile(unsigned char version)
{
    return version == 0x83 || version == 0x8B || version == 0xCB || version == 0xF5;
}

// Fields whose value is the number of a block in the memo file.
bool isMemoField(const DbfField &f)
{
    // B and G count only when 10 wide; the narrower widths that fieldProblem accepts for them are
    // not looked up in the memo file. An M field counts at either of its widths.
    return f.type == 'M' || ((f.type == 'B' || f.type == 'G') && f.length == 10);
}

// The limits of the format for one field descriptor; empty when it keeps them.
QString fieldProblem(const DbfField &f)
{
    // The result is the wording of the complaint, which checkDbaseHeader puts behind the field's
    // position. A type letter not listed falls out of the switch and is refused at the end.
    switch (f.type) {
    case 'C': return f.decimals == 0 ? QString() : QStringLiteral("a text field with decimals");
    case 'N':
    case 'F':
        if (f.length > 20)
            return QStringLiteral("a number field wider than 20");
        // The decimal point takes a place as well, so decimals must stay below the width: 4
        // decimals in a width of 5 pass, 5 in a width of 5 do not.
        if (f.decimals > 18 || (f.decimals > 0 && f.decimals >= f.length))
            return QStringLiteral("%1 decimals in a number field of width %2").arg(f.decimals).arg(f.length);
        return {};
    case 'D': return f.length == 8 ? QString() : QStringLiteral("a date field not 8 wide");
    case 'L': return f.length == 1 ? QString() : QStringLiteral("a logical field not 1 wide");
    case 'M': return f.length == 10 || f.length == 4 ? QString() : QStringLiteral("a memo field of width %1").arg(f.length);
    case 'B':
    case 'G': return f.length == 10 || f.length == 8 || f.length == 4 ? QString() : QStringLiteral("a binary field of width %1").arg(f.length);
    case 'I':
    case '+': return f.length == 4 ? QString() : QStringLiteral("an integer field not 4 wide");
    case 'Y':
    case 'T':
    case '@':
    case 'O': return f.length == 8 ? QString() : QStringLiteral("a field of type %1 not 8 wide").arg(QLatin1Char(f.type));
    case '0': return {};
    }
    return QStringLiteral("the unknown type %1").arg(QLatin1Char(f.type));
}

// Every length the libraries and our reader take from the header is checked
// against the file's size and the format's limits.
DbfHeader checkDbaseHeader(const QString &path)
{
    // Receives the size of the whole file, while the bytes returned are only its beginning. The
    // truncation checks below need both.
    qint64 size = 0;
    // Room for the 32 bytes of the fixed part, 256 descriptors of 32 bytes and the terminator:
    // 8225 bytes. One descriptor more than the permitted 255 fits, so that a list that is too long
    // is seen as such.
    const QByteArray h = readHead(path, 32 + 32 * 256 + 1, &size);
    if (h.size() < 33)
        damaged(path, QStringLiteral("the file is truncated (%1 bytes)").arg(size));
    static const QList<uchar> versions = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};
    if (!versions.contains(uchar(h.at(0))))
        damaged(path, QStringLiteral("it is not a dBASE table"));
    DbfHeader header;
    header.records = le32(h, 4);
    header.headerLength = le16(h, 8);
    header.recordLength = le16(h, 10);
    // The smallest table has the fixed part, one descriptor and the terminator, 32 + 32 + 1 = 65
    // bytes, and records of the deletion flag and one byte.
    if (header.headerLength < 65 || header.recordLength < 2)
        damaged(path, QStringLiteral("its header is damaged"));
    // A header may be longer than what was read, so the bytes at hand are compared with the
    // smaller of the two lengths.
    if (header.headerLength > size || h.size() < qMin(header.headerLength, 32 + 32 * 256 + 1))
        damaged(path, QStringLiteral("the file is truncated (%1 bytes)").arg(size));
    header.hasMdx = h.at(28) != 0;
    header.version = uchar(h.at(0));
    header.language = uchar(h.at(29));
    // Starts at 1 for the deletion flag, which has no descriptor.
    int sum = 1;
    int at = 32;
    while (at < h.size() && h.at(at) != '\x0D') {
        // The whole descriptor must lie in the bytes read, and at least one byte of the header
        // must remain behind it for the terminator. This keeps the reads at offsets 11, 16 and 17
        // within the buffer.
        if (at + 32 > h.size() || at + 32 >= header.headerLength)
            damaged(path, QStringLiteral("its field list is damaged"));
        DbfField f;
        // The name takes 11 bytes and may fill them without a zero, hence the bounded length.
        f.name = QByteArray(h.constData() + at, int(qstrnlen(h.constData() + at, 11)));
        f.type = h.at(at + 11);
        f.length = uchar(h.at(at + 16));
        f.decimals = uchar(h.at(at + 17));
        const QString problem = f.name.isEmpty() ? QStringLiteral("it has no name")
                                : f.length == 0  ? QStringLiteral("its width is 0")
                                                 : fieldProblem(f);
        if (!problem.isEmpty())
            damaged(path, QStringLiteral("field %1 is damaged: %2").arg(header.fields.size() + 1).arg(problem));
        sum += f.length;
        header.fields << f;
        at += 32;
    }
    // Running out of bytes means that the terminator 0x0D was never met.
    if (at >= h.size() || header.fields.isEmpty() || header.fields.size() > 255)
        damaged(path, QStringLiteral("its field list is damaged"));
    // Readers find a field by adding widths, so a mismatch would shift values into their
    // neighbours. Fields 10 and 5 wide need a record length of 16.
    if (sum != header.recordLength)
        damaged(path, QStringLiteral("its record size does not match its fields"));
    // The product is taken in 64 bits, because a 32-bit count times a 16-bit length can exceed 32.
    // Bytes beyond the last record are allowed.
    if (size < qint64(header.headerLength) + qint64(header.records) * header.recordLength)
        damaged(path, QStringLiteral("the file is truncated (%1 bytes)").arg(size));
    const bool memoFields = std::any_of(header.fields.cbegin(), header.fields.cend(), isMemoField);
    // Either suffix will do here; DbaseRecords later prefers one by version and falls back to the
    // other.
    if ((hasMemoFile(header.version) || memoFields) && blobFileOf(path, "dbt").isEmpty() && blobFileOf(path, "fpt").isEmpty())
        damaged(path, QStringLiteral("its memo file is missing"));
    return header;
}

// A language byte that no driver claims gives the default driver, so the table can still be read.
LanguageDriver dbaseLanguage(const DbfHeader &header)
{
    return LanguageDriver::forDbaseLanguageByte(header.language).value_or(LanguageDriver::defaultDriver());
}

// A number field's digits as the value they stand for: a whole number that
// fits 64 bits as one, a number of no more digits than a double keeps as a
// double, any other as its digits, which no double would hold.
std::optional<QVariant> dbaseNumber(const DbfField &f, const QByteArray &text)
{
    // from_chars must consume the whole text and stay in range. Otherwise, as with a 20-digit
    // number, the text goes on to the branches below. F fields without decimals take this way too.
    if (f.decimals == 0) {
        qlonglong whole = 0;
        const auto [end, error] = std::from_chars(text.constData(), text.constData() + text.size(), whole);
        if (error == std::errc() && end == text.constData() + text.size())
            return whole;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // A float field stays a double however many digits it shows; only N fields are kept digit by
    // digit.
    if (f.type == 'F')
        return value;
    const std::optional<DecimalText> digits = DecimalText::parse(QLatin1StringView(text));
    if (!digits)
        return std::nullopt;
    // Fifteen significant decimal digits survive a double. "12.50" therefore arrives as the double
    // 12.5, while a number of 17 digits arrives as text.
    return digits->integerDigits() + digits->decimals() <= 15 ? QVariant(value) : QVariant(QString::fromLatin1(digits->text()));
}

// One value of a dBASE record. Blanks, a logical "?" and a date of zeros are
// the format's empty values and arrive as null; a text keeps its blanks on
// the left and every character but the blanks that pad it on the right.
QVariant dbaseValue(const QString &path, int record, const DbfField &f, const QByteArray &raw,
                    const LanguageDriver &language, std::optional<DbaseMemoFile> &memos)
{
    // Adds the record's number, counted from 1 with deleted records included, and the field's name
    // to the message.
    const auto bad = [&](const QString &why) {
        damaged(path, QStringLiteral("record %1, field %2: %3").arg(record).arg(QString::fromLatin1(f.name), why));
    };
    if (isMemoField(f)) {
        // Without an open memo file, and for an empty memo, the value is null. M is decoded as
        // text; B and G stay raw bytes.
        const QByteArray memo = memos ? memos->memo(raw) : QByteArray();
        if (memo.isEmpty())
            return {};
        return f.type == 'M' ? QVariant(language.decodeLenient(memo)) : QVariant(memo);
    }
    if (f.type == 'C') {
        // Zero bytes count as padding just as blanks do. "  AB  " becomes "  AB", and a field of
        // nothing but padding becomes null.
        qsizetype end = raw.size();
        while (end > 0 && (raw.at(end - 1) == ' ' || raw.at(end - 1) == '\0'))
            --end;
        return end == 0 ? QVariant() : QVariant(language.decodeLenient(raw.left(end)));
    }
    const QByteArray text = raw.trimmed();
    switch (f.type) {
    case 'N':
    case 'F': {
        if (text.isEmpty())
            return {};
        const std::optional<QVariant> number = dbaseNumber(f, text);
        if (!number)
            bad(QStringLiteral("\"%1\" is not a number").arg(QString::fromLatin1(text)));
        return number.value_or(QVariant());
    }
    case 'D': {
        if (text.isEmpty() || text == "00000000")
            return {};
        const QDate day = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
        if (!day.isValid())
            bad(QStringLiteral("\"%1\" is not a date").arg(QString::fromLatin1(text)));
        return day;
    }
    case 'L': {
        // Looks at the untrimmed byte, since a blank is itself one of the values to tell apart.
        const char c = raw.isEmpty() ? ' ' : raw.at(0);
        if (QByteArray("TtYy").contains(c))
            return true;
        if (QByteArray("FfNn").contains(c))
            return false;
        if (c == '?' || c == ' ' || c == '\0')
            return {};
        bad(QStringLiteral("\"%1\" is not a logical value").arg(QString::fromLatin1(raw)));
        return {};
    }
    default:
        return text.isEmpty() ? QVariant() : QVariant(language.decodeLenient(text));
    }
}

// Number fields without decimals wider than a 64-bit integer: those whose
// every value is one are marked, read from the records. A field is read no
// further once a value is not.
void markWholeNumbers(const QString &path, const DbfHeader &header, QList<FieldDesc> &fields)
{
    struct Candidate {
        FieldDesc *field;
        int offset;
        int length;
    };
    QList<Candidate> open;
    int offset = 1;
    for (int i = 0; i < header.fields.size(); ++i) {
        const DbfField &f = header.fields.at(i);
        // Eighteen digits fit 64 bits, the largest value being 9223372036854775807 with 19 digits.
        // Only wider fields need their records read.
        if (f.type == 'N' && f.decimals == 0 && f.length > 18) {
            // Assumed until a value disproves it, so a table without records, or a column of
            // blanks, keeps the mark.
            fields[i].wholeValues = true;
            // Holds a pointer into the caller's list, so the list must not grow or shrink while
            // the records are read. It must also match the header's fields index by index.
            open << Candidate{&fields[i], offset, f.length};
        }
        offset += f.length;
    }
    if (open.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(header.headerLength))
        throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // Reads about 64 KB at a time, and at least one record: records of 100 bytes come 655 at once.
    const qint64 perRead = qMax<qint64>(1, (1 << 16) / header.recordLength);
    QByteArray records;
    // Ends early when no candidate is left, which spares the rest of a large file.
    for (qint64 done = 0; done < header.records && !open.isEmpty();) {
        const qint64 count = qMin<qint64>(perRead, header.records - done);
        records = file.read(count * header.recordLength);
        // A short read still holds some complete records, and the message names the first
        // incomplete one. With 655 done and 250 bytes of 100-byte records read, that is record 655
        // + 2 + 1 = 658.
        if (records.size() != count * header.recordLength)
            damaged(path, QStringLiteral("record %1 cannot be read").arg(done + records.size() / header.recordLength + 1));
        for (qint64 r = 0; r < count; ++r) {
            const char *record = records.constData() + r * header.recordLength;
            // Deleted records are skipped here as DbaseRecords skips them, so a value that nobody
            // receives cannot clear the mark.
            if (*record == '*')
                continue;
            open.removeIf([&](const Candidate &c) {
                const char *begin = record + c.offset;
                const char *end = begin + c.length;
                while (begin < end && *begin == ' ')
                    ++begin;
                while (end > begin && end[-1] == ' ')
                    --end;
                qlonglong whole = 0;
                const auto parsed = std::from_chars(begin, end, whole);
                // Applies the same parse as dbaseNumber, so a marked field delivers nothing but
                // 64-bit integers and nulls. An empty range is a blank value and disproves
                // nothing.
                if (begin == end || (parsed.ec == std::errc() && parsed.ptr == end))
                    return false;
                c.field->wholeValues = false;
                // True takes the candidate off the list; its field is not looked at again.
                return true;
            });
        }
        done += count;
    }
}

// The records of a dBASE table, read one at a time from the file opened
// read-only.
class DbaseRecords final : public desktop::RecordReader
{
public:
    explicit DbaseRecords(const QString &path) : m_path(path), m_header(checkDbaseHeader(path)), m_language(dbaseLanguage(m_header))
    {
        // The table and its memo file are read by our own code, opened
        // read-only: libxbase64 opens both for writing, pads the memo file
        // and trusts the field descriptors.
        if (hasMemoFile(m_header.version) || std::any_of(m_header.fields.cbegin(), m_header.fields.cend(), isMemoField)) {
            // Version 0xF5 looks for the fpt file first, the others for dbt. If that is missing
            // the other suffix is taken, and checkDbaseHeader has already made sure that one of
            // them exists.
            const QString file = blobFileOf(path, m_header.version == 0xF5 ? "fpt" : "dbt");
            m_memos.emplace(file.isEmpty() ? blobFileOf(path, m_header.version == 0xF5 ? "dbt" : "fpt") : file, m_header.version);
        }
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(m_header.headerLength))
            throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), m_file.errorString()));
        m_record.resize(m_header.recordLength);
    }

    // The header's count, deleted records included, so next may deliver fewer rows than this.
    qint64 count() const override { return m_header.records; }

    // Reads on past deleted records until a live one is found. False means that the header's count
    // is used up, even if the file has more bytes.
    bool next(QVariantList *row) override
    {
        for (; m_next < m_header.records; ++m_next) {
            if (m_file.read(m_record.data(), m_record.size()) != m_record.size())
                damaged(m_path, QStringLiteral("record %1 cannot be read").arg(m_next + 1));
            if (m_record.at(0) == '*')
                continue;
            row->resize(m_header.fields.size());
            int at = 1;
            for (qsizetype i = 0; i < m_header.fields.size(); ++i) {
                const DbfField &f = m_header.fields.at(i);
                (*row)[i] = dbaseValue(m_path, int(m_next + 1), f, m_record.mid(at, f.length), m_language, m_memos);
                at += f.length;
            }
            // The return skips the loop's own increment. Without this step the number would fall
            // behind the file position, which has already moved on by one record.
            ++m_next;
            return true;
        }
        return false;
    }

private:
    QString m_path;
    // Declared before m_language, which the constructor derives from it; members are initialised
    // in the order of declaration.
    DbfHeader m_header;
    LanguageDriver m_language;
    std::optional<DbaseMemoFile> m_memos;
    QFile m_file;
    QByteArray m_record;
    quint32 m_next = 0;
};


// Writes a table row by row. The file, its record buffer and its memos belong to DbaseTableFile;
// this class only turns values into bytes.
class DbaseWriter : public DesktopTableWriter
{
public:
    DbaseWriter(const QString &path, const QList<DesktopField> &fields, const LanguageDriver &language)
        : m_table(path, fields, language) {}

    void append(const QVariantList &values) override
    {
        // A refused value drops the half-built record.
        char *record = m_table.beginRecord();
        try {
            // value(i) gives a null for a row shorter than the field list, so the missing fields
            // are left as beginRecord set them.
            for (int i = 0; i < m_table.fields().size(); ++i)
                writeValue(i, values.value(i), record);
        } catch (...) {
            // Rethrown after the drop, so the caller learns the reason and no record remains half
            // built.
            m_table.dropRecord();
            throw;
        }
        m_table.keepRecord();
    }

    void close() override { m_table.close(); }
    // Points into this writer and is valid only as long as it lives.
    DbaseTableFile *dbaseFile() override { return &m_table; }

private:
    void writeValue(int field, const QVariant &v, char *record)
    {
        const DesktopField &f = m_table.fields().at(field);
        const QString &path = m_table.path();
        const int width = f.size;
        // A null writes nothing: the field keeps what beginRecord put there.
        if (v.isNull())
            return;
        QByteArray bytes;
        bool right = false;   // numbers stand right in their field
        switch (f.type) {
        case drivers::dbf::Date: bytes = dateBytes(v.toDate()); break;
        case drivers::dbf::Logical: bytes = v.toBool() ? "T" : "F"; break;
        case drivers::dbf::Numeric:
        case drivers::dbf::Float: {
            // Digit for digit: a whole number never through a double, a
            // double as the shortest text that reads back to it.
            const std::optional<DecimalText> digits = DecimalText::of(v);
            if (!digits)
                throw EngineError(QStringLiteral("%1: the value of %2 is not a number").arg(QDir::toNativeSeparators(path), f.name));
            // Too many decimals are refused rather than rounded.
            const std::optional<QByteArray> text = digits->fixed(f.decimals);
            if (!text)
                throw EngineError(QStringLiteral("%1: the value %2 of %3 has more than %4 decimals")
                                      .arg(QDir::toNativeSeparators(path), v.toString(), f.name).arg(f.decimals));
            bytes = *text;
            // A number cut to its width would be another number, so it is refused where a text
            // would be shortened.
            if (bytes.size() > width)
                throw EngineError(QStringLiteral("%1: the value %2 of %3 does not fit its width of %4")
                                      .arg(QDir::toNativeSeparators(path), QString::fromLatin1(bytes), f.name).arg(width));
            right = true;
            break;
        }
        case drivers::dbf::Character: bytes = encodedOrThrow(m_table.language(), v.toString(), path).left(width); break;
        case drivers::dbf::Memo: {
            const QByteArray text = encodedOrThrow(m_table.language(), v.toString(), path);
            // An empty text takes no block in the memo file and leaves the field as beginRecord
            // set it, which is also how a null is written.
            if (!text.isEmpty()) {
                bytes = QByteArray::number(m_table.appendMemo(text.constData(), text.size(), f.name));
                right = true;
            }
            break;
        }
        default:
            throw EngineError(QStringLiteral("%1: values of the field %2 cannot be written yet").arg(QDir::toNativeSeparators(path), f.name));
        }
        const qsizetype used = qMin(bytes.size(), qsizetype(width));
        // Numbers and memo block numbers end at the field's right edge: 5 bytes in a width of 8
        // start 3 bytes in. Other values start at the left.
        std::memcpy(record + m_table.offsetOf(field) + (right ? width - used : 0), bytes.constData(), size_t(used));
    }

    static QByteArray dateBytes(const QDate &d)
    {
        // An invalid QDate reports 0 for year, month and day, so it passes this test and becomes
        // "00000000", which dbaseValue reads as null.
        if (d.year() < 0 || d.year() > 9999)
            return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        char text[16];
        const int n = std::snprintf(text, sizeof text, "%04d%02d%02d", d.year(), d.month(), d.day());
        return QByteArray(text, n);
    }

    DbaseTableFile m_table;
};

} // namespace

namespace desktop {

// Builds the description of a table from its header, and reads records only where markWholeNumbers
// has candidates. Index files are not opened, just listed as unsupported.
TableSchema readDbase(const QString &path)
{
    const DbfHeader header = checkDbaseHeader(path);
    const LanguageDriver language = dbaseLanguage(header);
    TableSchema s;
    s.props.name = path;
    s.props.tableType = QStringLiteral("DBASE");
    s.props.langDriver = language.symbolicName();
    for (int i = 0; i < header.fields.size(); ++i) {
        const DbfField &d = header.fields.at(i);
        FieldDesc f;
        f.number = i + 1;
        f.name = language.decodeLenient(d.name);
        f.type = uchar(d.type);
        f.length = d.length;
        // Width and decimals go into the units only for these types; a date or memo keeps its
        // width in length alone.
        if (f.type == drivers::dbf::Character || f.type == drivers::dbf::Numeric || f.type == drivers::dbf::Float)
            f.units1 = f.length;
        if (f.type == drivers::dbf::Numeric || f.type == drivers::dbf::Float)
            f.units2 = d.decimals;
        s.fields << f;
    }
    // Has to follow the loop: it takes pointers to the finished fields and matches them to the
    // header by index.
    markWholeNumbers(path, header, s.fields);
    if (header.hasMdx)
        s.unsupported << QStringLiteral("index tags of %1.mdx: not supported").arg(baseName(path));
    static const QRegularExpression ndx(QStringLiteral("^NDX$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &file : companionFiles(path, ndx))
        s.unsupported << QStringLiteral("index %1: not supported").arg(file);
    return s;
}

} // namespace desktop

std::unique_ptr<DesktopTableWriter> DesktopTableWriter::createDbase(const QString &path, const QList<DesktopField> &fields,
                                                                    const LanguageDriver &language)
{
    return std::make_unique<DbaseWriter>(path, fields, language);
}

namespace drivers {

namespace {

using L = Logical;

// The limits of 20 digits and 18 decimals are the same as those fieldProblem enforces when
// reading, so both places have to change together.
QList<FieldTypeDesc> dbaseFieldTypes()
{
    using namespace dbf;
    return {
        fieldType(Character, "Character", L::String, 254),
        fieldType(Numeric, "Numeric", L::Bcd, 20, 18),
        fieldType(Float, "Float", L::Float, 20, 18),
        fieldType(Date, "Date", L::Date),
        fieldType(Logical, "Logical", L::Bool),
        fieldType(Memo, "Memo", L::Memo),
        fieldType(Binary, "Binary", L::Blob),
        fieldType(Ole, "OLE", L::Ole),
    };
}

// A descriptor has 11 bytes for the name, which leaves 10 and a terminating zero. Lengths count in
// bytes because a character may take more than one in the table's character set.
NameRules dbaseNameRules()
{
    NameRules r;
    r.maxTable = 8;
    r.maxField = 10;
    r.maxIndex = 10;
    r.lengthInBytes = true;
    r.sqlIdentifiers = true;
    return r;
}

// The widths of the integers leave room for the sign: -32768 takes 6 places, -2147483648 takes 11
// and -9223372036854775808 takes 20. The text widths fit their patterns: hh:mm:ss.ffffff has 15
// characters, and the date with a blank adds 11 to make 26.
QList<TypeCell> dbaseTypeMap()
{
    return {
        {L::String, "Character:*:0"}, {L::Memo, "Memo"}, {L::FmtMemo, "Binary"}, {L::Int16, "Numeric:6:0"},
        {L::Int32, "Numeric:11:0"}, {L::Int64, "Numeric:20:0"},
        {L::AutoInc, "Numeric:11:0|values kept, no longer generated"}, {L::Float, "Float:20:4|kept to 4 decimals"},
        {L::Money, "Numeric:20:4"}, {L::Bcd, "Numeric:*:*"}, {L::Bool, "Logical"}, {L::Date, "Date"},
        {L::Time, "Character:15:0|times of day kept as text hh:mm:ss.ffffff"},
        {L::Timestamp, "Character:26:0|date and time kept as text yyyy-MM-dd hh:mm:ss.ffffff"}, {L::Blob, "Binary"},
        {L::Bytes, "Binary"}, {L::VarBytes, "Binary"}, {L::Ole, "OLE"}, {L::Graphic, "Binary"},
        {L::LockInfo, "Binary"},
    };
}

} // namespace

} // namespace drivers

namespace {

// Holds no data of its own, so one constant object can serve all callers.
class DbaseFormat final : public DesktopFormat
{
public:
    QString extension() const override { return QStringLiteral(".dbf"); }
    QString companionSuffixes() const override { return QStringLiteral("dbt|fpt|mdx|ndx"); }
    QList<FieldTypeDesc> fieldTypes() const override { return drivers::dbaseFieldTypes(); }
    NameRules nameRules() const override { return drivers::dbaseNameRules(); }
    QList<TypeCell> typeMap() const override { return drivers::dbaseTypeMap(); }
    TableSchema readSchema(const QString &path, const TablePasswords &) const override { return desktop::readDbase(path); }
    std::unique_ptr<desktop::RecordReader> openRecords(const QString &path, const TablePasswords &) const override
    {
        return std::make_unique<DbaseRecords>(path);
    }
    // dBASE tables have neither a primary key in their header nor a password.
    std::unique_ptr<DesktopTableWriter> create(const QString &path, const QList<DesktopField> &fields, const LanguageDriver &language,
                                               int, const QString &) const override
    {
        return DesktopTableWriter::createDbase(path, fields, language);
    }
    int textFieldType() const override { return drivers::dbf::Character; }
    int memoFieldType() const override { return drivers::dbf::Memo; }
    QString fileFilter() const override { return text(txt::DbaseFilter); }
    // dBASE IV and the readers of the format count at most 255 fields.
    int maxFields() const override { return 255; }
    // The header holds a record's length in a word.
    int maxRecordBytes() const override { return 65535; }
    int recordBytes(const QList<DesktopField> &fields) const override
    {
        // A text of 30, a date and a memo make 1 + 30 + 8 + 10 = 49 bytes.
        int bytes = 1;   // the deletion flag
        for (const DesktopField &f : fields)
            bytes += f.type == drivers::dbf::Date ? 8 : f.type == drivers::dbf::Logical ? 1 : f.type == drivers::dbf::Memo ? 10
                                                                                              : qBound(1, f.size, 254);
        return bytes;
    }
    bool indexesByTag() const override { return true; }
    bool linksNameIndexes() const override { return true; }
    bool keepsTableChecks() const override { return true; }
    bool numbersByWidth() const override { return true; }
    bool recordsByBytes() const override { return true; }
    // A number field without decimals holds integers as wide as its width
    // allows, or as its values show.
    Logical logicalOf(const FieldDesc &field, Logical declared) const override
    {
        // units2 holds the decimals. Float fields and numbers with decimals keep the declared
        // type.
        if (field.type != drivers::dbf::Numeric || field.units2 != 0)
            return declared;
        // The steps follow the largest number of nines that fits: 9999 fits 16 bits but 99999 does
        // not, 9 digits fit 32 bits and 18 fit 64.
        if (field.units1 <= 4)
            return Logical::Int16;
        if (field.units1 <= 9)
            return Logical::Int32;
        // Wider fields become 64-bit integers only when markWholeNumbers found that their values
        // fit.
        return field.units1 <= 18 || field.wholeValues ? Logical::Int64 : declared;
    }
};

} // namespace

// Created on the first call and shared from then on; callers get a reference and must not delete
// it.
const DesktopFormat &dbaseFormat()
{
    static const DbaseFormat format;
    return format;
}

} // namespace vess
