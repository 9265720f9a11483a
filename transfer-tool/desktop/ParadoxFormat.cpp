/*
 * Reads and writes Paradox tables through pxlib, with checks of its own around the library.
 * Reading goes through openParadox(): the header and the chain of blocks are verified from the raw
 * bytes, then the password, and only then does pxlib get the stream. readParadox() makes a schema
 * of the result and ParadoxRecords walks the records. ParadoxWriter goes the other way, filling
 * one record buffer for each append() and completing the .mb file after pxlib has let go of it.
 * ParadoxFormat offers all this to callers that know only DesktopFormat. Reader and writer step
 * through a record by field lengths, so both depend on the same layout.
 */
#include "desktop/DesktopFormat.h"
#include "desktop/DesktopTables.h"

#include "core/EngineError.h"
#include "core/VessmarkTexts.h"
#include "desktop/DesktopFileHelpers.h"
#include "desktop/ParadoxBlobs.h"
#include "desktop/ParadoxStreamCache.h"
#include "drivers/Drivers.h"
#include "move/DecimalText.h"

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
#include <cstdio>
#include <cstring>
#include <optional>

// Declared by hand, so the signatures must match those in pxlib: with C linkage the linker does
// not notice a difference.
extern "C" unsigned long px_passwd_checksum(const char *password);
extern "C" void px_decrypt_db_block(unsigned char *src, unsigned char *dest, unsigned long encryption,
                                    unsigned long blocksize, unsigned long blockno);

