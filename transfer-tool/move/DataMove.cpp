#include "move/DataMove.h"

#include "Database.h"
#include "core/EngineError.h"
#include "core/TransferEngine.h"
#include "desktop/DesktopTableFiles.h"
#include "drivers/Drivers.h"
#include "drivers/TypeMapping.h"
#include "engines/PostgresRowReader.h"
#include "engines/SqlEngine.h"
#include "engines/SqlIdentifiers.h"
#include "move/BatchReader.h"
#include "move/CellConversion.h"
#include "move/ProblemTables.h"
#include "move/SourceRows.h"
#include "move/TableMoves.h"
#include "move/ValueConverter.h"

#include <QDir>
#include <QMutex>

#include <algorithm>
#include <optional>
#include <vector>

namespace vess {

namespace {

// The target table as a move sees it: its columns and where its rows go.
struct TargetTable {
    // How the engine takes rows; the standard one's plain forms for desktop
    // tables. Rows per batch: a failing batch is written again row by row,
    // so a batch is as large as that stays cheap.
    const SqlEngine *sqlEngine = &standardSqlEngine();
    QString tableType;
    QList<TargetColumn> columns;
    Database *db = nullptr;            // SQL targets
    QString path;                      // desktop targets
    desktopfiles::Layout layout;
    bool desktop() const { return db == nullptr; }
};

TargetTable targetOf(const EngineState &s, const TTableMapping &m, const TableReplacement *replacing)
{
    TargetTable target;
    target.db = s.TargetDatabase->sqlDatabase();
    if (const DriverDesc *engine = s.TargetDatabase->engineRow())
        target.sqlEngine = &engine->sqlEngine();
    target.tableType = target.desktop() ? m.TgtTableType : s.TargetDriver;
    const DriverDesc *driver = target.desktop() ? drivers::find(target.tableType) : s.TargetRow;
    if (!driver)
        throw EngineError(QStringLiteral("Unknown target table type: %1").arg(target.tableType));
    if (target.desktop()) {
        // A desktop table takes the rows in the fields it has.
        target.path = replacing ? replacing->stagedTable
                                : desktopfiles::findTable(s.TargetDatabase->directory(), m.TgtDisplayName, target.tableType);
        if (target.path.isEmpty())
            throw EngineError(QStringLiteral("Table does not exist: %1").arg(m.TgtDisplayName + desktopfiles::extensionOf(target.tableType)));
        target.layout = desktopfiles::layoutOf(target.path);
        QList<FieldDesc> fields;
        for (const DesktopField &f : target.layout.fields)
            fields << FieldDesc{int(fields.size()) + 1, f.name, f.type, f.size, f.decimals, f.size};
        target.columns = targetColumns(*driver, fields, true);
    } else {
        target.columns = targetColumns(*driver, m.TgtFields, false);
    }
    if (target.columns.size() != m.SrcFields.size())
        throw EngineError(QStringLiteral("%1 has %2 fields and the source table %3: rows are moved field by field")
                              .arg(m.TgtDisplayName).arg(target.columns.size()).arg(m.SrcFields.size()));
    return target;
}

// The way the target's engine takes rows in bulk.
std::unique_ptr<SqlBatchMove> sqlMove(const EngineState &s, const TTableMapping &m, const TargetTable &target, KeyTiming key,
                                      MoveTally tally)
{
    QStringList names;
    for (const TargetColumn &c : target.columns)
        names << sqlident::targetName(s, c.name);
    const QString table = sqlident::targetName(s, m.TgtDisplayName);
    return target.sqlEngine->bulkMove(*target.db, table, names, target.columns, key, tally);
}

// Reads the source forward once, converts each row for the target and hands
// the rows on a batch at a time; a batch ends at its number of rows or its
// bytes, whichever comes first, so memory stays flat however wide the rows.
// A row with a value the target cannot take goes to the problems with its
// reason; progress is told after each batch.
void copyRows(SourceRows &source, const RowConversion &conversion, qint64 batchBytes, TableMove &into, MoveTally tally,
              const BatchProgress &progress)
{
    const qint64 expected = source.expectedRows();
    // One batch of rows, filled again for each batch so that their lists keep their memory.
    std::vector<PendingRow> batch(static_cast<size_t>(conversion.batchRows));
    size_t filled = 0;
    size_t holding = 0;   // rows that hold values of this or an earlier batch
    qint64 bytes = 0;
    int read = 0;
    const auto write = [&] {
        into.write(Rows(batch.data(), filled));
        // Rows of a longer earlier batch let their values go.
        for (size_t i = filled; i < holding; ++i) {
            batch[i].source.clear();
            batch[i].values.clear();
        }
        holding = filled;
        filled = 0;
        bytes = 0;
        if (progress)
            progress(read, expected);
    };
    while (source.next(&batch[filled].source)) {
        PendingRow &row = batch[filled];
        row.rowNumber = ++read;
        holding = std::max(holding, filled + 1);
        if (!convertRow(conversion, row, tally))
            continue;
        bytes += heldBytes(row.source);
        if (++filled == batch.size() || bytes >= batchBytes)
            write();
    }
    write();
}

// The same into an SQL target, the source read and its rows converted on a
// thread of their own while the batch before is written: a row whose values
// the cell conversion takes goes as cells without a QVariant each, any other
// the converted way.
void copyIntoSql(SourceRows &source, CellConversion *cells, const RowConversion &conversion, qint64 batchBytes,
                 SqlBatchMove &into, MoveTally tally, const BatchProgress &progress)
{
    const qint64 expected = source.expectedRows();
    BatchReader reader(source, cells, conversion, batchBytes);
    while (CellBatch *batch = reader.next()) {
        for (const CellBatch::Refused &r : batch->refused()) {
            if (r.unencodable)
                ++tally.result.unencodableTexts;
            tally.problems.problem(r.row, r.why);
        }
        into.write(*batch);
        if (progress)
            progress(batch->rowsRead, expected);
    }
}

} // namespace

std::optional<QString> convertValues(const RowConversion &conversion, PendingRow &row, bool *unencodable)
{
    const QList<TargetColumn> &columns = conversion.columns;
    static const QVariant blank;
    row.values.resize(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        ValueConverter::Refusal refusal;
        std::optional<QVariant> value = conversion.converter.convert(i < row.source.size() ? row.source.at(i) : blank, columns.at(i), &refusal);
        if (!value) {
            *unencodable = refusal.unencodable;
            return columns.at(i).name + QStringLiteral(": ") + refusal.why;
        }
        row.values[i] = std::move(*value);
    }
    return std::nullopt;
}

bool convertRow(const RowConversion &conversion, PendingRow &row, MoveTally tally)
{
    bool unencodable = false;
    const std::optional<QString> why = convertValues(conversion, row, &unencodable);
    if (!why)
        return true;
    if (unencodable)
        ++tally.result.unencodableTexts;
    tally.problems.problem(row, *why);
    return false;
}

DataMove::DataMove(TransferEngine &engine) : m_engine(engine) {}

QString DataMove::problemDirectory() const
{
    if (!m_problemDirectory.isEmpty())
        return m_problemDirectory;
    const EngineState &s = m_engine.state();
    if (s.TargetDatabase && !s.TargetDatabase->directory().isEmpty())
        return s.TargetDatabase->directory();
    return QDir::currentPath();
}

MoveResult DataMove::move(const TTableMapping &m, const BatchProgress &progress, const TableReplacement *replacing,
                          QList<LastStatement> *last)
{
    // A key kept up row by row costs more than one built over all rows, as a
    // dump is restored; rows that hold a key twice go again with the key,
    // which then tells each such row.
    // Between two PostgreSQL databases the rows go as the source writes them
    // where each column's type is the same on both; refused so, they go
    // again converted, which tells each row at fault.
    KeyTiming key = KeyTiming::AfterRows;
    bool asIs = true;
    for (;;)
        if (std::optional<MoveResult> moved = moveOnce(m, progress, replacing, last, key, asIs))
            return *moved;
}

std::optional<MoveResult> DataMove::moveOnce(const TTableMapping &m, const BatchProgress &progress, const TableReplacement *replacing,
                                             QList<LastStatement> *last, KeyTiming &key, bool &asIs)
{
    const EngineState &s = m_engine.state();
    if (!s.SourceDatabase || !s.TargetDatabase)
        throw EngineError(QStringLiteral("No source or target database is open"));
    const TargetTable target = targetOf(s, m, replacing);
    const LanguageDriver language = s.TargetLangDriver.value_or(LanguageDriver::defaultDriver());
    QStringList fieldNames;
    for (const TargetColumn &c : target.columns)
        fieldNames << c.name;

    MoveResult result;
    ProblemTables problems(fieldNames, result);
    const MoveTally tally{result, problems, replacing && !target.desktop() ? replacing->statements : QStringList(),
                          target.desktop() ? nullptr : last};
    try {
        std::optional<ForeignKeysSuspended> keysOff;
        if (replacing && !target.desktop())
            keysOff.emplace(*target.db, *target.sqlEngine);
        SourceRows source(m_engine, m);
        ValueForms forms;
        forms.fractionsAsText = target.sqlEngine->exactTextValues();
        // The language driver holds for desktop tables; a Unicode target holds every character.
        forms.unicode = !target.desktop() && s.TargetUnicode;
        forms.anyValue = !target.desktop() && target.sqlEngine->looseColumns();
        forms.noNaN = !target.desktop() && !target.sqlEngine->holdsNaN();
        const ValueConverter converter(language, target.desktop(), target.sqlEngine->textDates(), forms);
        const RowConversion conversion{converter, target.columns, m_batchSize > 0 ? m_batchSize : target.sqlEngine->batchRows()};
        // The target's way in, chosen once for the table.
        if (target.desktop()) {
            const std::unique_ptr<TableMove> into = desktopMove(target.path, target.layout, m_engine.passwords(), m.TgtDisplayName, tally);
            if (!into->moveAll(source, conversion, progress))
                copyRows(source, conversion, m_batchBytes, *into, tally, progress);
            into->finish();
            if (replacing)
                desktopfiles::replaceTable(target.path, s.TargetDatabase->directory(), replacing->names);
        } else {
            const std::unique_ptr<SqlBatchMove> into = sqlMove(s, m, target, key, tally);
            const bool movedAsIs = asIs && source.postgresRows()
                                   && into->writeAsIs(*source.postgresRows(), source.postgresRows()->copyForms(), progress, source.expectedRows());
            // Each column's conversion chosen once, where the writer binds cells as they are.
            std::optional<CellConversion> cells;
            if (!movedAsIs && source.givesCells() && target.sqlEngine->bindsCells()) {
                const DriverDesc *sourceDriver = m.SrcRow;
                QList<Logical> kinds;
                for (const FieldDesc &f : m.SrcFields)
                    kinds << (sourceDriver ? typemap::logicalOf(*sourceDriver, f) : Logical::Unknown);
                cells.emplace(source.cellSource(), kinds, target.columns, target.sqlEngine->textDates(), forms);
            }
            if (!movedAsIs)
                copyIntoSql(source, cells ? &*cells : nullptr, conversion, m_batchBytes, *into, tally, progress);
            into->finish();
        }
    } catch (const KeyAfterRowsRefused &) {
        // Rows that hold a key twice go with the key, converted, which tells each.
        key = KeyTiming::WithRows;
        asIs = false;
        return std::nullopt;
    } catch (const RowsAsIsRefused &) {
        asIs = false;
        return std::nullopt;
    } catch (const DbError &e) {
        throw EngineError(e.text());
    }
    {
        // Moves of a run side by side each take the next free name for their tables.
        static QMutex naming;
        const QMutexLocker lock(&naming);
        problems.write(problemDirectory(), target.desktop() ? target.tableType : s.DefaultDriver, language);
    }
    return result;
}

} // namespace vess
