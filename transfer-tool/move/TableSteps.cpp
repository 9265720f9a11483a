/*
 * Carries out the steps of a transfer on its tables: makes a target table, moves its rows, then
 * adds indexes and keys, by statements on an SQL target and by files in a directory on a desktop
 * one. Creation must come before the move, because an overwrite agreed there is only noted as a
 * replacement under the table's number, and the move looks the note up and puts the new table in
 * the old one's place. The notes, the key results and the staging directory lie in a share behind
 * a mutex, which an object and its workers hold together. runStarts clears the notes and runEnds
 * drops them, so the steps belong between the two.
 */
#include "move/TableSteps.h"

#include "Database.h"
#include "DbTransaction.h"
#include "Sql.h"
#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "desktop/DesktopFormat.h"
#include "desktop/DesktopTableFiles.h"
#include "desktop/FolderStaging.h"
#include "desktop/IncompleteBackup.h"
#include "drivers/Drivers.h"
#include "engines/SqlEngine.h"
#include "engines/SqlIdentifiers.h"
#include "engines/SqlTableCreation.h"
#include "move/TableMoves.h"
#include "move/TableSwap.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace vess {

namespace {

[[noreturn]] void unsupported(const QString &what)
{
    // The fixed ending is added here, so callers pass only the subject of the sentence. The kind
    // Unsupported sets these refusals apart from other errors.
    throw EngineError(what + QStringLiteral(": not supported"), EngineError::Unsupported);
}

// An index over only some rows is never made over all of them.
[[noreturn]] void noPartialIndexes(const IndexDesc &ix, const QString &table)
{
    // An index may carry only a tag name, so that stands in when the name is empty.
    unsupported(QStringLiteral("Index %1 of table %2 holds only the rows where %3; the target has no partial indexes")
                    .arg(ix.name.isEmpty() ? ix.tagName : ix.name, table, ix.keyCondition));
}

// A partial index's condition as the target reads it: PostgreSQL writes
// casts ("'x'::text") that SQLite does not take; strings stay as they are.
QString partialCondition(const SqlEngine &target, const QString &condition)
{
    // A target that reads casts gets the condition exactly as it was written.
    if (!target.castFreeConditions())
        return condition;
    // The names of several words stand before the general identifier, because the first
    // alternative that matches wins: otherwise "::double precision" would lose only "::double" and
    // leave "precision" in the condition. The optional tails take a length such as (10,2) and the
    // [] of an array type.
    static const QRegularExpression cast(QStringLiteral(
        "::\\s*(character varying|double precision|(timestamp|time) with(out)? time zone|[A-Za-z_][A-Za-z_0-9]*)"
        "(\\([0-9, ]*\\))?(\\[\\])?"));
    QString out;
    qsizetype from = 0;
    bool inString = false;
    // The loop runs one step past the end so that the text after the last quote is handled too. "a
    // = 'x'::text" falls into "a = '", "x'" and "::text"; only the first and third lie outside the
    // string and are searched for casts, which leaves "a = 'x'".
    for (qsizetype i = 0; i <= condition.size(); ++i) {
        if (i < condition.size() && condition.at(i) != QLatin1Char('\''))
            continue;
        // A part takes its closing quote with it, and the last part has none to take. A doubled
        // quote inside a string just switches twice, so the text after it counts as string again.
        const QString part = condition.mid(from, i - from + (i < condition.size() ? 1 : 0));
        out += inString ? part : QString(part).remove(cast);
        inString = !inString;
        from = i + 1;
    }
    return out.trimmed();
}

// A search structure (gin, gist, ...) is never rebuilt as an ordinary
// index on its columns: it would search otherwise, and a program that finds
// it by its name would take it for its own.
[[noreturn]] void noOtherIndexMethods(const IndexDesc &ix, const QString &table)
{
    unsupported(QStringLiteral("Index %1 of table %2 is a %3 index; only btree indexes are copied")
                    .arg(ix.name, table, ix.accessMethod));
}

// What a folder keeps of a table's own names beside the names its format
// takes: those the source has, or those it recorded itself.
sourcenames::Entry sourceNames(const TTableMapping &m)
{
    sourcenames::Entry e;
    // A name recorded earlier wins over the present source name, so the first name survives a
    // chain of transfers.
    e.table = m.SrcProps.originalName.isEmpty() ? m.sourceName() : m.SrcProps.originalName;
    for (int i = 0; i < m.TgtFields.size(); ++i) {
        e.fields << m.TgtFields.at(i).name;
        // The recorded name is tried first, then the source field at the same position, then the
        // target field itself. Both lists thus get one entry for each target field and stay paired
        // by position.
        e.columns << m.SrcProps.originalFields.value(i, m.SrcFields.value(i, m.TgtFields.at(i)).name);
    }
    return e;
}

// False for an index without key fields, which is passed over; throws for
// one that cannot be made.
bool indexToMake(const TTableMapping &m, const IndexDesc &ix)
{
    // Tested before the key fields, so that an index with another access method is refused aloud
    // even when it has no plain key columns, and not silently passed over.
    if (!ix.accessMethod.isEmpty())
        noOtherIndexMethods(ix, m.TgtDisplayName);
    if (ix.keyFields.isEmpty())
        return false;
    // Key fields are positions counted from 1; a 0 stands for a field that is gone. Leaving it out
    // would make an index over fewer columns than the original has.
    if (ix.keyFields.contains(0))
        throw EngineError(QStringLiteral("Index %1 of table %2 names a field the table no longer has")
                              .arg(ix.name.isEmpty() ? ix.tagName : ix.name, m.TgtDisplayName));
    return true;
}

} // namespace

