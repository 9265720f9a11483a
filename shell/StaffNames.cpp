/*
 * Collects the name column of each users row, so empty and duplicate names stay in.
 */
#include "StaffNames.h"

#include "Sql.h"

namespace staff {

QStringList names(Database &db)
{
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT 姓名 FROM 权限信息表"));
    QStringList result;
    while (q.next())
        result << q.value(QStringLiteral("姓名")).toString();
    return result;
}

} // namespace staff
