#pragma once

#include "TransferOutDraft.h"

#include <QDialog>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "请双击选中调出单": the transfer-out draft picker. 查询 lists the saved
// drafts; a double-click loads the chosen one and closes. 退出 leaves
// nothing picked.
class Tmovesellselect : public QDialog
{
    Q_OBJECT
public:
    explicit Tmovesellselect(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const TransferOutDraftContent &pickedDraft() const { return m_draft; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QList<TransferOutDraftSummary> m_rows;
    TransferOutDraftContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
