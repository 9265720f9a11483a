#pragma once

#include "DocumentEditor.h"
#include "StockDocumentKinds.h"
#include "TransferInDraft.h"


// "调入库单": the transfer-in window, the document editor with the
// sending party, invoice type, currency and extra cost in its header. Its
// lines come from the modeless line dialog (opened by 新增 and by F9 in the
// grid) or are typed, at the window's exchange rate; the save prices them
// with the extra cost shared by amount and the company's sale factors and
// keeps the draft under an "ms_" number; 入库 brings each line in as a lot.
class Tmovestock : public DocumentEditor
{
    Q_OBJECT
public:
    explicit Tmovestock(QWidget *parent = nullptr); // on dm->Database1
    explicit Tmovestock(Database &db, QWidget *parent = nullptr);

    double exchangeRate() const { return m_rate; }

    // The line dialog's side: its lines go into the first row without a line
    // after the last one it wrote, at the window's exchange rate.
    int targetRow() const override;
    void writeLine(const QStringList &cells) override;
    QString exchangeRateText() const override;

    void StringGrid1KeyF9();

protected:
    void addHeaderExtras(QGridLayout *fields) override;
    bool readOwnBeforeSave() override;
    void fillHeader(TypedRef header) const override;
    void fillSaveOptions(TypedRef options) const override;
    void showPickedDraft(const PickedDraft &picked) override;
    bool takeHeaderPick(const QString &field, const HeaderPick &pick) override;
    void openLinePicker(int col, int row) override;
    void documentStarted() override;
    void showTotals() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openLineDialog();

    double m_rate = 1;
    double m_cost = 0;
    int m_lastDialogRow = 0; // the row the line dialog wrote last

    QLabel *TotalAmount = nullptr;     // 总金额
    QLabel *TotalInQuantity = nullptr; // 本次入库
};
