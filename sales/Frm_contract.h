#pragma once

#include "ContractDraft.h"
#include "DocumentWindow.h"
#include "report/ReportData.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class Tcontract_select;

// "销售合同": the sales contract window. Customer, invoice type and currency
// come from their pickers, each line from the contract's stock look-up and
// its line dialog, the terms from the terms dialog; the window saves the
// contract as a draft under a "CO_" number with its total in capital
// numerals, loads, deletes and prints drafts and files (归档) the saved
// draft into the ledger. A contract moves neither stock nor money. Every
// opening is a new window; its terms, target row and flags belong to it
// alone. Only 退出 closes it.
//
// setState() alone switches buttons, header fields, grid and popup.
class Tcontract : public DocumentWindow
{
    Q_OBJECT
public:
    enum class State { Idle, Editing, Saved };

    explicit Tcontract(QWidget *parent = nullptr); // on dm->Database1
    explicit Tcontract(Database &db, QWidget *parent = nullptr);

    State state() const { return m_state; }
    const ContractTerms &contractTerms() const { return m_terms; }

    int targetRow() const override { return m_targetRow; }
    void writeLine(const QStringList &cells) override;

    void bsSkinButton1Click();  // 新增
    void bsSkinButton2Click();  // 编辑
    void bsSkinButton3Click();  // 删除
    void bsSkinButton4Click();  // 保存
    void bsSkinButton5Click();  // 放弃
    void bsSkinButton6Click();  // 归档
    void bsSkinButton7Click();  // 备注信息
    void bsSkinButton8Click();  // 打印
    void bsSkinButton9Click();  // 查询: the contract history
    void bsSkinButton10Click(); // 退出
    void bsSkinEdit1DblClick(); // load a draft
    void bsSkinEdit2DblClick(); // customer
    void bsSkinEdit3DblClick(); // invoice type
    void bsSkinEdit4DblClick(); // currency
    void StringGrid1SelectCell(int col, int row);
    void StringGrid1DblClick(int col, int row); // a picker column armed

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class SaveStep { SaveButton, BeforeFiling };

    void buildHeader(QGridLayout *fields);
    QHBoxLayout *buildButtons();
    void setState(State state);
    bool saveDraft(SaveStep step);
    ContractHeader headerFromFields() const;
    void clearDocument();
    void showTotals();
    void loadDraft(const ContractDraftContent &draft);
    report::ReportData printSample();

    State m_state = State::Idle;
    ContractTerms m_terms;
    int m_targetRow = 1;
    bool m_saved = false; // 退出 closes without asking

    QLineEdit *bsSkinEdit1 = nullptr;     // 单据编号
    QLineEdit *bsSkinEdit2 = nullptr;     // 客户
    QLineEdit *bsSkinEdit3 = nullptr;     // 发票
    QLineEdit *bsSkinEdit4 = nullptr;     // 币种
    QLineEdit *bsSkinMaskEdit1 = nullptr; // 合同日期
    QLineEdit *bsSkinEdit8 = nullptr;     // hidden: address
    QLineEdit *bsSkinEdit9 = nullptr;     // postcode
    QLineEdit *bsSkinEdit10 = nullptr;    // bank
    QLineEdit *bsSkinEdit11 = nullptr;    // bank account
    QLineEdit *bsSkinEdit12 = nullptr;    // fax
    QLineEdit *bsSkinEdit13 = nullptr;    // tax number
    QLineEdit *bsSkinEdit14 = nullptr;    // telephone
    QLabel *bsSkinStdLabel11 = nullptr;   // 总数量
    QLabel *bsSkinStdLabel12 = nullptr;   // 总额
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
