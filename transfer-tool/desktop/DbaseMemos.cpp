/*
 * Fetches memo contents from the file beside a dBASE or FoxPro table. The constructor picks the
 * layout from the table's version byte and the block size from the memo file's header; memo() then
 * turns a field's digits into a byte offset and reads by that layout. File bytes come through
 * read(), which refuses ranges outside the file by way of damaged().
 */
#include "desktop/DbaseMemos.h"

#include "core/EngineError.h"

#include <QDir>
#include <QtEndian>

namespace vess {

DbaseMemoFile::DbaseMemoFile(const QString &path, unsigned char version)
    : m_path(path),
      m_kind(version == 0x83 ? Kind::DbaseIII : version == 0xF5 ? Kind::FoxPro : Kind::DbaseIV)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), m_file.errorString()));
    const QByteArray header = read(0, 32);
    if (m_kind == Kind::FoxPro)
        m_blockSize = qFromBigEndian<quint16>(header.constData() + 6);
    else if (m_kind == Kind::DbaseIV)
        m_blockSize = qFromLittleEndian<quint16>(header.constData() + 20);
    // A header size of 0 falls back to 512; dBASE III takes no size from the header.
    if (m_blockSize <= 0)
        m_blockSize = 512;
}

void DbaseMemoFile::damaged(const QString &why) const
{
    throw EngineError(QStringLiteral("%1 is not a usable memo file: %2").arg(QDir::toNativeSeparators(m_path), why),
                      EngineError::Malformed);
}

QByteArray DbaseMemoFile::read(qint64 offset, qint64 length)
{
    if (offset < 0 || length < 0 || offset + length > m_file.size())
        damaged(QStringLiteral("a memo lies beyond the end of the file"));
    m_file.seek(offset);
    return m_file.read(length);
}

QByteArray DbaseMemoFile::memo(const QByteArray &field)
{
    const QByteArray digits = field.trimmed();
    if (digits.isEmpty())
        return {};
    bool ok = false;
    const qint64 block = digits.toLongLong(&ok);
    if (!ok || block < 0)
        damaged(QStringLiteral("a record holds the memo block \"%1\"").arg(QString::fromLatin1(digits)));
    // Block 0 is the file's header, so it stands for no memo.
    if (block == 0)
        return {};
    const qint64 offset = block * m_blockSize;
    switch (m_kind) {
    case Kind::DbaseIII: {
        // The memo runs to its end mark; read block by block until it comes.
        QByteArray text;
        for (qint64 at = offset;; at += m_blockSize) {
            // The last block may be short, so the length is cut to what remains; a start past the
            // end makes it negative, which read() refuses.
            const QByteArray part = read(at, qMin<qint64>(m_blockSize, m_file.size() - at));
            const qsizetype end = part.indexOf('\x1A');
            if (end >= 0)
                return text + part.left(end);
            text += part;
            if (at + m_blockSize >= m_file.size())
                damaged(QStringLiteral("a memo has no end mark"));
        }
    }
    case Kind::DbaseIV: {
        const QByteArray head = read(offset, 8);
        if (uchar(head.at(0)) != 0xFF || uchar(head.at(1)) != 0xFF)
            damaged(QStringLiteral("a memo block has no memo header"));
        // This length counts the 8-byte head: 108 means 100 bytes of memo.
        const qint64 length = qFromLittleEndian<quint32>(head.constData() + 4);
        if (length < 8)
            damaged(QStringLiteral("a memo has a damaged length"));
        return read(offset + 8, length - 8);
    }
    case Kind::FoxPro: {
        const QByteArray head = read(offset, 8);
        // Here the length is big-endian and leaves out the head: 100 means 100 bytes after it.
        return read(offset + 8, qFromBigEndian<quint32>(head.constData() + 4));
    }
    }
    return {};
}

} // namespace vess
