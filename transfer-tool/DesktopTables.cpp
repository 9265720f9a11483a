#include "DesktopTables.h"

#include "DecimalText.h"

#include "DbaseMemos.h"
#include "DbaseTableFile.h"
#include "Drivers.h"
#include "EngineError.h"
#include "ParadoxBlobs.h"
#include "ParadoxStreamCache.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

// pxlib is a C library whose header declares no C linkage.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

extern "C" unsigned long px_passwd_checksum(const char *password);
extern "C" void px_decrypt_db_block(unsigned char *src, unsigned char *dest, unsigned long encryption,
                                    unsigned long blocksize, unsigned long blockno);

namespace vess {

namespace {

[[noreturn]] void damaged(const QString &path, const QString &why)
{
    throw EngineError(QStringLiteral("%1 is not a usable table: %2").arg(QDir::toNativeSeparators(path), why),
                      EngineError::Malformed);
}

quint16 le16(const QByteArray &b, int at)
{
    return quint16(uchar(b.at(at)) | (uchar(b.at(at + 1)) << 8));
}

quint32 le32(const QByteArray &b, int at)
{
    return quint32(le16(b, at)) | (quint32(le16(b, at + 2)) << 16);
}

QByteArray readHead(const QString &path, int bytes, qint64 *size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    *size = file.size();
    return file.read(bytes);
}

// ---- Paradox ---------------------------------------------------------------

constexpr int paradoxTypes[] = {drivers::px::Alpha, drivers::px::Date, drivers::px::Short, drivers::px::Long,
                                drivers::px::Money, drivers::px::Number, drivers::px::Logical, drivers::px::Memo,
                                drivers::px::Binary, drivers::px::FmtMemo, drivers::px::Ole, drivers::px::Graphic,
                                drivers::px::Time, drivers::px::Timestamp, drivers::px::AutoInc, drivers::px::Bcd,
                                drivers::px::Bytes};

// What the header of a Paradox table says, checked.
struct PxHeader {
    quint32 key = 0;      // 0 for a table without password
    int codePage = 0;
};

// The key the blocks are encrypted with: the header's, or the data header's
// when the header holds the marker.
quint32 paradoxKey(const QByteArray &h, int version)
{
    const quint32 key = le32(h, 0x25);
    return key == 0xFF00FF00u && version >= 5 ? le32(h, 0x5C) : key;
}

// Follows the chain of data blocks as pxlib will, each block's head
// decrypted: every block inside the file, none twice, and their records
// adding up to the header's count. A damaged chain makes pxlib loop for ever.
void checkParadoxBlocks(const QString &path, int headerSize, int blockSize, int recordSize, int fileBlocks,
                        int firstBlock, quint32 records, quint32 key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    QList<bool> seen(fileBlocks + 1, false);
    quint64 counted = 0;
    for (int block = firstBlock; block != 0;) {
        if (block < 1 || block > fileBlocks || seen.at(block))
            damaged(path, QStringLiteral("its chain of data blocks is damaged"));
        seen[block] = true;
        file.seek(qint64(headerSize) + qint64(block - 1) * blockSize);
        QByteArray head = file.read(256);
        if (head.size() != 256)
            damaged(path, QStringLiteral("the file is truncated (%1 bytes)").arg(file.size()));
        if (key != 0)
            px_decrypt_db_block(reinterpret_cast<unsigned char *>(head.data()), reinterpret_cast<unsigned char *>(head.data()),
                                key, 256, ulong(block));
        const int used = qint16(le16(head, 4));
        if (used < -recordSize || used > blockSize - 6 - recordSize || used % recordSize != 0)
            damaged(path, QStringLiteral("data block %1 is damaged").arg(block));
        counted += quint64(used / recordSize + 1);
        block = le16(head, 0);
    }
    if (counted != records)
        damaged(path, QStringLiteral("its record count is damaged"));
}

// Checks what pxlib takes on trust, so that a damaged file is refused before
// the library reads past its end or follows a broken chain.
PxHeader checkParadoxHeader(const QString &path)
{
    qint64 size = 0;
    const QByteArray h = readHead(path, 0x800, &size);
    if (h.size() < 0x78)
        damaged(path, QStringLiteral("the file is truncated (%1 bytes)").arg(size));
    const int recordSize = le16(h, 0x00);
    const int headerSize = le16(h, 0x02);
    const int fileType = uchar(h.at(0x04));
    const int blockKb = uchar(h.at(0x05));
    const quint32 records = le32(h, 0x06);
    const int fileBlocks = le16(h, 0x0C);
    const int firstBlock = le16(h, 0x0E);
    const int fields = le16(h, 0x21);
    const int keyFields = le16(h, 0x23);
    const int version = uchar(h.at(0x39));
    if (fileType != 0 && fileType != 2)
        damaged(path, QStringLiteral("it is not a Paradox data table"));
    if (version < 3 || version > 12)
        damaged(path, QStringLiteral("its version is not known"));
    if (blockKb != 1 && blockKb != 2 && blockKb != 3 && blockKb != 4 && blockKb != 8 && blockKb != 16 && blockKb != 32)
        damaged(path, QStringLiteral("its block size is not valid"));
    // From version 4 on a second header follows; the field list comes after it.
    const int fieldInfo = version >= 5 ? 0x78 : 0x58;
    const int tableName = version == 12 ? 261 : 79;
    if (headerSize < 0x78 || headerSize % 0x800 != 0 || recordSize < 1 || fields < 1 || fields > 255
        || keyFields > fields || headerSize < fieldInfo + 2 * fields + 4 + 4 * fields + tableName)
        damaged(path, QStringLiteral("its header is damaged"));
    if (size < qint64(headerSize) + qint64(fileBlocks) * blockKb * 1024)
        damaged(path, QStringLiteral("the file is truncated (%1 bytes)").arg(size));
    if (records > quint64(fileBlocks) * quint64(blockKb * 1024 - 6) / quint64(recordSize))
        damaged(path, QStringLiteral("its record count is damaged"));
    int sum = 0;
    for (int i = 0; i < fields; ++i) {
        const int type = uchar(h.at(fieldInfo + 2 * i));
        const int length = uchar(h.at(fieldInfo + 2 * i + 1));
        if (std::find(std::begin(paradoxTypes), std::end(paradoxTypes), type) == std::end(paradoxTypes)
            || (length == 0 && type != drivers::px::Bcd) || (type == drivers::px::Bcd && length > 32))
            damaged(path, QStringLiteral("field %1 is damaged").arg(i + 1));
        // A BCD field's entry holds its decimals; it always takes 17 bytes.
        sum += type == drivers::px::Bcd ? 17 : length;
    }
    if (sum != recordSize)
        damaged(path, QStringLiteral("its record size does not match its fields"));
    PxHeader header;
    header.key = paradoxKey(h, version);
    header.codePage = version >= 5 ? le16(h, 0x6A) : 0;
    checkParadoxBlocks(path, headerSize, blockKb * 1024, recordSize, fileBlocks, firstBlock, records, header.key);
    return header;
}

struct PxErrors {
    QString first;
};

void pxError(pxdoc_t *, int type, const char *msg, void *data)
{
    auto *errors = static_cast<PxErrors *>(data);
    if (type != PX_Warning && errors->first.isEmpty())
        errors->first = QString::fromLocal8Bit(msg);
}

// One open Paradox table, closed with the object.
class PxDoc
{
public:
    PxDoc() : m_doc(PX_new3(pxError, nullptr, nullptr, nullptr, &m_errors)) {}
    ~PxDoc()
    {
        if (m_doc) {
            PX_close(m_doc);
            PX_delete(m_doc);
        }
        if (m_file)
            std::fclose(m_file);
    }
    pxdoc_t *get() const { return m_doc; }
    QString error() const { return m_errors.first; }
    // The file for PX_open_fp, which leaves it to us to close.
    bool openReadOnly(const QString &path)
    {
        m_file = std::fopen(QFile::encodeName(path).constData(), "rb");
        return m_file != nullptr;
    }
    FILE *file() const { return m_file; }

private:
    PxErrors m_errors;
    pxdoc_t *m_doc;
    FILE *m_file = nullptr;
};

QString blobFileOf(const QString &path, const char *extension)
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    for (const QString &name : dir.entryList(QDir::Files))
        if (QFileInfo(name).completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) == 0
            && QFileInfo(name).suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

LanguageDriver paradoxLanguage(pxdoc_t *doc)
{
    return LanguageDriver::forCodePage(doc->px_head->px_doscodepage).value_or(LanguageDriver::defaultDriver());
}

// The key is 32 bits in the header; pxlib reads it sign-extended, so the
// upper half of its long is dropped on both sides of the comparison.
quint32 passwordKey(const QByteArray &password)
{
    return quint32(px_passwd_checksum(password.constData()) & 0xFFFFFFFFul);
}

quint32 tableKey(pxdoc_t *doc)
{
    return quint32(doc->px_head->px_encryption & 0xFFFFFFFFul);
}

// The password is checked before pxlib reads a block: with a key it does not
// know, the blocks and their chain are noise.
void openParadox(PxDoc &doc, const QString &path, const TablePasswords &passwords)
{
    const PxHeader header = checkParadoxHeader(path);
    if (header.key != 0) {
        const LanguageDriver language = LanguageDriver::forCodePage(header.codePage).value_or(LanguageDriver::defaultDriver());
        bool known = false;
        for (const QString &password : passwords.all()) {
            const auto bytes = language.encode(password);
            if (bytes && !bytes->isEmpty() && passwordKey(*bytes) == header.key)
                known = true;
        }
        if (!known)
            throw EngineError(QStringLiteral("%1 is password protected.").arg(QDir::toNativeSeparators(path)),
                              EngineError::PasswordRequired);
    }
    // pxlib opens a file by name for writing; a source is opened read-only
    // and handed over as a stream.
    if (!doc.openReadOnly(path))
        throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno))));
    if (PX_open_fp(doc.get(), doc.file()) < 0)
        damaged(path, doc.error().isEmpty() ? QStringLiteral("pxlib cannot open it") : doc.error());
    if (tableKey(doc.get()) != header.key)
        damaged(path, QStringLiteral("its header is damaged"));
}

