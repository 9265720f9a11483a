#pragma once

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
    void openLinePicker(int col, int row) override;
};
