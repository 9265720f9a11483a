#pragma once

#include "QuoteDraft.h"

#include <QDialog>
#include <QList>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "请双击选中报价单": the quotation draft picker. 查询 lists the saved
// quotations, one row each; a double-click loads the chosen quotation,
// header, remarks and lines, and closes. The pick belongs to this instance:
// the window that opened it reads it after the modal call, and 退出 leaves
// nothing picked.
class Tquote_select2 : public QDialog
{
    Q_OBJECT
public:
    explicit Tquote_select2(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const QList<QuoteHeader> &rows() const { return m_rows; }
    const QuoteDraftContent &pickedDraft() const { return m_draft; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QList<QuoteHeader> m_rows;
    QuoteDraftContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
