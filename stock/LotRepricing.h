#pragma once

#include "DocumentOutcome.h"

#include <QList>
#include <QString>
#include <QVariant>

class Database;

// One stock lot as the price window lists it. stockid and stid name the lot;
// the four prices are texts, as listed and then as typed.
struct ListedLot {
    QString stockid;
    QVariant stid; // null for a lot stored without its line number
    QString model;
    QString company;
    QString quantity;
    QString stocktime;
    QString pricecost;
    QString retail;
    QString job;
    QString minprice;
};

// The prices of stock lots on hand (调价): the search by model, brand or
// document number, and the save of the typed prices. It changes prices only,
// never quantities, stock totals or documents.
class LotRepricing
{
public:
    enum class Search { Model, Brand, StockId };
    enum class Price { Cost, Retail, Wholesale, Minimum };

    // Which price of which lot (index into the list) a refusal is about.
    struct PriceCell {
        int lot = -1;
        Price price = Price::Cost;
    };

    explicit LotRepricing(Database &db);

    // The lots with quantity above 0 whose searched column contains the text
    // (all of them for an empty text), ordered by model.
    QList<ListedLot> search(Search item, const QString &text);

    // Every price must be a number not below zero; ok when all are. The
    // refusal names the row (lot index + 1) and the price.
    static DocumentOutcome refusal(const QList<ListedLot> &lots, PriceCell *at = nullptr);

    // Checks every lot first, then writes each lot's prices to exactly that
    // lot, all in one transaction: a lot that is gone (or not one lot) rolls
    // everything back.
    DocumentOutcome save(const QList<ListedLot> &lots, PriceCell *at = nullptr);

    static QString priceCaption(Price price);
    static QString savedText() { return QStringLiteral("执行保存操作成功! "); }
    static QString failedText() { return QStringLiteral("执行保存操作失败! "); }

private:
    Database &m_db;
};
