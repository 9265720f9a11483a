#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// How much a dealer has done over the years.
struct DealerScale {
    int suppliers = 300;
    int customers = 2000;
    int models = 5000;
    int lots = 200000;        // goods-received lines, one stock lot each
    int salesLines = 500000;
    int years = 6;
    double openShare = 0.05;  // lots not yet sold out
    double skew = 0.8;        // Zipf exponent of the popularity of stocks and parties
    // The other documents, as shares of the lots or lines drawing them.
    double transferInShare = 0.03;     // of goods receipts
    double transferOutShare = 0.03;    // of lines drawing lots
    double stocktakingShare = 0.005;   // of lines drawing lots
    double salesReturnShare = 0.01;    // of sales lines
    double purchaseReturnShare = 0.01; // of lots
    double loanShare = 0.02;           // of lots
    quint64 seed = 1;
    QDate lastDay = QDate::currentDate().addDays(-1);
};

struct BearingModel {
    QString name;      // XH, "6204-2RS"
    QString bearingClass; // 深沟球, 圆锥滚子, ...
    int bore = 0;      // NJ, mm
    double listPrice = 0;
};

// One stock: a model of one brand in one warehouse.
struct StockKey {
    int model = 0;
    int brand = 0;
    int depot = 0;
};

struct Party {
    QString name;
    QString id;         // "cl_..." / "su_..."
    QString region;
    QString industry;
    QString telephone;
    QString street;
    QString taxNumber;
    QString bankName;
    QString bankAccount;
    double creditLimit = 0;  // customers only; 0 for none
    double openBalance = 0;  // what is still owed, as ArrearCash holds it
};

struct Receipt {
    QString stockno;
    int supplier = 0;
    QDate date;
    int taskman = 0;
    bool transferIn = false; // goods from another branch (movestocktable2): no payable
};

struct StockLot {
    int key = 0;
    int receipt = 0;
    int stid = 0;          // line number in the receipt
    int received = 0;
    int left = 0;          // still in stock, lent goods included
    int returned = 0;      // sent back to the supplier
    int lent = 0;          // out on a loan not yet returned
    double inprice = 0;
    double pricecost = 0;
};

// Part of a sale line taken from one lot.
struct LotDraw {
    int lot = 0;
    int taken = 0;
};

struct SaleLine {
    int key = 0;
    int quantity = 0;
    double yesprice = 0;   // gross unit price
    double profit = 0;
    QDate date;
    int bill = -1;
    int seid = 0;          // line number in the bill
    int firstDraw = 0;     // into draws
    int drawCount = 0;
    QString document;      // transfers out and stocktakings: their number
    // Sales: taken back after the sale; the line holds what was kept.
    int returned = 0;
    QDate returnDate;
    QString returnNumber;
};

// Part of a lot sent back to its supplier soon after it came in.
struct PurchaseReturn {
    int lot = 0;
    int quantity = 0;
    QDate date;
    QString number;
};

// Goods lent to a customer out of one lot; returned unless recent.
struct Loan {
    int lot = 0;
    int customer = 0;
    int quantity = 0;
    QDate date;
    QDate returnDate; // invalid while out
    int taskman = 0;
    QString loanid;
    QString returnloanid;
};

// A receipt or a payment settling every line of one bill or goods receipt.
struct Settlement {
    int document = 0; // into bills or receipts
    QDate date;
    QString number;
};

struct Bill {
    QString sellid;
    int customer = 0;
    QDate date;
    int taskman = 0;
};

// Years of a dealer's trade, made up in memory: goods received into lots,
// sales drawing the lots oldest first until most are empty, bills and
// receivables. Popular stocks and busy parties follow a Zipf law, so the
// busiest stock holds thousands of emptied lots and the busiest customer
// tens of thousands of receivables. The same scale and seed give the same
// history.
class DealerHistory
{
public:
    static DealerHistory generate(const DealerScale &scale);

    static const QStringList &brands();
    static const QStringList &depots();
    static const QStringList &staff();

    // Receivables and payables older than this are settled.
    static constexpr int kReceivableDays = 60;
    static constexpr int kPayableDays = 90;
    bool receivableSettled(const QDate &day) const { return day.daysTo(scale.lastDay) > kReceivableDays; }
    bool payableSettled(const QDate &day) const { return day.daysTo(scale.lastDay) > kPayableDays; }

    const BearingModel &modelOf(int key) const { return models[keys[key].model]; }
    double brandFactor(int brand) const;

    DealerScale scale;
    std::vector<BearingModel> models;
    std::vector<std::vector<int>> modelBrands; // the brands each model is sold in
    std::vector<StockKey> keys;
    std::vector<Party> suppliers;
    std::vector<Party> customers;
    std::vector<Receipt> receipts;  // in date order
    std::vector<StockLot> lots;     // in receipt order, so oldest first within a stock
    std::vector<SaleLine> saleLines;
    std::vector<LotDraw> draws;
    std::vector<Bill> bills;        // in date order
    // Besides sales, lots are drawn by transfers out and stocktaking losses.
    std::vector<SaleLine> transfersOut;
    std::vector<SaleLine> stocktakingLosses;
    std::vector<PurchaseReturn> purchaseReturns;
    std::vector<Loan> loans;
    std::vector<Settlement> customerReceipts;  // settled bills
    std::vector<Settlement> supplierPayments;  // settled goods receipts
};
