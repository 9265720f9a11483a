#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace vess {

// Reads memo, binary and graphic values of a Paradox table from its record
// and its .mb file. Every offset and length is checked against the file, so
// a damaged .mb gives an error naming it instead of a read past its end.
class ParadoxBlobFile
{
public:
    // blobPath may be empty when the table has no .mb file; encryption is
    // the table header's key (0 for a table without password); tablePath
    // names the table when its .mb file is missing.
    ParadoxBlobFile(const QString &blobPath, quint32 encryption, const QString &tablePath = {});

    // The value of one field: the field's bytes in the record. Nothing for a
    // blank field. Throws EngineError (Malformed) naming the .mb file.
    std::optional<QByteArray> value(const char *field, int length, bool graphic);

private:
    QByteArray bytesAt(qint64 offset, qint64 length);
    [[noreturn]] void damaged(const QString &why) const;

    QString m_path;
    QString m_tablePath;
    QFile m_file;
    quint32 m_encryption;
};

namespace paradoxblobs {

// Completes a .mb file written through pxlib: pads it to whole 4 kB blocks
// and, for a table with a password, encrypts it as the table is.
void finishWrittenFile(const QString &blobPath, quint32 encryption);

// Graphic values carry 8 bytes ahead of the picture in the .mb file.
QByteArray graphicPrefix(int pictureLength);
inline constexpr int graphicPrefixLength = 8;

} // namespace paradoxblobs

} // namespace vess
