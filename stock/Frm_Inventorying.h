#pragma once

#include "InventoryDraft.h"
#include "DocumentEditor.h"
#include "StockDocumentKinds.h"

// "库存盘点": the stocktaking window, the document editor with the
// date, the reason and a remark in its header. Its lines, counted
// differences of stock lots, come from the stocktaking lot picker through
// the line dialog 盘点; it saves the document as a draft under an "In_"
// number, loads, deletes and prints drafts, and posts the saved draft with
// 执行.
class TInventorying : public DocumentEditor
{
    Q_OBJECT
public:
    explicit TInventorying(QWidget *parent = nullptr); // on dm->Database1
    explicit TInventorying(Database &db, QWidget *parent = nullptr);

protected:
    GridLines::RowTest completeLine() const override;
    DocumentOutcome readDocument(int count) override;
    DocumentOutcome storeDocument(QString *number) override;
    void showSavedLines() override;
    void showPickedDraft(const PickedDraft &picked) override;
    void openLinePicker(int col, int row) override;

private:
    InventoryHeader headerFromFields() const;
    void showInventoryLines(const QList<InventoryLine> &lines, int minimumRows);

    QList<InventoryLine> m_lines;     // read for the save
    InventoryDraftSaveResult m_saved; // what the last save stored
};
