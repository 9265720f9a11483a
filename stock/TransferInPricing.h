#pragma once

#include <QList>
#include <QString>

class Database;

// The company's sale-price factors, each used to one decimal: a stored 1.34
// prices as 1.3.
struct SaleFactors {
    double retail = 0;
    double job = 0; // wholesale
    double minp = 0;

    static SaleFactors of(double retail, double job, double minp);
    // From the own-company record; all 0 when there is none.
    static SaleFactors read(Database &db);
};

// One transfer-in line as priced at save: the local price, the cost price
// with the line's share of the extra cost, and the three sale prices.
struct TransferInPrice {
    int quantity = 0;  // transferred
    double price = 0;  // in the document's currency
    double rate = 0;
    double inprice = 0;   // local price, two decimals
    double total = 0;     // quantity x local price, four decimals
    double pricecost = 0; // two decimals
    double costtotal = 0; // total with the extra cost share, four decimals
    double retail = 0;
    double job = 0;
    double minprice = 0;
};

// The pricing pass: the extra cost is shared over the lines by their local
// amounts and spread over each line's quantity. Refuses, with the text to
// show and nothing computed, a rate of 0 or less and an extra cost that has
// no amount or quantity to be shared over.
class TransferInPricing
{
public:
    explicit TransferInPricing(SaleFactors factors);

    // Empty when the lines are priced.
    QString price(QList<TransferInPrice> &lines, double extraCost) const;

    static QString rateText() { return QStringLiteral("对不起汇率有误，必须大于零，请核对后在进行！"); }
    static QString costText() { return QStringLiteral("对不起费用无法分摊，没有进货金额或数量，请核对后在进行！"); }

private:
    SaleFactors m_factors;
};
