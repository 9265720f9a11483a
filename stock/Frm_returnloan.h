#pragma once

#include "ReturnLoanDraft.h"
#include "DocumentEditor.h"
#include "StockDocumentKinds.h"

class QLineEdit;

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

    void bsSkinEdit2DblClick(); // the posted loan

protected:
    void addHeaderFields(QGridLayout *fields) override;
    QList<QWidget *> editableFields() const override;
    QList<QLineEdit *> clearedFields() const override;
    bool headerComplete() const override;
    GridLines::RowTest completeLine() const override;
    DocumentOutcome readDocument(int count) override;
    DocumentOutcome storeDocument(QString *number) override;
    DocumentOutcome removeDraft(const QString &number) override;
    DocumentOutcome checkPosting(const QString &number) override;
    DocumentOutcome postDraft(const QString &number) override;
    report::ReportData readPrint() override;
    bool pickDraft() override;
    void cellSelected(int col, int row) override;

private:
    ReturnLoanHeader headerFromFields() const;
    void showReturnLines(const QList<ReturnLoanLine> &lines, int minimumRows);

    QList<ReturnLoanLine> m_lines; // read for the save

    QLineEdit *bsSkinEdit2 = nullptr; // 借出单号
    QLineEdit *bsSkinEdit3 = nullptr; // 借出客户
};
