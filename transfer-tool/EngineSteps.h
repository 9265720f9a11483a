#pragma once

#include "OverwriteAnswer.h"
#include "TransferRun.h"

#include <QString>

#include <functional>
#include <memory>

namespace vess {

class SchemaLoader;
class SqlTableCreator;
class TableSteps;
class TransferEngine;

// The overwrite dialog's answer for an existing target table, as
// TOverWriteDlg gives it: 1 overwrite, 5 append, 2 cancel.
using OverwriteDialog = std::function<int(const QString &tableName)>;

// The run's steps on the open databases: on SQL targets tables and foreign
// keys by statements, every other step through table operations.
class EngineSteps
{
public:
    EngineSteps(TransferEngine &engine, SchemaLoader &schema, OverwriteDialog overwrite);
    ~EngineSteps();

    TransferSteps steps();
    TableSteps &tableSteps() { return *m_tables; }

private:
    // The overwrite dialog's answer as the table steps take it.
    OverwritePrompt askOverwrite() const;

    TransferEngine &m_engine;
    std::unique_ptr<SqlTableCreator> m_sql;
    std::unique_ptr<TableSteps> m_tables;
    OverwriteDialog m_overwrite;
};

} // namespace vess