// Paradox keeps numbers big-endian with the sign bit flipped. A field of
// zero bytes is blank, whatever its type; pxlib tests more bytes than a long
// integer has, and reads a blank one followed by other data as -2147483648.
bool isBlank(const char *p, int len)
{
    return std::all_of(p, p + len, [](char c) { return c == 0; });
}

qint64 pxInteger(const char *p, int len)
{
    quint64 value = 0;
    for (int i = 0; i < len; ++i)
        value = (value << 8) | uchar(p[i]);
    const int bits = 8 * len;
    value ^= quint64(1) << (bits - 1);
    return bits < 64 && (value >> (bits - 1)) ? qint64(value | (~quint64(0) << bits)) : qint64(value);
}

double pxDouble(const char *p)
{
    quint64 bits = quint64(pxInteger(p, 8)) ^ (quint64(1) << 63);
    // Positive values have the sign bit set; negative ones are inverted.
    bits = (bits >> 63) ? bits & ~(quint64(1) << 63) : ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 17 bytes: sign and decimals, then 32 digits of 4 bits, inverted when
// negative. As text, so no digit is lost; nothing for a digit above 9.
std::optional<QString> pxBcd(const char *p)
{
    const bool negative = !(uchar(p[0]) & 0x80);
    const int decimals = qMin(uchar(p[0]) & 0x3F, 32);
    QString digits;
    for (int i = 2; i < 34; ++i) {
        int nibble = i % 2 ? uchar(p[i / 2]) & 0x0F : uchar(p[i / 2]) >> 4;
        if (negative)
            nibble ^= 0x0F;
        if (nibble > 9)
            return std::nullopt;
        digits += QChar(u'0' + nibble);
    }
    QString whole = digits.left(32 - decimals);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const QString text = decimals ? whole + QLatin1Char('.') + digits.right(decimals) : whole;
    return negative ? QLatin1Char('-') + text : text;
}

QString bytesToText(const LanguageDriver &language, const char *data, int length)
{
    const int used = int(qstrnlen(data, uint(length)));
    return language.decodeLenient(QByteArray(data, used));
}

// ---- dBASE -----------------------------------------------------------------

struct DbfField {
    QByteArray name;
    char type;
    int length;
    int decimals;
};

struct DbfHeader {
    QList<DbfField> fields;
    unsigned char language = 0;
    unsigned char version = 0;
    bool hasMdx = false;
    quint32 records = 0;
    int headerLength = 0;
    int recordLength = 0;
};

bool hasMemoFile(unsigned char version)
{
    return version == 0x83 || version == 0x8B || version == 0xCB || version == 0xF5;
}

// Fields whose value is the number of a block in the memo file.
bool isMemoField(const DbfField &f)
{
    return f.type == 'M' || ((f.type == 'B' || f.type == 'G') && f.length == 10);
}

// The limits of the format for one field descriptor; empty when it keeps them.
QString fieldProblem(const DbfField &f)
{
    switch (f.type) {
    case 'C': return f.decimals == 0 ? QString() : QStringLiteral("a text field with decimals");
    case 'N':
    case 'F':
        if (f.length > 20)
            return QStringLiteral("a number field wider than 20");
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
    qint64 size = 0;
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
    if (header.headerLength < 65 || header.recordLength < 2)
        damaged(path, QStringLiteral("its header is damaged"));
    if (header.headerLength > size || h.size() < qMin(header.headerLength, 32 + 32 * 256 + 1))
        damaged(path, QStringLiteral("the file is truncated (%1 bytes)").arg(size));
    header.hasMdx = h.at(28) != 0;
    header.version = uchar(h.at(0));
    header.language = uchar(h.at(29));
    int sum = 1;
    int at = 32;
    while (at < h.size() && h.at(at) != '\x0D') {
        if (at + 32 > h.size() || at + 32 >= header.headerLength)
            damaged(path, QStringLiteral("its field list is damaged"));
        DbfField f;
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
    if (at >= h.size() || header.fields.isEmpty() || header.fields.size() > 255)
        damaged(path, QStringLiteral("its field list is damaged"));
    if (sum != header.recordLength)
        damaged(path, QStringLiteral("its record size does not match its fields"));
    if (size < qint64(header.headerLength) + qint64(header.records) * header.recordLength)
        damaged(path, QStringLiteral("the file is truncated (%1 bytes)").arg(size));
    const bool memoFields = std::any_of(header.fields.cbegin(), header.fields.cend(), isMemoField);
    if ((hasMemoFile(header.version) || memoFields) && blobFileOf(path, "dbt").isEmpty() && blobFileOf(path, "fpt").isEmpty())
        damaged(path, QStringLiteral("its memo file is missing"));
    return header;
}

LanguageDriver dbaseLanguage(const DbfHeader &header)
{
    return LanguageDriver::forDbaseLanguageByte(header.language).value_or(LanguageDriver::defaultDriver());
}

// One value of a dBASE record. Blanks, a logical "?" and a date of zeros are
// the format's empty values and arrive as null.
QVariant dbaseValue(const QString &path, int record, const DbfField &f, const QByteArray &raw,
                    const LanguageDriver &language, std::optional<DbaseMemoFile> &memos)
{
    const auto bad = [&](const QString &why) {
        damaged(path, QStringLiteral("record %1, field %2: %3").arg(record).arg(QString::fromLatin1(f.name), why));
    };
    if (isMemoField(f)) {
        const QByteArray memo = memos ? memos->memo(raw) : QByteArray();
        if (memo.isEmpty())
            return {};
        return f.type == 'M' ? QVariant(language.decodeLenient(memo)) : QVariant(memo);
    }
    const QByteArray text = raw.trimmed();
    switch (f.type) {
    case 'N':
    case 'F': {
        if (text.isEmpty())
            return {};
        bool ok = false;
        if (f.decimals == 0) {
            const qlonglong whole = text.toLongLong(&ok);
            if (ok)
                return whole;
        }
        const double value = text.toDouble(&ok);
        if (!ok)
            bad(QStringLiteral("\"%1\" is not a number").arg(QString::fromLatin1(text)));
        return value;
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
            const QString file = blobFileOf(path, m_header.version == 0xF5 ? "fpt" : "dbt");
            m_memos.emplace(file.isEmpty() ? blobFileOf(path, m_header.version == 0xF5 ? "dbt" : "fpt") : file, m_header.version);
        }
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(m_header.headerLength))
            throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), m_file.errorString()));
        m_record.resize(m_header.recordLength);
    }

    qint64 count() const override { return m_header.records; }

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
            ++m_next;
            return true;
        }
        return false;
    }

