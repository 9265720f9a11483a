#pragma once

#include "CostAllocation.h"
#include "DocumentEditor.h"
#include "GoodsReceiptDraft.h"

class QLabel;

// "进货入库单": the goods-received window, the document editor with the
// supplier, filed-order import, invoice type, tax rate, currency, exchange
// rate and extra cost in its header. Lines come from the line dialog or are
// typed into the grid; 保存 stores them as a draft under an "ST_" number,
// 核价 spreads the extra cost and prices the lines, 打印 prints the saved
// draft and 入库 posts it into stock. Every opening is a new window,
// modeless and above the others; its state, its dialogs and pickers belong
// to it alone.
class Tstocknew : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Tstocknew(QWidget *parent = nullptr); // on dm->Database1
    explicit Tstocknew(Database &db, QWidget *parent = nullptr);

    QString remark() const { return m_remark; }
    double exchangeRate() const { return m_rate; }
    const PriceFactors &priceFactors() const { return m_factors; }
    bool isEditing() const { return state() == State::Editing; }
    bool pricesSet() const { return !m_pricesNotSet; }
    // F8 and F9 work while the lines are open: being edited, or a loaded
    // draft that F9 adds lines to (入库 saves them first).
    bool lineKeysLocked() const { return state() != State::Editing && state() != State::Loaded; }

    // The line dialog's side: its lines go into the first row without a line
    // after the last one it wrote (after the lines F9 found), at the
    // exchange rate of the window.
    int targetRow() const override;
    void writeLine(const QStringList &cells) override;
    QString exchangeRateText() const override;

    void bsSkinButton6Click(); // 核价
    void StringGrid1MouseMove();
    void StringGrid1KeyF9();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void addTotals(QHBoxLayout *totals) override;
    void showTotals() override;
    void fillHeader(TypedRef header) const override;
    void fillSaveOptions(TypedRef options) const override;
    void draftSaved(TypedRef saved) override;
    void showPickedDraft(const PickedDraft &picked) override;
    bool takeHeaderPick(const QString &field, const HeaderPick &pick) override;
    void openOwnPicker(const QString &field) override;
    bool changeRemarks() override;
    void documentStarted() override;
    void ownButtonClicked(int number) override;
    void stateEntered(State state) override;
    void openLinePicker(int col, int row) override;

private:
    void bsSkinEdit10DblClick(); // import a filed order
    bool readLines(int count, QList<GoodsReceiptLine> &lines);
    void openLineDialog(bool modal);

    PriceFactors m_factors;
    double m_rate = 1;
    QString m_remark;
    bool m_pricesNotSet = true;
    // 核价 once more after a save only when that save gave the number.
    bool m_pricingAfterSave = false;
    int m_lastDialogRow = 0; // the row the line dialog wrote last

    QLabel *TotalQuantity = nullptr;
    QLabel *TotalAmount = nullptr;
    QLabel *TotalInQuantity = nullptr;
};
