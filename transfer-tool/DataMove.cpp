/*
 * Moves the rows of one mapped table from the open source to the open target and converts each
 * value to its target column on the way. The move settles the target columns, picks one writer for
 * the kind of target, fills a reusable batch from the source and hands it over whenever it is
 * full. Rows refused by the conversion or by the writer go into one shared result and its problem
 * tables, which are written at the end. The summary turns that result into a text for the user.
 */
#include "DataMove.h"

#include "Database.h"
#include "DesktopTableFiles.h"
#include "Drivers.h"
#include "EngineError.h"
#include "MoveRows.h"
#include "ProblemTables.h"
#include "SqlIdentifiers.h"
#include "TableMoves.h"
#include "TransferEngine.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace vess {

namespace {

// Rows per batch: a failing batch is written again row by row, so a batch
// is as large as that stays cheap.
int batchRowsOf(const QString &targetKind)
{
    return targetKind == QLatin1String("POSTGRES") ? 20000 : 10000;
}

// SQLite takes at most 999 bound values in a statement on older versions.
constexpr int sqliteValuesPerStatement = 999;

} // namespace

// Three problem rows and two key violations read as "3 in" the first file, "2 in" the second,
// followed by their folder. With neither table written, leftOut stays empty.
MoveSummary summaryOf(const MoveResult &r)
{
    MoveSummary summary;
    summary.complete = r.problemRecords <= 0;
    QStringList kept;
    if (!r.problemTable.isEmpty())
        kept << QStringLiteral("%1 in %2").arg(r.problemRecords).arg(QFileInfo(r.problemTable).fileName());
    if (!r.keyViolationTable.isEmpty())
        kept << QStringLiteral("%1 in %2").arg(r.keyViolations).arg(QFileInfo(r.keyViolationTable).fileName());
    // Both tables are written to one directory, so the path of whichever exists gives the folder.
    if (!kept.isEmpty())
        summary.leftOut = QStringLiteral("Rows left out: %1. Folder: %2")
                              .arg(kept.join(QStringLiteral(", ")),
                                   QDir::toNativeSeparators(QFileInfo(r.problemTable.isEmpty() ? r.keyViolationTable : r.problemTable).absolutePath()));
    return summary;
}

DataMove::DataMove(TransferEngine &engine) : m_engine(engine) {}

// A directory set explicitly wins, then that of a desktop target. An SQL target has none, so the
// current directory is used.
QString DataMove::problemDirectory() const
{
    if (!m_problemDirectory.isEmpty())
        return m_problemDirectory;
    const EngineState &s = m_engine.state();
    if (s.TargetDatabase && !s.TargetDatabase->directory().isEmpty())
        return s.TargetDatabase->directory();
    return QDir::currentPath();
}

