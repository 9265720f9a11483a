#include "move/TransferRun.h"

#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "core/VessmarkTexts.h"
#include "desktop/DesktopFormat.h"
#include "drivers/Drivers.h"

#include <algorithm>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace vess {

namespace {

// Texts of the run.
constexpr int CircularMessage = 5301;
constexpr int StepCreating = 5400;
constexpr int StepAltering = 5401;
constexpr int StepCopying = 5402;
constexpr int StepIndex = 5403;
constexpr int StepIndexTable = 5404;
constexpr int StepLink = 5405;
constexpr int StepLinkTable = 5406;
constexpr int CircularStatus = 5801;
constexpr int NotOverwritten = 5816;
constexpr int NotAllMoved = 5817;

constexpr int CreateProgress = 5;
constexpr int ForeignKeyProgress = 1;
constexpr int MoveProgress = 20;
constexpr int IndexProgress = 5;
constexpr int LinkProgress = 5;

bool desktopTableType(const QString &type)
{
    return drivers::desktopFormat(type) != nullptr;
}

} // namespace

TransferRun::TransferRun(const EngineState &state, SchemaLoader &schema, TransferReport &report, TransferSteps &steps)
    : m_state(state), m_schema(schema), m_report(report), m_steps(steps)
{
}

TransferRun::~TransferRun() = default;

void TransferRun::setWorkers(int count, WorkerSteps open)
{
    m_workers = std::max(count, 1);
    m_openWorker = std::move(open);
}

bool TransferRun::sqlTarget() const
{
    return m_state.TargetCategory == DriverCategory::SqlServer;
}

int TransferRun::gaugeMaximum(const EngineState &state, const SchemaLoader &schema)
{
    int maximum = 0;
    for (const TTableMapping &m : schema.TableMappings) {
        maximum += IndexProgress * int(m.TgtIndexes.size()) + CreateProgress + MoveProgress;
        if (state.TargetCategory == DriverCategory::SqlServer)
            maximum += ForeignKeyProgress;
    }
    return maximum;
}

RunOutcome TransferRun::run()
{
    execute();
    writeReport();
    return m_outcome;
}

RunOutcome TransferRun::execute()
{
    m_outcome = {};
    m_circularReported = false;
    const int count = int(m_schema.TableMappings.size());
    // No fixed limit on the number of tables: one flag per selected table.
    m_created = QList<bool>(count, false);
    m_rows = QList<TableRows>(count);
    m_indexOrders.clear();
    // Workers change their own table's entries only; none may copy the lists.
    m_schema.TableMappings.detach();
    for (TTableMapping &m : m_schema.TableMappings) {
        m.TableDataMoved = false;
        m.TgtIndexes.detach();
    }
    m_outcome.gaugeMaximum = gaugeMaximum(m_state, m_schema);
    if (m_progress.started)
        m_progress.started(m_outcome.gaugeMaximum);
    try {
        m_steps.runStarts();
        createTables();
        planMoves();
        setsMovedTogether();
        moveAndIndex();
        if (!stopped()) {
            reportCircularTables();
            createForeignKeys();
            addLinks();
        }
    } catch (const EngineError &e) {
        m_outcome.stoppedBy = e.text();
    } catch (const std::exception &e) {
        m_outcome.stoppedBy = QString::fromUtf8(e.what());
    }
    try {
        m_steps.runEnds(!stopped());
    } catch (const EngineError &e) {
        if (!stopped())
            m_outcome.stoppedBy = e.text();
    } catch (const std::exception &e) {
        if (!stopped())
            m_outcome.stoppedBy = QString::fromUtf8(e.what());
    }
    return m_outcome;
}

bool TransferRun::stopped() const
{
    return !m_outcome.stoppedBy.isEmpty();
}

void TransferRun::show(const QString &stepText)
{
    const std::lock_guard lock(m_progressLock);
    if (m_progress.step)
        m_progress.step(stepText);
}

void TransferRun::advance(int amount)
{
    const std::lock_guard lock(m_progressLock);
    m_outcome.gaugePosition = std::clamp(m_outcome.gaugePosition + amount, 0, m_outcome.gaugeMaximum);
    if (m_progress.advanced)
        m_progress.advanced(m_outcome.gaugePosition);
}