private:
    QString m_path;
    DbfHeader m_header;
    LanguageDriver m_language;
    std::optional<DbaseMemoFile> m_memos;
    QFile m_file;
    QByteArray m_record;
    quint32 m_next = 0;
};

// The records of a Paradox table, each read through pxlib from the file
// opened read-only; memos and pictures by our own reader of the .mb file.
class ParadoxRecords final : public desktop::RecordReader
{
public:
    ParadoxRecords(const QString &path, const TablePasswords &passwords) : m_path(path)
    {
        openParadox(m_doc, path, passwords);
        m_language = paradoxLanguage(m_doc.get());
        // pxlib trusts the offsets it finds in the .mb file.
        m_blobs.emplace(blobFileOf(path, "mb"), tableKey(m_doc.get()), path);
        m_fields = PX_get_fields(m_doc.get());
        m_count = PX_get_num_fields(m_doc.get());
        m_records = PX_get_num_records(m_doc.get());
        m_record.resize(PX_get_recordsize(m_doc.get()));
    }

    qint64 count() const override { return m_records; }

    bool next(QVariantList *row) override
    {
        if (m_next >= m_records)
            return false;
        const int r = m_next++;
        if (!PX_get_record(m_doc.get(), r, m_record.data()))
            damaged(m_path, QStringLiteral("record %1 cannot be read").arg(r + 1));
        row->resize(m_count);
        char *p = m_record.data();
        for (int i = 0; i < m_count; ++i) {
            const int len = m_fields[i].px_flen;
            QVariant v;
            switch (uchar(m_fields[i].px_ftype)) {
            case drivers::px::Alpha:
                if (qstrnlen(p, uint(len)) > 0)
                    v = bytesToText(m_language, p, len);
                break;
            case drivers::px::Short:
            case drivers::px::Long:
            case drivers::px::AutoInc:
                if (!isBlank(p, len))
                    v = pxInteger(p, len);
                break;
            case drivers::px::Number:
            case drivers::px::Money:
                if (!isBlank(p, len))
                    v = pxDouble(p);
                break;
            case drivers::px::Logical:
                if (!isBlank(p, len))
                    v = pxInteger(p, 1) != 0;
                break;
            case drivers::px::Date:
                if (!isBlank(p, len)) {
                    int y, m, d;
                    PX_SdnToGregorian(long(pxInteger(p, len)) + 1721425, &y, &m, &d);
                    v = QDate(y, m, d);
                }
                break;
            case drivers::px::Time:
                if (!isBlank(p, len))
                    v = QTime::fromMSecsSinceStartOfDay(int(pxInteger(p, len)));
                break;
            case drivers::px::Timestamp:
                if (!isBlank(p, len)) {
                    const qint64 ms = qint64(pxDouble(p));
                    int y, m, d;
                    PX_SdnToGregorian(long(ms / 86400000) + 1721425, &y, &m, &d);
                    v = QDateTime(QDate(y, m, d), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
                }
                break;
            case drivers::px::Bcd:
                if (!isBlank(p, len)) {
                    const auto text = pxBcd(p);
                    if (!text)
                        damaged(m_path, QStringLiteral("record %1 holds a damaged number").arg(r + 1));
                    v = *text;
                }
                break;
            case drivers::px::Bytes:
                if (!isBlank(p, len))
                    v = QByteArray(p, len);
                break;
            default: { // memo, binary and graphic fields
                const int type = uchar(m_fields[i].px_ftype);
                if (const auto bytes = m_blobs->value(p, len, type == drivers::px::Graphic))
                    v = type == drivers::px::Memo ? QVariant(m_language.decodeLenient(*bytes)) : QVariant(*bytes);
                break;
            }
            }
            (*row)[i] = std::move(v);
            p += len;
        }
        return true;
    }

private:
    QString m_path;
    PxDoc m_doc;
    LanguageDriver m_language = LanguageDriver::defaultDriver();
    std::optional<ParadoxBlobFile> m_blobs;
    const pxfield_t *m_fields = nullptr;
    int m_count = 0;
    int m_records = 0;
    int m_next = 0;
    QByteArray m_record;
};

QString baseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

// Files beside a table that hold what the libraries cannot read.
QStringList companionFiles(const QString &path, const QRegularExpression &extension)
{
    QStringList found;
    const QFileInfo info(path);
    for (const QString &name : info.absoluteDir().entryList(QDir::Files))
        if (QFileInfo(name).completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) == 0
            && extension.match(QFileInfo(name).suffix()).hasMatch())
            found << name;
    return found;
}

} // namespace

