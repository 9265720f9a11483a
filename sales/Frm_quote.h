#pragma once

#include "DocumentEditor.h"
#include "QuoteDraft.h"

class QLabel;

// "报价单": the quotation window, the document editor with the date,
// customer, quoter and recipient in its header. The customer comes from the
// customer picker, each line from the quotation's stock look-up and its line
// dialog; the window saves the quotation as a draft under a "qu_" number,
// loads, deletes and prints drafts and files (归档) the saved draft into the
// ledger. A quotation moves neither stock nor money. Every opening is a new
// window, modeless and above the others; its remarks, target row and flags
// belong to it alone, and its look-up, line dialog and pickers write only
// into it.
class Tquote : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Tquote(QWidget *parent = nullptr); // on dm->Database1
    explicit Tquote(Database &db, QWidget *parent = nullptr);

    // remark1 to remark3; only the first is shown and edited.
    QStringList quotationRemarks() const { return {m_remark1, m_remark2, m_remark3}; }

protected:
    void addTotals(QHBoxLayout *totals) override;
    void showTotals() override;
    void fillHeader(TypedRef header) const override;
    void showPickedDraft(const PickedDraft &picked) override;
    bool changeRemarks() override;
    void documentCleared(Cleared why) override;
    void openLinePicker(int col, int row) override;

private:

    QString m_remark1;
    QString m_remark2;
    QString m_remark3;

    QLabel *bsSkinStdLabel6 = nullptr;    // 总数量
    QLabel *bsSkinStdLabel8 = nullptr;    // 总金额
};