bool TransferRun::runStep(StepStatus *status, const QString &stepText, const std::function<bool()> &work,
                          const QString &refusal, int progress)
{
    show(stepText);
    bool done = false;
    std::optional<QString> failure;
    try {
        done = work();
    } catch (const EngineError &e) {
        failure = e.text();
    }
    *status = failure ? StepStatus{true, *failure} : done ? StepStatus{} : StepStatus{true, refusal};
    advance(progress);
    return done;
}

void TransferRun::createTables()
{
    for (int t = 0; t < m_created.size(); ++t) {
        StepStatus status;
        m_created[t] = runStep(&status, text(StepCreating) + m_schema.TableMappings.at(t).TgtDisplayName,
                               [&] { return m_steps.CreateTable(t); }, text(NotOverwritten), CreateProgress);
        m_rows[t].create = status;
    }
    m_indexOrders.clear();
    for (int t = 0; t < m_created.size(); ++t)
        m_indexOrders << indexOrder(t);
}

// The order of the moves is that of passes over the tables in selection
// order, each moving the tables whose masters are finished: the order the
// report lists them in. Tables left waiting on each other are circular.
void TransferRun::planMoves()
{
    QList<TTableMapping> &mappings = m_schema.TableMappings;
    const auto finished = [&](int t) { return !m_created.at(t) || mappings.at(t).TableDataMoved; };
    for (;;) {
        ++m_outcome.passes;
        bool movedAny = false;
        for (int t = 0; t < mappings.size(); ++t) {
            if (finished(t) || !m_steps.MastersMoved(t, m_created))
                continue;
            mappings[t].TableDataMoved = true;
            m_outcome.moveOrder << t;
            movedAny = true;
        }
        QList<int> remaining;
        for (int t = 0; t < mappings.size(); ++t)
            if (!finished(t))
                remaining << t;
        if (remaining.isEmpty())
            break;
        if (!movedAny) {
            m_outcome.circularTables = remaining;
            break;
        }
    }
    for (TTableMapping &m : mappings)
        m.TableDataMoved = false;
}

void TransferRun::setsMovedTogether()
{
    m_together.clear();
    m_setOf.clear();
    try {
        m_together = m_steps.movedTogether(m_outcome.moveOrder);
    } catch (const EngineError &) {
        // Each table then moves on its own, and stays as it was where that cannot be done.
        m_together.clear();
    }
    for (qsizetype i = 0; i < m_together.size(); ++i)
        for (int t : std::as_const(m_together.at(i)))
            m_setOf.insert(t, int(i));
}

bool TransferRun::mayMove(int t) const
{
    const auto found = m_setOf.constFind(t);
    if (found == m_setOf.cend())
        return m_steps.MastersMoved(t, m_created);
    // The tables of its own set wait for no one.
    const QList<int> &set = m_together.at(*found);
    QList<bool> created = m_created;
    for (int member : set)
        created[member] = false;
    return std::all_of(set.cbegin(), set.cend(), [&](int member) { return m_steps.MastersMoved(member, created); });
}

