#pragma once

#include "PagedQueryModel.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The sales of one model and brand, lot by lot (selldetail), as the sales
// history of the local stock window lists them (for the lot last current
// there, lastlocallot). Only reads.
class LocalSellHistory
{
public:
    // The listed columns with their titles, in order.
    struct Column {
        QString name;
        QString title;
        bool money = false; // two decimals
    };
    static const QList<Column> &columns();

    // The rows of exactly this model and brand, both bound, in a unique order
    // so that the list can read them a page at a time.
    static PagedStatement listing(const QString &model, const QString &company);
    // The list's order, which an index of selldetail holds.
    static QStringList listOrder();
};
