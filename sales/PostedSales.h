#pragma once

#include "PagedQueryModel.h"
#include "ReturnSellLine.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// One posted sale as the sale picker lists it: the sums of the lines that
// still hold goods.
struct PostedSaleSummary {
    QString sellid;
    QString client;
    QDate selltime;
    qlonglong squantity = 0;
    double stotal = 0;
};

// A posted sale ready to be taken back: its customer data, salesperson and
// tax-rate text, and every line with all that is left on it as the quantity.
struct PostedSale {
    QString sellid;
    QString client;
    QString taskman;
    QString address;
    QString telephone;
    QString noth;
    QString banknumber;
    QString bankname;
    QString qrate;
    QList<ReturnSellLine> lines; // by line number, lines taken back in full included
};

// The posted sales in selltable2, as the sales return reads them.
class PostedSales
{
public:
    explicit PostedSales(Database &db);

    // The sales with goods left on a line whose model, brand, customer or
    // number contains the text (all such sales for an empty text), by number:
    // the columns sellid, client, selltime, squantity, stotal. The lines'
    // index by number gives them in this order, so a page reads only its own
    // sales.
    PagedStatement listing(const QString &text) const;
    static PostedSaleSummary summaryOf(const QSqlRecord &row);
    // Every row of listing(). Throws DbError.
    QList<PostedSaleSummary> find(const QString &text);

    // The sale of the number; no lines when there is none. Throws DbError.
    PostedSale load(const QString &sellid);

private:
    Database &m_db;
};
