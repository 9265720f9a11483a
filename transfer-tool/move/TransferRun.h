#pragma once

#include "move/DataMove.h"
#include "report/TransferReport.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vess {

class SchemaLoader;
struct EngineState;

// What the run hands the move of a table: where its progress goes, and its
// indexes in the order they are built, for steps that build them in the
// transaction of the rows (a call before each).
struct MoveCalls {
    BatchProgress progress = {};
    QList<int> indexes = {};
    std::function<void(int index)> indexStarts = {};
};

// The steps a run calls on one table mapping. Each raises EngineError for a
// failure the run reports and passes over; any other exception stops the run.
class TransferSteps
{
public:
    virtual ~TransferSteps() = default;
    // CreateSqlTable or CreateDesktopTable: false when the user cancelled at
    // the overwrite question.
    virtual bool CreateTable(int t) = 0;
    // SQL targets only: the table's foreign keys, if any. Answers what of
    // them the target does not keep (an action it does not take).
    virtual QStringList CreateForeignKeys(int t) = 0;
    // Moves the table's rows, telling progress after each batch; complete
    // when no row was left out as a problem (key violations do not count).
    virtual MoveSummary MoveTableData(int t, const MoveCalls &calls = {}) = 0;
    // True when MoveTableData builds the indexes it is given in the
    // transaction of the rows, so that a table is new only with them.
    virtual bool indexesWithRows() const { return false; }
    // Sets of tables (in move order) that move as one: tables the target
    // held that refer to each other. Asked once the moves are planned.
    virtual QList<QList<int>> movedTogether(const QList<int> & /*moveOrder*/) { return {}; }
    // Moves such a set as MoveTableData moves one table, calls asked of each
    // as its move begins; one summary a table. An engine error leaves every
    // table of the set as it was.
    virtual QList<MoveSummary> MoveTablesTogether(const QList<int> & /*tables*/, const std::function<MoveCalls(int t)> & /*callsOf*/)
    {
        return {};
    }
    virtual void AddTargetIndex(int t, int k) = 0;
    // Desktop targets only: one dependent link.
    virtual void AddReferentialIntegrity(int t, int k) = 0;
    // True when every master of the table is finished: not created in this
    // run (created[j] false) or its data moved.
    virtual bool MastersMoved(int t, const QList<bool> &created) const = 0;

    // Around the whole run: a target that can tell marks itself incomplete
    // until a run gets to its end (complete false: it stopped early).
    virtual void runStarts() {}
    virtual void runEnds(bool /*complete*/) {}
    // Around the moves: from readingStarts() on, these steps and the
    // workers opened before readersOpened() read the source at one moment,
    // until readingEnds(). joining: the workers that are about to open.
    virtual void readingStarts(int /*joining*/) {}
    virtual void readersOpened() {}
    virtual void readingEnds() {}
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
    // The steps that took the moves: the run's own and the workers' that
    // opened (and joined the source's moment).
    int workers = 1;
    // Set when an error other than an engine error stopped the run early.
    QString stoppedBy;
    bool completed() const { return stoppedBy.isEmpty(); }
};

// The run behind the Upsize button: create tables, move data with masters
// before their dependants, add indexes, then foreign keys on SQL targets and
// links on desktop targets; one report row for every step and every field,
// in the order of the steps of a run that does one table at a time.
// A step's engine error is written as its status and the run goes on.
//
// With workers, several tables move at once, each on steps of its own, and a
// table's indexes are built side by side once its rows are in; a table's
// failure is that table's alone. Every table is read at one moment of the
// source, the workers' included.
class TransferRun
{
public:
    // Steps of one worker, opened in the worker's thread; when they cannot
    // be opened, the other workers take that worker's share.
    using WorkerSteps = std::function<std::unique_ptr<TransferSteps>()>;

    TransferRun(const EngineState &state, SchemaLoader &schema, TransferReport &report, TransferSteps &steps);
    ~TransferRun();

    // Callbacks come from the thread of the step they tell; never two at once.
    void setProgress(RunProgress progress) { m_progress = std::move(progress); }
    // Up to count steps at once: the steps given above and count - 1 more
    // opened by open. Without, the steps given above do everything.
    void setWorkers(int count, WorkerSteps open);
    // The steps, then the report's rows.
    RunOutcome run();
    // The two halves of run(), for a report that belongs to another thread.
    RunOutcome execute();
    void writeReport();

    // 5 per index and 25 per table, one more per table on SQL targets.
    static int gaugeMaximum(const EngineState &state, const SchemaLoader &schema);

private:
    struct StepStatus {
        bool failed = false;
        QString text;
    };
    // What each step of a table came to, kept for the report's rows.
    struct TableRows {
        std::optional<StepStatus> create, foreignKey, move;
        QMap<int, StepStatus> indexes, links;
    };
    struct Task {
        bool move = true;   // else an index
        int table = 0;
        int item = 0;
    };

    void createTables();
    void planMoves();
    void setsMovedTogether();
    void moveAndIndex();
    void work(TransferSteps &steps);
    std::optional<Task> nextTask();
    void finished(const Task &task);
    void moveTable(TransferSteps &steps, int t);
    void moveTogether(TransferSteps &steps, const QList<int> &tables);
    // The calls of a table's move; its indexes where the steps build them with the rows.
    MoveCalls callsOf(TransferSteps &steps, int t, int *shown);
    // A move's outcome into the table's rows; failure: the engine error that stopped it.
    void moved(TransferSteps &steps, int t, const MoveSummary *summary, const QString &failure, int shown);
    // Whether a table's move (or that of its set) may start.
    bool mayMove(int t) const;
    void addIndex(TransferSteps &steps, int t, int k);
    QList<int> indexOrder(int t) const;
    QString indexStepText(int t, int k) const;
    void reportCircularTables();
    void createForeignKeys();
    void addLinks();

    // One step: its step text, the work and its progress; its status is kept
    // for the report (an engine error's text, or refusal when the work
    // answers false). Answers what the work answered.
    bool runStep(StepStatus *status, const QString &stepText, const std::function<bool()> &work, const QString &refusal,
                 int progress);
    void show(const QString &stepText);
    void advance(int amount);
    bool sqlTarget() const;
    bool stopped() const;

    const EngineState &m_state;
    SchemaLoader &m_schema;
    TransferReport &m_report;
    TransferSteps &m_steps;
    RunProgress m_progress;
    int m_workers = 1;
    WorkerSteps m_openWorker;
    QList<bool> m_created;
    QList<TableRows> m_rows;
    QList<QList<int>> m_indexOrders;   // per table, read before any index step
    QList<QList<int>> m_together;      // sets of tables that move as one
    QHash<int, int> m_setOf;           // a table of such a set: its position there
    bool m_circularReported = false;
    RunOutcome m_outcome;

    // The moves and index builds the workers take.
    std::mutex m_lock;
    std::condition_variable m_wake;
    // The gauge, the step text and the steps' statuses.
    std::mutex m_progressLock;
    QList<int> m_waitingMoves;   // in move order
    QList<Task> m_waitingIndexes;
    int m_busy = 0;
    int m_opening = 0;   // workers whose steps are still being opened
};

} // namespace vess
