#include "DataMove.h"

#include "Database.h"
#include "DbTransaction.h"
#include "DesktopTableFiles.h"
#include "Drivers.h"
#include "EngineError.h"
#include "NameValidation.h"
#include "SqlIdentifiers.h"
#include "TransferEngine.h"
#include "TypeMapping.h"
#include "VessmarkTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <climits>

namespace vess {

namespace {

// A column of the target as values are converted for it.
struct TargetColumn {
    QString name;
    Logical logical = Logical::Unknown;
    int width = 0;          // characters (SQL) or bytes (desktop) a text may take; 0: no limit
};

// One source row on its way, with what became of it.
struct PendingRow {
    int rowNumber = 0;      // from 1, in source order
    QVariantList source;
    QVariantList values;    // converted for the target
};

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QDateTime timestampOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return QDateTime::fromString(v.toString().trimmed().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
}

// The value as the target column takes it; nothing, with the reason, when it
// cannot take it unchanged.
std::optional<QVariant> convert(const QVariant &v, const TargetColumn &c, const LanguageDriver &language,
                                bool desktop, bool textDates, QString *why, bool *unencodable)
{
    // A blank date of a desktop table comes as an invalid date.
    if (v.isNull() || ((v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QTime || v.typeId() == QMetaType::QDateTime)
                       && !v.toDateTime().isValid() && !v.toDate().isValid() && !v.toTime().isValid()))
        return QVariant();
    bool ok = true;
    switch (c.logical) {
    case Logical::String: case Logical::Memo: case Logical::FmtMemo: {
        const QString text = v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                  : v.toString();
        const std::optional<QByteArray> bytes = language.encode(text);
        if (!bytes) {
            *unencodable = true;
            *why = QStringLiteral("the text cannot be held in the character set %1").arg(language.symbolicName());
            return std::nullopt;
        }
        const int length = desktop ? int(bytes->size()) : int(text.size());
        if (c.width > 0 && length > c.width) {
            *why = QStringLiteral("the text is longer than %1 %2").arg(c.width).arg(desktop ? "bytes" : "characters");
            return std::nullopt;
        }
        return text;
    }
    case Logical::Int16: case Logical::Int32: case Logical::Int64: case Logical::AutoInc: {
        const double d = v.toDouble(&ok);
        const qlonglong n = v.toLongLong();
        if (!ok || double(n) != d) {
            *why = QStringLiteral("\"%1\" is not a whole number").arg(v.toString());
            return std::nullopt;
        }
        if ((c.logical == Logical::Int16 && (n < -32768 || n > 32767))
            || ((c.logical == Logical::Int32 || c.logical == Logical::AutoInc) && (n < INT_MIN || n > INT_MAX))) {
            *why = QStringLiteral("%1 is out of the field's range").arg(n);
            return std::nullopt;
        }
        return n;
    }
    case Logical::Float: case Logical::Money: {
        const double d = v.toDouble(&ok);
        if (!ok) {
            *why = QStringLiteral("\"%1\" is not a number").arg(v.toString());
            return std::nullopt;
        }
        return d;
    }
    case Logical::Bcd: {
        // Exact digits stay text on the way; the target parses them.
        v.toString().trimmed().toDouble(&ok);
        if (!ok) {
            *why = QStringLiteral("\"%1\" is not a number").arg(v.toString());
            return std::nullopt;
        }
        return v.toString().trimmed();
    }
    case Logical::Bool:
        return v.toBool();
    case Logical::Date: {
        const QDate d = v.typeId() == QMetaType::QDate       ? v.toDate()
                        : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                                                             : QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
        if (!d.isValid()) {
            *why = QStringLiteral("\"%1\" is not a date").arg(v.toString());
            return std::nullopt;
        }
        return textDates ? QVariant(sql::dateText(d)) : QVariant(d);
    }
    case Logical::Time: {
        const QTime t = v.typeId() == QMetaType::QTime ? v.toTime()
                        : v.typeId() == QMetaType::QDateTime ? v.toDateTime().time()
                                                             : QTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
        if (!t.isValid()) {
            *why = QStringLiteral("\"%1\" is not a time of day").arg(v.toString());
            return std::nullopt;
        }
        return textDates ? QVariant(t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"))) : QVariant(t);
    }
    case Logical::Timestamp: {
        const QDateTime t = timestampOf(v);
        if (!t.isValid()) {
            *why = QStringLiteral("\"%1\" is not a date and time").arg(v.toString());
            return std::nullopt;
        }
        // Milliseconds are kept where the source has them.
        return textDates ? QVariant(t.time().msec() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : sql::timestampText(t))
                         : QVariant(t);
    }
    default:
        return v.typeId() == QMetaType::QString ? QVariant(v.toString().toUtf8()) : QVariant(v.toByteArray());
    }
}

bool uniqueViolation(const DbError &e)
{
    return e.nativeCode() == QLatin1String("23505") || e.nativeCode() == QLatin1String("2067")
           || e.nativeCode() == QLatin1String("1555") || e.nativeCode() == QLatin1String("2627")
           || e.nativeCode() == QLatin1String("2601") || e.text().contains(QLatin1String("UNIQUE constraint failed"));
}

// Failures of the connection end the move; anything else is the row's.
bool rowsFault(const DbError &e)
{
    return e.cause() == DbCause::Other;
}

// The rows left out and where they go.
class Problems
{
public:
    Problems(const QStringList &fieldNames, MoveResult &result) : m_fieldNames(fieldNames), m_result(result) {}

    void problem(const PendingRow &row, const QString &why)
    {
        ++m_result.problemRecords;
        m_result.problems << QStringLiteral("Row %1: %2").arg(row.rowNumber).arg(why);
        m_problems << std::make_pair(row.source, why);
    }
    void keyViolation(const PendingRow &row, const QString &why)
    {
        ++m_result.keyViolations;
        m_keyViolations << std::make_pair(row.source, why);
    }

    // Writes "problems" and "keyviol" as the tables of kind tableType; every
    // field is a memo holding the value's text, and "REASON" says why.
    void write(const QString &directory, const QString &tableType, const LanguageDriver &language)
    {
        if (!m_problems.isEmpty())
            m_result.problemTable = writeTable(directory, text(5901), tableType, language, m_problems);
        if (!m_keyViolations.isEmpty())
            m_result.keyViolationTable = writeTable(directory, text(5900), tableType, language, m_keyViolations);
    }

private:
    QString writeTable(const QString &directory, const QString &name, const QString &tableType,
                       const LanguageDriver &language, const QList<std::pair<QVariantList, QString>> &rows)
    {
        const bool dbase = desktopfiles::isDbase(tableType);
        const DriverDesc *driver = drivers::find(dbase ? QStringLiteral("DBASE") : QStringLiteral("PARADOX"));
        const int memo = dbase ? drivers::dbf::Memo : drivers::px::Memo;
        QList<DesktopField> fields;
        QSet<QString> used;
        for (const QString &field : m_fieldNames + QStringList{QStringLiteral("REASON")}) {
            QString valid = validName(*driver, field, NameKind::Field, language);
            for (int n = 1; used.contains(valid.toUpper()); ++n)
                valid = validName(*driver, valid.left(qMax(1, valid.size() - 2)) + QString::number(n), NameKind::Field, language);
            used.insert(valid.toUpper());
            fields << DesktopField{valid, memo, 10, 0};
        }
        const QString path = QDir(directory).filePath(name + desktopfiles::extensionOf(dbase ? QStringLiteral("DBASE")
                                                                                              : QStringLiteral("PARADOX")));
        desktopfiles::removeTable(path);
        const auto writer = dbase ? DesktopTableWriter::createDbase(path, fields, language)
                                  : DesktopTableWriter::createParadox(path, fields, language);
        for (const auto &[values, why] : rows) {
            QVariantList record;
            for (int i = 0; i < m_fieldNames.size(); ++i) {
                const QVariant v = values.value(i);
                const QString shown = v.isNull() ? QString()
                                      : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                      : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                                                                             : v.toString();
                // What this table cannot hold stays in the source; the reason says which row.
                record << (language.encode(shown) ? QVariant(shown) : QVariant());
            }
            record << (language.encode(why) ? why : QStringLiteral("see the transfer report"));
            writer->append(record);
        }
        writer->close();
        return path;
    }

    QStringList m_fieldNames;
    MoveResult &m_result;
    QList<std::pair<QVariantList, QString>> m_problems;
    QList<std::pair<QVariantList, QString>> m_keyViolations;
};

} // namespace


namespace {

// A source name as the catalogue gives it, its schema part quoted apart.
QString qualifiedName(const QString &name)
{
    QStringList parts;
    for (const QString &part : name.split(QLatin1Char('.')))
        parts << quoted(part);
    return parts.join(QLatin1Char('.'));
}

// Reads the source rows in field order.
class SourceRows
{
public:
    SourceRows(TransferEngine &engine, const TTableMapping &m) : m_fields(m.SrcFields)
    {
        EngineDatabase &source = *engine.state().SourceDatabase;
        if (Database *db = source.sqlDatabase()) {
            QStringList columns;
            for (const FieldDesc &f : m.SrcFields)
                columns << quoted(f.name);
            try {
                m_query.emplace(db->handle());
                m_query->setForwardOnly(true);
                if (!m_query->exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), qualifiedName(m.SrcProps.name))))
                    throw sql::errorOf(*db, m_query->lastError());
            } catch (const DbError &e) {
                throw EngineError(e.text());
            }
            m_db = db;
        } else {
            m_rows = desktop::readRecords(m.SrcProps.name, engine.passwords());
        }
    }

