#pragma once

#include "GoodsReceiptDraft.h"

#include <QDialog>
#include <QList>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "请双击选中入库单": the goods-received draft picker. 查询 lists the saved
// drafts; a double-click loads the chosen draft, header and lines, and
// closes. The pick belongs to this instance: the window that opened it reads
// it after the modal call, and 退出 leaves nothing picked.
class Tstock_select2 : public QDialog
{
    Q_OBJECT
public:
    explicit Tstock_select2(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const QList<DraftSummary> &rows() const { return m_rows; }
    // The loaded draft; its lines in line order.
    const DraftContent &pickedDraft() const { return m_draft; }

    void searchButtonClick(); // 查询
    void DBGridEh1DblClick();
    void exitButtonClick();   // 退出

private:
    Database &m_db;
    QList<DraftSummary> m_rows;
    DraftContent m_draft;
    bool m_hasPick = false;

    QLineEdit *searchEdit;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
