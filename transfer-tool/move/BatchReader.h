#pragma once

#include "move/CellBatch.h"
#include "move/TableMoves.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vess {

class CellConversion;

// Reads a source forward once and turns its rows into batches for an SQL
// target on a thread of its own, while the batch before is written: a row
// the cell conversion takes goes as cells, any other the converted way; a
// row whose value the target cannot take is kept in the batch with its
// reason. A batch ends at its number of rows or its bytes, whichever comes
// first; one waits at most, so memory stays flat.
class BatchReader
{
public:
    BatchReader(SourceRows &source, CellConversion *cells, const RowConversion &conversion, qint64 batchBytes);
    // Stops the reading and waits for its thread.
    ~BatchReader();

    // The next batch, the caller's until the next call; null after the
    // last. Throws what stopped the reading.
    CellBatch *next();

private:
    void read();
    // Hands a full batch over and waits for an empty one; null when stopped.
    CellBatch *handOver(CellBatch *full);

    SourceRows &m_source;
    CellConversion *m_cells;
    const RowConversion &m_conversion;
    qint64 m_batchBytes;

    std::vector<std::unique_ptr<CellBatch>> m_batches;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<CellBatch *> m_full;
    std::vector<CellBatch *> m_empty;
    CellBatch *m_taken = nullptr;   // the caller's
    bool m_finished = false;        // the last batch is among the full ones
    bool m_stopped = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace vess
