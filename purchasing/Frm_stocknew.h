#pragma once

#include "CostAllocation.h"
#include "DocumentWindow.h"

#include <QStringList>
#include <QWidget>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;
class Tstock_select2;
struct GoodsReceiptHeader;
struct ReceivingLine;
using GoodsReceiptLine = ReceivingLine;

// "进货入库单": the goods-received window. Lines come from the line dialog
// or are typed into the grid; 保存 stores them as a draft under an "ST_"
// number, 核价 spreads the extra cost and prices the lines, 打印 prints the
// saved draft and 入库 posts it into stock. Every opening is a new window,
// modeless and above the others; its state, its dialogs and pickers belong
// to it alone.
//
// The window is always in one of its four states; setState() alone switches
// buttons, header fields, grid, popup, F8 and F9 to match, so no sequence of
// actions leaves a mixture of two. Event handlers carry the designer's names
// (<control><event>); the helpers under them are named for what they do.
class Tstocknew : public DocumentWindow
{
    Q_OBJECT
public:
    // Idle: opened, 放弃, 删除 or posted; Editing: 新增 or 编缉; Saved: 保存
    // done; Loaded: a saved draft picked.
    enum class State { Idle, Editing, Saved, Loaded };

    explicit Tstocknew(QWidget *parent = nullptr); // on dm->Database1
    explicit Tstocknew(Database &db, QWidget *parent = nullptr);

    QString remark() const { return m_remark; }
    double exchangeRate() const { return m_rate; }
    const PriceFactors &priceFactors() const { return m_factors; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Editing; }
    bool pricesSet() const { return !m_pricesNotSet; }
    // F8 and F9 work while the lines are open: being edited, or a loaded
    // draft that F9 adds lines to (入库 saves them first).
    bool lineKeysLocked() const { return m_state != State::Editing && m_state != State::Loaded; }
    // The mark 退出 asks about (set when the window opens).
    bool unsavedMark() const { return m_unsavedMark; }
    // Lines or header changed since the draft was last saved or loaded, or
    // no draft saved at all: 入库 saves first.
    bool holdsUnsavedChanges() const;

    // The line dialog's side: its lines go into the first row without a line
    // after the last one it wrote (after the lines F9 found), at the
    // exchange rate of the window.
    int targetRow() const override;
    void writeLine(const QStringList &cells) override;
    QString exchangeRateText() const override;

    void bsSkinButton1Click();  // 新增
    void bsSkinButton2Click();  // 编缉
    void bsSkinButton3Click();  // 删除
    void bsSkinButton4Click();  // 保存
    void bsSkinButton5Click();  // 放弃
    void bsSkinButton6Click();  // 核价
    void bsSkinButton7Click();  // 入库
    void bsSkinButton8Click();  // 备注信息
    void bsSkinButton9Click();  // 打印
    void bsSkinButton10Click(); // 查询
    void bsSkinButton11Click(); // 退出
    void bsSkinEdit1DblClick(); // load a draft
    void bsSkinEdit2DblClick(); // supplier
    void bsSkinEdit3DblClick(); // invoice type
    void bsSkinEdit4DblClick(); // currency
    void bsSkinEdit10DblClick(); // import a filed order
    void StringGrid1DblClick(int col, int row); // a picker column armed
    void StringGrid1MouseMove();
    void StringGrid1KeyF9();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class SaveStep { SaveButton, BeforePosting };

    void buildWindow();
    void setState(State state);
    bool saveDraft(SaveStep step);
    GoodsReceiptHeader headerFromFields() const;
    bool readLines(int count, QList<GoodsReceiptLine> &lines);
    void writeLines(const QList<GoodsReceiptLine> &lines);
    void clearDocument();
    void showTotals();
    void loadDraft(const Tstock_select2 &picker);
    void openLineDialog(bool modal);
    void installDesigner();

    State m_state = State::Idle;
    PriceFactors m_factors;
    double m_rate = 1;
    QString m_remark;
    bool m_pricesNotSet = true;
    bool m_unsavedMark = true;
    // 核价 once more after a save only when that save gave the number.
    bool m_pricingAfterSave = false;
    int m_lastDialogRow = 0; // the row the line dialog wrote last

    QLineEdit *bsSkinEdit1 = nullptr;  // 单据编号
    QLineEdit *bsSkinEdit2 = nullptr;  // 供应商
    QLineEdit *bsSkinEdit3 = nullptr;  // 发票类型
    QLineEdit *bsSkinEdit4 = nullptr;  // 币种
    QLineEdit *bsSkinEdit5 = nullptr;  // 费用
    QLineEdit *bsSkinEdit10 = nullptr; // 订单引入
    QLineEdit *bsSkinEdit11 = nullptr; // supplier telephone, hidden
    QLineEdit *bsSkinEdit12 = nullptr; // supplier fax, hidden
    QLineEdit *bsSkinEdit13 = nullptr; // supplier address, hidden
    QLineEdit *edt1 = nullptr;         // 税率
    QLineEdit *edt2 = nullptr;         // 汇率
    QLabel *TotalQuantity = nullptr;
    QLabel *TotalAmount = nullptr;
    QLabel *TotalInQuantity = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton4 = nullptr;
    QPushButton *bsSkinButton5 = nullptr;
    QPushButton *bsSkinButton6 = nullptr;
    QPushButton *bsSkinButton7 = nullptr;
    QPushButton *bsSkinButton8 = nullptr;
    QPushButton *bsSkinButton9 = nullptr;
    QPushButton *bsSkinButton10 = nullptr;
    QPushButton *bsSkinButton11 = nullptr;
};