void TransferRun::moveAndIndex()
{
    m_waitingMoves.clear();
    // A set moves as its first table's move.
    for (int t : std::as_const(m_outcome.moveOrder))
        if (!m_setOf.contains(t) || m_together.at(m_setOf.value(t)).first() == t)
            m_waitingMoves << t;
    // Side by side, the largest tables start first, so that none of them is
    // left moving alone at the end; those waiting on masters still wait.
    if (m_workers > 1 && m_openWorker)
        std::stable_sort(m_waitingMoves.begin(), m_waitingMoves.end(), [this](int a, int b) {
            return m_schema.TableMappings.at(a).SrcProps.bytes > m_schema.TableMappings.at(b).SrcProps.bytes;
        });
    m_waitingIndexes.clear();
    m_busy = 0;
    if (m_waitingMoves.isEmpty())
        return;
    const int joining = m_openWorker ? int(std::min<qsizetype>(m_workers, m_waitingMoves.size())) - 1 : 0;
    m_steps.readingStarts(joining);
    // The read ends with the moves, also when something stops them.
    struct ReadingEnds {
        TransferSteps &steps;
        ~ReadingEnds()
        {
            try {
                steps.readingEnds();
            } catch (const std::exception &) {
            }
        }
    } readingEnds{m_steps};
    m_opening = joining;
    std::vector<std::thread> helpers;
    for (int i = 0; i < joining; ++i)
        helpers.emplace_back([this] {
            // A worker whose connections cannot be opened (or cannot read at
            // the run's moment) leaves its share to the others.
            std::unique_ptr<TransferSteps> steps;
            try {
                steps = m_openWorker();
            } catch (const std::exception &) {
            }
            {
                const std::lock_guard lock(m_lock);
                --m_opening;
                if (steps)
                    ++m_outcome.workers;
            }
            m_wake.notify_all();
            if (steps)
                work(*steps);
        });
    {
        // Writers of the source may wait while the workers join the moment.
        std::unique_lock lock(m_lock);
        m_wake.wait(lock, [this] { return m_opening == 0; });
    }
    try {
        m_steps.readersOpened();
    } catch (const EngineError &e) {
        const std::lock_guard lock(m_lock);
        m_outcome.stoppedBy = e.text();
    } catch (const std::exception &e) {
        const std::lock_guard lock(m_lock);
        m_outcome.stoppedBy = QString::fromUtf8(e.what());
    }
    work(m_steps);
    for (std::thread &helper : helpers)
        helper.join();
}

void TransferRun::work(TransferSteps &steps)
{
    std::unique_lock lock(m_lock);
    for (;;) {
        const std::optional<Task> task = stopped() ? std::nullopt : nextTask();
        if (!task) {
            if (m_busy == 0 || stopped()) {
                m_wake.notify_all();
                return;
            }
            m_wake.wait(lock);
            continue;
        }
        ++m_busy;
        lock.unlock();
        QString stop;
        try {
            if (task->move && m_setOf.contains(task->table))
                moveTogether(steps, m_together.at(m_setOf.value(task->table)));
            else if (task->move)
                moveTable(steps, task->table);
            else
                addIndex(steps, task->table, task->item);
        } catch (const EngineError &e) {
            stop = e.text();
        } catch (const std::exception &e) {
            stop = QString::fromUtf8(e.what());
        }
        lock.lock();
        --m_busy;
        // What is not an engine error stops the run: no step starts after it.
        if (!stop.isEmpty() && !stopped())
            m_outcome.stoppedBy = stop;
        finished(*task);
        m_wake.notify_all();
    }
}

std::optional<TransferRun::Task> TransferRun::nextTask()
{
    // Moves first, each once its masters' rows are in; indexes of the tables moved.
    for (qsizetype i = 0; i < m_waitingMoves.size(); ++i) {
        const int t = m_waitingMoves.at(i);
        if (mayMove(t)) {
            m_waitingMoves.remove(i);
            return Task{true, t, 0};
        }
    }
    if (!m_waitingIndexes.isEmpty())
        return m_waitingIndexes.takeFirst();
    return std::nullopt;
}

void TransferRun::finished(const Task &task)
{
    if (task.move) {
        const auto set = m_setOf.constFind(task.table);
        for (int t : set == m_setOf.cend() ? QList<int>{task.table} : m_together.at(*set)) {
            // Moved, whatever the outcome: its dependants need not wait.
            m_schema.TableMappings[t].TableDataMoved = true;
            QList<int> order = m_indexOrders.at(t);
            {
                // Those built with the rows are done.
                const std::lock_guard lock(m_progressLock);
                order.removeIf([&](int k) { return m_rows.at(t).indexes.contains(k); });
            }
            // A desktop table is one file with one writer: its indexes one after another.
            for (qsizetype i = 0; i < order.size() && (i == 0 || sqlTarget()); ++i)
                m_waitingIndexes << Task{false, t, order.at(i)};
        }
        return;
    }
    const QList<int> &order = m_indexOrders.at(task.table);
    const qsizetype next = order.indexOf(task.item) + 1;
    if (!sqlTarget() && next > 0 && next < order.size())
        m_waitingIndexes << Task{false, task.table, order.at(next)};
}