MoveResult DataMove::move(const TTableMapping &m, const BatchProgress &progress)
{
    const EngineState &s = m_engine.state();
    if (!s.SourceDatabase || !s.TargetDatabase)
        throw EngineError(QStringLiteral("No source or target database is open"));
    const LanguageDriver language = s.TargetLangDriver.value_or(LanguageDriver::defaultDriver());
    Database *targetDb = s.TargetDatabase->sqlDatabase();
    // A target without an SQL database is a directory of table files; this choice runs through the
    // whole method.
    const bool desktop = targetDb == nullptr;
    const QString tableType = desktop ? m.TgtTableType : s.TargetDriver;
    const DriverDesc *driver = drivers::find(tableType);
    if (!driver)
        throw EngineError(QStringLiteral("Unknown target table type: %1").arg(tableType));

    QString targetPath;
    desktopfiles::Layout layout;
    QList<TargetColumn> columns;
    if (desktop) {
        targetPath = desktopfiles::findTable(s.TargetDatabase->directory(), m.TgtDisplayName, tableType);
        if (targetPath.isEmpty())
            throw EngineError(QStringLiteral("Table does not exist: %1").arg(m.TgtDisplayName + desktopfiles::extensionOf(tableType)));
        // The columns come from the file as it really is, not from the mapping, so values are
        // converted to the sizes it can hold.
        layout = desktopfiles::layoutOf(targetPath);
        QList<FieldDesc> fields;
        for (const DesktopField &f : layout.fields)
            fields << FieldDesc{int(fields.size()) + 1, f.name, f.type, f.size, f.decimals, f.size};
        columns = targetColumns(*driver, fields, true);
    } else {
        columns = targetColumns(*driver, m.TgtFields, false);
    }
    // Values are matched by position, not by name, so a differing count would put them into the
    // wrong columns.
    if (columns.size() != m.SrcFields.size())
        throw EngineError(QStringLiteral("%1 has %2 fields and the source table %3: rows are moved field by field")
                              .arg(m.TgtDisplayName).arg(columns.size()).arg(m.SrcFields.size()));
    QStringList fieldNames;
    for (const TargetColumn &c : columns)
        fieldNames << c.name;

    // Declared before problems and tally because both work on it, and so does the writer through
    // the tally.
    MoveResult result;
    ProblemTables problems(fieldNames, result);
    const MoveTally tally{result, problems};
    const QString kind = desktop ? QStringLiteral("DESKTOP") : targetDb->dialect().name();
    const int batchRows = m_batchSize > 0 ? m_batchSize : batchRowsOf(kind);
    try {
        SourceRows source(m_engine, m);
        const qint64 expected = source.expectedRows();
        // The target's way in, chosen once for the table.
        std::unique_ptr<TableMove> target;
        if (desktop) {
            target = desktopMove(targetPath, layout, m_engine.passwords(), m.TgtDisplayName, tally);
        } else {
            QStringList names;
            for (const TargetColumn &c : columns)
                names << sqlident::targetName(s, c.name);
            const QString table = sqlident::targetName(s, m.TgtDisplayName);
            // SQLite gets as many rows in a statement as the limit on values allows: with 4
            // columns 999 / 4 = 249 rows, or 996 values. qMax keeps a table without columns from
            // dividing by zero.
            if (kind == QLatin1String("POSTGRES"))
                target = postgresCopyMove(*targetDb, table, names, columns, tally);
            else if (kind == QLatin1String("SQLITE"))
                target = sqliteInsertMove(*targetDb, table, names, sqliteValuesPerStatement / qMax(1, int(columns.size())), tally);
            else
                target = sqlInsertMove(*targetDb, table, names, 1, tally);
        }

        const ValueConverter converter(language, desktop, kind == QLatin1String("SQLITE"));
        // One batch of rows, filled again for each batch so that their lists keep their memory.
        std::vector<PendingRow> batch(static_cast<size_t>(batchRows));
        // Counts accepted rows and is also the slot read into next. A refused row does not raise
        // it, so the following row overwrites that slot.
        size_t filled = 0;
        const QVariant blank;
        int read = 0;
        while (source.next(&batch[filled].source)) {
            PendingRow &row = batch[filled];
            // Counts refused rows too, so the number remains the row's place in the source.
            row.rowNumber = ++read;
            row.values.resize(columns.size());
            bool taken = true;
            // Stops at the first refused value, so a row is recorded once, under that column.
            for (qsizetype i = 0; i < columns.size() && taken; ++i) {
                ValueConverter::Refusal refusal;
                // A source row with fewer values than columns is filled up with blanks.
                std::optional<QVariant> value = converter.convert(i < row.source.size() ? row.source.at(i) : blank, columns.at(i), &refusal);
                if (!value) {
                    if (refusal.unencodable)
                        ++result.unencodableTexts;
                    problems.problem(row, columns.at(i).name + QStringLiteral(": ") + refusal.why);
                    taken = false;
                } else {
                    row.values[i] = std::move(*value);
                }
            }
            if (taken && ++filled == batch.size()) {
                target->write(Rows(batch.data(), filled));
                filled = 0;
                if (progress)
                    progress(read, expected);
            }
        }
        // Writes the rest, which is empty if the accepted rows filled the batches exactly, so a
        // writer has to accept no rows.
        target->write(Rows(batch.data(), filled));
        target->finish();
        if (progress)
            progress(read, expected);
    } catch (const DbError &e) {
        // Callers get database errors as EngineError, like the checks above.
        throw EngineError(e.text());
    }
    // Comes after finish(), when the writer can report no more rows. A desktop target gets problem
    // tables of its own type, an SQL target those of the default driver.
    problems.write(problemDirectory(), desktop ? tableType : s.DefaultDriver, language);
    return result;
}

} // namespace vess