// State of one run, held in common by the first object and its workers. Each access to the other
// members takes the lock first.
struct TableSteps::RunShare {
    std::mutex lock;
    // Keyed by table number. A table without an entry is moved straight into the table that stands
    // in the target, be it new or appended to.
    QHash<int, TableReplacement> replacements;
    // Tables whose foreign keys were made with their rows: empty, or why
    // the table kept its old rows and keys.
    QHash<int, QString> keysWithRows;
    // Made when the first desktop table is replaced, and released by runEnds.
    std::unique_ptr<folderstaging::StagingDirectory> staging;
};

// Starts a fresh share; workers get theirs from openWorker.
TableSteps::TableSteps(TransferEngine &engine, SchemaLoader &schema)
    : m_engine(engine), m_schema(schema), m_sql(std::make_unique<SqlTableCreator>(engine.state(), schema)), m_move(engine),
      m_share(std::make_shared<RunShare>())
{
}

// The constructor for workers, which own their engine. m_engine refers to what m_ownEngine holds,
// and members are initialised in the order of their declaration, so m_ownEngine has to stay
// declared before m_engine.
TableSteps::TableSteps(std::unique_ptr<TransferEngine> engine, SchemaLoader &schema, const DataMove &settings,
                       std::shared_ptr<RunShare> share)
    : m_ownEngine(std::move(engine)), m_engine(*m_ownEngine), m_schema(schema),
      m_sql(std::make_unique<SqlTableCreator>(m_engine.state(), schema)), m_move(m_engine, settings), m_share(std::move(share))
{
}

TableSteps::~TableSteps() = default;

std::unique_ptr<TransferSteps> TableSteps::openWorker() const
{
    // The worker has an engine of its own but the same schema and share, so a replacement noted
    // while creating on one object is found by a move on another.
    return std::unique_ptr<TransferSteps>(new TableSteps(m_engine.openWorker(), m_schema, m_move, m_share));
}

void TableSteps::replaceLater(int t, const TableReplacement &replacement)
{
    const std::lock_guard lock(m_share->lock);
    m_share->replacements.insert(t, replacement);
}

std::optional<TableReplacement> TableSteps::replacementOf(int t) const
{
    // The result is a copy, so the caller can go on using it after the lock is released and the
    // entry removed.
    const std::lock_guard lock(m_share->lock);
    const auto found = m_share->replacements.constFind(t);
    return found == m_share->replacements.cend() ? std::nullopt : std::optional<TableReplacement>(*found);
}

QString TableSteps::stagingDirectory()
{
    // Held while the directory is made, so that two workers asking at once get the same one.
    const std::lock_guard lock(m_share->lock);
    if (!m_share->staging) {
        // In the target's folder, so that a new table takes the old one's place by renames.
        m_share->staging = std::make_unique<folderstaging::StagingDirectory>(m_engine.state().TargetDatabase->directory());
    }
    return m_share->staging->path();
}

void TableSteps::runStarts()
{
    {
        const std::lock_guard lock(m_share->lock);
        m_share->replacements.clear();
        m_share->keysWithRows.clear();
    }
    // Only a target with a directory takes part in the clearing and marking; for other targets a
    // run starts with the emptied notes alone.
    const EngineState &s = m_engine.state();
    if (s.TargetDatabase && !s.TargetDatabase->directory().isEmpty()) {
        // What runs killed before left half done is completed first, and
        // their staging directories go; one that cannot go is left.
        tableswap::clearDeadRuns(s.TargetDatabase->directory());
        // The mark stays until runEnds is told that the run is complete. A run that breaks off
        // leaves it behind, and summaryOfMove finds it when the directory later serves as a
        // source.
        incompletebackup::mark(s.TargetDatabase->directory());
    }
}

void TableSteps::runEnds(bool complete)
{
    {
        const std::lock_guard lock(m_share->lock);
        m_share->replacements.clear();
        // New tables that never got their rows go; the old ones stay.
        m_share->staging.reset();
    }
    // An incomplete run returns without touching the mark, so the directory goes on being known as
    // incomplete.
    const EngineState &s = m_engine.state();
    if (complete && s.TargetDatabase && !s.TargetDatabase->directory().isEmpty())
        incompletebackup::unmark(s.TargetDatabase->directory());
}