void TransferRun::moveTable(TransferSteps &steps, int t)
{
    show(text(StepCopying) + m_schema.TableMappings.at(t).TgtDisplayName);
    int shown = 0;
    std::optional<MoveSummary> summary;
    QString failure;
    try {
        summary = steps.MoveTableData(t, callsOf(steps, t, &shown));
    } catch (const EngineError &e) {
        failure = e.text();
    }
    moved(steps, t, summary ? &*summary : nullptr, failure, shown);
}

void TransferRun::moveTogether(TransferSteps &steps, const QList<int> &tables)
{
    // The gauge's share shown of each table; its entries stay where they are.
    std::map<int, int> shown;
    QList<MoveSummary> summaries;
    QString failure;
    try {
        summaries = steps.MoveTablesTogether(tables, [&](int t) {
            show(text(StepCopying) + m_schema.TableMappings.at(t).TgtDisplayName);
            return callsOf(steps, t, &shown[t]);
        });
    } catch (const EngineError &e) {
        failure = e.text();
    }
    for (qsizetype i = 0; i < tables.size(); ++i)
        moved(steps, tables.at(i), i < summaries.size() ? &summaries.at(i) : nullptr, failure, shown[tables.at(i)]);
}

MoveCalls TransferRun::callsOf(TransferSteps &steps, int t, int *shown)
{
    MoveCalls calls;
    // The gauge moves with the batches; the table's share is full at the end.
    calls.progress = [this, shown](qint64 read, qint64 expected) {
        const int share = expected > 0 ? int(MoveProgress * std::min(read, expected) / expected) : 0;
        if (share > *shown) {
            advance(share - *shown);
            *shown = share;
        }
    };
    if (steps.indexesWithRows()) {
        calls.indexes = m_indexOrders.at(t);
        calls.indexStarts = [this, t](int k) { show(indexStepText(t, k)); };
    }
    return calls;
}

QString TransferRun::indexStepText(int t, int k) const
{
    return text(StepIndex) + QString::number(k + 1) + text(StepIndexTable) + m_schema.TableMappings.at(t).TgtDisplayName;
}

void TransferRun::moved(TransferSteps &steps, int t, const MoveSummary *summary, const QString &failure, int shown)
{
    StepStatus status;
    if (!summary)
        status = {true, failure};
    else if (!summary->complete)
        status = {true, summary->leftOut.isEmpty() ? text(NotAllMoved) : text(NotAllMoved) + QLatin1Char(' ') + summary->leftOut};
    int indexes = 0;
    {
        const std::lock_guard lock(m_progressLock);
        m_rows[t].move = status;
        // Indexes meant to come with the rows came with them or, when the
        // move failed, stay unbuilt with the move's reason.
        if (steps.indexesWithRows() && (!summary || summary->indexesBuilt)) {
            for (int k : m_indexOrders.at(t)) {
                const bool refused = summary && summary->refusedIndexes.contains(k);
                m_rows[t].indexes.insert(k, summary ? StepStatus{refused, summary->refusedIndexes.value(k)} : StepStatus{true, failure});
                ++indexes;
            }
        }
    }
    advance(MoveProgress - shown + IndexProgress * indexes);
}

// Indexes of a table in the order they are added: one primary index at most,
// first, then the others. Flags are read before any step: a step may change them.
QList<int> TransferRun::indexOrder(int t) const
{
    const TTableMapping &m = m_schema.TableMappings.at(t);
    if (!m_created.at(t))
        return {};
    QList<int> primary, others;
    for (int k = 0; k < m.TgtIndexes.size(); ++k)
        (m.TgtIndexes.at(k).primary ? primary : others) << k;
    return primary.mid(0, 1) + others;
}

void TransferRun::addIndex(TransferSteps &steps, int t, int k)
{
    StepStatus status;
    runStep(&status, indexStepText(t, k),
            [&] { steps.AddTargetIndex(t, k); return true; }, {}, IndexProgress);
    const std::lock_guard lock(m_progressLock);
    m_rows[t].indexes.insert(k, status);
}

