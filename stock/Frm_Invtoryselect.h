#pragma once

#include "InventoryDraft.h"

#include <QDialog>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "库存盘点": the stocktaking draft picker. 查询 lists the saved drafts; a
// double-click loads the chosen one and closes. The pick belongs to this
// instance; 退出 leaves nothing picked.
class TInvtoryselect : public QDialog
{
    Q_OBJECT
public:
    explicit TInvtoryselect(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const InventoryDraftContent &pickedDraft() const { return m_draft; }

    void Button1Click(); // 查询
    void DBGridEh1DblClick();
    void Button2Click(); // 退出

private:
    Database &m_db;
    QList<InventoryDraftSummary> m_rows;
    InventoryDraftContent m_draft;
    bool m_hasPick = false;

    QLineEdit *Edit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
