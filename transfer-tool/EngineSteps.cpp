/*
 * Binds the run's abstract steps to the table creators and movers of one engine. The target's
 * category decides once, when steps() is called, who creates tables and foreign keys; the other
 * steps are the same for both kinds. The returned functions point into this object, so it must
 * outlive them.
 */
#include "EngineSteps.h"

#include "SqlTableCreation.h"
#include "TableSteps.h"
#include "TransferEngine.h"

namespace vess {

EngineSteps::EngineSteps(TransferEngine &engine, SchemaLoader &schema, OverwriteDialog overwrite)
    : m_engine(engine), m_sql(std::make_unique<SqlTableCreator>(engine.state(), schema)), m_tables(std::make_unique<TableSteps>(engine, schema)),
      m_overwrite(std::move(overwrite))
{
    m_tables->setOverwritePrompt(askOverwrite());
}

EngineSteps::~EngineSteps() = default;

OverwritePrompt EngineSteps::askOverwrite() const
{
    return [this](const QString &table) {
        // Without a dialog the answer is cancel, so no existing table is overwritten unasked.
        return overwriteAnswerOf(m_overwrite ? m_overwrite(table) : int(OverwriteAnswer::Cancel));
    };
}

TransferSteps EngineSteps::steps()
{
    TransferSteps s;
    TableSteps &tables = *m_tables;
    if (m_engine.state().TargetCategory == DriverCategory::SqlServer) {
        s.createTable = [this](int t) { return m_sql->CreateSqlTable(t, askOverwrite()); };
        s.createForeignKeys = [this](int t) { m_sql->CreateForeignKeys(t); };
    } else {
        s.createTable = [&tables](int t) { return tables.CreateDesktopTable(t); };
        // Desktop targets get an empty step, so the run can call it without a check.
        s.createForeignKeys = [](int) {};
    }
    s.moveData = [&tables](int t, const BatchProgress &progress) {
        tables.MoveTableData(t, progress);
        // Read directly after the move, while lastMove() still describes this table.
        return summaryOf(tables.lastMove());
    };
    s.addIndex = [&tables](int t, int k) { tables.AddTargetIndex(t, k); };
    s.addLink = [&tables](int t, int p) { tables.AddReferentialIntegrity(t, p); };
    s.mastersMoved = [&tables](int t, const QList<bool> &created) { return tables.MastersMoved(t, created); };
    return s;
}

} // namespace vess