namespace vess {

using namespace deskfile;

namespace {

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
    int recordSize = 0;
    int headerSize = 0;
    int blockSize = 0;
    int fileBlocks = 0;
    int firstBlock = 0;
};

// The key the blocks are encrypted with: the header's, or the data header's
// when the header holds the marker.
quint32 paradoxKey(const QByteArray &h, int version)
{
    // The word at 0x25 is the key itself unless it is the marker 0xFF00FF00 in a table of version
    // 5 or later. The word at 0x5C ends at 0x60, within the 0x78 bytes the caller has made sure
    // of.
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
    // Blocks are numbered from 1 and 0 ends the chain, hence one entry more than there are blocks.
    // A block met twice means a loop.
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
        // Only the 6-byte head matters here, so decrypting the first 256 bytes is enough; the
        // block's number goes into the cipher too.
        if (key != 0)
            px_decrypt_db_block(reinterpret_cast<unsigned char *>(head.data()), reinterpret_cast<unsigned char *>(head.data()),
                                key, 256, ulong(block));
        // The word at 4 is where the last record starts, counted from the first. With records of
        // 50 bytes, three records give 100, and 100 / 50 + 1 = 3; an empty block holds -50, which
        // gives 0. That is why the value is signed and may go down to minus one record.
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
    // The header must have room for what pxlib reads from it. A version 7 table with 10 fields
    // needs 120 + 20 + 4 + 40 + 79 = 263 bytes. The tests for recordSize and fields also keep the
    // divisions and the loop below sound.
    if (headerSize < 0x78 || headerSize % 0x800 != 0 || recordSize < 1 || fields < 1 || fields > 255
        || keyFields > fields || headerSize < fieldInfo + 2 * fields + 4 + 4 * fields + tableName)
        damaged(path, QStringLiteral("its header is damaged"));
    // A valid headerSize is at least 0x800, so a file that passes has that many bytes and h can
    // hold the field list: even 255 entries end at 0x78 + 510 = 630.
    if (size < qint64(headerSize) + qint64(fileBlocks) * blockKb * 1024)
        damaged(path, QStringLiteral("the file is truncated (%1 bytes)").arg(size));
    // An upper bound that ignores the unused end of each block: 4 blocks of 4 kB hold at most 4 *
    // 4090 / 100 = 163 records of 100 bytes. The exact count is compared once the chain has been
    // followed.
    if (records > quint64(fileBlocks) * quint64(blockKb * 1024 - 6) / quint64(recordSize))
        damaged(path, QStringLiteral("its record count is damaged"));
    int sum = 0;
    for (int i = 0; i < fields; ++i) {
        const int type = uchar(h.at(fieldInfo + 2 * i));
        const int length = uchar(h.at(fieldInfo + 2 * i + 1));
        // A length of 0 is allowed for BCD alone, whose entry is a number of decimals from 0 to 32
        // and not a length.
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
    header.recordSize = recordSize;
    header.headerSize = headerSize;
    header.blockSize = blockKb * 1024;
    header.fileBlocks = fileBlocks;
    header.firstBlock = firstBlock;
    // This comes last because it relies on what was checked above: it divides by recordSize and
    // works out file positions from headerSize and the block size.
    checkParadoxBlocks(path, headerSize, blockKb * 1024, recordSize, fileBlocks, firstBlock, records, header.key);
    return header;
}

struct PxErrors {
    QString first;
};

void pxError(pxdoc_t *, int type, const char *msg, void *data)
{
    auto *errors = static_cast<PxErrors *>(data);
    // Later messages often follow from the first failure, so the first one that is not a warning
    // is kept and the others are dropped.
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
        // pxlib goes first and the stream after it, since the library may still use the stream
        // while it closes the table. m_file is set only for reading; a table being written has its
        // stream from pxlib.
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
    // Stays ahead of m_doc: the constructor gives its address to pxlib, so it must exist by then.
    PxErrors m_errors;
    pxdoc_t *m_doc;
    FILE *m_file = nullptr;
};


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
    // With a 64-bit long, a key of 0x80000001 arrives as 0xFFFFFFFF80000001; the mask brings back
    // the 32 bits that the header holds.
    return quint32(doc->px_head->px_encryption & 0xFFFFFFFFul);
}

// The password is checked before pxlib reads a block: with a key it does not
// know, the blocks and their chain are noise.
PxHeader openParadox(PxDoc &doc, const QString &path, const TablePasswords &passwords)
{
    const PxHeader header = checkParadoxHeader(path);
    if (header.key != 0) {
        const LanguageDriver language = LanguageDriver::forCodePage(header.codePage).value_or(LanguageDriver::defaultDriver());
        bool known = false;
        // The header holds a checksum of the password, made from its bytes in the table's own
        // character set, so each candidate is encoded that way before the comparison. One that the
        // character set cannot express, or an empty one, does not count as a match.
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
    // Both must have found the same key. Otherwise pxlib would decrypt with another one than the
    // chain was checked with.
    if (tableKey(doc.get()) != header.key)
        damaged(path, QStringLiteral("its header is damaged"));
    return header;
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
    // Two bytes 80 05 give 0x8005, and flipping the top bit leaves 5. 7F FF becomes 0xFFFF, whose
    // top bit is set, so the bits above are filled and the result is -1. With 8 bytes there is
    // nothing to fill, and the test on bits avoids a shift by 64. Callers test isBlank() first, as
    // two zero bytes would read as -32768.
    quint64 value = 0;
    for (int i = 0; i < len; ++i)
        value = (value << 8) | uchar(p[i]);
    const int bits = 8 * len;
    value ^= quint64(1) << (bits - 1);
    return bits < 64 && (value >> (bits - 1)) ? qint64(value | (~quint64(0) << bits)) : qint64(value);
}

double pxDouble(const char *p)
{
    // pxInteger() flips the sign bit, and the second flip restores the bytes as stored. 1.0 is
    // stored as BFF0 and zeros, and clearing the top bit gives 3FF0; -1.0 is stored as 400F
    // followed by FF bytes, and inverting all bits gives BFF0 and zeros.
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
    // In the first byte, bit 0x80 set means positive and the low six bits are the decimals. With
    // 0xC2 and digits ending in 12345, the last two go behind the point and the leading zeros are
    // dropped, which gives "123.45".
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
    // With 32 decimals no digit is left of the point, and the text still needs a zero there.
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const QString text = decimals ? whole + QLatin1Char('.') + digits.right(decimals) : whole;
    return negative ? QLatin1Char('-') + text : text;
}

// What the values of a BCD field need. The format keeps a BCD field's
// decimals, not its digits: whether a field without decimals holds only
// 64-bit integers, and whether the others fit the 15 digits a double keeps,
// is read from its values.
struct BcdRoom {
    int offset = 0;     // in the record
    int decimals = 0;
    bool whole = true;
    bool doubleDigits = true;

    // Called for the field's value in each record; the flags start true and can only turn false,
    // so one value that does not fit decides for the whole field. Blank values decide nothing.
    // Damaged digits are not reported here but when ParadoxRecords reaches the record.
    void take(const char *p)
    {
        if (isBlank(p, 17))
            return;
        const bool negative = !(uchar(p[0]) & 0x80);
        char digits[32];
        for (int i = 0; i < 32; ++i) {
            const int nibble = i % 2 ? uchar(p[1 + i / 2]) & 0x0F : uchar(p[1 + i / 2]) >> 4;
            digits[i] = char('0' + (negative ? nibble ^ 0x0F : nibble));
        }
        const int integerPart = 32 - qMin(uchar(p[0]) & 0x3F, 32);
        int first = 0;
        while (first < integerPart && digits[first] == '0')
            ++first;
        const int integerDigits = integerPart - first;
        // Counted with the field's decimals: in a field with two, 1234567890123.45 needs 13 + 2 =
        // 15 digits and still fits, while one more digit before the point does not.
        doubleDigits = doubleDigits && integerDigits + decimals <= 15;
        if (!whole || decimals > 0)
            return;
        // Anything but zeros after the value's own point, or more than 19 digits before it, rules
        // out a 64-bit integer. At exactly 19 digits, comparing characters is comparing numbers,
        // as both sides have the same length; a negative value may reach one further than a
        // positive one.
        if (integerDigits > 19 || std::any_of(digits + integerPart, digits + 32, [](char c) { return c != '0'; }))
            whole = false;
        else if (integerDigits == 19)
            whole = std::memcmp(digits + first, negative ? "9223372036854775808" : "9223372036854775807", 19) <= 0;
    }
};

// Reads the table's data blocks, decrypted, into the rooms of its BCD fields.
void measureBcdFields(const QString &path, const PxHeader &header, QList<BcdRoom> &rooms)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    QByteArray block(header.blockSize, Qt::Uninitialized);
    // The chain was checked with the header: every block once, none outside the file.
    for (int number = header.firstBlock, seen = 0; number != 0 && seen < header.fileBlocks; ++seen) {
        if (!file.seek(qint64(header.headerSize) + qint64(number - 1) * header.blockSize)
            || file.read(block.data(), block.size()) != block.size())
            damaged(path, QStringLiteral("data block %1 cannot be read").arg(number));
        auto *bytes = reinterpret_cast<unsigned char *>(block.data());
        if (header.key != 0)
            px_decrypt_db_block(bytes, bytes, header.key, ulong(block.size()), ulong(number));
        // The same sum as in checkParadoxBlocks(): an empty block gives 0 records. The records
        // start behind the 6-byte head, so with 50 bytes each the third lies at 106.
        const int records = qint16(le16(block, 4)) / header.recordSize + 1;
        for (int r = 0; r < records; ++r) {
            const char *record = block.constData() + 6 + r * header.recordSize;
            for (BcdRoom &room : rooms)
                room.take(record + room.offset);
        }
        number = le16(block, 0);
    }
}

// A BCD value without decimals that a 64-bit integer holds, read straight
// from its digits; nothing for any other.
std::optional<qlonglong> pxBcdWhole(const char *p)
{
    if ((uchar(p[0]) & 0x3F) != 0)
        return std::nullopt;
    const bool negative = !(uchar(p[0]) & 0x80);
    quint64 magnitude = 0;
    for (int i = 0; i < 32; ++i) {
        int nibble = i % 2 ? uchar(p[1 + i / 2]) & 0x0F : uchar(p[1 + i / 2]) >> 4;
        if (negative)
            nibble ^= 0x0F;
        // The limit is 922337203685477580. A magnitude up to it, times 10 plus a digit of at most
        // 9, is at most 9223372036854775809, which an unsigned 64-bit number holds; the exact
        // range is tested after the loop.
        if (nibble > 9 || magnitude > (quint64(1) << 63) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + quint64(nibble);
    }
    if (magnitude > (negative ? quint64(1) << 63 : (quint64(1) << 63) - 1))
        return std::nullopt;
    // Negated as an unsigned number, so that -9223372036854775808, whose magnitude no qlonglong
    // holds, comes out without overflow.
    return negative ? qlonglong(0 - magnitude) : qlonglong(magnitude);
}

// A whole number into a BCD field without decimals, as pxlib lays one out:
// sign and decimals, then 32 digits right-aligned, inverted when negative.
void putBcdWhole(char *p, qlonglong n)
{
    // Writes 17 bytes at p. For -5 the first byte is 0x40, the next fifteen are 0xFF and the last
    // is 0xFA, the digits 0 and 5 inverted. Zero gets 0xC0 in front, so it is not all zero bytes
    // and does not read back as blank.
    const bool negative = n < 0;
    quint64 magnitude = negative ? 0 - quint64(n) : quint64(n);
    uchar nibbles[32] = {};
    for (int i = 31; i >= 0 && magnitude != 0; --i, magnitude /= 10)
        nibbles[i] = uchar(magnitude % 10);
    p[0] = char(negative ? 0x40 : 0xC0);
    const uchar flip = negative ? 0x0F : 0x00;
    for (int i = 0; i < 16; ++i)
        p[1 + i] = char(((nibbles[2 * i] ^ flip) << 4) | (nibbles[2 * i + 1] ^ flip));
}

QString bytesToText(const LanguageDriver &language, const char *data, int length)
{
    // Text shorter than its field is followed by zero bytes, and one that fills the field has
    // none, so the length bounds the search.
    const int used = int(qstrnlen(data, uint(length)));
    return language.decodeLenient(QByteArray(data, used));
}


// The records of a Paradox table, each read through pxlib from the file
// opened read-only; memos and pictures by our own reader of the .mb file.
class ParadoxRecords final : public desktop::RecordReader
{
public:
    // openParadox() must come first, since the language, the key and the field list are taken from
    // the opened document. A missing .mb file does not fail here, only at a value that is kept
    // there.
    ParadoxRecords(const QString &path, const TablePasswords &passwords) : m_path(path)
    {
        openParadox(m_doc, path, passwords);
        m_language = paradoxLanguage(m_doc.get());
        // pxlib trusts the offsets it finds in the .mb file.
        m_blobs.emplace(blobFileOf(path, "mb"), tableKey(m_doc.get()), path);
        // The list belongs to the pxlib document, so it is valid only as long as m_doc is open.
        m_fields = PX_get_fields(m_doc.get());
        m_count = PX_get_num_fields(m_doc.get());
        m_records = PX_get_num_records(m_doc.get());
        m_record.resize(PX_get_recordsize(m_doc.get()));
    }

    qint64 count() const override { return m_records; }

    // Each cell of row is assigned anew, a blank field getting a null QVariant, so a caller may
    // pass the same list again without values of the record before showing through. The count in
    // m_next goes up before the record is read, so a call after an error goes on with the next
    // one.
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
                // Stored as a one-byte integer: 0x81 is true and 0x80 false, which leaves 0x00 for
                // blank.
                if (!isBlank(p, len))
                    v = pxInteger(p, 1) != 0;
                break;
            case drivers::px::Date:
                if (!isBlank(p, len)) {
                    int y, m, d;
                    // Dates count days with 1 January of year 1 as day 1; adding 1721425 makes
                    // that the serial day number pxlib converts. ParadoxWriter::append() subtracts
                    // the same number, and the two must stay equal.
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
                    // Milliseconds on the same day count: 129600000 is day 1 with 43200000 left
                    // over, so noon of 1 January of year 1. A fraction of a millisecond is cut
                    // off.
                    const qint64 ms = qint64(pxDouble(p));
                    int y, m, d;
                    PX_SdnToGregorian(long(ms / 86400000) + 1721425, &y, &m, &d);
                    v = QDateTime(QDate(y, m, d), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
                }
                break;
            case drivers::px::Bcd:
                if (!isBlank(p, len)) {
                    // A whole number as one, so that keys of integers sort as numbers.
                    if (const std::optional<qlonglong> whole = pxBcdWhole(p)) {
                        v = *whole;
                        break;
                    }
                    // Reached by values with decimals and by those beyond 64 bits; they stay text
                    // because a double would lose digits.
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
                // Only a plain memo becomes text. Formatted memos and the other kinds stay bytes,
                // and for a graphic the reader also takes off the 8 bytes ahead of the picture.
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

// The constructor creates the table and, when a field needs it, the .mb file; each append() then
// adds one record. close() reports what could not be written and must be the last call: append()
// uses the pxlib document, which is gone afterwards.
class ParadoxWriter : public DesktopTableWriter
{
public:
    ParadoxWriter(const QString &path, const QList<DesktopField> &fields, const LanguageDriver &language,
                  int primaryKeyFields, const QString &password)
        : m_path(path), m_fields(fields), m_language(language)
    {
        // Fields that do not fit are refused before the old table is removed, so that it survives
        // a refusal here.
        checkTableFits(paradoxFormat(), QDir::toNativeSeparators(path), fields);
        QFile::remove(path);
        pxdoc_t *doc = m_doc.get();
        // Memory and names come from the document's own allocator because pxlib keeps the list and
        // frees it with the document.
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
            // Encoded in the table's character set, as openParadox() does when it compares;
            // otherwise the same password would give another key on reading.
            const QByteArray bytes = encodedOrThrow(language, password, path);
            PX_set_parameter(doc, "password", bytes.constData());
            m_key = passwordKey(bytes);
        }
        PX_set_parameter(doc, "tablename", QFileInfo(path).completeBaseName().toLatin1().constData());
        // One .mb file serves all blob fields of the table, so the first one found creates it and
        // ends the loop. For "stock.v2.db" it is named "stock.v2.mb".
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
        // Zero bytes are how the format marks a blank field, so a null value needs no more than
        // being skipped, and nothing of the last record stays behind.
        m_record.fill('\0');
        char *p = m_record.data();
        for (int i = 0; i < m_fields.size(); ++i) {
            const DesktopField &f = m_fields.at(i);
            const int len = fieldLength(f);
            // value() gives a null QVariant past the end of the list, so a row that is too short
            // leaves its last fields blank.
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
                    if (f.decimals == 0 && (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)) {
                        putBcdWhole(p, v.toLongLong());
                        break;
                    }
                    // 32 digits, the field's decimals among them; a value they cannot hold is refused, not rounded.
                    const std::optional<DecimalText> digits = DecimalText::of(v);
                    std::optional<QByteArray> text = digits ? digits->fixed(f.decimals) : std::nullopt;
                    // With 2 decimals, 30 digits are left before the point; a value with 31 is
                    // refused.
                    if (!text || digits->integerDigits() > 32 - f.decimals)
                        throw EngineError(QStringLiteral("%1: the value %2 of %3 does not fit %4 decimals")
                                              .arg(QDir::toNativeSeparators(m_path), v.toString(), f.name).arg(f.decimals));
                    // pxlib finds the whole digits left of the point: without
                    // one it would store 0.
                    if (f.decimals == 0)
                        text->append('.');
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
                    // The length in the prefix is that of the picture alone, taken before the
                    // prefix is added. An empty picture still gets its 8 bytes and is stored;
                    // ParadoxBlobFile::value() takes them off, finds nothing left and reports it
                    // as blank.
                    if (f.type == drivers::px::Graphic)
                        bytes.prepend(paradoxblobs::graphicPrefix(int(bytes.size())));
                    // pxlib reads its own .mb while it places a value; the file
                    // is plain until close() encrypts it, so it must not decrypt.
                    const unsigned long key = doc->px_head->px_encryption;
                    doc->px_head->px_encryption = 0;
                    const int placed = bytes.isEmpty() ? 0 : PX_put_data_blob(doc, p, len, bytes.data(), int(bytes.size()));
                    // Put back before the result is looked at, so that a failed value does not
                    // leave the document without its key.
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
        // Asked after the loop because placing this record's blobs may itself have written to the
        // .mb stream.
        if ((m_tableCache && m_tableCache->failed()) || (m_blobCache && m_blobCache->failed()))
            throw EngineError(QStringLiteral("%1: records cannot be written").arg(QDir::toNativeSeparators(m_path)),
                              EngineError::WriteFailed);
        if (PX_put_record(doc, m_record.data()) < 0)
            throw EngineError(QStringLiteral("%1: a record cannot be written: %2").arg(QDir::toNativeSeparators(m_path), m_doc.error()));
    }

    void close() override
    {
        // A second call does nothing, which lets the destructor call close() after the caller has.
        // The document is released before the errors below are thrown, so a failed close() is not
        // tried again.
        if (!m_doc.doc)
            return;
        // Kept in two variables so that the .mb file's cache is finished even when the table's
        // fails.
        const bool tableWritten = !m_tableCache || m_tableCache->finish();
        const bool blobsWritten = !m_blobCache || m_blobCache->finish();
        m_doc.reset();
        if (!tableWritten || !blobsWritten)
            throw EngineError(QStringLiteral("%1: records cannot be written").arg(QDir::toNativeSeparators(m_path)),
                              EngineError::WriteFailed);
        // Has to follow the reset: pxlib must be done with the .mb file before it is read back,
        // padded and encrypted. Without a password m_key is 0 and it is only padded.
        if (!m_blobPath.isEmpty())
            paradoxblobs::finishWrittenFile(m_blobPath, m_key);
    }

private:
    static bool isBlob(int type)
    {
        return type == drivers::px::Memo || type == drivers::px::Binary || type == drivers::px::FmtMemo
               || type == drivers::px::Ole || type == drivers::px::Graphic;
    }
public:
    // The bytes a field takes in the record.
    static int fieldLength(const DesktopField &f)
    {
        // These must equal the lengths pxlib lays the record out with, as append() steps from
        // field to field by them. Sizes out of range are brought into it: an Alpha of 0 takes 1
        // byte and one of 300 takes 255. A blob field needs at least the 10 bytes of its address
        // and size.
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

private:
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


} // namespace

namespace desktop {

TableSchema readParadox(const QString &path, const TablePasswords &passwords)
{
    PxDoc doc;
    const PxHeader header = openParadox(doc, path, passwords);
    const LanguageDriver language = paradoxLanguage(doc.get());
    TableSchema s;
    s.props.name = path;
    s.props.tableType = QStringLiteral("PARADOX");
    s.props.langDriver = language.symbolicName();
    const pxfield_t *fields = PX_get_fields(doc.get());
    const int count = PX_get_num_fields(doc.get());
    int offset = 0;
    QList<BcdRoom> rooms;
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
            // Added in field order with the offset in the record; the loop over s.fields below
            // takes them off the front in that same order.
            rooms << BcdRoom{offset, f.units2};
        }
        offset += fields[i].px_flen;
        s.fields << f;
    }
    // BCD fields are 32 digits wide: those whose values fit a 64-bit integer
    // or a double's 15 digits are read as such, so that an integer or a
    // decimal comes back of its kind.
    if (!rooms.isEmpty()) {
        measureBcdFields(path, header, rooms);
        for (FieldDesc &f : s.fields) {
            if (f.type != drivers::px::Bcd)
                continue;
            const BcdRoom &room = rooms.takeFirst();
            f.wholeValues = room.decimals == 0 && room.whole;
            // A field whose values are all blank, or a table without records, keeps both flags
            // true and so counts as whole (without decimals) and as 15 digits wide.
            if (room.doubleDigits)
                f.units1 = 15;
        }
    }
    const int keyFields = doc.get()->px_head->px_primarykeyfields;
    if (keyFields > 0) {
        IndexDesc pk;
        pk.id = 1;
        pk.primary = pk.unique = pk.maintained = true;
        // The format stores only how many fields the key has, not which: they are the first ones
        // of the table, in order.
        for (int i = 1; i <= keyFields && i <= maxKeyFields; ++i)
            pk.keyFields << i;
        s.indexes << pk;
    }
    // Matches endings such as X01, Y2 or XG0, but not PX, the primary index, which is already
    // described by the key above. What matches is listed for the user instead of being dropped
    // silently.
    static const QRegularExpression secondary(QStringLiteral("^(X|Y|XG|YG)[0-9A-F]{1,2}$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString &file : companionFiles(path, secondary))
        s.unsupported << QStringLiteral("secondary index %1: not supported").arg(file);
    static const QRegularExpression val(QStringLiteral("^VAL$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &file : companionFiles(path, val))
        s.unsupported << QStringLiteral("validity checks and links in %1: not supported").arg(file);
    return s;
}

} // namespace desktop

std::unique_ptr<DesktopTableWriter> DesktopTableWriter::createParadox(const QString &path, const QList<DesktopField> &fields,
                                                                      const LanguageDriver &language, int primaryKeyFields,
                                                                      const QString &password)
{
    return std::make_unique<ParadoxWriter>(path, fields, language, primaryKeyFields, password);
}

namespace drivers {

namespace {

using L = Logical;

// The sizes repeat the upper bounds in ParadoxWriter::fieldLength(), 255 for Alpha and Bytes and
// 240 for memo and binary, so a change in one place needs the other.
QList<FieldTypeDesc> paradoxFieldTypes()
{
    using namespace px;
    return {
        fieldType(Alpha, "Alpha", L::String, 255),
        fieldType(Date, "Date", L::Date),
        fieldType(Short, "Short", L::Int16),
        fieldType(Long, "Long Integer", L::Int32),
        fieldType(Money, "Money", L::Money),
        fieldType(Number, "Number", L::Float),
        fieldType(Logical, "Logical", L::Bool),
        fieldType(Memo, "Memo", L::Memo, 240),
        fieldType(Binary, "Binary", L::Blob, 240),
        fieldType(FmtMemo, "Formatted Memo", L::FmtMemo, 240),
        fieldType(Ole, "OLE", L::Ole, 240),
        fieldType(Graphic, "Graphic", L::Graphic, 240),
        fieldType(Time, "Time", L::Time),
        fieldType(Timestamp, "TimeStamp", L::Timestamp),
        fieldType(AutoInc, "Autoincrement", L::AutoInc),
        fieldType(Bcd, "BCD", L::Bcd, 32, 32),
        fieldType(Bytes, "Bytes", L::Bytes, 255),
    };
}

NameRules paradoxNameRules()
{
    NameRules r;
    r.maxTable = 25;
    r.maxField = 25;
    r.maxIndex = 25;
    r.sqlIdentifiers = false;
    r.forbidden = QStringLiteral("[]{}()#|\"\\/:*?<>");
    return r;
}

QList<TypeCell> paradoxTypeMap()
{
    // Among the field types above none is a 64-bit integer, so Int64 goes into a BCD of 20 digits
    // without decimals, enough for the 19 that such a number can have. ParadoxFormat::logicalOf()
    // turns it back on reading.
    return {
        {L::String, "Alpha:*:0"}, {L::Memo, "Memo:1:0"}, {L::FmtMemo, "Formatted Memo:1:0"}, {L::Int16, "Short"},
        {L::Int32, "Long Integer"}, {L::Int64, "BCD:20:0"},
        {L::AutoInc, "Autoincrement"}, {L::Float, "Number"}, {L::Money, "Money"}, {L::Bcd, "BCD:*:*"},
        {L::Bool, "Logical"}, {L::Date, "Date"}, {L::Time, "Time"}, {L::Timestamp, "TimeStamp"},
        {L::Blob, "Binary:1:0"}, {L::Bytes, "Bytes:*:0"}, {L::VarBytes, "Bytes:*:0"}, {L::Ole, "OLE:1:0"},
        {L::Graphic, "Graphic:1:0"}, {L::LockInfo, "Bytes:*:0"},
    };
}

} // namespace

} // namespace drivers

namespace {

class ParadoxFormat final : public DesktopFormat
{
public:
    QString extension() const override { return QStringLiteral(".db"); }
    // The last alternative covers the same secondary indexes that readParadox() reports; keep the
    // two patterns in step.
    QString companionSuffixes() const override { return QStringLiteral("mb|px|val|tv|fam|[xy]g?[0-9a-f]{1,2}"); }
    QList<FieldTypeDesc> fieldTypes() const override { return drivers::paradoxFieldTypes(); }
    NameRules nameRules() const override { return drivers::paradoxNameRules(); }
    QList<TypeCell> typeMap() const override { return drivers::paradoxTypeMap(); }
    TableSchema readSchema(const QString &path, const TablePasswords &passwords) const override
    {
        return desktop::readParadox(path, passwords);
    }
    std::unique_ptr<desktop::RecordReader> openRecords(const QString &path, const TablePasswords &passwords) const override
    {
        return std::make_unique<ParadoxRecords>(path, passwords);
    }
    std::unique_ptr<DesktopTableWriter> create(const QString &path, const QList<DesktopField> &fields, const LanguageDriver &language,
                                               int primaryKeyFields, const QString &password) const override
    {
        return DesktopTableWriter::createParadox(path, fields, language, primaryKeyFields, password);
    }
    Logical logicalOf(const FieldDesc &field, Logical declared) const override
    {
        // Undoes the mapping of Int64 to BCD. The field's definition alone cannot tell, so the
        // values measured by readParadox() decide: a single one with 25 digits leaves the field at
        // its declared type.
        return field.type == drivers::px::Bcd && field.units2 == 0 && field.wholeValues ? Logical::Int64 : declared;
    }
    int textFieldType() const override { return drivers::px::Alpha; }
    int memoFieldType() const override { return drivers::px::Memo; }
    QString fileFilter() const override { return text(txt::ParadoxFilter); }
    // The header counts fields in a word, Paradox itself takes 255.
    int maxFields() const override { return 255; }
    // A record lies within one data block, and pxlib writes blocks of 16 KB.
    int maxRecordBytes() const override { return 16 * 1024 - 6; }
    int recordBytes(const QList<DesktopField> &fields) const override
    {
        // Uses the writer's own lengths, so the sum is the size of the record that append() will
        // fill.
        int bytes = 0;
        for (const DesktopField &f : fields)
            bytes += ParadoxWriter::fieldLength(f);
        return bytes;
    }
};

} // namespace

const DesktopFormat &paradoxFormat()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const ParadoxFormat format;
    return format;
}

} // namespace vess
