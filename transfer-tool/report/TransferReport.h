#pragma once

#include "desktop/DesktopTables.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vess {

class DesktopFormat;

struct EngineState;
class SchemaLoader;

enum class ReportOperation { CreateTable, CreateForeignKey, CreateIndex, CreateLink, MoveData, Field };

// One row of the report: the seven columns, each cut to its width but the
// status, which is kept whole.
struct ReportRow {
    QString Object, Operation, OldName, OldType, NewName, NewType, Status;
    QStringList values() const { return {Object, Operation, OldName, OldType, NewName, NewType, Status}; }
};

// The report of a transfer run: one row per step and per field, kept in the
// desktop table "~USiz001" in a folder private to this process.
class TransferReport
{
public:
    TransferReport(const EngineState &state, const SchemaLoader &schema);
    ~TransferReport();

    static QList<DesktopField> fields(const DesktopFormat &format);
    // A column's width in bytes; 0 for the status, which is kept whole.
    static int width(int column);

    // Creates the table afresh (dBASE when the default driver is DBASE, else
    // Paradox); the rows of a previous report are gone.
    void CreateReportTable();
    void SetReportContext(ReportOperation operation, int table, int item = 0);
    void ReportSuccess();
    void ReportFailure(const QString &text);
    // A view of the source, named as not copied.
    void ReportViewNotCopied(const QString &view);
    // A file of a source folder that is no usable table, and why.
    void ReportTableNotUsable(const QString &file, const QString &why);

    const QList<ReportRow> &rows() const { return m_rows; }
    QString tablePath() const { return m_tablePath; }
    // Also where the run keeps the rows its moves left out; the folder stays
    // after the program when it holds any.
    QString privateDirectory() const { return m_dir.path(); }

    // Characters of the rows that the report table's character set cannot
    // hold; the table has "?" in their place, the rows keep them.
    int unstorableCharacters() const { return m_unstorable; }
    QString characterSet() const { return LanguageDriver::defaultDriver().symbolicName(); }

    // The save dialog's filter for the default driver.
    QString fileFilter() const;
    // "dbf", "db", else "txt": the format of a copy.
    QString copyExtension() const;
    // The name a copy gets: the chosen name with the extension of its format.
    QString copyTarget(const QString &fileName) const;
    // Characters a copy cannot hold (none in a text copy, which is UTF-8).
    int unstorableInCopy() const;
    // Writes the report to copyTarget(fileName) and returns that name.
    QString copyTo(const QString &fileName) const;
    void close();

private:
    ReportRow rowOfContext(const QString &status) const;
    static QVariantList record(const QStringList &values);
    void append(const ReportRow &row);
    // The desktop format of the default driver; null when it names none.
    const DesktopFormat *defaultFormat() const;
    // The report table's format: the default driver's, else the first.
    const DesktopFormat &tableFormat() const;

    const EngineState &m_state;
    const SchemaLoader &m_schema;
    QTemporaryDir m_dir;
    QString m_tablePath;
    std::unique_ptr<DesktopTableWriter> m_writer;
    QList<ReportRow> m_rows;
    QList<QStringList> m_storedRows;  // as the table holds them
    int m_unstorable = 0;
    ReportOperation m_operation = ReportOperation::CreateTable;
    int m_table = -1;
    int m_item = 0;
    QString m_defaultStatus;
};

} // namespace vess
