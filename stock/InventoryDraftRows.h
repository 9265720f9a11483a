#pragma once

#include "DraftStore.h"

#include <QSqlRecord>

// The header of a stocktaking: its number, date, reason and remark.
struct InventoryHeader {
    QString Inventoryid; // empty or "新增单据" for a new stocktaking
    QString Inventime;   // yyyy-MM-dd
    QString remark1;     // reason
    QString remark3;     // remark of the whole document
};

// One counted difference: a positive quantity is a loss, a negative one a
// gain.
struct InventoryLine {
    QString model;
    QString company;
    int quantity = 0;
    QString depot;
    QString bearingClass;
    QString pack;
    QString unit;
    QString remark2; // line remark
};

// Reading rows of Inventorytable, shared by the draft load, the posting and
// the print.
namespace inventoryrows {

const DraftTable &draftTable();

struct Row {
    int mno = 0;
    InventoryHeader header;
    InventoryLine line;
};

QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace inventoryrows
