#pragma once

#include "DocumentEditor.h"
#include "PurchaseReturnDraft.h"

class QLabel;
class QLineEdit;

// "进货退货单": the purchase-return window, the document editor with the
// receipt, date and supplier in its header. The lines come from a posted
// goods receipt through the receipt picker; the user sets how many of each
// go back. The window saves the return as a draft under an "RE_" number,
// loads, deletes and prints drafts and posts the saved draft with 执行.
// Every opening is a new window, modeless and above the others; its remark
// and flags belong to it alone, and its pickers write only into it. A picked
// draft is shown as saved.
class TFreturn : public DocumentEditor
{
    Q_OBJECT
public:
    explicit TFreturn(QWidget *parent = nullptr); // on dm->Database1
    explicit TFreturn(Database &db, QWidget *parent = nullptr);

    QString remark() const { return m_remark; }

    // No line dialog writes into this window; the receipt picker's lines
    // replace the grid's. A line written here goes to the current row.
    int targetRow() const override;
    void writeLine(const QStringList &cells) override;

    void bsSkinEdit2DblClick(); // lines of a posted receipt

protected:
    void addHeaderFields(QGridLayout *fields) override;
    void addTotals(QHBoxLayout *totals) override;
    void showTotals() override;
    QList<QWidget *> editableFields() const override;
    QList<QLineEdit *> clearedFields() const override;
    bool headerComplete() const override { return true; }
    GridLines::RowTest completeLine() const override;
    DocumentOutcome readDocument(int count) override;
    DocumentOutcome storeDocument(QString *number) override;
    void showSavedLines() override;
    DocumentOutcome removeDraft(const QString &number) override;
    DocumentOutcome checkPosting(const QString &number) override;
    DocumentOutcome postDraft(const QString &number) override;
    report::ReportData readPrint() override;
    void previewPrint(int item, const report::ReportData &data) override;
    bool pickDraft() override;
    bool changeRemarks() override;
    void documentCleared(Cleared why) override;
    void stateEntered(State state) override;

private:
    PurchaseReturnHeader headerFromFields() const;
    void showReturnLines(const QList<PurchaseReturnLine> &lines);

    QString m_remark;
    QList<PurchaseReturnLine> m_lines; // read for the save
    PurchaseReturnSaveResult m_saved;  // what the last save stored

    QLineEdit *bsSkinEdit2 = nullptr; // 原进货单
    QLineEdit *MaskEdit1 = nullptr;   // 退货日期
    QLineEdit *edt1 = nullptr;        // 供应商名称
    QLabel *bsSkinStdLabel5 = nullptr; // 总数量
    QLabel *bsSkinStdLabel7 = nullptr; // 总金额
};
