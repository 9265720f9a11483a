#pragma once

#include "OpenLines.h"
#include "Settlement.h"
#include "SettlementGrid.h"

#include <QDate>
#include <QWidget>

#include <memory>

class Database;
class OpenDocumentPicker;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// The frame of the receipt and the payment window: the party comes with the
// document picked (read-only), amounts are typed or taken whole by a
// double-click on 是否结清, the mark "清" follows from the amounts, 执行
// settles through Settlement. Picker, current row and state belong to each
// window. setState() alone switches buttons and grid.
class SettlementWindow : public QWidget
{
    Q_OBJECT
public:
    enum class State { Opened, Editing, Abandoned, Executed };

    State state() const { return m_state; }
    StringGrid *grid() const { return StringGrid1; }
    QString cell(int col, int row) const;
    int lineCount() const { return int(m_lines.size()); }
    QString currentDocument() const { return m_currentDocument; }

    void bsSkinButton1Click(); // 新增
    void bsSkinButton2Click(); // 放弃
    void bsSkinButton3Click(); // 执行
    void bsSkinButton8Click(); // 退出
    void bsSkinEdit2DblClick(); // the document, with its party
    void bsSkinEdit3DblClick(); // payment method

protected:
    struct Setup {
        const SettlementSide &side;
        const settlementgrid::Kind &grid;
        QString partyLabel;
        QString button7Caption;
    };

    SettlementWindow(Database &db, const Setup &setup, QWidget *parent);

    virtual void bsSkinButton7Click() = 0; // 生成催欠款单 or 进货明细
    virtual std::unique_ptr<OpenDocumentPicker> makePicker() = 0;

    void closeEvent(QCloseEvent *event) override;

    Database &m_db;
    QLineEdit *bsSkinEdit2 = nullptr; // the party
    QPushButton *bsSkinButton7 = nullptr;

private:
    void buildWindow();
    void setState(State state);
    void clearReceipt();
    void loadDocument(const OpenDocumentPicker &picker);
    void StringGrid1SelectCell(int col, int row);
    void StringGrid1DblClick(int col, int row);
    void amountTyped(int row);
    void checkAmountLeft(int row);
    void showSums();
    SettlementRequest request() const;

    const Setup m_setup;
    State m_state = State::Opened;
    QList<OpenLine> m_lines; // row i holds m_lines[i - 1]
    QDate m_day;             // the receipt date: the day the window opened
    int m_uncheckedRow = 0;  // an amount typed and not checked yet
    QString m_currentDocument;

    QLineEdit *bsSkinEdit1 = nullptr; // 单据编号
    QLineEdit *bsSkinEdit3 = nullptr; // 付款方式
    QLabel *bsSkinStdLabel5 = nullptr;
    QLabel *bsSkinStdLabel7 = nullptr;
    StringGrid *StringGrid1 = nullptr;
    QLabel *Panel1 = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton4 = nullptr;
    QPushButton *bsSkinButton5 = nullptr;
    QPushButton *bsSkinButton8 = nullptr;
};
