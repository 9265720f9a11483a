#pragma once

#include "DraftStore.h"

#include <QSqlRecord>

// The header of a transfer in: the sending party and its contact, the
// invoice type, the currency and the extra cost of the whole document.
struct TransferInHeader {
    QString stockno;
    QString supplier;
    QString type;
    QString coin;
    double cost = 0;
    QString telephone;
    QString address;
    QString fax;
};

struct TransferInLine {
    QString model;
    QString company;
    QString depot;
    QString unit;
    QString pack;
    QString bearingClass;
    int quantity = 0;   // transferred
    int inquantity = 0; // taken into stock
    double price = 0;
    double rate = 0;
    double inprice = 0;
    double pricecost = 0;
    double retail = 0;
    double job = 0;
    double minprice = 0;
    QString taskman;
    double total = 0;
    double costtotal = 0;
    QDate stocktime;
};

// Reading rows of movestocktable, shared by the draft load and the posting.
namespace transferinrows {

const DraftTable &draftTable();

struct Row {
    int mno = 0;
    TransferInHeader header;
    TransferInLine line;
};

QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace transferinrows
