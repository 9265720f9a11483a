#pragma once

#include <QSqlQuery>
#include <QString>

class Database;

// The stock lots one sale line drew (selldetail). Only reads.
class SaleLots
{
public:
    // model, company, quantity, yesprice, selltotal, stockid, sellid of the
    // lots of the line with this model and brand in the sale, ordered by
    // stockid; executed.
    static QSqlQuery read(Database &db, const QString &model, const QString &company, const QString &sellid);
};
