#pragma once

#include "DataMove.h"
#include "OverwriteAnswer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vess {

class SchemaLoader;
class TransferEngine;

// The steps of a run that work on one table mapping through table
// operations rather than statements a user could read: desktop target
// tables, the data move, target indexes and desktop links. Each step raises
// EngineError for the run to write into the report; what the desktop
// libraries cannot do is such an error with the code Unsupported.
class TableSteps
{
public:
    TableSteps(TransferEngine &engine, SchemaLoader &schema);

    // Without a prompt an existing table is never replaced: the step answers
    // as if cancelled.
    void setOverwritePrompt(OverwritePrompt prompt) { m_prompt = std::move(prompt); }
    DataMove &dataMove() { return m_move; }

    // True when the table was created or is to be appended to; false when the
    // user cancelled at the overwrite question.
    bool CreateDesktopTable(int t);
    // True when no row was left out as a problem; key violations do not
    // count. lastMove() tells what happened.
    bool MoveTableData(int t, const BatchProgress &progress = {});
    const MoveResult &lastMove() const { return m_lastMove; }
    // Creates target index k; an index without key fields is passed over.
    // The index's primary flag is as before, also after an error.
    void AddTargetIndex(int t, int k);
    // Turns a key of several fields into a dBASE key expression.
    void MakeDbaseKeyExpression(int t, int k);
    void AddReferentialIntegrity(int t, int k);
    // Whether every master table of t among the selected ones is finished:
    // not created in this run (created[j] false) or its data moved.
    bool MastersMoved(int t, const QList<bool> &created) const;

    // What the last CreateDesktopTable could not give the table (validity
    // checks the desktop libraries cannot store), one line each.
    const QStringList &lastNotes() const { return m_notes; }

private:
    QString targetPath(int t) const;
    QString indexColumns(int t, const IndexDesc &ix) const;
    void createSqlIndex(int t, const IndexDesc &ix);
    void createParadoxPrimary(int t, const IndexDesc &ix);

    TransferEngine &m_engine;
    SchemaLoader &m_schema;
    DataMove m_move;
    OverwritePrompt m_prompt;
    MoveResult m_lastMove;
    QStringList m_notes;
};

} // namespace vess
