#pragma once

#include "move/ValueCells.h"
#include "move/ValueConverter.h"

#include <QVariant>

#include <memory>
#include <vector>

namespace vess {

// What a row of values holds in memory on its way, near enough to bound a
// batch: each value as read and as converted, texts and bytes with their
// allocation.
qint64 heldBytes(const QVariantList &values);

// A batch of rows on their way into an SQL target, in source order: rows of
// cells already in the form the target takes, their texts and bytes copied
// into the batch, and rows that went the converted way as QVariants.
class CellBatch
{
public:
    explicit CellBatch(int columns) : m_columns(columns) {}

    int columns() const { return m_columns; }
    int size() const { return int(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    // The memory the rows hold, near enough to bound a batch: a row and
    // its cells, their texts as their UTF-16 would take, bytes as they are;
    // converted rows as heldBytes() counts them.
    qint64 bytes() const { return m_held; }
    // Empties the batch, keeping its memory for the next.
    void clear();

    void append(int rowNumber, const Cell *cells);
    // Takes the row's values; row keeps memory to be filled again.
    void appendConverted(PendingRow &row);

    // A row read before the batch's rows that the target cannot take, with
    // its reason, for the thread that tells the problems.
    struct Refused {
        PendingRow row;
        QString why;
        bool unencodable = false;
    };
    void refuse(const PendingRow &row, const QString &why, bool unencodable)
    {
        m_refused.push_back({row, why, unencodable});
        m_held += heldBytes(row.source);
    }
    const std::vector<Refused> &refused() const { return m_refused; }
    // The source's rows read when the batch was closed.
    int rowsRead = 0;

    int rowNumber(int row) const { return m_rows[size_t(row)].number; }
    // The converted row, or null for a row of cells.
    const PendingRow *converted(int row) const
    {
        const int at = m_rows[size_t(row)].converted;
        return at < 0 ? nullptr : &m_converted[size_t(at)];
    }
    Cell cell(int row, int column) const;
    // The row as the problem tables keep it.
    PendingRow pending(int row) const;

private:
    // A cell with its text or bytes as an offset into the batch's bytes,
    // which move as they grow.
    struct Stored {
        Cell::Kind kind;
        int size;
        union {
            qint64 integer;
            double real;
            size_t offset;
        };
    };
    struct Row {
        int number;
        int converted;   // index into m_converted, -1 for cells
        size_t first;    // of its cells
    };

    int m_columns;
    std::vector<Row> m_rows;
    std::vector<Stored> m_cells;
    std::unique_ptr<char[]> m_bytes;   // not cleared on growing, unlike a vector's
    size_t m_capacity = 0;
    size_t m_used = 0;
    qint64 m_held = 0;   // bytes()
    std::vector<PendingRow> m_converted;
    size_t m_convertedUsed = 0;
    std::vector<Refused> m_refused;
};

} // namespace vess
