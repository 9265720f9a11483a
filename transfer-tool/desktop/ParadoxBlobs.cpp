/*
 * Fetches the value of a blob field, starting from the bytes its record keeps, and completes .mb
 * files after writing. value() decides whether the value lies in the record itself or in the .mb
 * file, follows the address to a block of its own (type 2) or to a slot in a shared one (type 3),
 * and compares the size found there with the record's. Its file reads pass through bytesAt(),
 * which checks the range and decrypts. finishWrittenFile() must run once, after pxlib has closed
 * the file.
 */
#include "desktop/ParadoxBlobs.h"

#include "core/EngineError.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

// The chunk ciphers of pxlib; its header does not declare them.
extern "C" void px_decrypt_mb_block(unsigned char *src, unsigned char *dest, unsigned long encryption,
                                    unsigned long blocksize);
extern "C" void px_encrypt_mb_block(unsigned char *src, unsigned char *dest, unsigned long encryption,
                                    unsigned long blocksize);

namespace vess {

namespace {

constexpr int chunk = 256;          // encryption works on 256-byte chunks
constexpr int blockSize = 4096;     // .mb files are made of 4 kB blocks
constexpr int singleHeader = 9;     // type 2: type, block count, size, modification number
constexpr int subHeader = 12;       // type 3: header ahead of the 64 blob pointers
constexpr int pointerSize = 5;

quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

} // namespace

ParadoxBlobFile::ParadoxBlobFile(const QString &blobPath, quint32 encryption, const QString &tablePath)
    : m_path(blobPath), m_tablePath(tablePath), m_encryption(encryption)
{
    // An empty path is no error yet: a table whose values are blank or fit in the record is read
    // without a .mb file, and value() complains at the first one that needs it.
    if (!m_path.isEmpty()) {
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::ReadOnly))
            throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(m_path), m_file.errorString()));
    }
}

void ParadoxBlobFile::damaged(const QString &why) const
{
    throw EngineError(QStringLiteral("%1 is not a usable blob file: %2").arg(QDir::toNativeSeparators(m_path), why),
                      EngineError::Malformed);
}

QByteArray ParadoxBlobFile::bytesAt(qint64 offset, qint64 length)
{
    if (offset < 0 || length < 0 || offset + length > m_file.size())
        damaged(QStringLiteral("a value lies beyond the end of the file"));
    if (m_encryption == 0) {
        m_file.seek(offset);
        const QByteArray bytes = m_file.read(length);
        if (bytes.size() != length)
            damaged(m_file.errorString());
        return bytes;
    }
    // Decrypt the whole chunks that hold the range.
    const qint64 first = offset / chunk * chunk;
    // For 10 bytes at offset 300, first is 256 and end is (310 + 255) / 256 * 256 = 512: one chunk
    // is read and mid(44, 10) picks the range out.
    const qint64 end = (offset + length + chunk - 1) / chunk * chunk;
    m_file.seek(first);
    QByteArray bytes = m_file.read(end - first);
    // A last chunk cut short by the end of the file is filled with zeros, because the cipher takes
    // 256 bytes at a time.
    if (bytes.size() < end - first)
        bytes.append(QByteArray(end - first - bytes.size(), '\0'));
    auto *data = reinterpret_cast<unsigned char *>(bytes.data());
    px_decrypt_mb_block(data, data, m_encryption, static_cast<unsigned long>(bytes.size()));
    return bytes.mid(offset - first, length);
}

