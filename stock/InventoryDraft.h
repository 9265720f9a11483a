#pragma once

#include "DocumentOutcome.h"
#include "InventoryDraftRows.h"

#include <QDate>
#include <QList>

class Database;

struct InventoryDraftSaveResult {
    DocumentOutcome outcome;
    QString Inventoryid;        // the number the stocktaking is saved under
    QList<InventoryLine> lines; // as saved, for the grid
};

struct InventoryDraftContent {
    DocumentOutcome outcome;
    InventoryHeader header;
    QList<InventoryLine> lines; // in line order
};

// One saved stocktaking as the draft picker lists it.
struct InventoryDraftSummary {
    QString Inventoryid;
    QDate Inventime;
    qlonglong squantity = 0;
};

// The stocktaking drafts in Inventorytable: one row per line, the header
// repeated on every line, under an "In_" number issued in the same
// transaction as the lines; saving a numbered stocktaking again replaces
// its lines.
class InventoryDraft
{
public:
    explicit InventoryDraft(Database &db);

    // Why a save cannot start; ok when it can.
    static DocumentOutcome refusal(const InventoryHeader &header, const QList<InventoryLine> &lines);

    // A numbered stocktaking whose draft is gone meanwhile is refused, never
    // saved under a new number.
    InventoryDraftSaveResult save(const InventoryHeader &header, const QList<InventoryLine> &lines,
                                  const QDate &today = QDate::currentDate());

    InventoryDraftContent load(const QString &Inventoryid);

    // The draft picker's list: the stocktakings with a line whose model,
    // brand or number contains the text (all for an empty text), with the
    // quantity summed over the matching lines.
    QList<InventoryDraftSummary> find(const QString &text);

    DocumentOutcome remove(const QString &Inventoryid);

private:
    Database &m_db;
};
