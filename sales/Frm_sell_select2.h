#pragma once

#include "SellDraft.h"

#include <QDialog>
#include <QList>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "请双击选中销售单": the sales bill draft picker. 查询 lists the saved bills;
// a double-click loads the chosen bill, header, lines and tax rate, and
// closes. The pick belongs to this instance: the window that opened it reads
// it after the modal call, and 退出 leaves nothing picked.
class Tsell_select2 : public QDialog
{
    Q_OBJECT
public:
    explicit Tsell_select2(Database &db, QWidget *parent = nullptr);

    // DraftPicked: whether this opening ended with a pick.
    bool hasPick() const { return m_hasPick; }
    const QList<SellDraftSummary> &rows() const { return m_rows; }
    // The loaded bill; its lines in line order.
    const SellDraftContent &pickedDraft() const { return m_draft; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QList<SellDraftSummary> m_rows;
    SellDraftContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
