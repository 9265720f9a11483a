#pragma once

#include "DocumentOutcome.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// One line of a filed purchase order (ordertable2).
struct FiledOrderLine {
    QString orderid;
    QString supplier;
    QString type; // invoice type
    QString coin; // currency
    QDate ordertime;
    QString model;
    QString company;
    int quantity = 0;
    double unitprice = 0; // in the order's currency
    double total = 0;
    QString bearingClass;
    QString unit;
    QString pack;
    QString endtime;
    QString telephone;
    QString fax;
    QString taskman;
    QString orderman;
};

// What importing a filed order into a goods receipt brings: all lines of the
// order, the rate of its currency and the supplier's contact data, each only
// when the master data holds it exactly once.
struct FiledOrderImport {
    DocumentOutcome outcome;
    QList<FiledOrderLine> lines; // the order's lines; the header is that of the first
    std::optional<double> rate;
    QString rateText;            // the currency's rate as stored
    struct Contact {
        QString telephone;
        QString address;
        QString fax;
    };
    std::optional<Contact> contact;
};

// The filed purchase orders a goods receipt takes its lines from. Reading
// only; the order is neither changed nor marked, so it can be imported again.
class FiledOrders
{
public:
    explicit FiledOrders(Database &db);

    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }

    // The lines whose model, brand or order number contains the text (every
    // line for an empty text), by order number.
    QList<FiledOrderLine> find(const QString &text);

    // Every line of the order, with its currency's rate and the supplier's
    // contact data. Throws nothing: a database failure is the outcome.
    FiledOrderImport import(const QString &orderid);

    // One goods-receipt grid row for an imported line at the rate: model,
    // brand, both quantities, class, unit, pack, the order's price, the rate,
    // the local price and the order's amount as stored; no warehouse.
    static QStringList receiptCells(const FiledOrderLine &line, double rate);
    // The rows the receipt grid gets for that many lines.
    static int receiptRowCount(int lines) { return lines < 9 ? 50 : lines + 1; }

private:
    Database &m_db;
};
