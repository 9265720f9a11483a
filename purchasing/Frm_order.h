#pragma once

#include "PurchaseDocumentWindow.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Torder_select;
struct PurchaseOrderHeader;

// "新增订货单": the purchase order window. Supplier, invoice type, currency
// and orderer come from their pickers or are typed, each line from the stock
// look-up and the order line dialog or is typed; 保存 stores the order as a
// draft under an "OR_" number with its totals, 归档 files the saved draft
// into the ledger the goods receipt imports from, 打印 prints it as 订货单 or
// 发货单. Every opening is a new window whose remarks, target row and flags
// belong to it alone.
//
// The window is always in one of its four states; setState() alone switches
// buttons, header fields, grid, popup and F8 to match.
class Torder : public PurchaseDocumentWindow
{
    Q_OBJECT
public:
    enum class State { Idle, Editing, Saved, Loaded };

    explicit Torder(QWidget *parent = nullptr); // on dm->Database1
    explicit Torder(Database &db, QWidget *parent = nullptr);

    State state() const { return m_state; }
    QStringList orderRemarks() const { return m_remarks; }
    bool holdsUnsavedChanges() const;
    QString exchangeRateText() const override;

    void bsSkinButton1Click();  // 新增
    void bsSkinButton2Click();  // 编辑
    void bsSkinButton3Click();  // 删除
    void bsSkinButton4Click();  // 保存
    void bsSkinButton5Click();  // 放弃
    void bsSkinButton6Click();  // 归档
    void bsSkinButton7Click();  // 备注信息
    void bsSkinButton8Click();  // 打印: the menu 订货单 / 发货单
    void bsSkinButton9Click();  // 查询
    void bsSkinButton10Click(); // 退出
    void N6Click();             // 订货单
    void N7Click();             // 发货单
    void bsSkinEdit1DblClick(); // load a draft
    void bsSkinEdit2DblClick(); // supplier
    void bsSkinEdit3DblClick(); // invoice type
    void bsSkinEdit4DblClick(); // currency
    void bsSkinEdit5DblClick(); // orderer

protected:
    void closeEvent(QCloseEvent *event) override;
    void openLookup() override;

private:
    void buildWindow();
    void setState(State state);
    bool saveDraft(bool ask);
    PurchaseOrderHeader headerFromFields() const;
    void clearDocument();
    void loadDraft(const Torder_select &picker);
    bool checkHeaderAndLines();
    void print(int layout);

    State m_state = State::Idle;
    QStringList m_remarks{QString(), QString(), QString(), QString()};
    bool m_clean = false; // 退出 closes without asking

    QLineEdit *bsSkinEdit1 = nullptr;  // 单据编号
    QLineEdit *bsSkinEdit2 = nullptr;  // 供应商
    QLineEdit *bsSkinEdit3 = nullptr;  // 发票类型
    QLineEdit *bsSkinEdit4 = nullptr;  // 币种
    QLineEdit *bsSkinEdit5 = nullptr;  // 订货人
    QLineEdit *MaskEdit1 = nullptr;    // 订货日期
    QLineEdit *edt1 = nullptr;         // 币种汇率
    QLineEdit *bsSkinEdit6 = nullptr;  // 订货合同编号, neither stored nor loaded
    QLineEdit *bsSkinEdit7 = nullptr;  // 由购销合同引入, neither stored nor loaded
    QLineEdit *bsSkinEdit8 = nullptr;  // hidden: fax
    QLineEdit *bsSkinEdit9 = nullptr;  // telephone
    QLineEdit *bsSkinEdit10 = nullptr; // contact person
    QLabel *bsSkinStdLabel10 = nullptr; // 总数量
    QLabel *bsSkinStdLabel12 = nullptr; // 总金额
    QMenu *pm2 = nullptr;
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
};
