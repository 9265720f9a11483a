#include "desktop/DbaseTableFile.h"

#include "desktop/DesktopFormat.h"

#include "core/EngineError.h"
#include "desktop/DesktopFileHelpers.h"
#include "drivers/Drivers.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace vess {

using namespace deskfile;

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
    checkTableFits(dbaseFormat(), QDir::toNativeSeparators(path), fields);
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

} // namespace vess