    bool next(QVariantList *row)
    {
        if (!m_query) {
            if (m_at >= m_rows.size())
                return false;
            *row = m_rows.at(m_at++);
            return true;
        }
        if (!m_query->next()) {
            if (m_query->lastError().isValid())
                throw EngineError(sql::errorOf(*m_db, m_query->lastError()).text());
            return false;
        }
        row->clear();
        for (const FieldDesc &f : m_fields)
            *row << m_query->value(f.name);
        return true;
    }

private:
    QList<FieldDesc> m_fields;
    Database *m_db = nullptr;
    std::optional<QSqlQuery> m_query;
    QList<QVariantList> m_rows;
    qsizetype m_at = 0;
};

QList<TargetColumn> columnsOf(const DriverDesc &driver, const QList<FieldDesc> &fields, bool desktop)
{
    QList<TargetColumn> columns;
    for (const FieldDesc &f : fields) {
        TargetColumn c;
        c.name = f.name;
        c.logical = typemap::logicalOf(driver, f);
        const FieldTypeDesc *type = driver.type(f.type);
        // Memo fields hold any length; a sized text type holds its size.
        if (c.logical == Logical::String && type && (type->maxSize > 0 || desktop))
            c.width = f.units1 > 0 ? f.units1 : (desktop ? f.length : 0);
        columns << c;
    }
    return columns;
}

} // namespace

