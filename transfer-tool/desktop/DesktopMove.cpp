/*
 * Adds rows to an existing desktop table by writing it afresh with its held rows and the new ones.
 * desktopMove reads the held rows and picks the move from the layout and the format. The streamed
 * move writes each row into the fresh copy as it arrives; the keyed move gathers rows in memory
 * and writes them sorted. Both take batches through write() and replace the table only in
 * finish(), which comes once, last.
 */
#include "desktop/DesktopMove.h"

#include "core/EngineError.h"
#include "desktop/DesktopFormat.h"
#include "desktop/DesktopTables.h"
#include "drivers/Drivers.h"
#include "move/ProblemTables.h"

#include <QSet>

namespace vess {

StreamedDesktopMove::StreamedDesktopMove(const QString &path, const desktopfiles::Layout &layout, const QList<QVariantList> &held,
                                         const QString &tableName, MoveTally tally)
    : m_fresh(path, layout), m_tally(tally)
{
    // A held row that is refused ends the move, since leaving it out would lose a row the table
    // already has.
    for (const QVariantList &row : held) {
        try {
            m_fresh.append(row);
        } catch (const EngineError &e) {
            throw EngineError(QStringLiteral("%1: a row it holds cannot be written again: %2").arg(tableName, e.text()));
        }
    }
}

void StreamedDesktopMove::write(Rows batch)
{
    for (const PendingRow &row : batch)
        if (const std::optional<QString> why = append(row))
            m_tally.problems.problem(row, *why);
}

std::optional<QString> StreamedDesktopMove::append(const PendingRow &row)
{
    try {
        m_fresh.append(row.values);
        ++m_tally.result.movedRecords;
        return std::nullopt;
    } catch (const EngineError &e) {
        // A failed write concerns the file, not this row, so it ends the move and is not reported
        // as the row's problem.
        if (e.code() == EngineError::WriteFailed)
            throw;
        return e.text();
    }
}

void StreamedDesktopMove::finish()
{
    m_fresh.commit();
}

namespace {

// A keyed Paradox table holds its rows in key order and each key once: the
// rows are gathered, a key it holds goes to the key violations, and the
// table is written in order at the end.
class KeyedDesktopMove final : public TableMove
{
public:
    KeyedDesktopMove(const QString &path, const desktopfiles::Layout &layout, QList<QVariantList> held,
                     const QString &tableName, MoveTally tally)
        : m_path(path), m_layout(layout), m_tableName(tableName), m_rows(std::move(held)), m_existing(int(m_rows.size())),
          m_tally(tally)
    {
        for (const QVariantList &r : std::as_const(m_rows))
            m_held.insert(desktopfiles::keyText(r, m_layout.primaryKeyFields));
    }

    void write(Rows batch) override
    {
        for (const PendingRow &row : batch) {
            const QString key = desktopfiles::keyText(row.values, m_layout.primaryKeyFields);
            // Keys added earlier in this move count as held too: of two new rows with one key the
            // first stays and the second is reported.
            if (m_held.contains(key)) {
                m_tally.problems.keyViolation(row, QStringLiteral("key violation"));
                continue;
            }
            m_held.insert(key);
            m_rows << row.values;
            m_added << row;
        }
    }

    void finish() override
    {
        const QList<int> order = desktopfiles::keyOrder(m_rows, m_layout.primaryKeyFields);
        QList<QVariantList> ordered;
        for (int i : order)
            ordered << m_rows.at(i);
        int refused = 0;
        desktopfiles::rewrite(m_path, m_layout, ordered, [&](int at, const QString &why) {
            // Here at is a position in the sorted rows, and order leads back to m_rows. With 3
            // held rows, r = 4 is m_added.at(1), the second new row, while r = 2 is a held one,
            // whose refusal ends the move before the swap.
            const int r = order.at(at);
            if (r < m_existing)
                throw EngineError(QStringLiteral("%1: a row it holds cannot be written again: %2").arg(m_tableName, why));
            m_tally.problems.problem(m_added.at(r - m_existing), why);
            ++refused;
        });
        // Reached only once the new table is in place, so a rewrite that throws counts no rows.
        m_tally.result.movedRecords += int(m_added.size()) - refused;
    }

private:
    QString m_path;
    desktopfiles::Layout m_layout;
    QString m_tableName;
    // Held rows come first, then the new ones in step with m_added: m_rows.at(m_existing + i)
    // belongs to m_added.at(i).
    QList<QVariantList> m_rows;
    // Initialized from the size of m_rows after held was moved into it, so it has to stay declared
    // after m_rows.
    int m_existing;
    QList<PendingRow> m_added;
    QSet<QString> m_held;
    MoveTally m_tally;
};

} // namespace

std::unique_ptr<TableMove> desktopMove(const QString &path, const desktopfiles::Layout &layout, const TablePasswords &passwords,
                                       const QString &tableName, MoveTally tally)
{
    QList<QVariantList> held = desktop::readRecords(path, passwords);
    if (layout.primaryKeyFields > 0)
        return std::make_unique<KeyedDesktopMove>(path, layout, std::move(held), tableName, tally);
    if (drivers::forTableFile(path).desktop->recordsByBytes())
        return dbaseRowMove(path, layout, held, tableName, tally);
    return std::make_unique<StreamedDesktopMove>(path, layout, held, tableName, tally);
}

} // namespace vess
