/*
 * Carries out a transfer in fixed phases: tables, foreign keys, data, indexes, links and field
 * rows. createTables() fills m_created, and the later phases pass over every table whose flag is
 * false. Most steps go through runStep(), which turns an engine error into a report row so that
 * the run goes on; moveTable() does the same for the data move, with its own gauge handling.
 * moveData() repeats passes over the tables until masters have gone before their dependants or
 * only circular links are left. Other exceptions end the run early and reach the caller in
 * RunOutcome::stoppedBy.
 */
#include "TransferRun.h"

#include "DesktopFormat.h"
#include "Drivers.h"
#include "EngineError.h"
#include "SchemaLoader.h"
#include "TransferEngine.h"
#include "VessmarkTexts.h"

#include <algorithm>
#include <optional>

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

// Shares of the gauge. A table with two indexes on an SQL target adds 2 * 5 + 5 + 20 + 1 = 36 to
// the maximum.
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
    // Outcome, created flags and moved flags are all reset, so a second run does not take tables
    // of the first one for finished.
    m_outcome = {};
    // No fixed limit on the number of tables: one flag per selected table.
    m_created = QList<bool>(m_schema.TableMappings.size(), false);
    for (TTableMapping &m : m_schema.TableMappings)
        m.TableDataMoved = false;
    m_outcome.gaugeMaximum = gaugeMaximum(m_state, m_schema);
    if (m_progress.started)
        m_progress.started(m_outcome.gaugeMaximum);
    // Engine errors of single steps are caught further down. Whatever arrives here skips the
    // remaining phases, while the outcome keeps what was counted so far.
    try {
        createTables();
        moveData();
        addIndexes();
        addLinks();
        reportFields();
    } catch (const EngineError &e) {
        m_outcome.stoppedBy = e.text();
    } catch (const std::exception &e) {
        m_outcome.stoppedBy = QString::fromUtf8(e.what());
    }
    return m_outcome;
}

void TransferRun::show(const QString &stepText)
{
    if (m_progress.step)
        m_progress.step(stepText);
}

void TransferRun::advance(int amount)
{
    // Links have a share but are not counted in the maximum, so the clamp holds the position
    // within the range announced at the start.
    m_outcome.gaugePosition = std::clamp(m_outcome.gaugePosition + amount, 0, m_outcome.gaugeMaximum);
    if (m_progress.advanced)
        m_progress.advanced(m_outcome.gaugePosition);
}

bool TransferRun::runStep(ReportOperation operation, int t, int item, const QString &stepText,
                          const std::function<bool()> &work, const QString &refusal, int progress)
{
    // The context is set before the work so that the row written afterwards belongs to this
    // operation, table and item.
    m_report.SetReportContext(operation, t, item);
    show(stepText);
    bool done = false;
    // Kept apart from the text itself: an engine error with an empty text is still a failure, not
    // a refusal.
    std::optional<QString> failure;
    try {
        done = work();
    } catch (const EngineError &e) {
        failure = e.text();
    }
    // Reporting stands outside the try block, so an error raised by the report is not taken for a
    // failure of the step.
    if (failure)
        m_report.ReportFailure(*failure);
    else if (done)
        m_report.ReportSuccess();
    else
        m_report.ReportFailure(refusal);
    advance(progress);
    return done;
}

void TransferRun::createTables()
{
    const int count = int(m_schema.TableMappings.size());
    for (int t = 0; t < count; ++t) {
        // The flag is false both after a cancelled overwrite question and after an engine error;
        // the table then gets no further steps.
        m_created[t] = runStep(ReportOperation::CreateTable, t, 0, text(StepCreating) + m_schema.TableMappings.at(t).TgtDisplayName,
                               [&] { return m_steps.CreateTable(t); }, text(NotOverwritten), CreateProgress);
    }
    if (!sqlTarget())
        return;
    // A second loop, because a foreign key may refer to a table that comes later in the list.
    for (int t = 0; t < count; ++t) {
        if (!m_created.at(t))
            continue;
        // A table without foreign keys gets its success row too.
        runStep(ReportOperation::CreateForeignKey, t, 0, text(StepAltering) + m_schema.TableMappings.at(t).TgtDisplayName,
                [&] { m_steps.CreateForeignKeys(t); return true; }, {}, ForeignKeyProgress);
    }
}

