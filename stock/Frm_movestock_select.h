#pragma once

#include "TransferInDraft.h"

#include <QDialog>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "请双击选中调货单": the transfer-in draft picker. 查询 lists the saved
// drafts; a double-click loads the chosen one and closes. 退出 leaves
// nothing picked.
class Tmovestockselect : public QDialog
{
    Q_OBJECT
public:
    explicit Tmovestockselect(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const TransferInDraftContent &pickedDraft() const { return m_draft; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QList<TransferInDraftSummary> m_rows;
    TransferInDraftContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
