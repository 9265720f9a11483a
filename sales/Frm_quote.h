#pragma once

#include "DocumentWindow.h"
#include "QuoteLine.h"
#include "report/ReportData.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class Tquote_select2;
struct QuoteHeader;

// "报价单": the quotation window. The customer comes from the customer
// picker, each line from the quotation's stock look-up and its line dialog;
// the window saves the quotation as a draft under a "qu_" number, loads,
// deletes and prints drafts and files (归档) the saved draft into the
// ledger. A quotation moves neither stock nor money. Every opening is a new
// window, modeless and above the others; its remarks, target row and flags
// belong to it alone, and its look-up, line dialog and pickers write only
// into it.
//
// setState() alone switches buttons, header fields, grid, popup and F8.
class Tquote : public DocumentWindow
{
    Q_OBJECT
public:
    enum class State { Idle, Editing, Saved };

    explicit Tquote(QWidget *parent = nullptr); // on dm->Database1
    explicit Tquote(Database &db, QWidget *parent = nullptr);

    State state() const { return m_state; }
    // remark1 to remark3; only the first is shown and edited.
    QStringList quotationRemarks() const { return {m_remark1, m_remark2, m_remark3}; }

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
    void bsSkinButton9Click();  // 查询
    void bsSkinButton10Click(); // 退出
    void bsSkinEdit1DblClick(); // load a draft
    void bsSkinEdit2DblClick(); // customer
    void bsSkinEdit3DblClick(); // quoter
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
    QuoteHeader headerFromFields() const;
    bool checkHeaderAndLines();
    void clearDocument();
    void showTotals();
    void loadDraft(const Tquote_select2 &picker);
    report::ReportData printSample();

    State m_state = State::Idle;
    QString m_remark1;
    QString m_remark2;
    QString m_remark3;
    int m_targetRow = 1;
    bool m_saved = false; // 退出 closes without asking

    QLineEdit *bsSkinEdit1 = nullptr;     // 单据编号
    QLineEdit *bsSkinMaskEdit1 = nullptr; // 报价日期
    QLineEdit *bsSkinEdit2 = nullptr;     // 报价客户
    QLineEdit *bsSkinEdit3 = nullptr;     // 报价人
    QLineEdit *bsSkinEdit9 = nullptr;     // 收件人
    QLineEdit *bsSkinEdit4 = nullptr;     // hidden: address
    QLineEdit *bsSkinEdit5 = nullptr;     // telephone
    QLineEdit *bsSkinEdit6 = nullptr;     // fax
    QLabel *bsSkinStdLabel6 = nullptr;    // 总数量
    QLabel *bsSkinStdLabel8 = nullptr;    // 总金额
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