void TableSteps::readingStarts(int joining)
{
    // The source learns only whether other readers will join, not how many. Without a source
    // database this and the two methods below do nothing.
    if (EngineDatabase *source = m_engine.state().SourceDatabase.get())
        source->beginReadMoment(joining > 0);
}

void TableSteps::readersOpened()
{
    if (EngineDatabase *source = m_engine.state().SourceDatabase.get())
        source->readersJoined();
}

void TableSteps::readingEnds()
{
    if (EngineDatabase *source = m_engine.state().SourceDatabase.get())
        source->endReadMoment();
}

namespace {

// How a server tells the connections it still takes; empty for a database
// that takes its tables one at a time.
QString freeConnectionsQuery(const EngineDatabase *db)
{
    // A missing database and one without an engine row both give the empty query, which
    // parallelWorkers takes as "one table at a time".
    const DriverDesc *engine = db ? db->engineRow() : nullptr;
    return engine ? engine->sqlEngine().freeConnectionsQuery() : QString();
}

int freeConnections(EngineDatabase &db)
{
    // Call this only for a database whose freeConnectionsQuery is not empty. An answer that is no
    // number counts as 0, which ends as one worker.
    return sql::scalar(*db.sqlDatabase(), freeConnectionsQuery(&db)).toInt();
}

} // namespace

int TableSteps::parallelWorkers() const
{
    const EngineState &s = m_engine.state();
    EngineDatabase *target = s.TargetDatabase.get();
    // A source without an SQL connection counts as none here, and so its tables are moved by a
    // single worker.
    EngineDatabase *source = s.SourceDatabase && s.SourceDatabase->sqlDatabase() ? s.SourceDatabase.get() : nullptr;
    if (freeConnectionsQuery(target).isEmpty() || !source)
        return 1;
    // Half the cores convert rows, the other half are the server's taking them.
    int workers = std::clamp(QThread::idealThreadCount() / 2, 2, 8);
    // Two connections are left for everyone else.
    try {
        // The smallest limit wins. With 16 threads the start is 8; a target with 7 free
        // connections lowers it to 5, and a source with 9 free ones to (9 - 2) / 2 = 3.
        workers = std::min(workers, freeConnections(*target) - 2);
        // Its readers may take connections of the same server.
        if (!freeConnectionsQuery(source).isEmpty())
            workers = std::min(workers, (freeConnections(*source) - 2) / 2);
    } catch (const DbError &) {
        // A server that cannot be asked is no reason to stop the transfer; it only goes without
        // parallel workers.
        return 1;
    }
    // With two or fewer free connections the sums above give zero or less, but one worker is
    // always needed.
    return std::max(workers, 1);
}

bool TableSteps::sqlTarget() const
{
    return m_engine.state().TargetCategory == DriverCategory::SqlServer;
}

