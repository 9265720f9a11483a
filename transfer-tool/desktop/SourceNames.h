#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vess {

// A folder we back up into keeps, beside its tables, the table and column
// names of the database they came from where the format cuts them (dBASE:
// 8 characters for a table, 10 bytes for a field), in a file of ours that
// other readers of the folder do not look at. A restore from the folder
// gives the tables their own names back; a table whose fields are not the
// ones the file records (a folder another program wrote or changed) keeps
// the names its file has.
namespace sourcenames {

struct Entry {
    QString table;        // the source's table name
    QStringList fields;   // the fields as the table file holds them
    QStringList columns;  // the source's column names, one per field
};

// The entry as the names file, and a swap's journal, hold it.
QJsonObject toJson(const Entry &entry);
Entry fromJson(const QJsonObject &o);
// The file's name in the folder.
QString fileName();
// Records the entry of the table file fileName (letter case ignored).
// EngineError when the names file cannot be written.
void record(const QString &directory, const QString &tableFile, const Entry &entry);
// The entry of the table file when the file records one whose fields are
// storedFields (letter case ignored).
std::optional<Entry> lookUp(const QString &directory, const QString &tableFile, const QStringList &storedFields);

} // namespace sourcenames

} // namespace vess
