#pragma once

#include "move/TableMoves.h"

#include <optional>

namespace vess {

// An unkeyed desktop table takes the rows as they come: the rows it holds,
// then the new ones, streamed into a fresh copy that replaces it at the end.
class StreamedDesktopMove : public TableMove
{
public:
    StreamedDesktopMove(const QString &path, const desktopfiles::Layout &layout, const QList<QVariantList> &held,
                        const QString &tableName, MoveTally tally);

    void write(Rows batch) override;
    void finish() override;

protected:
    // Writes the row's values; the writer's refusal when it refuses them
    // (the row is then not counted as moved).
    std::optional<QString> append(const PendingRow &row);

    desktopfiles::TableRewrite m_fresh;
    MoveTally m_tally;
};

// A dBASE table: a SQLite source's values go straight from its statement
// into the records' bytes; a value that needs more than that takes the
// converted path, so every value and every refusal is as on it.
std::unique_ptr<TableMove> dbaseRowMove(const QString &path, const desktopfiles::Layout &layout, const QList<QVariantList> &held,
                                        const QString &tableName, MoveTally tally);

} // namespace vess