// Returns whether the table is there to be filled. An overwrite that can be put off leaves the old
// table standing and notes a replacement instead.
bool TableSteps::CreateTable(int t)
{
    {
        const std::lock_guard lock(m_share->lock);
        // An entry from an earlier creation of the same table must not outlive it: if the answer
        // is now to append, the move would still replace the table.
        m_share->replacements.remove(t);
    }
    if (!sqlTarget())
        return CreateDesktopTable(t);
    TableReplacement replacement;
    // The overwrite's trial drops the old table as its move will.
    std::optional<ForeignKeysSuspended> keysOff;
    if (Database *target = m_engine.state().TargetDatabase ? m_engine.state().TargetDatabase->sqlDatabase() : nullptr) {
        const DriverDesc *engineRow = m_engine.state().TargetDatabase->engineRow();
        try {
            // The object lives until the method returns, so it covers the whole of the creation
            // below. A target without an engine row is treated by the standard engine.
            keysOff.emplace(*target, engineRow ? engineRow->sqlEngine() : standardSqlEngine());
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
    }
    const bool created = m_sql->CreateSqlTable(t, m_prompt, &replacement.statements);
    // Statements come back only when an existing table is to be replaced; they are kept for the
    // move to carry out. With none, the table is already in its final state.
    if (!replacement.statements.isEmpty())
        replaceLater(t, replacement);
    return created;
}

QStringList TableSteps::CreateForeignKeys(int t)
{
    if (!sqlTarget())
        return {};
    {
        // Made with the rows, or kept old with them.
        const std::lock_guard lock(m_share->lock);
        const auto made = m_share->keysWithRows.constFind(t);
        if (made != m_share->keysWithRows.cend()) {
            // A text that is not empty tells why the set kept its old tables. Throwing it reports
            // the failure for this table and leaves its old keys alone.
            if (!made->isEmpty())
                throw EngineError(*made);
            // The keys were already made in the transaction that brought the rows, so making them
            // again here would clash with them.
            return m_sql->ChangedForeignKeys(t);
        }
    }
    return m_sql->CreateForeignKeys(t);
}

QString TableSteps::targetPath(int t) const
{
    const EngineState &s = m_engine.state();
    const TTableMapping &m = m_schema.TableMappings.at(t);
    // Looks in the directory at each call, so it also sees files that came after the names were
    // read. An empty path means that there is no such table.
    return desktopfiles::findTable(s.TargetDatabase->directory(), m.TgtDisplayName, m.TgtTableType);
}

bool TableSteps::CreateDesktopTable(int t)
{
    const EngineState &s = m_engine.state();
    TTableMapping &m = m_schema.TableMappings[t];
    if (!s.TargetDatabase || s.TargetDatabase->directory().isEmpty())
        throw EngineError(QStringLiteral("%1: the target is no directory of desktop tables").arg(m.TgtDisplayName));
    const QString extension = desktopfiles::extensionOf(m.TgtTableType);
    if (extension.isEmpty())
        unsupported(QStringLiteral("Tables of the type %1").arg(m.TgtTableType));
    const QString fileName = desktopfiles::checkedTableName(m.TgtDisplayName) + extension;
    bool exists = false;
    // File names are compared without regard to case, so "ORDERS.DB" and "orders.db" count as one
    // table.
    for (const QString &name : std::as_const(m_schema.TargetTableNames))
        exists = exists || name.compare(fileName, Qt::CaseInsensitive) == 0;
    // A table that appeared since the names were read is never replaced unasked.
    const QString existing = targetPath(t);
    exists = exists || !existing.isEmpty();
    QList<DesktopField> fields;
    // A positive units1 is the size, otherwise the length is: units1 of 0 with a length of 8 gives
    // 8.
    for (const FieldDesc &f : std::as_const(m.TgtFields))
        fields << DesktopField{f.name, f.type, f.units1 > 0 ? f.units1 : f.length, f.units2};
    // Nothing of a table the format cannot hold is written.
    checkTableFits(*drivers::writerOf(m.TgtTableType)->desktop, m.TgtDisplayName, fields);
    const LanguageDriver language = s.TargetLangDriver.value_or(LanguageDriver::defaultDriver());
    const sourcenames::Entry names = sourceNames(m);
    if (exists) {
        // With no one to ask, the answer is Cancel, so an existing table is never overwritten or
        // added to without consent.
        const OverwriteAnswer answer = m_prompt ? m_prompt(m.TgtDisplayName) : OverwriteAnswer::Cancel;
        if (answer == OverwriteAnswer::Cancel)
            return false;
        // No replacement is noted, so the move adds its rows to the table as it stands.
        if (answer == OverwriteAnswer::Append)
            return true;
        // A name may be listed while no file is found for it. Then there is nothing to keep, and
        // the table is made directly in its place below.
        if (!existing.isEmpty()) {
            // The old table keeps its rows until the new one has all of its own.
            TableReplacement replacement;
            replacement.stagedTable = QDir(stagingDirectory()).filePath(fileName);
            // The names travel with the replacement and are not recorded yet, because the old
            // table still stands under this file name.
            replacement.names = names;
            desktopfiles::createEmpty(replacement.stagedTable, fields, language);
            replaceLater(t, replacement);
            return true;
        }
    }
    // The names before the table: an entry without its table is never read.
    sourcenames::record(s.TargetDatabase->directory(), fileName, names);
    desktopfiles::createEmpty(QDir(s.TargetDatabase->directory()).filePath(fileName), fields, language);
    // The list is kept up to date so that a later table of the same name in this run is met with
    // the prompt.
    if (!exists)
        m_schema.TargetTableNames << fileName;
    return true;
}

bool TableSteps::indexesWithRows() const
{
    const DriverDesc *target = m_engine.state().TargetRow;
    // Only where table changes belong to a transaction can the indexes be made in the same one as
    // the rows, so that both come or neither does.
    return sqlTarget() && target && target->sql.ddl == SqlForms::Atomicity::AllOrNothing;
}

bool TableSteps::replacesAsSet() const
{
    const DriverDesc *target = m_engine.state().TargetRow;
    // indexesWithRows has already made sure that target is not null, so the order of the two tests
    // matters. Engines that write keys into the CREATE statement are left to the ordinary
    // replacement.
    return indexesWithRows() && !target->sqlEngine().keysInCreate();
}

TableSteps::IndexBuilds TableSteps::indexBuilds(int t, const MoveCalls &calls)
{
    IndexBuilds builds;
    if (!indexesWithRows())
        return builds;
    for (int k : calls.indexes) {
        QString statement;
        try {
            statement = sqlIndexStatement(t, k);
        } catch (const EngineError &e) {
            // A refused index does not stop the others or the rows; its reason is kept under its
            // number for the summary.
            builds.refused.insert(k, e.text());
            continue;
        }
        // Empty for an index without key fields and for the primary key the table was created
        // with; neither needs a statement.
        if (statement.isEmpty())
            continue;
        std::function<void()> starts;
        // The callback and the number are copied into the closure, since it is called later,
        // during the move, when k has gone on.
        if (calls.indexStarts)
            starts = [tell = calls.indexStarts, k] { tell(k); };
        // The empty second member is where a refusal of this statement is noted. Statements and
        // positions grow together, so entry i of both belongs to the same index.
        builds.statements << LastStatement{statement, std::nullopt, starts};
        builds.positions << k;
    }
    return builds;
}

MoveSummary TableSteps::summaryOfMove(int t, IndexBuilds &builds)
{
    // The rows are in place by now, so the numbering can go on from the values they brought.
    if (sqlTarget())
        m_sql->ContinueNumbering(t);
    // Reads m_lastMove, so this has to follow the move of the same table before another one
    // begins.
    MoveSummary summary = summaryOf(m_lastMove);
    const EngineState &s = m_engine.state();
    // Rows read from a directory marked as an incomplete backup may all have arrived, and yet the
    // result is not complete. The notice goes before whatever the move itself left out.
    if (s.SourceDatabase && !s.SourceDatabase->directory().isEmpty() && incompletebackup::marked(s.SourceDatabase->directory())) {
        summary.complete = false;
        summary.leftOut = incompletebackup::restoreText() + (summary.leftOut.isEmpty() ? QString() : QLatin1Char(' ') + summary.leftOut);
    }
    if (indexesWithRows()) {
        summary.indexesBuilt = true;
        summary.refusedIndexes = builds.refused;
        // The move has worked on these same statements through a pointer, so a refusal it met
        // stands in the entry; positions turns that entry back into the index's number.
        for (qsizetype i = 0; i < builds.statements.size(); ++i)
            if (builds.statements.at(i).refused)
                summary.refusedIndexes.insert(builds.positions.at(i), *builds.statements.at(i).refused);
    }
    return summary;
}

MoveSummary TableSteps::MoveTableData(int t, const MoveCalls &calls)
{
    // Reset first, so that a move that throws does not leave the result of the table before it.
    m_lastMove = MoveResult();
    const std::optional<TableReplacement> replacing = replacementOf(t);
    // A single table is replaced as a set of one, because the keys that refer to it must be
    // dropped and made again around the exchange.
    if (replacing && !replacing->statements.isEmpty() && replacesAsSet())
        return MoveTablesTogether({t}, [&](int) { return calls; }).constFirst();
    IndexBuilds builds = indexBuilds(t, calls);
    m_lastMove = m_move.move(m_schema.TableMappings.at(t), calls.progress, replacing ? &*replacing : nullptr,
                             indexesWithRows() ? &builds.statements : nullptr);
    // The new table is the table now.
    if (replacing) {
        const std::lock_guard lock(m_share->lock);
        // Reached only if the move did not throw. From here on a further move would go into the
        // new table and not replace it again.
        m_share->replacements.remove(t);
    }
    return summaryOfMove(t, builds);
}

QList<QList<int>> TableSteps::movedTogether(const QList<int> &moveOrder)
{
    // An empty result means that each table is moved on its own.
    if (!replacesAsSet())
        return {};
    // Tables joined by a key of the target, directly or through a table
    // outside the run, are one set.
    QHash<QString, QString> joined;
    // Follows the links up to the table that stands for the whole group; a table without an entry
    // stands for itself.
    const std::function<QString(const QString &)> root = [&](const QString &table) {
        const QString up = joined.value(table, table);
        return up == table ? table : root(up);
    };
    QHash<int, QString> tableOf;
    for (int t : moveOrder) {
        const std::optional<TableReplacement> replacing = replacementOf(t);
        // Tables that are new or appended to are not dropped, so their keys need not hold a set
        // together.
        if (!replacing || replacing->statements.isEmpty())
            continue;
        Database &db = *m_engine.state().TargetDatabase->sqlDatabase();
        QList<KeyDefinition> keys;
        try {
            keys = m_engine.state().TargetRow->sqlEngine().keysAround(db, sqlident::targetName(m_engine.state(), m_schema.TableMappings.at(t).TgtDisplayName));
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
        for (const KeyDefinition &key : keys) {
            // The table's name is taken from the key, in the spelling the database gives, so that
            // it matches the names joined below. A table with no keys around it gets no entry and
            // joins no set.
            tableOf.insert(t, key.ownKey ? key.table : key.referred);
            // With keys from A to B and from C to B, first A and then C is put under B. A and C
            // thus form one set even if B is not part of the run.
            const QString a = root(key.table), b = root(key.referred);
            if (a != b)
                joined.insert(a, b);
        }
    }
    QList<QList<int>> sets;
    QHash<QString, int> setOf;
    // Going through moveOrder again keeps that order inside each set and among the sets.
    for (int t : moveOrder) {
        if (!tableOf.contains(t))
            continue;
        const QString r = root(tableOf.value(t));
        if (!setOf.contains(r)) {
            setOf.insert(r, int(sets.size()));
            sets << QList<int>();
        }
        sets[setOf.value(r)] << t;
    }
    // A set of one needs no joint move; MoveTableData handles it.
    sets.removeIf([](const QList<int> &set) { return set.size() < 2; });
    return sets;
}

QList<MoveSummary> TableSteps::MoveTablesTogether(const QList<int> &tables, const std::function<MoveCalls(int t)> &callsOf)
{
    const EngineState &s = m_engine.state();
    Database &db = *s.TargetDatabase->sqlDatabase();
    QStringList names;
    QList<TableReplacement> replacements;
    for (int t : tables) {
        names << m_schema.TableMappings.at(t).TgtDisplayName;
        const std::optional<TableReplacement> replacing = replacementOf(t);
        // The first statement is replaced by the joint DROP below, so at least one more must
        // follow to make the table again.
        if (!replacing || replacing->statements.size() < 2)
            throw EngineError(QStringLiteral("Table %1 is no table of the target to replace").arg(names.last()));
        replacements << *replacing;
    }
    QList<MoveSummary> summaries;
    try {
        // The keys of the other tables that refer to the set: each belongs
        // to no table of the set.
        QSet<QString> ownKeys;
        QList<KeyDefinition> referring;
        for (int t : tables)
            for (const KeyDefinition &key : s.TargetRow->sqlEngine().keysAround(db, sqlident::targetName(s, m_schema.TableMappings.at(t).TgtDisplayName))) {
                // A key between two tables of the set is met twice: as the own key of one and as a
                // reference to the other. ownKeys is gathered from the whole set before the list
                // is filtered, so the order of the tables does not matter.
                if (key.ownKey)
                    ownKeys << key.table + QLatin1Char('.') + key.name;
                else
                    referring << key;
            }
        // What remains comes from tables outside the set. Keys inside it go with their tables and
        // come back from BuildForeignKeySql, so adding them here too would make them twice.
        referring.removeIf([&](const KeyDefinition &key) { return ownKeys.contains(key.table + QLatin1Char('.') + key.name); });

        // Everything from the first dropped key to the last one added lies in this transaction,
        // and the old tables are given up only at the commit.
        DbTransaction transaction(db);
        // These must go before the tables, since a server refuses to drop a table that a key of
        // another one refers to.
        for (const KeyDefinition &key : std::as_const(referring))
            sql::exec(db, SqlTableCreator::DropKeySql(key));
        QStringList written;
        for (const QString &name : std::as_const(names))
            written << sqlident::targetName(s, name);
        // One statement names all the tables, so keys between them, even in a circle, do not stand
        // in the way.
        sql::exec(db, QStringLiteral("DROP TABLE ") + written.join(QStringLiteral(", ")));
        // The first statement is passed over, because its table has just been dropped with the
        // others.
        for (const TableReplacement &replacement : std::as_const(replacements))
            for (const QString &statement : replacement.statements.mid(1))
                sql::exec(db, statement);
        // No keys exist among the new tables yet, so the rows can come in the order of the list.
        // The move gets no replacement, as the exchange is done here.
        for (int t : tables) {
            const MoveCalls calls = callsOf(t);
            IndexBuilds builds = indexBuilds(t, calls);
            m_lastMove = MoveResult();
            m_lastMove = m_move.move(m_schema.TableMappings.at(t), calls.progress, nullptr, &builds.statements);
            summaries << summaryOfMove(t, builds);
        }
        // The backup's keys, then those of the other tables over the new rows.
        for (int t : tables)
            for (const QString &statement : m_sql->BuildForeignKeySql(t))
                sql::exec(db, statement);
        // Adding these checks the other tables' rows against the new ones. If one refers to a row
        // that is no longer there, the whole set keeps its old state.
        for (const KeyDefinition &key : std::as_const(referring))
            sql::exec(db, SqlTableCreator::AddKeySql(key));
        transaction.commit();
    } catch (const DbError &e) {
        // Noted before throwing, so that CreateForeignKeys gives the same reason for each table of
        // the set and does not try to add keys to the old tables.
        keysMade(tables, setKeptText(names, e.text()));
        throw EngineError(setKeptText(names, e.text()));
    } catch (const EngineError &e) {
        keysMade(tables, setKeptText(names, e.text()));
        throw EngineError(setKeptText(names, e.text()));
    }
    // The empty text tells CreateForeignKeys that the keys are in place.
    keysMade(tables, {});
    return summaries;
}

void TableSteps::keysMade(const QList<int> &tables, const QString &failure)
{
    const std::lock_guard lock(m_share->lock);
    for (int t : tables) {
        // The replacement is used up after success and after failure alike, so a later move does
        // not find it again.
        m_share->replacements.remove(t);
        m_share->keysWithRows.insert(t, failure);
    }
}

QString TableSteps::setKeptText(const QStringList &names, const QString &why)
{
    if (names.size() == 1)
        return QStringLiteral("Table %1 keeps its old rows, indexes and keys: %2").arg(names.first(), why);
    return QStringLiteral("Tables %1, linked by keys, keep their old rows, indexes and keys: %2")
        .arg(names.join(QStringLiteral(", ")), why);
}

QString TableSteps::indexColumns(int t, const IndexDesc &ix) const
{
    const TTableMapping &m = m_schema.TableMappings.at(t);
    QStringList columns;
    for (int number : ix.keyFields) {
        // Positions count from 1, hence the - 1 below: position 1 is the first target field.
        if (number < 1 || number > m.TgtFields.size())
            throw EngineError(QStringLiteral("Index %1 of table %2 names no field at position %3")
                                  .arg(ix.name, m.TgtDisplayName).arg(number));
        columns << sqlident::targetName(m_engine.state(), m.TgtFields.at(number - 1).name);
    }
    return columns.join(QStringLiteral(", "));
}

// Returns the CREATE INDEX statement without running it, or an empty text if none is needed. It
// also rewrites the index's description to what a server index can be; a second call finds it
// settled and gives the same statement.
QString TableSteps::sqlIndexStatement(int t, int k)
{
    const EngineState &s = m_engine.state();
    TTableMapping &m = m_schema.TableMappings[t];
    IndexDesc &ix = m.TgtIndexes[k];
    if (!indexToMake(m, ix))
        return {};
    // The table was created with this key.
    if (k == SqlTableCreator::declaredPrimaryIndex(m))
        return {};
    // A desktop index may be known by its tag; on a server the tag becomes its name.
    if (!ix.tagName.isEmpty()) {
        ix.name = ix.tagName;
        ix.tagName.clear();
    }
    ix.format.clear();
    ix.maintained = true;
    ix.subset = false;
    ix.expression = false;
    ix.caseInsensitive = false;
    ix.blockSize = 0;
    // A server index needs a name.
    if (ix.name.isEmpty())
        ix.name = m.TgtDisplayName + QString::number(ix.id);
    if (!s.TargetDatabase->sqlDatabase())
        unsupported(QStringLiteral("Index %1 of table %2 on the target %3").arg(ix.name, m.TgtDisplayName, s.TargetDriver));
    QString statement = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                            .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), sqlident::targetName(s, ix.name),
                                 sqlident::targetName(s, m.TgtDisplayName), indexColumns(t, ix));
    // A condition is either carried over or the index refused. Without its WHERE a unique index
    // would also reject rows the original never looked at.
    if (!ix.keyCondition.isEmpty()) {
        const DriverDesc *target = s.TargetRow;
        if (!target || !target->sql.partialIndexes)
            noPartialIndexes(ix, m.TgtDisplayName);
        statement += QStringLiteral(" WHERE ") + partialCondition(target->sqlEngine(), ix.keyCondition);
    }
    return statement;
}

