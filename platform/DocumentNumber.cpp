#include "DocumentNumber.h"

#include "Database.h"
#include "Sql.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QString stemOf(const QString &prefix, const QDate &day)
{
    return prefix + day.toString(QStringLiteral("yyyyMMdd"));
}

// Sequence of a number of the stem, or 0 when it is none.
qulonglong sequenceOf(const QRegularExpression &pattern, const QString &number)
{
    const QRegularExpressionMatch m = pattern.match(number.trimmed());
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const qulonglong n = m.captured(1).toULongLong(&ok);
    return ok ? n : 0;
}

qulonglong highestOf(const QRegularExpression &pattern, const QStringList &numbers)
{
    qulonglong highest = 0;
    for (const QString &number : numbers)
        highest = std::max(highest, sequenceOf(pattern, number));
    return highest;
}

QString numberOf(const QString &stem, qulonglong sequence)
{
    return stem + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
}

QRegularExpression patternOf(const QString &stem)
{
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(stem) + QStringLiteral("([0-9]+)$"));
}

// Far more than two workstations can ever race for one day.
constexpr int kMaxAttempts = 1000;

} // namespace

DocumentNumber::DocumentNumber(Database &db, const QString &counterTable, const QString &column, const QString &prefix)
    : m_db(db)
    , m_table(counterTable)
    , m_column(column)
    , m_prefix(prefix)
{
}

QString DocumentNumber::nextAfter(const QString &prefix, const QDate &day, const QStringList &numbers)
{
    const QString stem = stemOf(prefix, day);
    return numberOf(stem, highestOf(patternOf(stem), numbers) + 1);
}

QString DocumentNumber::issue(const QDate &day)
{
    if (!m_db.inTransaction())
        throw DbError(QStringLiteral("a document number is issued only inside a transaction"));
    const QString stem = stemOf(m_prefix, day);
    const QRegularExpression pattern = patternOf(stem);
    qulonglong tried = 0;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        // Never try a number twice, even when the read does not yet show the
        // number that collided.
        const qulonglong next = std::max(highestOf(pattern, numbersOfDay(day)) + 1, tried + 1);
        const QString number = numberOf(stem, next);
        if (tryRegister(number))
            return number;
        tried = next;
    }
    throw DbError(QStringLiteral("no free document number for ") + stem);
}

QStringList DocumentNumber::numbersOfDay(const QDate &day)
{
    // A range on the key instead of LIKE, so the unique index serves it under
    // any collation: digits sort below "z" everywhere.
    const QString stem = stemOf(m_prefix, day);
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= ? AND %1 < ?").arg(m_column, m_table),
                            QVariantList{stem, stem + QLatin1Char('z')});
    QStringList numbers;
    while (q.next())
        numbers << q.value(m_column).toString();
    return numbers;
}

bool DocumentNumber::tryRegister(const QString &number)
{
    // Insert-or-nothing: on PostgreSQL a failed INSERT would abort the whole
    // transaction, a skipped one does not.
    return sql::execCount(m_db, m_db.dialect().upsert(m_table, {m_column}, {}), QVariantList{number}) == 1;
}
