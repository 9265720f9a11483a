#pragma once

#include "PagedQueryModel.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

class Database;

// The lot last current in any local stock window, its model and brand
// (empty texts at start): what the sales history lists when it is made.
namespace lastlocallot {
void remember(const QString &model, const QString &company);
QString model();
QString company();
} // namespace lastlocallot

// What the stock look-ups search for; each text is contained in its column,
// an empty text matches every lot with a value there.
struct StockOnHandFilter {
    QString model;
    QString company;
    QString depot;
};

// The available stock of the listed lots and its value at cost.
struct StockOnHandTotals {
    double quantity = 0; // sum of quantity; lent-out stock is not counted
    double value = 0;    // sum of quantity x pricecost
    double averageCost() const { return quantity > 0 ? value / quantity : 0; }
};

// The read-only queries of the stock look-ups and the stock alarm.
class StockOnHand
{
public:
    explicit StockOnHand(Database &db);

    // Lots with stock available or lent out, ordered by model, then as the
    // index of the listed lots orders them, so that a page is a seek.
    PagedStatement listing(const StockOnHandFilter &filter) const;
    // Every lot of listing(); executed.
    QSqlQuery search(const StockOnHandFilter &filter) const;
    StockOnHandTotals totals(const StockOnHandFilter &filter) const;

    // The stock totals below their minimum (never those without one), one
    // line each: number from 1, model, brand, unit, pack, warehouse,
    // quantity, minimum, maximum, as trimmed texts.
    QList<QStringList> alarmLines() const;
    // The same totals for the alarm list's print; executed.
    QSqlQuery alarmRows() const;

private:
    QString condition(const StockOnHandFilter &filter, QVariantList *values) const;

    Database &m_db;
};
