#pragma once

#include "ReturnLoanDraft.h"
#include "DocumentEditor.h"
#include "StockDocumentKinds.h"

// "归还单": the loan-return window, the document editor with the loan
// number and its customer in the header. Its lines are the open lines of one
// posted loan, taken through the loan picker; the user sets what goes back
// on each. It saves the return as a draft under an "rl_" number, loads,
// deletes and prints drafts, and posts the saved draft with 执行.
class Treturnloan : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Treturnloan(QWidget *parent = nullptr); // on dm->Database1
    explicit Treturnloan(Database &db, QWidget *parent = nullptr);

protected:
    void openOwnPicker(const QString &field) override;
    void cellSelected(int col, int row) override;

private:
    void bsSkinEdit2DblClick(); // the posted loan
    void showReturnLines(const QList<ReturnLoanLine> &lines, int minimumRows);
};