namespace desktop {

TableSchema readParadox(const QString &path, const TablePasswords &passwords)
{
    PxDoc doc;
    openParadox(doc, path, passwords);
    const LanguageDriver language = paradoxLanguage(doc.get());
    TableSchema s;
    s.props.name = path;
    s.props.tableType = QStringLiteral("PARADOX");
    s.props.langDriver = language.symbolicName();
    const pxfield_t *fields = PX_get_fields(doc.get());
    const int count = PX_get_num_fields(doc.get());
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        FieldDesc f;
        f.number = i + 1;
        f.name = language.decodeLenient(QByteArray(fields[i].px_fname));
        f.type = uchar(fields[i].px_ftype);
        f.length = fields[i].px_flen;
        if (f.type == drivers::px::Alpha || f.type == drivers::px::Bytes || f.type == drivers::px::Memo
            || f.type == drivers::px::Binary || f.type == drivers::px::FmtMemo || f.type == drivers::px::Ole
            || f.type == drivers::px::Graphic)
            f.units1 = fields[i].px_flen;
        if (f.type == drivers::px::Bcd) {
            f.units1 = 32;
            f.units2 = fields[i].px_fdc;
        }
        offset += fields[i].px_flen;
        s.fields << f;
    }
    const int keyFields = doc.get()->px_head->px_primarykeyfields;
    if (keyFields > 0) {
        IndexDesc pk;
        pk.id = 1;
        pk.primary = pk.unique = pk.maintained = true;
        for (int i = 1; i <= keyFields && i <= maxKeyFields; ++i)
            pk.keyFields << i;
        s.indexes << pk;
    }
    static const QRegularExpression secondary(QStringLiteral("^(X|Y|XG|YG)[0-9A-F]{1,2}$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString &file : companionFiles(path, secondary))
        s.unsupported << QStringLiteral("secondary index %1: not supported").arg(file);
    static const QRegularExpression val(QStringLiteral("^VAL$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &file : companionFiles(path, val))
        s.unsupported << QStringLiteral("validity checks and links in %1: not supported").arg(file);
    return s;
}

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
        if (f.type == drivers::dbf::Character || f.type == drivers::dbf::Numeric || f.type == drivers::dbf::Float)
            f.units1 = f.length;
        if (f.type == drivers::dbf::Numeric || f.type == drivers::dbf::Float)
            f.units2 = d.decimals;
        s.fields << f;
    }
    if (header.hasMdx)
        s.unsupported << QStringLiteral("index tags of %1.mdx: not supported").arg(baseName(path));
    static const QRegularExpression ndx(QStringLiteral("^NDX$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &file : companionFiles(path, ndx))
        s.unsupported << QStringLiteral("index %1: not supported").arg(file);
    return s;
}

std::unique_ptr<RecordReader> openRecords(const QString &path, const TablePasswords &passwords)
{
    if (path.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
        return std::make_unique<DbaseRecords>(path);
    return std::make_unique<ParadoxRecords>(path, passwords);
}

QList<QVariantList> readRecords(const QString &path, const TablePasswords &passwords)
{
    const std::unique_ptr<RecordReader> records = openRecords(path, passwords);
    QList<QVariantList> rows;
    QVariantList row;
    while (records->next(&row))
        rows << row;
    return rows;
}

} // namespace desktop

// ---- writers ---------------------------------------------------------------

namespace {

QByteArray encodedOrThrow(const LanguageDriver &language, const QString &text, const QString &path)
{
    const auto bytes = language.encode(text);
    if (!bytes)
        throw EngineError(QStringLiteral("%1: the text \"%2\" cannot be stored in the character set %3")
                              .arg(QDir::toNativeSeparators(path), text, language.symbolicName()));
    return *bytes;
}

class ParadoxWriter : public DesktopTableWriter
{
public:
    ParadoxWriter(const QString &path, const QList<DesktopField> &fields, const LanguageDriver &language,
                  int primaryKeyFields, const QString &password)
        : m_path(path), m_fields(fields), m_language(language)
    {
        QFile::remove(path);
        pxdoc_t *doc = m_doc.get();
        auto *px = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * size_t(fields.size()), "fields"));
        for (int i = 0; i < fields.size(); ++i) {
            const DesktopField &f = fields.at(i);
            px[i].px_fname = PX_strdup(doc, encodedOrThrow(language, f.name, path).constData());
            px[i].px_ftype = char(f.type);
            px[i].px_fdc = f.type == drivers::px::Bcd ? f.decimals : 0;
            px[i].px_flen = fieldLength(f);
        }
        if (PX_create_file(doc, px, int(fields.size()), QFile::encodeName(path).constData(),
                           primaryKeyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) < 0)
            throw EngineError(QStringLiteral("%1 cannot be created: %2").arg(QDir::toNativeSeparators(path), m_doc.error()));
        m_tableCache.emplace(doc->px_stream);
        PX_set_value(doc, "codepage", float(language.codePage()));
        if (primaryKeyFields > 0)
            PX_set_value(doc, "numprimkeys", float(primaryKeyFields));
        if (!password.isEmpty()) {
            const QByteArray bytes = encodedOrThrow(language, password, path);
            PX_set_parameter(doc, "password", bytes.constData());
            m_key = passwordKey(bytes);
        }
        PX_set_parameter(doc, "tablename", QFileInfo(path).completeBaseName().toLatin1().constData());
        for (const DesktopField &f : fields)
            if (isBlob(f.type)) {
                const QString blob = QFileInfo(path).absoluteDir().filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".mb"));
                QFile::remove(blob);
                pxblob_t *b = PX_new_blob(doc);
                if (PX_create_blob_file(b, QFile::encodeName(blob).constData()) < 0)
                    throw EngineError(QStringLiteral("%1 cannot be created").arg(QDir::toNativeSeparators(blob)));
                doc->px_blob = b;
                m_blobCache.emplace(b->mb_stream);
                m_blobPath = blob;
                break;
            }
        m_record.resize(PX_get_recordsize(doc));
    }
    ~ParadoxWriter() override
    {
        try {
            close();
        } catch (const EngineError &) {
            // A caller that needs to know closes explicitly.
        }
    }

    void append(const QVariantList &values) override
    {
        pxdoc_t *doc = m_doc.get();
        m_record.fill('\0');
        char *p = m_record.data();
        for (int i = 0; i < m_fields.size(); ++i) {
            const DesktopField &f = m_fields.at(i);
            const int len = fieldLength(f);
            const QVariant v = values.value(i);
            if (!v.isNull()) {
                switch (f.type) {
                case drivers::px::Alpha: {
                    QByteArray bytes = encodedOrThrow(m_language, v.toString(), m_path).left(len);
                    PX_put_data_alpha(doc, p, len, bytes.data());
                    break;
                }
                case drivers::px::Short: PX_put_data_short(doc, p, len, short(v.toInt())); break;
                case drivers::px::Long:
                case drivers::px::AutoInc: PX_put_data_long(doc, p, len, v.toInt()); break;
                case drivers::px::Number:
                case drivers::px::Money: PX_put_data_double(doc, p, len, v.toDouble()); break;
                case drivers::px::Logical: PX_put_data_byte(doc, p, len, v.toBool() ? 1 : 0); break;
                case drivers::px::Date: {
                    const QDate d = v.toDate();
                    PX_put_data_long(doc, p, len, int(PX_GregorianToSdn(d.year(), d.month(), d.day()) - 1721425));
                    break;
                }
                case drivers::px::Time: PX_put_data_long(doc, p, len, v.toTime().msecsSinceStartOfDay()); break;
                case drivers::px::Timestamp: {
                    const QDateTime t = v.toDateTime();
                    const double ms = double(PX_GregorianToSdn(t.date().year(), t.date().month(), t.date().day()) - 1721425)
                                          * 86400000.0 + t.time().msecsSinceStartOfDay();
                    PX_put_data_double(doc, p, len, ms);
                    break;
                }
                case drivers::px::Bcd: {
                    // 32 digits, the field's decimals among them; a value they cannot hold is refused, not rounded.
                    const std::optional<DecimalText> digits = DecimalText::of(v);
                    std::optional<QByteArray> text = digits ? digits->fixed(f.decimals) : std::nullopt;
                    if (!text || digits->integerDigits() > 32 - f.decimals)
                        throw EngineError(QStringLiteral("%1: the value %2 of %3 does not fit %4 decimals")
                                              .arg(QDir::toNativeSeparators(m_path), v.toString(), f.name).arg(f.decimals));
                    PX_put_data_bcd(doc, p, f.decimals, text->data());
                    break;
                }
                case drivers::px::Bytes: {
                    QByteArray bytes = v.toByteArray().leftJustified(len, '\0', true);
                    PX_put_data_bytes(doc, p, len, bytes.data());
                    break;
                }
                default: {
                    QByteArray bytes = f.type == drivers::px::Memo ? encodedOrThrow(m_language, v.toString(), m_path)
                                                                   : v.toByteArray();
                    if (f.type == drivers::px::Graphic)
                        bytes.prepend(paradoxblobs::graphicPrefix(int(bytes.size())));
                    // pxlib reads its own .mb while it places a value; the file
                    // is plain until close() encrypts it, so it must not decrypt.
                    const unsigned long key = doc->px_head->px_encryption;
                    doc->px_head->px_encryption = 0;
                    const int placed = bytes.isEmpty() ? 0 : PX_put_data_blob(doc, p, len, bytes.data(), int(bytes.size()));
                    doc->px_head->px_encryption = key;
                    if (placed < 0)
                        throw EngineError(QStringLiteral("%1: the value of %2 cannot be written: %3")
                                              .arg(QDir::toNativeSeparators(m_path), f.name, m_doc.error()));
                    break;
                }
                }
            }
            p += len;
        }
        if ((m_tableCache && m_tableCache->failed()) || (m_blobCache && m_blobCache->failed()))
            throw EngineError(QStringLiteral("%1: records cannot be written").arg(QDir::toNativeSeparators(m_path)),
                              EngineError::WriteFailed);
        if (PX_put_record(doc, m_record.data()) < 0)
            throw EngineError(QStringLiteral("%1: a record cannot be written: %2").arg(QDir::toNativeSeparators(m_path), m_doc.error()));
    }

    void close() override
    {
        if (!m_doc.doc)
            return;
        const bool tableWritten = !m_tableCache || m_tableCache->finish();
        const bool blobsWritten = !m_blobCache || m_blobCache->finish();
        m_doc.reset();
        if (!tableWritten || !blobsWritten)
            throw EngineError(QStringLiteral("%1: records cannot be written").arg(QDir::toNativeSeparators(m_path)),
                              EngineError::WriteFailed);
        if (!m_blobPath.isEmpty())
            paradoxblobs::finishWrittenFile(m_blobPath, m_key);
    }

private:
    static bool isBlob(int type)
    {
        return type == drivers::px::Memo || type == drivers::px::Binary || type == drivers::px::FmtMemo
               || type == drivers::px::Ole || type == drivers::px::Graphic;
    }
    static int fieldLength(const DesktopField &f)
    {
        switch (f.type) {
        case drivers::px::Alpha:
        case drivers::px::Bytes: return qBound(1, f.size, 255);
        case drivers::px::Short: return 2;
        case drivers::px::Logical: return 1;
        case drivers::px::Bcd: return 17;
        case drivers::px::Number:
        case drivers::px::Money:
        case drivers::px::Timestamp: return 8;
        case drivers::px::Date:
        case drivers::px::Long:
        case drivers::px::Time:
        case drivers::px::AutoInc: return 4;
        case drivers::px::Graphic: return 10;  // pictures are kept in the .mb file only
        default: return qBound(10, f.size, 240); // memo and binary: the part kept in the record
        }
    }

    // Closed and freed on destruction or close().
    struct Doc {
        Doc() : doc(std::make_unique<PxDoc>()) {}
        pxdoc_t *get() const { return doc->get(); }
        QString error() const { return doc->error(); }
        void reset() { doc.reset(); }
        std::unique_ptr<PxDoc> doc;
    } m_doc;
    QString m_path;
    QList<DesktopField> m_fields;
    LanguageDriver m_language;
    QByteArray m_record;
    QString m_blobPath;
    quint32 m_key = 0;
    // Declared after the table: they give pxlib its streams back before it closes them.
    std::optional<ParadoxStreamCache> m_tableCache;
    std::optional<ParadoxStreamCache> m_blobCache;
};

// Values as the move hands them, each written into its field of the record.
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
            for (int i = 0; i < m_table.fields().size(); ++i)
                writeValue(i, values.value(i), record);
        } catch (...) {
            m_table.dropRecord();
            throw;
        }
        m_table.keepRecord();
    }

    void close() override { m_table.close(); }
    DbaseTableFile *dbaseFile() override { return &m_table; }

