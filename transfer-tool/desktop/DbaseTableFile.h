#pragma once

#include "desktop/DesktopField.h"
#include "drivers/LanguageDrivers.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>

namespace vess {

class FileBlockWriter;

// A new dBASE III table (.dbf, and a .dbt when it has memo fields), written
// by our own code record by record. Each record is built in place, blank,
// at the end of the pending block, and then kept or dropped; records and
// memos go to their files in 64 kB blocks, written on a thread of their own
// while the next block is built.
class DbaseTableFile
{
public:
    // Replaces a table of the same name; throws EngineError for a field it
    // cannot write.
    DbaseTableFile(const QString &path, const QList<DesktopField> &fields, const LanguageDriver &language);
    ~DbaseTableFile();

    const QString &path() const { return m_path; }
    const LanguageDriver &language() const { return m_language; }
    // The fields as stored: dates 8 wide, logicals 1, memos 10.
    const QList<DesktopField> &fields() const { return m_fields; }
    // Where each field's bytes start in a record.
    int offsetOf(int field) const { return m_offsets.at(field); }

    // A new record, every field blank; valid until the record is kept or
    // dropped. Throws EngineError when the table is closed.
    char *beginRecord();
    void keepRecord();
    void dropRecord();
    // Stores a memo's bytes; the number of its first block goes into the
    // record. Throws EngineError for a memo the format cannot end.
    quint32 appendMemo(const char *bytes, qsizetype size, const QString &field);

    void close();

private:
    void flush();
    void createMemoFile();
    QByteArray memoHeader() const;
    void flushMemos();
    void writeAt(QFile &file, qint64 at, QByteArray bytes, const char *what);

    QString m_path;
    QList<DesktopField> m_fields;
    QList<int> m_offsets;
    LanguageDriver m_language;
    QFile m_file;
    bool m_open = false;   // the files are written by the block writer's thread
    int m_headerLength = 0;
    int m_recordLength = 0;
    quint32 m_count = 0;
    QByteArray m_pending;        // records not yet in the file
    quint32 m_pendingCount = 0;
    qsizetype m_recordStart = -1;
    bool m_hasMemo = false;
    QFile m_memo;
    quint32 m_nextBlock = 1;
    quint32 m_memoFlushed = 1;   // the first block not yet in the file
    QByteArray m_memoPending;
    // Declared last: it is done with the files before they close.
    std::unique_ptr<FileBlockWriter> m_writer;
};

} // namespace vess
