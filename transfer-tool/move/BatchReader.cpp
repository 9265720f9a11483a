/*
 * Runs a producer thread that fills batches from the source and passes them to the one consumer
 * calling next(). Two batches circulate between m_empty, the reading thread, m_full and m_taken,
 * and each is owned by one side at a time, so its contents are touched without the lock. The lock
 * guards the lists and flags, and one condition variable signals changes in both directions. A
 * failure on the thread is stored and rethrown in next().
 */
#include "move/BatchReader.h"

#include "move/CellConversion.h"
#include "move/SourceRows.h"

namespace vess {

namespace {

// One batch filled while the one before is written.
constexpr int batchesOnTheWay = 2;

} // namespace

BatchReader::BatchReader(SourceRows &source, CellConversion *cells, const RowConversion &conversion, qint64 batchBytes)
    : m_source(source), m_cells(cells), m_conversion(conversion), m_batchBytes(batchBytes)
{
    for (int i = 0; i < batchesOnTheWay; ++i) {
        m_batches.push_back(std::make_unique<CellBatch>(int(conversion.columns.size())));
        m_empty.push_back(m_batches.back().get());
    }
    // Started last, since read() takes its first batch from m_empty at once.
    m_thread = std::thread([this] { read(); });
}

BatchReader::~BatchReader()
{
    {
        // Set under the lock, so that handOver() cannot miss it between testing its condition and
        // going to sleep.
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stopped = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

CellBatch *BatchReader::next()
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Asking for the next batch gives the last one back, which may wake a reader waiting in
    // handOver().
    if (m_taken) {
        m_taken->clear();
        m_empty.push_back(m_taken);
        m_taken = nullptr;
        m_changed.notify_all();
    }
    m_changed.wait(lock, [this] { return !m_full.empty() || m_finished; });
    if (m_full.empty()) {
        // Told only once m_full is drained, so batches completed before the failure still reach
        // the caller.
        if (m_failure)
            std::rethrow_exception(m_failure);
        return nullptr;
    }
    m_taken = m_full.front();
    m_full.pop_front();
    return m_taken;
}

CellBatch *BatchReader::handOver(CellBatch *full)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_full.push_back(full);
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_empty.empty() || m_stopped; });
    if (m_stopped)
        return nullptr;
    CellBatch *empty = m_empty.back();
    m_empty.pop_back();
    return empty;
}

void BatchReader::read()
{
    CellBatch *batch = nullptr;
    try {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            batch = m_empty.back();
            m_empty.pop_back();
        }
        std::vector<Cell> converted(m_conversion.columns.size());
        PendingRow row;
        int read = 0;
        // A row the target cannot take stays with the batch to be told, and
        // counts towards its bytes, not its rows.
        const auto take = [&] {
            bool unencodable = false;
            if (const std::optional<QString> why = convertValues(m_conversion, row, &unencodable)) {
                batch->refuse(row, *why, unencodable);
                return false;
            }
            batch->appendConverted(row);
            return true;
        };
        for (;;) {
            if (m_source.givesCells()) {
                const Cell *in = m_source.nextCells();
                if (!in)
                    break;
                // Counted before conversion, so refused rows have numbers too.
                ++read;
                if (m_cells && m_cells->convert(in, converted.data())) {
                    batch->append(read, converted.data());
                } else {
                    m_source.variants(in, &row.source);
                    row.rowNumber = read;
                    take();
                }
            } else {
                if (!m_source.next(&row.source))
                    break;
                row.rowNumber = ++read;
                take();
            }
            // With batchRows 100 and 3 rows refused, the first batch closes after 103 rows read,
            // unless its bytes end it sooner.
            if (batch->size() == m_conversion.batchRows || batch->bytes() >= m_batchBytes) {
                // Set before handing over, as the batch then belongs to the other thread.
                batch->rowsRead = read;
                if (!(batch = handOver(batch)))
                    return;
            }
        }
        // The last batch goes over even without rows, for its refused ones and the final count.
        batch->rowsRead = read;
        const std::lock_guard<std::mutex> lock(m_lock);
        m_full.push_back(batch);
        m_finished = true;
    } catch (...) {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_failure = std::current_exception();
        m_finished = true;
    }
    m_changed.notify_all();
}

} // namespace vess
