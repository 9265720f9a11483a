/*
 * Keeps a JSON file in a backup folder that maps each table file's name to the source's table
 * name, field names and column names. Writing replaces one table's entry by reading the whole
 * file, changing it in memory and saving it again under a folder lock. Reading takes no lock and
 * gives an entry back only when it still fits the fields the caller found in the table.
 */
#include "desktop/SourceNames.h"

#include "core/EngineError.h"
#include "desktop/FolderStaging.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace vess::sourcenames {

namespace {

// A file that cannot be opened, text that is no JSON object and a missing "tables" value all give
// an empty object, so callers see "nothing recorded" and no error.
QJsonObject readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("tables")).toObject();
}

QString keyOf(const QJsonObject &tables, const QString &tableFile)
{
    for (auto it = tables.begin(); it != tables.end(); ++it)
        if (it.key().compare(tableFile, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

} // namespace

QJsonObject toJson(const Entry &entry)
{
    return QJsonObject{{QStringLiteral("table"), entry.table},
                       {QStringLiteral("fields"), QJsonArray::fromStringList(entry.fields)},
                       {QStringLiteral("columns"), QJsonArray::fromStringList(entry.columns)}};
}

Entry fromJson(const QJsonObject &o)
{
    return Entry{o.value(QStringLiteral("table")).toString(), o.value(QStringLiteral("fields")).toVariant().toStringList(),
                 o.value(QStringLiteral("columns")).toVariant().toStringList()};
}

QString fileName()
{
    return QStringLiteral("vessmark-names.json");
}

void record(const QString &directory, const QString &tableFile, const Entry &entry)
{
    const folderstaging::FolderLock lock(directory);
    const QString path = QDir(directory).filePath(fileName());
    QJsonObject tables = readAll(path);
    // The old key may differ in letter case from tableFile, and insert alone would then leave two
    // entries for one table.
    tables.remove(keyOf(tables, tableFile));
    tables.insert(tableFile, toJson(entry));
    const QJsonObject whole{{QStringLiteral("about"), QStringLiteral("Vessmark: the names of the database these tables were backed up from")},
                            {QStringLiteral("tables"), tables}};
    const QByteArray text = QJsonDocument(whole).toJson();
    // QSaveFile writes to a temporary file and replaces the old one in commit(), so a failed write
    // leaves the earlier names in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw EngineError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

std::optional<Entry> lookUp(const QString &directory, const QString &tableFile, const QStringList &storedFields)
{
    const QJsonObject tables = readAll(QDir(directory).filePath(fileName()));
    const QString key = keyOf(tables, tableFile);
    if (key.isEmpty())
        return std::nullopt;
    const Entry e = fromJson(tables.value(key).toObject());
    if (e.table.trimmed().isEmpty() || e.fields.size() != storedFields.size() || e.columns.size() != storedFields.size())
        return std::nullopt;
    // Fields are compared by position: the same names in another order count as a changed table.
    for (int i = 0; i < storedFields.size(); ++i)
        if (e.fields.at(i).compare(storedFields.at(i), Qt::CaseInsensitive) != 0 || e.columns.at(i).trimmed().isEmpty())
            return std::nullopt;
    return e;
}

} // namespace vess::sourcenames
