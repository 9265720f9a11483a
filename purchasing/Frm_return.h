#pragma once

#include "DocumentEditor.h"
#include "PurchaseReturnDraft.h"

class QLabel;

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

protected:
    void addTotals(QHBoxLayout *totals) override;
    void showTotals() override;
    void fillHeader(TypedRef header) const override;
    void showPickedDraft(const PickedDraft &picked) override;
    void openOwnPicker(const QString &field) override;
    bool changeRemarks() override;
    void documentCleared(Cleared why) override;
    void stateEntered(State state) override;

private:
    void bsSkinEdit2DblClick(); // lines of a posted receipt
    void showReturnLines(const QList<PurchaseReturnLine> &lines);

    QString m_remark;

    QLabel *bsSkinStdLabel5 = nullptr; // 总数量
    QLabel *bsSkinStdLabel7 = nullptr; // 总金额
};
