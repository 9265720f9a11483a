/*
 * Stores a batch's rows in flat, reusable memory and keeps a running estimate of their size. Rows
 * of cells and converted rows share one ordered list, m_rows, whose entries point by index into
 * m_cells or m_converted. Text and bytes are copied into one growing buffer, so the caller's cells
 * need to last only for the call to append(). Clearing resets the counts but keeps the buffers for
 * the next filling.
 */
#include "move/CellBatch.h"

#include <cstring>

namespace vess {

namespace {

constexpr qint64 allocation = 48;
constexpr qint64 perValue = 2 * qint64(sizeof(QVariant));

// The UTF-16 units of UTF-8 text: its bytes that start a character, and a
// second unit for each beyond the first plane.
qint64 utf16Units(const char *text, int size)
{
    qint64 units = 0;
    for (int i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The three bytes of a euro sign give 1 unit; a four-byte emoji gives 2, one from each
        // line.
        units += (c & 0xC0) != 0x80;
        units += c >= 0xF0;
    }
    return units;
}

} // namespace

qint64 heldBytes(const QVariantList &values)
{
    qint64 bytes = 0;
    for (const QVariant &v : values) {
        // With a QVariant of 32 bytes, a text of 10 characters counts 64 + 48 + 20 = 132 bytes.
        bytes += perValue;
        if (v.typeId() == QMetaType::QString)
            bytes += allocation + static_cast<const QString *>(v.constData())->size() * qint64(sizeof(QChar));
        else if (v.typeId() == QMetaType::QByteArray)
            bytes += allocation + static_cast<const QByteArray *>(v.constData())->size();
    }
    return bytes;
}

void CellBatch::clear()
{
    m_rows.clear();
    m_cells.clear();
    m_used = 0;
    // The rows stay in m_converted, so appendConverted() can hand their lists back for refilling.
    m_convertedUsed = 0;
    m_held = 0;
    m_refused.clear();
    rowsRead = 0;
}

void CellBatch::append(int rowNumber, const Cell *cells)
{
    size_t room = 0;
    for (int i = 0; i < m_columns; ++i)
        room += size_t(cells[i].holdsBytes() ? cells[i].size : 0);
    // Never without a buffer: an empty text needs a pointer that is not null.
    if (!m_bytes || m_used + room > m_capacity) {
        // A first row with 10 bytes gets 4106; later growth at least doubles, so copying stays
        // rare.
        const size_t capacity = std::max(m_capacity * 2, m_used + room + 4096);
        auto grown = std::make_unique<char[]>(capacity);
        if (m_used > 0)
            std::memcpy(grown.get(), m_bytes.get(), m_used);
        m_bytes = std::move(grown);
        m_capacity = capacity;
    }
    // The start is stored because converted rows add no cells: with 3 columns, a cell row after
    // one cell row and one converted row starts at 3, not 6.
    m_rows.push_back({rowNumber, -1, m_cells.size()});
    m_held += qint64(sizeof(Row));
    for (int i = 0; i < m_columns; ++i) {
        const Cell &c = cells[i];
        Stored s;
        s.kind = c.kind;
        s.size = c.size;
        m_held += qint64(sizeof(Stored));
        if (c.holdsBytes()) {
            m_held += c.kind == Cell::Kind::Text ? qint64(sizeof(QChar)) * utf16Units(c.data, c.size) : c.size;
            s.offset = m_used;
            if (c.size > 0)
                std::memcpy(m_bytes.get() + m_used, c.data, size_t(c.size));
            m_used += size_t(c.size);
        } else {
            s.integer = c.integer;   // the double's bits alike
        }
        m_cells.push_back(s);
    }
}

void CellBatch::appendConverted(PendingRow &row)
{
    if (m_convertedUsed == m_converted.size())
        m_converted.emplace_back();
    PendingRow &kept = m_converted[m_convertedUsed];
    kept.rowNumber = row.rowNumber;
    // Swapping moves the values without copying and leaves row the lists of an earlier batch.
    kept.source.swap(row.source);
    kept.values.swap(row.values);
    m_held += heldBytes(kept.source);
    m_rows.push_back({row.rowNumber, int(m_convertedUsed), 0});
    ++m_convertedUsed;
}

// Valid only for a row of cells. The text or bytes point into the batch and last until it grows or
// is filled again.
Cell CellBatch::cell(int row, int column) const
{
    const Stored &s = m_cells[m_rows[size_t(row)].first + size_t(column)];
    Cell c;
    c.kind = s.kind;
    c.size = s.size;
    if (c.holdsBytes())
        c.data = m_bytes.get() + s.offset;
    else
        c.integer = s.integer;
    return c;
}

PendingRow CellBatch::pending(int row) const
{
    if (const PendingRow *r = converted(row))
        return *r;
    PendingRow r;
    r.rowNumber = rowNumber(row);
    for (int i = 0; i < m_columns; ++i)
        r.source << variantOf(cell(row, i));
    // Cells are kept only in the target's form, so both lists are the same.
    r.values = r.source;
    return r;
}

} // namespace vess