void TableSteps::createParadoxPrimary(int t, const IndexDesc &ix)
{
    const TTableMapping &m = m_schema.TableMappings.at(t);
    // The key has to be the leading fields in their order: {1, 2} passes, while {2} and {2, 1} are
    // refused.
    for (int i = 0; i < ix.keyFields.size(); ++i)
        if (ix.keyFields.at(i) != i + 1)
            unsupported(QStringLiteral("Primary index %1 of table %2 on fields other than the first ones")
                            .arg(ix.name, m.TgtDisplayName));
    const QString path = targetPath(t);
    if (path.isEmpty())
        throw EngineError(QStringLiteral("Table does not exist: %1").arg(m.TgtDisplayName));
    desktopfiles::Layout layout = desktopfiles::layoutOf(path);
    const int keys = int(ix.keyFields.size());
    // The whole table is read into memory, since it is written anew in the order of its key.
    const QList<QVariantList> rows = desktop::readRecords(path, m_engine.passwords());
    QSet<QString> held;
    for (const QVariantList &row : rows) {
        const QString key = desktopfiles::keyText(row, keys);
        // Duplicates are looked for before anything is written, so a violation leaves the table as
        // it was. keyText parts the fields with the character 0x1F, which the message shows as a
        // comma.
        if (held.contains(key))
            throw EngineError(QStringLiteral("Key violation: table %1 holds the key %2 more than once")
                                  .arg(m.TgtDisplayName, QString(key).replace(QChar(0x1F), QLatin1Char(','))));
        held.insert(key);
    }
    QList<QVariantList> ordered;
    for (int i : desktopfiles::keyOrder(rows, keys))
        ordered << rows.at(i);
    // The rows are sorted by the same number of fields that the layout now declares as its key;
    // the two must agree.
    layout.primaryKeyFields = keys;
    desktopfiles::rewrite(path, layout, ordered);
}