private:
    void writeValue(int field, const QVariant &v, char *record)
    {
        const DesktopField &f = m_table.fields().at(field);
        const QString &path = m_table.path();
        const int width = f.size;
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
            const std::optional<QByteArray> text = digits->fixed(f.decimals);
            if (!text)
                throw EngineError(QStringLiteral("%1: the value %2 of %3 has more than %4 decimals")
                                      .arg(QDir::toNativeSeparators(path), v.toString(), f.name).arg(f.decimals));
            bytes = *text;
            if (bytes.size() > width)
                throw EngineError(QStringLiteral("%1: the value %2 of %3 does not fit its width of %4")
                                      .arg(QDir::toNativeSeparators(path), QString::fromLatin1(bytes), f.name).arg(width));
            right = true;
            break;
        }
        case drivers::dbf::Character: bytes = encodedOrThrow(m_table.language(), v.toString(), path).left(width); break;
        case drivers::dbf::Memo: {
            const QByteArray text = encodedOrThrow(m_table.language(), v.toString(), path);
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
        std::memcpy(record + m_table.offsetOf(field) + (right ? width - used : 0), bytes.constData(), size_t(used));
    }

    static QByteArray dateBytes(const QDate &d)
    {
        if (d.year() < 0 || d.year() > 9999)
            return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        char text[16];
        const int n = std::snprintf(text, sizeof text, "%04d%02d%02d", d.year(), d.month(), d.day());
        return QByteArray(text, n);
    }

    DbaseTableFile m_table;
};

} // namespace

