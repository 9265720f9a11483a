#pragma once

#include "PurchaseReturnDraft.h"

#include <QDialog>
#include <QList>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "请双击选中进货退货单": the purchase-return draft picker. 查询 lists the
// saved returns; a double-click loads the chosen return, header and lines,
// and closes. The pick belongs to this instance: the window that opened it
// reads it after the modal call, and 退出 leaves nothing picked.
class Treturn_select : public QDialog
{
    Q_OBJECT
public:
    explicit Treturn_select(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const QList<PurchaseReturnSummary> &rows() const { return m_rows; }
    // The loaded return; its lines in line order.
    const PurchaseReturnContent &pickedDraft() const { return m_draft; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QList<PurchaseReturnSummary> m_rows;
    PurchaseReturnContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
