#pragma once

#include "DataMove.h"
#include "TransferReport.h"

#include <QList>
#include <QString>

#include <functional>

namespace vess {

class SchemaLoader;
struct EngineState;

// The steps a run calls on one table mapping. Each raises EngineError for a
// failure the run reports and passes over; any other exception stops the run.
class TransferSteps
{
public:
    virtual ~TransferSteps() = default;
    // CreateSqlTable or CreateDesktopTable: false when the user cancelled at
    // the overwrite question.
    virtual bool CreateTable(int t) = 0;
    // SQL targets only: the table's foreign keys, if any.
    virtual void CreateForeignKeys(int t) = 0;
    // Moves the table's rows, telling progress after each batch; complete
    // when no row was left out as a problem (key violations do not count).
    virtual MoveSummary MoveTableData(int t, const BatchProgress &progress = {}) = 0;
    virtual void AddTargetIndex(int t, int k) = 0;
    // Desktop targets only: one dependent link.
    virtual void AddReferentialIntegrity(int t, int k) = 0;
    // True when every master of the table is finished: not created in this
    // run (created[j] false) or its data moved.
    virtual bool MastersMoved(int t, const QList<bool> &created) const = 0;
};

// What the progress page shows while a run goes on.
struct RunProgress {
    std::function<void(int maximum)> started;
    std::function<void(const QString &stepText)> step;
    std::function<void(int position)> advanced;
    // Tables that refer to each other in a circle: the text of the message box.
    std::function<void(const QString &message)> circularLinks;
};

struct RunOutcome {
    QList<int> moveOrder;        // tables whose data move ran, in that order
    int passes = 0;              // dependency passes run
    QList<int> circularTables;   // created tables left without data
    int gaugeMaximum = 0;
    int gaugePosition = 0;
    // Set when an error other than an engine error stopped the run early.
    QString stoppedBy;
    bool completed() const { return stoppedBy.isEmpty(); }
};

// The run behind the Upsize button: create tables, their foreign keys on SQL
// targets, move data with masters before their dependants, add indexes and,
// on desktop targets, links; one report row for every step and every field.
// A step's engine error is written as its status and the run goes on.
class TransferRun
{
public:
    TransferRun(const EngineState &state, SchemaLoader &schema, TransferReport &report, TransferSteps &steps);

    void setProgress(RunProgress progress) { m_progress = std::move(progress); }
    RunOutcome run();

    // 5 per index and 25 per table, one more per table on SQL targets.
    static int gaugeMaximum(const EngineState &state, const SchemaLoader &schema);

private:
    void createTables();
    void moveData();
    void moveTable(int t);
    void addIndexes();
    void addLinks();
    void reportFields();

    // One step: its report context and step text, the work, its report row
    // (an engine error's text, or refusal when the work answers false) and
    // its progress. Answers what the work answered.
    bool runStep(ReportOperation operation, int t, int item, const QString &stepText, const std::function<bool()> &work,
                 const QString &refusal, int progress);
    void show(const QString &stepText);
    void advance(int amount);
    bool sqlTarget() const;

    const EngineState &m_state;
    SchemaLoader &m_schema;
    TransferReport &m_report;
    TransferSteps &m_steps;
    RunProgress m_progress;
    QList<bool> m_created;
    RunOutcome m_outcome;
};

} // namespace vess
