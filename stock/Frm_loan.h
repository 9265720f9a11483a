#pragma once

#include "DocumentEditor.h"
#include "StockDocumentKinds.h"

// "借出单": the loan window, the document editor with the customer,
// handler, loan date and remark in its header. Its lines come from the lot
// picker through the loan quantity dialog; it saves the loan as a draft
// under an "lo_" number, loads, deletes and prints drafts, and posts the
// saved draft with 执行.
class Tloan : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Tloan(QWidget *parent = nullptr); // on dm->Database1
    explicit Tloan(Database &db, QWidget *parent = nullptr);

protected:
    void openLinePicker(int col, int row) override;
};
