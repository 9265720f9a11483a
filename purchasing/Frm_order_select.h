#pragma once

#include "PurchaseOrderDraft.h"

#include <QDialog>
#include <QList>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "请双击选中订货单": the order draft picker. 查询 lists the saved orders
// with their sums; a double-click loads the chosen one and closes. The pick
// belongs to this instance; 退出 leaves nothing picked.
class Torder_select : public QDialog
{
    Q_OBJECT
public:
    explicit Torder_select(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const QList<PurchaseOrderSummary> &rows() const { return m_rows; }
    const PurchaseOrderContent &pickedDraft() const { return m_draft; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QList<PurchaseOrderSummary> m_rows;
    PurchaseOrderContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