void TransferRun::moveData()
{
    QList<TTableMapping> &mappings = m_schema.TableMappings;
    // A table that was not created counts as finished, so it is neither moved nor waited for.
    const auto finished = [&](int t) { return !m_created.at(t) || mappings.at(t).TableDataMoved; };
    // Each pass moves at least one table or returns, so the loop ends. If table 0 depends on table
    // 1, the first pass moves 1, the second moves 0, and moveOrder is 1, 0.
    for (;;) {
        ++m_outcome.passes;
        bool movedAny = false;
        for (int t = 0; t < mappings.size(); ++t) {
            if (finished(t) || !m_steps.MastersMoved(t, m_created))
                continue;
            // Moved, whatever the outcome: its dependants need not wait.
            moveTable(t);
            mappings[t].TableDataMoved = true;
            m_outcome.moveOrder << t;
            movedAny = true;
        }
        QList<int> remaining;
        for (int t = 0; t < mappings.size(); ++t)
            if (!finished(t))
                remaining << t;
        if (remaining.isEmpty())
            return;
        if (!movedAny) {
            // What is left waits on itself: tables in circular links keep
            // their structure and receive no data.
            m_outcome.circularTables = remaining;
            if (m_progress.circularLinks)
                m_progress.circularLinks(QString::number(remaining.size()) + text(CircularMessage));
            // These tables will never reach moveTable(), so their share of the gauge is given
            // here.
            advance(MoveProgress * int(remaining.size()));
            for (int t : remaining) {
                m_report.SetReportContext(ReportOperation::MoveData, t);
                m_report.ReportFailure(text(CircularStatus));
            }
            return;
        }
    }
}

void TransferRun::moveTable(int t)
{
    m_report.SetReportContext(ReportOperation::MoveData, t);
    show(text(StepCopying) + m_schema.TableMappings.at(t).TgtDisplayName);
    // The gauge moves with the batches; the table's share is full at the end.
    int shown = 0;
    const BatchProgress progress = [&](qint64 read, qint64 expected) {
        // With 50 of 200 rows read the share is 20 * 50 / 200 = 5. Reading more rows than expected
        // cannot pass 20, and an unknown count leaves the whole share for the end.
        const int share = expected > 0 ? int(MoveProgress * std::min(read, expected) / expected) : 0;
        if (share > shown) {
            advance(share - shown);
            shown = share;
        }
    };
    try {
        const MoveSummary moved = m_steps.MoveTableData(t, progress);
        // Three results: rows left out as problems, a complete move with something still to tell,
        // and a plain success. The second goes through ReportFailure() because ReportSuccess()
        // takes no text.
        if (!moved.complete)
            m_report.ReportFailure(moved.leftOut.isEmpty() ? text(NotAllMoved) : text(NotAllMoved) + QLatin1Char(' ') + moved.leftOut);
        else if (!moved.leftOut.isEmpty())
            m_report.ReportFailure(text(txt::Success) + QStringLiteral(". ") + moved.leftOut);
        else
            m_report.ReportSuccess();
    } catch (const EngineError &e) {
        m_report.ReportFailure(e.text());
    }
    // Runs after an engine error too, so the table fills exactly its share either way.
    advance(MoveProgress - shown);
}

void TransferRun::addIndexes()
{
    for (int t = 0; t < m_schema.TableMappings.size(); ++t) {
        const TTableMapping &m = m_schema.TableMappings.at(t);
        if (!m_created.at(t) || m.TgtIndexes.isEmpty())
            continue;
        const auto addIndex = [&](int k) {
            runStep(ReportOperation::CreateIndex, t, k,
                    text(StepIndex) + QString::number(k + 1) + text(StepIndexTable) + m.TgtDisplayName,
                    [&] { m_steps.AddTargetIndex(t, k); return true; }, {}, IndexProgress);
        };
        // Flags are read before any step: a step may change them.
        QList<int> primary, others;
        // With indexes 1 and 2 of four flagged primary, the steps run for 1, 0 and 3; index 2 gets
        // neither a step nor a report row.
        for (int k = 0; k < m.TgtIndexes.size(); ++k)
            (m.TgtIndexes.at(k).primary ? primary : others) << k;
        // One primary index at most.
        if (!primary.isEmpty())
            addIndex(primary.first());
        for (int k : others)
            addIndex(k);
    }
}

void TransferRun::addLinks()
{
    for (int t = 0; t < m_schema.TableMappings.size(); ++t) {
        const TTableMapping &m = m_schema.TableMappings.at(t);
        if (!m_created.at(t) || m.Links.isEmpty() || !desktopTableType(m.TgtTableType))
            continue;
        // The number shown counts links of all types: a dependent link in second place is shown as
        // 2 even if it is the only dependent one.
        for (int p = 0; p < m.Links.size(); ++p) {
            if (m.Links.at(p).type != LinkType::Dependent)
                continue;
            runStep(ReportOperation::CreateLink, t, p,
                    text(StepLink) + QString::number(p + 1) + text(StepLinkTable) + m.TgtDisplayName,
                    [&] { m_steps.AddReferentialIntegrity(t, p); return true; }, {}, LinkProgress);
        }
    }
}

void TransferRun::reportFields()
{
    for (int t = 0; t < m_schema.TableMappings.size(); ++t) {
        if (!m_created.at(t))
            continue;
        // No work is done here; a created table gets these rows even if its data move failed.
        for (int k = 0; k < m_schema.TableMappings.at(t).TgtFields.size(); ++k) {
            m_report.SetReportContext(ReportOperation::Field, t, k);
            m_report.ReportSuccess();
        }
    }
}

} // namespace vess
