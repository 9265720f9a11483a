#pragma once

#include "Aliases.h"
#include "TestDatabase.h"
#include "core/EngineConfig.h"
#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "move/TableSteps.h"
#include "move/TableSteps.h"
#include "move/TransferRun.h"
#include "report/TransferReport.h"

#include <QStringList>

namespace vesstest {

// An alias on a scratch database, as a user would write it.
inline AliasDef aliasOn(const QString &name, const testdb::Scratch &scratch)
{
    const ConnectionParams &p = scratch.params();
    AliasDef alias;
    alias.name = name;
    alias.driver = p.driver;
    alias.setParam(QStringLiteral("DATABASE NAME"), p.databaseName);
    if (!p.serverName.isEmpty())
        alias.setParam(QStringLiteral("SERVER NAME"), p.serverName);
    if (p.port > 0)
        alias.setParam(QStringLiteral("PORT"), QString::number(p.port));
    if (!p.userName.isEmpty())
        alias.setParam(QStringLiteral("USER NAME"), p.userName);
    return alias;
}

inline AliasDef fileAlias(const QString &name, const QString &path)
{
    AliasDef alias;
    alias.name = name;
    alias.driver = QStringLiteral("SQLITE");
    alias.setParam(QStringLiteral("DATABASE NAME"), path);
    return alias;
}

inline AliasDef directoryAlias(const QString &name, const QString &path, const QString &tableType)
{
    AliasDef alias;
    alias.name = name;
    alias.driver = QStringLiteral("STANDARD");
    alias.setParam(QStringLiteral("PATH"), path);
    alias.setParam(QStringLiteral("DEFAULT DRIVER"), tableType);
    return alias;
}

inline QString writeAliases(const QString &path, const QList<AliasDef> &aliases)
{
    AliasRegistry registry;
    for (const AliasDef &a : aliases)
        registry.put(a);
    registry.save(path);
    return path;
}

// What a whole run from one alias into another left.
struct TransferResult {
    QString failure;            // empty when the run got to its end
    QList<vess::ReportRow> rows;
    QStringList asked;          // the tables the overwrite question named
    QList<vess::TTableMapping> mappings;
};

// Every table of the source (or those given) into the target, as the
// Upsize button runs it; the overwrite question is answered Overwrite.
inline TransferResult transferAll(const QString &aliasesPath, const QString &from, const QString &to,
                                  const QString &problemDirectory, QStringList tables = {})
{
    using namespace vess;
    TransferResult result;
    TransferEngine engine(EngineConfig::load(aliasesPath));
    engine.ReadDefaultDriver();
    try {
        engine.openSource(from, false);
        engine.openTarget(to);
        if (tables.isEmpty())
            tables = engine.state().SourceDatabase->tableNames();
        SchemaLoader schema(engine);
        if (!schema.load(tables, nullptr, {})) {
            result.failure = QStringLiteral("the schema did not load");
            return result;
        }
        TransferReport report(engine.state(), schema);
        report.CreateReportTable();
        TableSteps steps(engine, schema);
        steps.setOverwritePrompt([&](const QString &table) {
            result.asked << table;
            return OverwriteAnswer::Overwrite;
        });
        steps.dataMove().setProblemDirectory(problemDirectory);
        TransferRun run(engine.state(), schema, report, steps);
        // As many tables at once as the target takes, as the wizard runs them.
        run.setWorkers(steps.parallelWorkers(), [&steps] { return steps.openWorker(); });
        const RunOutcome outcome = run.run();
        result.failure = outcome.stoppedBy;
        result.rows = report.rows();
        result.mappings = schema.TableMappings;
    } catch (const EngineError &e) {
        result.failure = e.text();
    }
    return result;
}

// The rows of the run that did not succeed, fields aside.
inline QStringList failedSteps(const TransferResult &r)
{
    QStringList failed;
    for (const vess::ReportRow &row : r.rows)
        if (row.Object != QLatin1String("Field") && row.Status != QLatin1String("Success"))
            failed << row.Operation + QLatin1Char('|') + row.NewName + QLatin1Char('|') + row.Status;
    return failed;
}

} // namespace vesstest