std::optional<QByteArray> ParadoxBlobFile::value(const char *field, int length, bool graphic)
{
    if (length < 10)
        damaged(QStringLiteral("a blob field is shorter than 10 bytes"));
    // The last 10 bytes hold the address (4), the size (4) and 2 bytes not looked at here; what
    // comes before them is room for the value. A field of 240 bytes thus keeps values of up to 230
    // bytes in the record.
    const int leader = length - 10;
    const char *tail = field + leader;
    const quint32 place = le32(tail);
    const qint64 size = le32(tail + 4);
    const int skip = graphic ? paradoxblobs::graphicPrefixLength : 0;
    const qint64 valueSize = size - skip;
    if (size == 0 || valueSize <= 0)
        return std::nullopt;
    if (size <= leader)  // small values stay in the record
        return QByteArray(field + skip, int(valueSize));
    if (m_path.isEmpty()) {
        // The .mb file as it would be named beside the table.
        const QFileInfo table(m_tablePath);
        const QString mb = table.completeBaseName() + (table.suffix() == table.suffix().toLower() ? QStringLiteral(".mb") : QStringLiteral(".MB"));
        throw EngineError(QStringLiteral("%1: its file %2 is missing")
                              .arg(QDir::toNativeSeparators(table.absoluteFilePath()), QDir::toNativeSeparators(table.absoluteDir().filePath(mb))),
                          EngineError::Malformed);
    }
    // The address packs two things: 0x00002005 is offset 0x2000 and index 5, whose pointer lies at
    // 8192 + 12 + 5 * 5 = 8229.
    const qint64 offset = place & 0xFFFFFF00u;
    const int index = int(place & 0xFF);
    if (offset == 0)
        damaged(QStringLiteral("a value points to the header block"));
    const QByteArray head = bytesAt(offset, 3);
    switch (uchar(head.at(0))) {
    case 2: {
        if (index != 0xFF)
            damaged(QStringLiteral("a single-value block is addressed by an index"));
        const QByteArray header = bytesAt(offset, singleHeader);
        if (le32(header.constData() + 3) != size)
            damaged(QStringLiteral("a value does not have the size its record gives"));
        return bytesAt(offset + singleHeader + skip, valueSize);
    }
    case 3: {
        if (index >= 64)
            damaged(QStringLiteral("a blob pointer index is out of range"));
        const QByteArray pointer = bytesAt(offset + subHeader + index * pointerSize, pointerSize);
        const int start = uchar(pointer.at(0));
        const int paragraphs = uchar(pointer.at(1));
        const int rest = uchar(pointer.at(4));
        // The pointer counts 16-byte paragraphs, with the bytes of the last one apart: 100 bytes
        // are 7 paragraphs with rest 4, as 6 * 16 + 4 = 100. The value must also end within its 4
        // kB block.
        if (start == 0 || paragraphs == 0 || qint64(paragraphs - 1) * 16 + rest != size
            || qint64(start) * 16 + size > blockSize)
            damaged(QStringLiteral("a blob pointer does not match its value"));
        return bytesAt(offset + qint64(start) * 16 + skip, valueSize);
    }
    default:
        damaged(QStringLiteral("a value points to a block of type %1").arg(uchar(head.at(0))));
    }
}

namespace paradoxblobs {

void finishWrittenFile(const QString &blobPath, quint32 encryption)
{
    QFile file(blobPath);
    if (!file.open(QIODevice::ReadWrite))
        throw EngineError(QStringLiteral("%1 cannot be completed: %2").arg(QDir::toNativeSeparators(blobPath), file.errorString()));
    QByteArray bytes = file.readAll();
    // 5000 bytes become 8192; a file of whole blocks gets nothing more. Padding comes first, so
    // that the cipher sees whole chunks and the zeros are encrypted with the rest.
    const qsizetype whole = (bytes.size() + blockSize - 1) / blockSize * blockSize;
    bytes.append(QByteArray(whole - bytes.size(), '\0'));
    if (encryption != 0) {
        auto *data = reinterpret_cast<unsigned char *>(bytes.data());
        px_encrypt_mb_block(data, data, encryption, static_cast<unsigned long>(bytes.size()));
    }
    file.seek(0);
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EngineError(QStringLiteral("%1 cannot be completed: %2").arg(QDir::toNativeSeparators(blobPath), file.errorString()));
}

QByteArray graphicPrefix(int pictureLength)
{
    QByteArray prefix(graphicPrefixLength, '\0');
    qToLittleEndian<quint32>(quint32(pictureLength), prefix.data() + 4);
    return prefix;
}

} // namespace paradoxblobs

} // namespace vess
