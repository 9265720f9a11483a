#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vess {

// Reads the memos of a dBASE table from its .dbt (dBASE III and IV) or .fpt
// (FoxPro) file, every block number and length checked against the file.
class DbaseMemoFile
{
public:
    // version: the first byte of the .dbf header.
    DbaseMemoFile(const QString &path, unsigned char version);

    // The memo the field's block number points to; empty for a blank field.
    QByteArray memo(const QByteArray &field);

private:
    [[noreturn]] void damaged(const QString &why) const;
    QByteArray read(qint64 offset, qint64 length);

    enum class Kind { DbaseIII, DbaseIV, FoxPro };
    QString m_path;
    QFile m_file;
    Kind m_kind;
    int m_blockSize = 512;
};

} // namespace vess
