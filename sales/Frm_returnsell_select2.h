#pragma once

#include "ReturnSellDraft.h"

#include <QDialog>
#include <QList>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "请双击选中销售退货单": the sales-return draft picker. It lists every saved
// return when it opens; 查询 narrows the list; a double-click loads the
// chosen return and closes. The pick belongs to this instance: the window
// that opened it reads it after the modal call, and 退出 leaves nothing
// picked.
class Treturnsell_select2 : public QDialog
{
    Q_OBJECT
public:
    explicit Treturnsell_select2(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const QList<ReturnSellSummary> &rows() const { return m_rows; }
    // The loaded return; its lines in line order.
    const ReturnSellContent &pickedDraft() const { return m_draft; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    // Lists the returns matching the search text; false after a database error.
    bool listDrafts();

    Database &m_db;
    QList<ReturnSellSummary> m_rows;
    ReturnSellContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
