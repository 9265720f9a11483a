/*
 * Looks up the lots of one sale line with a single parameterised query.
 */
#include "SaleLots.h"

#include "Sql.h"

QSqlQuery SaleLots::read(Database &db, const QString &model, const QString &company, const QString &sellid)
{
    // Values bind by position, so the sale number comes first here.
    return sql::exec(db,
                     QStringLiteral("SELECT model, company, quantity, yesprice, selltotal, stockid, sellid FROM selldetail "
                                    "WHERE sellid = ? AND model = ? AND company = ? ORDER BY stockid"),
                     {sellid, model, company});
}
