/*
 * Installs and removes a trigger that raises an error before a matching row is written, in
 * PostgreSQL's syntax or, for any other dialect, in SQLite's. The trigger's name is fixed, so drop
 * one before forcing the next.
 */
#pragma once

#include "Database.h"
#include "Sql.h"

namespace testdb {

// Makes one kind of statement on a table fail, for the rows meeting the
// condition (over NEW or OLD).
inline void forceFailure(Database &db, const QString &table, const QString &event, const QString &condition)
{
    if (db.dialect().name() == QLatin1String("POSTGRES")) {
        sql::exec(db, QStringLiteral("CREATE OR REPLACE FUNCTION forced_failure() RETURNS trigger LANGUAGE plpgsql "
                                     "AS $$ BEGIN RAISE EXCEPTION 'forced failure'; END $$"));
        // PostgreSQL triggers can only call a function, hence the one created above. Dropping the
        // trigger leaves that function behind, and OR REPLACE lets the next call create it again.
        sql::exec(db, QStringLiteral("CREATE TRIGGER forced_failure BEFORE %1 ON %2 FOR EACH ROW WHEN (%3) "
                                     "EXECUTE FUNCTION forced_failure()")
                          .arg(event, table, condition));
    } else {
        sql::exec(db, QStringLiteral("CREATE TRIGGER forced_failure BEFORE %1 ON %2 FOR EACH ROW WHEN %3 "
                                     "BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                          .arg(event, table, condition));
    }
}

inline void dropForcedFailure(Database &db, const QString &table)
{
    if (db.dialect().name() == QLatin1String("POSTGRES"))
        sql::exec(db, QStringLiteral("DROP TRIGGER forced_failure ON ") + table);
    else
        sql::exec(db, QStringLiteral("DROP TRIGGER forced_failure"));
}

} // namespace testdb
