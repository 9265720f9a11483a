#pragma once

#include "PagedQueryModel.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

class Database;

// The stock lot a look-up window handed to its line dialog, as texts.
struct PickedBatch {
    QString stockid;     // stock-in number
    QString model;
    QString company;     // brand
    QString inprice;     // purchase price, local currency
    QString unit;
    QString bearingClass;
    QString depot;       // warehouse
    QString quantity;
    QString loanquantity;
    QString minprice;
    QString pack;
    QString stid;        // the lot's line in the document that brought it in

    // From a row of StockBatchLookup::search(); a column the row lacks stays
    // empty.
    static PickedBatch fromRecord(const QSqlRecord &record);
};

// Stock total and weighted average cost of the lots of one model and brand
// (and warehouse).
struct BatchTotals {
    double stock = 0;       // sum of the lots' quantity
    double averageCost = 0; // sum of quantity x pricecost over the stock; 0 without stock

    // As the look-up shows them: plain numbers, "0.00" without stock.
    QString stockText() const;
    QString averageCostText() const;
};

// The queries of the stock-batch look-up windows: the lots still holding
// stock or lent out, the details of one lot and the totals of a pick.
class StockBatchLookup
{
public:
    // The sales bill and the contract count the picked lot's warehouse only;
    // the inquiry, order and quotation every warehouse.
    enum class Scope { ModelAndBrand, ModelBrandAndWarehouse };

    StockBatchLookup(Database &db, Scope scope);

    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
    static QString notFoundTitle() { return QStringLiteral("系统信息"); }
    static QString hiddenCostText() { return QStringLiteral("####"); }

    // Lots with quantity or lent quantity above 0 whose model or brand
    // contains the text (every such lot for an empty text), ordered by
    // model: the statement and its values, for a list that reads it page by
    // page, and the statement executed. Building the statement reads which
    // models the text may match.
    PagedStatement listing(const QString &text) const;
    QSqlQuery search(const QString &text) const;
    // For the windows whose search fills the total labels: stock total and
    // average cost over the lots the same search lists.
    BatchTotals listedTotals(const QString &text) const;

    // The cost price a lot's details show: the price for a user whose
    // rights hold "W", "####" for anyone else.
    static QString costText(double pricecost, const QString &rightsString);

    struct Pick {
        bool found = false; // false: show notFoundText() and open no dialog
        PickedBatch batch;
        BatchTotals totals;
    };
    // The double-clicked lot: its fields and the totals over the lots of its
    // model and brand (and warehouse) holding stock. Found while the lot is
    // on record or its stock holds lots.
    Pick pick(const QSqlRecord &record) const;

private:
    Database &m_db;
    Scope m_scope;
};
