#pragma once

#include "StockKey.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class Database;

// A new stock lot: the stock one posted line brought in.
struct NewStockLot {
    QString stockid; // number of the document that brought it in
    int stid = 0;    // its line
    StockKey stock;
    QString supplier;
    QString taskman;
    QString telephone;
    QString address;
    QString fax;
    QString bearingClass;
    QString unit;
    QString pack;
    QString coinType;
    double rate = 0;
    double price = 0;     // in the document's currency
    double inprice = 0;   // in local currency
    double pricecost = 0; // with its share of the extra cost
    double retail = 0;
    double job = 0;
    double minprice = 0;
    int quantity = 0;
    double total = 0;
    QDate stocktime;
};

// One lot, addressed by the document line that brought it in. The values
// are kept as the database returned them, so they match the row exactly.
struct LotId {
    QVariant stockid;
    QVariant stid;

    QString text() const;
};

// The quantity one draw took from one lot.
struct LotDraw {
    LotId lot;
    int quantity = 0;
    double pricecost = 0;
};

// The open lots of one stock, oldest first, as far as a demand needs them;
// draws take from the front.
class LotQueue
{
public:
    StockKey stock;

    // What the queued lots hold.
    qint64 available() const;

private:
    friend class StockLots;
    struct Lot {
        LotId id;
        double pricecost = 0;
        int quantity = 0; // left after the draws so far
    };
    QList<Lot> m_lots;
    int m_next = 0;
};

// The stock lots (storagedetail). Every change addresses exactly the rows it
// means and runs inside the caller's transaction; a lot that does not hold
// what a change needs throws DbError, so the caller's posting rolls back.
// Draws, put-backs and raises set a lot's total to its new quantity at its
// purchase price; loans, their returns and purchase returns move the total
// by the value that moves.
class StockLots
{
public:
    explicit StockLots(Database &db);

    void insert(const NewStockLot &lot);

    // The oldest open lots of the stock in the fixed order (stocktime,
    // stockid, stid), only as many as can be needed: every open lot holds at
    // least one piece, so the oldest `demand` lots cover any demand the
    // stock can meet.
    LotQueue openLots(const StockKey &stock, qint64 demand);

    // Draws the quantity from the front of the queue, lot by lot, and
    // reports each draw. Throws DbError when the queue runs out.
    QList<LotDraw> draw(LotQueue &queue, int quantity);

    // Whether the stock has any lot at all, open or emptied or lent out.
    bool hasAnyLot(const StockKey &stock);

    // Adds quantity to the oldest open lot of the stock (the order of
    // openLots), its total following at its purchase price. False, with
    // nothing changed, when the stock has no open lot.
    bool raiseOldest(const StockKey &stock, int quantity);

    // Takes quantity and the value it leaves with out of one named lot (it
    // must hold the quantity), or puts quantity back.
    void take(const LotId &lot, int quantity, double value);
    void putBack(const LotId &lot, int quantity);

    // Lends quantity out of a lot (quantity to loanquantity), or takes lent
    // quantity back (loanquantity to quantity).
    void lend(const LotId &lot, int quantity);
    void returnLent(const LotId &lot, int quantity);

    // A loan and its return: the same moves between quantity and
    // loanquantity, the lot's total lowered (raised) by the quantity at its
    // purchase price. Only the lot of that stock is met; false, with nothing
    // changed, when it does not hold the quantity (or lent quantity).
    bool lendWithTotal(const LotId &lot, const StockKey &stock, int quantity);
    bool returnLentWithTotal(const LotId &lot, const StockKey &stock, int quantity);

private:
    void changeLot(const QString &assignments, const QVariantList &assignmentValues, const QString &condition,
                   const LotId &lot, int quantity);
    bool changeLotOfStock(const QString &assignments, const QString &condition, const LotId &lot,
                          const StockKey &stock, int quantity);

    Database &m_db;
};
