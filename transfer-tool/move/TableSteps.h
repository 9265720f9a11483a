#pragma once

#include "core/OverwriteAnswer.h"
#include "move/DataMove.h"
#include "move/TableMoves.h"
#include "move/TransferRun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vess {

class SchemaLoader;
class SqlTableCreator;
class TransferEngine;

// The steps of a run on one table mapping: tables and foreign keys on SQL
// targets by statements, everything else through table operations (desktop
// target tables, the data move, target indexes and desktop links). Each step
// raises EngineError for the run to write into the report; what the desktop
// libraries cannot do is such an error with the code Unsupported.
class TableSteps final : public TransferSteps
{
public:
    TableSteps(TransferEngine &engine, SchemaLoader &schema);
    ~TableSteps() override;

    // How many tables this source and target take at once: several into a
    // PostgreSQL server from an SQL source, bounded by the machine's cores
    // and the connections both servers have free; one otherwise (a SQLite
    // target takes one writer, desktop tables are written one at a time).
    int parallelWorkers() const;
    // Steps of a worker of the run: the same tables over connections of
    // their own, opened in the calling thread; the data move set as this one.
    std::unique_ptr<TransferSteps> openWorker() const;

    // Without a prompt an existing table is never replaced: the step answers
    // as if cancelled.
    void setOverwritePrompt(OverwritePrompt prompt) { m_prompt = std::move(prompt); }
    DataMove &dataMove() { return m_move; }

    bool CreateTable(int t) override;
    QStringList CreateForeignKeys(int t) override;
    // True when the table was created or is to be appended to; false when the
    // user cancelled at the overwrite question.
    bool CreateDesktopTable(int t);
    // lastMove() tells what happened. On SQL targets that take them in a
    // transaction, the table's indexes are built in that of its rows; on
    // PostgreSQL a table the target held is replaced as a set of one.
    MoveSummary MoveTableData(int t, const MoveCalls &calls = {}) override;
    MoveSummary MoveTableData(int t, const BatchProgress &progress) { return MoveTableData(t, MoveCalls{progress}); }
    bool indexesWithRows() const override;
    // PostgreSQL: tables the target held that its keys join, directly or
    // through a table outside the run.
    QList<QList<int>> movedTogether(const QList<int> &moveOrder) override;
    // In one transaction: the keys of other tables that refer to the set
    // dropped, the old tables dropped, the new ones made and filled with
    // their indexes, the backup's keys of the set made, and the other
    // tables' keys made again over the new rows. Anything refused leaves
    // the whole set as it was, its keys included, and says so.
    QList<MoveSummary> MoveTablesTogether(const QList<int> &tables, const std::function<MoveCalls(int t)> &callsOf) override;
    const MoveResult &lastMove() const { return m_lastMove; }
    // Creates target index k; an index without key fields is passed over.
    // The index's primary flag is as before, also after an error.
    void AddTargetIndex(int t, int k) override;
    // Turns a key of several fields into a dBASE key expression.
    void MakeDbaseKeyExpression(int t, int k);
    void AddReferentialIntegrity(int t, int k) override;
    // Whether every master table of t among the selected ones is finished:
    // not created in this run (created[j] false) or its data moved.
    bool MastersMoved(int t, const QList<bool> &created) const override;

    // A folder target is marked incomplete for the run.
    void runStarts() override;
    void runEnds(bool complete) override;
    // The source read at one moment.
    void readingStarts(int joining) override;
    void readersOpened() override;
    void readingEnds() override;

private:
    // What the steps of a run share with its workers' steps.
    struct RunShare;

    TableSteps(std::unique_ptr<TransferEngine> engine, SchemaLoader &schema, const DataMove &settings,
               std::shared_ptr<RunShare> share);

    QString targetPath(int t) const;
    QString indexColumns(int t, const IndexDesc &ix) const;
    // The statement that makes index k of table t on an SQL target; empty
    // when there is nothing to make.
    QString sqlIndexStatement(int t, int k);
    // The indexes a move builds with the rows, and those refused before.
    struct IndexBuilds {
        QList<LastStatement> statements;
        QList<int> positions;
        QMap<int, QString> refused;
    };
    IndexBuilds indexBuilds(int t, const MoveCalls &calls);
    MoveSummary summaryOfMove(int t, IndexBuilds &builds);
    // Targets whose tables others' keys hold: PostgreSQL.
    bool replacesAsSet() const;
    // The foreign keys of the tables were made with their rows, or not (why).
    void keysMade(const QList<int> &tables, const QString &failure);
    static QString setKeptText(const QStringList &names, const QString &why);
    void createParadoxPrimary(int t, const IndexDesc &ix);

    bool sqlTarget() const;
    // Tables the target held, replaced when their rows are in.
    void replaceLater(int t, const TableReplacement &replacement);
    std::optional<TableReplacement> replacementOf(int t) const;
    // Where new desktop tables wait for their rows, beside the target's.
    QString stagingDirectory();

    std::unique_ptr<TransferEngine> m_ownEngine;   // a worker's connections
    TransferEngine &m_engine;
    SchemaLoader &m_schema;
    std::unique_ptr<SqlTableCreator> m_sql;
    DataMove m_move;
    OverwritePrompt m_prompt;
    MoveResult m_lastMove;
    std::shared_ptr<RunShare> m_share;
};

} // namespace vess