void TableSteps::AddTargetIndex(int t, int k)
{
    const EngineState &s = m_engine.state();
    // Drivers other than the standard ones are SQL targets, where one statement does it all and an
    // empty one means there is nothing to make.
    if (!drivers::isStandard(s.TargetDriver)) {
        const QString statement = sqlIndexStatement(t, k);
        if (statement.isEmpty())
            return;
        try {
            sql::exec(*s.TargetDatabase->sqlDatabase(), statement);
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
        return;
    }
    TTableMapping &m = m_schema.TableMappings[t];
    IndexDesc &ix = m.TgtIndexes[k];
    if (!indexToMake(m, ix))
        return;
    const bool primary = ix.primary;
    // A name of last resort from the table and the index's id: table Orders and id 3 give
    // "Orders3".
    const QString generated = m.TgtDisplayName + QString::number(ix.id);
    if (primary && ix.name.isEmpty())
        ix.name = generated;
    try {
        if (!ix.keyCondition.isEmpty()) {
            noPartialIndexes(ix, m.TgtDisplayName);
        } else if (const DesktopFormat *format = drivers::desktopFormat(s.TargetTableType); format && format->indexesByTag()) {
            // A tag taken from the index name is cut to 31 characters; one that is already set
            // stays as it is.
            if (ix.tagName.isEmpty())
                ix.tagName = ix.name.left(31);
            ix.maintained = true;
            ix.caseInsensitive = false;
            if (ix.keyFields.size() > 1)
                MakeDbaseKeyExpression(t, k);
            unsupported(QStringLiteral("Index %1 of table %2 (dBASE index files)").arg(ix.tagName, m.TgtDisplayName));
        } else {
            // The index's own name comes first, then its tag, then the generated one, so the
            // messages below always have a name to show.
            if (ix.name.isEmpty())
                ix.name = ix.tagName;
            if (ix.name.isEmpty())
                ix.name = generated;
            if (!primary)
                unsupported(QStringLiteral("Index %1 of table %2 (Paradox secondary indexes)").arg(ix.name, m.TgtDisplayName));
            createParadoxPrimary(t, ix);
        }
    } catch (...) {
        ix.primary = primary;
        throw;
    }
    ix.primary = primary;
}

void TableSteps::MakeDbaseKeyExpression(int t, int k)
{
    const TTableMapping &m = m_schema.TableMappings.at(t);
    IndexDesc &ix = m_schema.TableMappings[t].TgtIndexes[k];
    if (ix.keyFields.size() <= 1)
        return;
    QStringList parts;
    // The parts are joined as text, so numbers and dates are converted first. str pads to a fixed
    // width and dtos puts the year first, which makes the text sort like the values. A numeric
    // AMOUNT of 8,2 and a date DAY give "str(AMOUNT,8,2)+dtos(DAY)".
    for (int number : std::as_const(ix.keyFields)) {
        const FieldDesc f = m.TgtFields.value(number - 1);
        if (f.type == drivers::dbf::Numeric || f.type == drivers::dbf::Float)
            parts << QStringLiteral("str(%1,%2,%3)").arg(f.name).arg(f.units1).arg(f.units2);
        else if (f.type == drivers::dbf::Date)
            parts << QStringLiteral("dtos(%1)").arg(f.name);
        else
            parts << f.name;
    }
    ix.expression = true;
    // The expression now holds all the fields and only the first stays listed. A second call
    // therefore returns at the top and does not build the expression from that one field.
    ix.keyFields = {ix.keyFields.first()};
    ix.keyExpression = parts.join(QLatin1Char('+'));
}

void TableSteps::AddReferentialIntegrity(int t, int k)
{
    const TTableMapping &m = m_schema.TableMappings.at(t);
    // k counts from 0, while the message counts from 1 as a reader would.
    if (k < 0 || k >= m.Links.size())
        throw EngineError(QStringLiteral("Table %1 has no link %2").arg(m.TgtDisplayName).arg(k + 1));
    unsupported(QStringLiteral("Referential integrity %1 of table %2 to %3 (links between desktop tables)")
                    .arg(m.Links.at(k).name, m.TgtDisplayName, m_schema.LinkedTableName(m.Links.at(k).otherTable)));
}

// Tells whether table t may get its rows now: each other table it depends on that was created in
// this run must have its own rows first. A master that was not created is not waited for, since it
// will not be filled.
bool TableSteps::MastersMoved(int t, const QList<bool> &created) const
{
    const QList<TTableMapping> &maps = m_schema.TableMappings;
    for (const LinkDesc &link : maps.at(t).Links) {
        if (link.type != LinkType::Dependent)
            continue;
        const QString master = m_schema.LinkedTableName(link.otherTable);
        int j = -1;
        // The first match ends the search. Source names are tried over the whole list before
        // target names, so a target that happens to bear another table's source name cannot win.
        for (int i = 0; i < maps.size() && j < 0; ++i)
            if (maps.at(i).sourceName().compare(master, Qt::CaseInsensitive) == 0)
                j = i;
        // The links name target tables once pruned, whose names may differ.
        for (int i = 0; i < maps.size() && j < 0; ++i)
            if (maps.at(i).TgtDisplayName.compare(master, Qt::CaseInsensitive) == 0)
                j = i;
        // A master that is not among the mapped tables can never be seen as moved, so the answer
        // is no.
        if (j < 0)
            return false;
        // A table referring to itself waits for no one.
        if (j != t && created.value(j) && !maps.at(j).TableDataMoved)
            return false;
    }
    return true;
}

} // namespace vess