DataMove::DataMove(TransferEngine &engine) : m_engine(engine) {}

QString DataMove::problemDirectory() const
{
    if (!m_problemDirectory.isEmpty())
        return m_problemDirectory;
    const EngineState &s = m_engine.state();
    if (s.TargetDatabase && !s.TargetDatabase->directory().isEmpty())
        return s.TargetDatabase->directory();
    return QDir::currentPath();
}

MoveResult DataMove::move(const TTableMapping &m)
{
    const EngineState &s = m_engine.state();
    if (!s.SourceDatabase || !s.TargetDatabase)
        throw EngineError(QStringLiteral("No source or target database is open"));
    const LanguageDriver language = s.TargetLangDriver.value_or(LanguageDriver::defaultDriver());
    Database *targetDb = s.TargetDatabase->sqlDatabase();
    const bool desktop = targetDb == nullptr;
    const QString tableType = desktop ? m.TgtTableType : s.TargetDriver;
    const DriverDesc *driver = drivers::find(tableType);
    if (!driver)
        throw EngineError(QStringLiteral("Unknown target table type: %1").arg(tableType));

    MoveResult result;
    QString targetPath;
    desktopfiles::Layout layout;
    QList<TargetColumn> columns;
    if (desktop) {
        targetPath = desktopfiles::findTable(s.TargetDatabase->directory(), m.TgtDisplayName, tableType);
        if (targetPath.isEmpty())
            throw EngineError(QStringLiteral("Table does not exist: %1").arg(m.TgtDisplayName + desktopfiles::extensionOf(tableType)));
        layout = desktopfiles::layoutOf(targetPath);
        QList<FieldDesc> fields;
        for (const DesktopField &f : layout.fields)
            fields << FieldDesc{int(fields.size()) + 1, f.name, f.type, f.size, f.decimals, f.size};
        columns = columnsOf(*driver, fields, true);
    } else {
        columns = columnsOf(*driver, m.TgtFields, false);
    }
    if (columns.size() != m.SrcFields.size())
        throw EngineError(QStringLiteral("%1 has %2 fields and the source table %3: rows are moved field by field")
                              .arg(m.TgtDisplayName).arg(columns.size()).arg(m.SrcFields.size()));
    QStringList fieldNames;
    for (const TargetColumn &c : columns)
        fieldNames << c.name;
    Problems problems(fieldNames, result);
    const bool textDates = targetDb && targetDb->dialect().name() == QLatin1String("SQLITE");

    SourceRows source(m_engine, m);
    const auto nextRow = [&](PendingRow *row) {
        while (source.next(&row->source)) {
            ++row->rowNumber;
            row->values.clear();
            bool fits = true;
            for (int i = 0; i < columns.size() && fits; ++i) {
                QString why;
                bool unencodable = false;
                const auto value = convert(row->source.value(i), columns.at(i), language, desktop, textDates, &why, &unencodable);
                if (!value) {
                    if (unencodable)
                        ++result.unencodableTexts;
                    problems.problem(*row, columns.at(i).name + QStringLiteral(": ") + why);
                    fits = false;
                } else {
                    row->values << *value;
                }
            }
            if (fits)
                return true;
        }
        return false;
    };

    if (desktop) {
        // The libraries write whole tables: the rows it holds and the new
        // ones are written afresh and swapped in.
        QList<QVariantList> rows = desktop::readRecords(targetPath, m_engine.passwords());
        const int existing = int(rows.size());
        QList<PendingRow> added;
        const int keys = layout.primaryKeyFields;
        QSet<QString> held;
        for (const QVariantList &r : std::as_const(rows))
            held.insert(desktopfiles::keyText(r, keys));
        PendingRow row;
        while (nextRow(&row)) {
            const QString key = desktopfiles::keyText(row.values, keys);
            if (keys > 0 && held.contains(key)) {
                problems.keyViolation(row, QStringLiteral("key violation"));
                continue;
            }
            held.insert(key);
            rows << row.values;
            added << row;
        }
        const QList<int> order = desktopfiles::keyOrder(rows, keys);
        QList<QVariantList> ordered;
        for (int i : order)
            ordered << rows.at(i);
        int refused = 0;
        desktopfiles::rewrite(targetPath, layout, ordered, [&](int at, const QString &why) {
            const int r = order.at(at);
            if (r < existing)
                throw EngineError(QStringLiteral("%1: a row it holds cannot be written again: %2").arg(m.TgtDisplayName, why));
            problems.problem(added.at(r - existing), why);
            ++refused;
        });
        result.movedRecords = int(added.size()) - refused;
    } else {
        QStringList names, marks;
        for (const TargetColumn &c : columns) {
            names << sqlident::targetName(s, c.name);
            marks << QStringLiteral("?");
        }
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(sqlident::targetName(s, m.TgtDisplayName), names.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", ")));
        try {
            DbTransaction transaction(*targetDb);
            // Prepared once: the statement outlives the savepoints rolled back.
            QSqlQuery query(targetDb->handle());
            if (!query.prepare(insert))
                throw sql::errorOf(*targetDb, query.lastError());
            QList<PendingRow> batch;
            const auto insertRow = [&](const PendingRow &r) {
                for (int i = 0; i < r.values.size(); ++i)
                    query.bindValue(i, r.values.at(i));
                if (!query.exec())
                    throw sql::errorOf(*targetDb, query.lastError());
            };
            const auto flush = [&] {
                if (batch.isEmpty())
                    return;
                sql::exec(*targetDb, QStringLiteral("SAVEPOINT vessmark_batch"));
                try {
                    for (const PendingRow &r : std::as_const(batch))
                        insertRow(r);
                    result.movedRecords += int(batch.size());
                } catch (const DbError &e) {
                    if (!rowsFault(e))
                        throw;
                    // Row by row, to find the ones the target refuses.
                    sql::exec(*targetDb, QStringLiteral("ROLLBACK TO SAVEPOINT vessmark_batch"));
                    for (const PendingRow &r : std::as_const(batch)) {
                        sql::exec(*targetDb, QStringLiteral("SAVEPOINT vessmark_row"));
                        try {
                            insertRow(r);
                            ++result.movedRecords;
                        } catch (const DbError &rowError) {
                            if (!rowsFault(rowError))
                                throw;
                            sql::exec(*targetDb, QStringLiteral("ROLLBACK TO SAVEPOINT vessmark_row"));
                            if (uniqueViolation(rowError))
                                problems.keyViolation(r, rowError.text());
                            else
                                problems.problem(r, rowError.text());
                        }
                        sql::exec(*targetDb, QStringLiteral("RELEASE SAVEPOINT vessmark_row"));
                    }
                }
                sql::exec(*targetDb, QStringLiteral("RELEASE SAVEPOINT vessmark_batch"));
                batch.clear();
            };
            PendingRow row;
            while (nextRow(&row)) {
                batch << row;
                if (batch.size() >= m_batchSize)
                    flush();
            }
            flush();
            transaction.commit();
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
    }
    problems.write(problemDirectory(), desktop ? tableType : s.DefaultDriver, language);
    return result;
}

} // namespace vess