// Blocks of bytes written into files at their places, in the order given,
// on a thread of its own. The first write that fails stops the rest; its
// error is told by the next call.
class FileBlockWriter
{
public:
    FileBlockWriter() : m_thread([this] { run(); }) {}
    ~FileBlockWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // what: the failure's words, as in "records cannot be written".
    void write(QFile &file, qint64 at, QByteArray bytes, const char *what)
    {
        std::unique_lock lock(m_mutex);
        // A few blocks wait at most, so memory stays small.
        m_changed.wait(lock, [&] { return m_jobs.size() < 8 || !m_failure.isEmpty(); });
        throwFailure();
        m_jobs.push_back(Job{&file, at, std::move(bytes), what});
        m_changed.notify_all();
    }

    // Waits until every block is in its file.
    void finish()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return (m_jobs.empty() && !m_busy) || !m_failure.isEmpty(); });
        throwFailure();
    }

private:
    struct Job {
        QFile *file;
        qint64 at;
        QByteArray bytes;
        const char *what;
    };

    void throwFailure()
    {
        if (!m_failure.isEmpty())
            throw EngineError(m_failure, EngineError::WriteFailed);
    }

    // A write the disk takes only in part is written on until it fails with
    // its reason: a part taken silently would lose the rest.
    static bool writeWhole(const Job &job)
    {
        if (!job.file->seek(job.at))
            return false;
        for (qint64 done = 0; done < job.bytes.size();) {
            const qint64 n = job.file->write(job.bytes.constData() + done, job.bytes.size() - done);
            if (n <= 0)
                return false;
            done += n;
        }
        return job.file->flush() && job.file->error() == QFile::NoError;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return !m_jobs.empty() || m_stop; });
            if (m_jobs.empty())
                return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            QString failure;
            if (!writeWhole(job))
                failure = QStringLiteral("%1: %2: %3").arg(QDir::toNativeSeparators(job.file->fileName()), QLatin1String(job.what),
                                                           job.file->errorString());
            lock.lock();
            m_busy = false;
            if (!failure.isEmpty() && m_failure.isEmpty()) {
                m_failure = failure;
                m_jobs.clear();
            }
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    QString m_failure;
    std::thread m_thread;   // last: started when the rest is ready
};