void TransferRun::reportCircularTables()
{
    const QList<int> &remaining = m_outcome.circularTables;
    if (remaining.isEmpty())
        return;
    // What is left waits on itself: tables in circular links keep their
    // structure and receive no data.
    if (m_progress.circularLinks)
        m_progress.circularLinks(QString::number(remaining.size()) + text(CircularMessage));
    advance(MoveProgress * int(remaining.size()));
    m_circularReported = true;
}

// After all data: each key is checked once against the rows in place,
// instead of row by row as they arrive.
void TransferRun::createForeignKeys()
{
    if (!sqlTarget())
        return;
    for (int t = 0; t < m_created.size(); ++t) {
        if (!m_created.at(t))
            continue;
        // A table without foreign keys gets its success row too.
        StepStatus status;
        QStringList changed;
        runStep(&status, text(StepAltering) + m_schema.TableMappings.at(t).TgtDisplayName,
                [&] { changed = m_steps.CreateForeignKeys(t); return true; }, {}, ForeignKeyProgress);
        // Keys made without what the target does not take: made, and said so.
        if (!status.failed && !changed.isEmpty())
            status = {true, text(txt::Success) + QStringLiteral(". ") + changed.join(QStringLiteral("; "))};
        m_rows[t].foreignKey = status;
    }
}

void TransferRun::addLinks()
{
    for (int t = 0; t < m_schema.TableMappings.size(); ++t) {
        const TTableMapping &m = m_schema.TableMappings.at(t);
        if (!m_created.at(t) || m.Links.isEmpty() || !desktopTableType(m.TgtTableType))
            continue;
        for (int p = 0; p < m.Links.size(); ++p) {
            if (m.Links.at(p).type != LinkType::Dependent)
                continue;
            StepStatus status;
            runStep(&status, text(StepLink) + QString::number(p + 1) + text(StepLinkTable) + m.TgtDisplayName,
                    [&] { m_steps.AddReferentialIntegrity(t, p); return true; }, {}, LinkProgress);
            m_rows[t].links.insert(p, status);
        }
    }
}

// The rows in the order of a run that does one step after another: tables,
// foreign keys, moves in move order, indexes, links, then the fields.
void TransferRun::writeReport()
{
    const auto put = [this](ReportOperation operation, int t, int item, const StepStatus &status) {
        m_report.SetReportContext(operation, t, item);
        if (status.failed)
            m_report.ReportFailure(status.text);
        else
            m_report.ReportSuccess();
    };
    const int count = int(m_rows.size());
    for (const auto &[file, why] : std::as_const(m_schema.UnusableTables))
        m_report.ReportTableNotUsable(file, why);
    for (int t = 0; t < count; ++t)
        if (m_rows.at(t).create)
            put(ReportOperation::CreateTable, t, 0, *m_rows.at(t).create);
    for (int t = 0; t < count; ++t)
        if (m_rows.at(t).foreignKey)
            put(ReportOperation::CreateForeignKey, t, 0, *m_rows.at(t).foreignKey);
    for (int t : std::as_const(m_outcome.moveOrder))
        if (m_rows.at(t).move)
            put(ReportOperation::MoveData, t, 0, *m_rows.at(t).move);
    if (m_circularReported)
        for (int t : std::as_const(m_outcome.circularTables))
            put(ReportOperation::MoveData, t, 0, {true, text(CircularStatus)});
    for (int t = 0; t < count; ++t)
        for (int k : m_indexOrders.value(t))
            if (m_rows.at(t).indexes.contains(k))
                put(ReportOperation::CreateIndex, t, k, m_rows.at(t).indexes.value(k));
    for (int t = 0; t < count; ++t)
        for (auto link = m_rows.at(t).links.cbegin(); link != m_rows.at(t).links.cend(); ++link)
            put(ReportOperation::CreateLink, t, link.key(), link.value());
    for (const QString &view : std::as_const(m_schema.SourceViews))
        m_report.ReportViewNotCopied(view);
    if (stopped())
        return;
    for (int t = 0; t < count; ++t) {
        if (!m_created.at(t))
            continue;
        for (int k = 0; k < m_schema.TableMappings.at(t).TgtFields.size(); ++k) {
            m_report.SetReportContext(ReportOperation::Field, t, k);
            m_report.ReportSuccess();
        }
    }
}

} // namespace vess
