#pragma once

#include "LoanDraft.h"

#include <QDialog>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "请双击选中借出单": the loan draft picker. 查询 lists the saved loans; a
// double-click loads the chosen loan and closes. The pick belongs to this
// instance; 退出 leaves nothing picked.
class Tloan_select2 : public QDialog
{
    Q_OBJECT
public:
    explicit Tloan_select2(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const LoanDraftContent &pickedDraft() const { return m_draft; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QList<LoanDraftSummary> m_rows;
    LoanDraftContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