// The table is written by our own code: libxbase64 3.1 leaves the field
// lengths out of the header it creates and then fails to append.
DbaseTableFile::DbaseTableFile(const QString &path, const QList<DesktopField> &fields, const LanguageDriver &language)
    : m_path(path), m_fields(fields), m_language(language)
{
    QByteArray descriptors;
    int recordLength = 1;
    for (DesktopField &f : m_fields) {
        const QByteArray name = encodedOrThrow(language, f.name, path);
        if (name.size() > 10)
            throw EngineError(QStringLiteral("%1: the field name %2 is longer than 10 bytes").arg(QDir::toNativeSeparators(path), f.name));
        if (f.type == drivers::dbf::Date)
            f.size = 8;
        else if (f.type == drivers::dbf::Logical)
            f.size = 1;
        else if (f.type == drivers::dbf::Memo)
            f.size = 10;  // the number of the memo's first block
        f.size = qBound(1, f.size, 254);
        if (f.type != drivers::dbf::Character && f.type != drivers::dbf::Numeric && f.type != drivers::dbf::Float
            && f.type != drivers::dbf::Date && f.type != drivers::dbf::Logical && f.type != drivers::dbf::Memo)
            throw EngineError(QStringLiteral("%1: fields of the type of %2 cannot be written yet").arg(QDir::toNativeSeparators(path), f.name));
        m_hasMemo = m_hasMemo || f.type == drivers::dbf::Memo;
        QByteArray d(32, '\0');
        std::memcpy(d.data(), name.constData(), size_t(name.size()));
        d[11] = char(f.type);
        d[16] = char(uchar(f.size));
        d[17] = char(uchar(f.decimals));
        descriptors += d;
        m_offsets << recordLength;
        recordLength += f.size;
    }
    m_recordLength = recordLength;
    m_headerLength = 32 + int(descriptors.size()) + 1;
    QByteArray header(32, '\0');
    const QDate today = QDate::currentDate();
    header[0] = m_hasMemo ? char(0x83) : char(0x03);  // 0x83: dBASE III with a .dbt memo file
    header[1] = char(today.year() - 1900);
    header[2] = char(today.month());
    header[3] = char(today.day());
    qToLittleEndian<quint16>(quint16(m_headerLength), header.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), header.data() + 10);
    header[29] = char(language.dbaseLanguageByte());
    QFile::remove(path);
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadWrite))
        throw EngineError(QStringLiteral("%1 cannot be created: %2").arg(QDir::toNativeSeparators(path), m_file.errorString()));
    m_file.write(header + descriptors + "\x0D\x1A");
    if (m_hasMemo)
        createMemoFile();
    m_writer = std::make_unique<FileBlockWriter>();
    m_open = true;
}

DbaseTableFile::~DbaseTableFile()
{
    try {
        close();
    } catch (const EngineError &) {
        // A caller that needs to know closes explicitly.
    }
}

char *DbaseTableFile::beginRecord()
{
    if (!m_open)
        throw EngineError(QStringLiteral("%1 is closed").arg(QDir::toNativeSeparators(m_path)));
    m_recordStart = m_pending.size();
    m_pending.append(m_recordLength, ' ');
    return m_pending.data() + m_recordStart;
}

void DbaseTableFile::dropRecord()
{
    m_pending.truncate(m_recordStart);
}

void DbaseTableFile::keepRecord()
{
    // Records are written in blocks; the count in the header follows each block.
    ++m_pendingCount;
    if (m_pending.size() >= 1 << 16)
        flush();
}

