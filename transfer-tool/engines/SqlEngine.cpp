/*
 * Holds the engine-neutral parts behind SqlEngine: ending a shared read moment, the default of no
 * native row reader, and two helpers for reading catalogues.
 */
#include "engines/SqlEngine.h"

#include "Sql.h"
#include "engines/SqlRowReader.h"

#include <QHash>
#include <QSqlQuery>

#include <sqlite3.h>

namespace vess {

void ReadMoment::close()
{
    joinable = false;
    // After the first close the handle is null, so the destructor's second call stops here.
    if (!writeLock)
        return;
    sqlite3_exec(writeLock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(writeLock);
    writeLock = nullptr;
}

std::unique_ptr<SqlRowReader> SqlEngine::rowReader(Database &, const QString &, const QList<Logical> &) const
{
    return nullptr;
}

namespace sqlcatalogue {

QString ruleText(const QString &rule)
{
    static const QHash<QString, QString> letters = {
        {QStringLiteral("a"), QStringLiteral("NO ACTION")}, {QStringLiteral("r"), QStringLiteral("RESTRICT")},
        {QStringLiteral("c"), QStringLiteral("CASCADE")},   {QStringLiteral("n"), QStringLiteral("SET NULL")},
        {QStringLiteral("d"), QStringLiteral("SET DEFAULT")},
    };
    // A text such as "set null" is no key and comes back as SET NULL; the letter "n" gives the
    // same through the table.
    return letters.value(rule, rule.toUpper());
}

QStringList firstColumn(Database &db, const QString &statement)
{
    QStringList texts;
    QSqlQuery q = sql::exec(db, statement);
    while (q.next())
        texts << q.value(0).toString();
    return texts;
}

} // namespace sqlcatalogue

} // namespace vess
