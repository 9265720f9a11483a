#pragma once

#include "DraftStore.h"

#include <QSqlRecord>

// The header of a transfer out: the receiving party as the customer picker
// gave it, the handler and the maker.
struct TransferOutHeader {
    QString sellid;
    QString selltime; // yyyy-MM-dd
    QString client;
    QString taskman;
    QString address;
    QString telephone;
    QString noth;
    QString banknumber;
    QString bankname;
    QString addressing;
    QString calling;
    QString types;  // invoice type
    QString qrate;  // "17%"
    QString remark1;
    QString remark2; // maker
};

struct TransferOutLine {
    QString model;
    QString company;
    QString units;
    QString bearingClass;
    QString depot;
    int quantity = 0;
    double inprice = 0; // average cost when the line was entered
    double noprice = 0;
    double yesprice = 0;
    double total = 0;    // net amount
    double sumtotal = 0; // gross amount
    double selltotal = 0; // profit, written by the posting
    double taxtotal = 0;
    QString stockid;
};

// Reading rows of moveselltable, shared by the draft load and the posting.
namespace transferoutrows {

const DraftTable &draftTable();

struct Row {
    int mno = 0;
    TransferOutHeader header;
    TransferOutLine line;
};

QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace transferoutrows