void DbaseTableFile::close()
{
    if (!m_open)
        return;
    flush();
    if (m_hasMemo)
        flushMemos();
    m_writer->finish();
    m_open = false;
    m_file.close();
    m_memo.close();
}

void DbaseTableFile::writeAt(QFile &file, qint64 at, QByteArray bytes, const char *what)
{
    m_writer->write(file, at, std::move(bytes), what);
}

void DbaseTableFile::flush()
{
    if (m_pendingCount == 0)
        return;
    const qint64 at = qint64(m_headerLength) + qint64(m_count) * m_recordLength;
    m_pending += '\x1A';
    m_count += m_pendingCount;
    QByteArray count(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(m_count, count.data());
    m_pendingCount = 0;
    writeAt(m_file, at, std::exchange(m_pending, QByteArray()), "records cannot be written");
    m_pending.reserve((1 << 16) + m_recordLength);
    writeAt(m_file, 4, count, "records cannot be written");
}

namespace {
constexpr int memoBlock = 512;
}

// dBASE III memo file: a header block holding the next free block, then
// each memo from a block boundary, ended by two 0x1A bytes.
void DbaseTableFile::createMemoFile()
{
    const QFileInfo info(m_path);
    const QString suffix = info.suffix() == info.suffix().toUpper() ? QStringLiteral("DBT") : QStringLiteral("dbt");
    m_memo.setFileName(info.absoluteDir().filePath(info.completeBaseName() + QLatin1Char('.') + suffix));
    QFile::remove(m_memo.fileName());
    if (!m_memo.open(QIODevice::ReadWrite))
        throw EngineError(QStringLiteral("%1 cannot be created: %2").arg(QDir::toNativeSeparators(m_memo.fileName()), m_memo.errorString()));
    m_nextBlock = 1;
    m_memo.write(memoHeader());
}

QByteArray DbaseTableFile::memoHeader() const
{
    QByteArray header(memoBlock, '\0');
    qToLittleEndian<quint32>(m_nextBlock, header.data());
    return header;
}

// Memos are gathered in blocks too; the header names the next free block
// once they are written.
quint32 DbaseTableFile::appendMemo(const char *bytes, qsizetype size, const QString &field)
{
    if (std::memchr(bytes, '\x1A', size_t(size)))
        throw EngineError(QStringLiteral("%1: the memo of %2 holds the end-of-memo character and cannot be stored")
                              .arg(QDir::toNativeSeparators(m_path), field));
    const quint32 first = m_nextBlock;
    m_memoPending.append(bytes, size);
    m_memoPending += "\x1A\x1A";
    m_memoPending.append((memoBlock - m_memoPending.size() % memoBlock) % memoBlock, '\0');
    m_nextBlock = m_memoFlushed + quint32(m_memoPending.size() / memoBlock);
    if (m_memoPending.size() >= 1 << 16)
        flushMemos();
    return first;
}

void DbaseTableFile::flushMemos()
{
    if (!m_memoPending.isEmpty()) {
        writeAt(m_memo, qint64(m_memoFlushed) * memoBlock, std::exchange(m_memoPending, QByteArray()), "a memo cannot be written");
        m_memoFlushed = m_nextBlock;
    }
    writeAt(m_memo, 0, memoHeader(), "a memo cannot be written");
}

std::unique_ptr<DesktopTableWriter> DesktopTableWriter::createParadox(const QString &path, const QList<DesktopField> &fields,
                                                                      const LanguageDriver &language, int primaryKeyFields,
                                                                      const QString &password)
{
    return std::make_unique<ParadoxWriter>(path, fields, language, primaryKeyFields, password);
}

std::unique_ptr<DesktopTableWriter> DesktopTableWriter::createDbase(const QString &path, const QList<DesktopField> &fields,
                                                                    const LanguageDriver &language)
{
    return std::make_unique<DbaseWriter>(path, fields, language);
}

// ---- a directory of desktop tables -------------------------------------------

namespace {

class DesktopDirectory : public EngineDatabase
{
public:
    DesktopDirectory(QString path, QString defaultDriver) : m_path(std::move(path)), m_defaultDriver(std::move(defaultDriver)) {}

    QString databaseType() const override { return QStringLiteral("STANDARD"); }
    QString defaultDriverProperty() const override { return m_defaultDriver; }
    QString langDriverName() const override { return {}; }
    QString directory() const override { return m_path; }

    std::unique_ptr<EngineDatabase> reopen() const override
    {
        auto copy = std::make_unique<DesktopDirectory>(m_path, m_defaultDriver);
        copy->setPassThruMode(passThruMode());
        return copy;
    }

    QStringList tableNames() override
    {
        return QDir(m_path).entryList({QStringLiteral("*.db"), QStringLiteral("*.dbf"), QStringLiteral("*.DB"),
                                       QStringLiteral("*.DBF")},
                                      QDir::Files, QDir::Name | QDir::IgnoreCase);
    }

    TableSchema readTable(const QString &name, const TablePasswords &passwords) override
    {
        const QString file = QFileInfo(name).isAbsolute() ? name : QDir(m_path).filePath(name);
        if (!QFileInfo::exists(file))
            throw EngineError(QStringLiteral("Table does not exist: %1").arg(QDir::toNativeSeparators(file)));
        if (file.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            return desktop::readDbase(file);
        return desktop::readParadox(file, passwords);
    }

private:
    QString m_path;
    QString m_defaultDriver;
};

} // namespace

std::unique_ptr<EngineDatabase> openDesktopDirectory(const QString &path, const QString &defaultDriver)
{
    if (!QFileInfo(path).isDir())
        throw EngineError(QStringLiteral("Directory does not exist: %1").arg(QDir::toNativeSeparators(path)));
    return std::make_unique<DesktopDirectory>(QDir(path).absolutePath(), defaultDriver);
}

} // namespace vess
