#pragma once

#include "PostedLoans.h"
#include "ReturnLoanDraft.h"

#include <QDialog>

class Database;
class QLabel;
class QLineEdit;
class PagedQueryModel;
class QTableView;
class QTableWidget;

// "请双击选中借出单": the posted-loan picker of the loan return. 查询 lists
// the loans with lines still out; a double-click takes the chosen loan's open
// lines and closes. 退出 leaves nothing picked.
class Tloan_select : public QDialog
{
    Q_OBJECT
public:
    explicit Tloan_select(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    QString GetPickedPostedLoanNo() const { return m_loan.loanid; }
    QString GetPickedPostedLoanCustomer() const { return m_loan.client; }
    // The open lines, each proposing its whole lent quantity.
    const QList<ReturnLoanLine> &pickedLines() const { return m_lines; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    PagedQueryModel *m_rows; // read page by page as the list scrolls
    OpenLoanSummary m_loan;
    QList<ReturnLoanLine> m_lines;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableView *DBGridEh1;
};

// "请双击选中归还单": the loan-return draft picker.
class Treturnloan_select : public QDialog
{
    Q_OBJECT
public:
    explicit Treturnloan_select(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const ReturnLoanContent &pickedDraft() const { return m_draft; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QList<ReturnLoanSummary> m_rows;
    ReturnLoanContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
