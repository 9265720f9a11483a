#pragma once

#include "DocumentEditor.h"
#include "StockDocumentKinds.h"
#include "TransferOutDraft.h"

class QRadioButton;

// "调出库单": the transfer-out window, the document editor with the
// receiving party, date, handler, invoice type and maker in its header and
// the price mode beside it. Its lines come from the lot picker through the
// transfer-out line dialog, priced at the window's tax rate; it saves the
// document as a draft under an "mv_" number, loads, deletes and prints
// drafts, and posts the saved draft with 执行.
class Tmovesell : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Tmovesell(QWidget *parent = nullptr); // on dm->Database1
    explicit Tmovesell(Database &db, QWidget *parent = nullptr);

    double taxRate() const override { return m_rate; }
    PriceMode priceMode() const override;

protected:
    void addHeaderExtras(QGridLayout *fields) override;
    void fillHeader(TypedRef header) const override;
    void draftSaved(TypedRef saved) override;
    void showPickedDraft(const PickedDraft &picked) override;
    bool takeHeaderPick(const QString &field, const HeaderPick &pick) override;
    void openLinePicker(int col, int row) override;

private:
    void showAmount(const QList<TransferOutLine> &lines); // 总金额 of the lines shown

    // 17 % until an invoice type or a loaded draft says otherwise.
    double m_rate = 17;
    TransferOutHeader m_party; // the party's details beside its name, and the remark of a loaded draft

    QLabel *bsSkinStdLabel10 = nullptr;   // 总金额
    QRadioButton *RadioButton1 = nullptr; // 含税价为准
    QRadioButton *RadioButton2 = nullptr; // 不含税价为准
};
