#pragma once

#include "LoanDraft.h"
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
    GridLines::RowTest completeLine() const override;
    DocumentOutcome readDocument(int count) override;
    DocumentOutcome storeDocument(QString *number) override;
    void showSavedLines() override;
    void showPickedDraft(const PickedDraft &picked) override;
    void openLinePicker(int col, int row) override;

private:
    LoanHeader headerFromFields() const;
    void showLoanLines(const QList<LoanLine> &lines, int minimumRows);

    QList<LoanLine> m_lines;     // read for the save
    LoanDraftSaveResult m_saved; // what the last save stored
};
