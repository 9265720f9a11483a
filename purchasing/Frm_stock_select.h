#pragma once

#include "PostedReceipts.h"

#include <QDialog>
#include <QList>

class Database;
class QLabel;
class PagedQueryModel;
class QLineEdit;
class QTableView;

// "原进货单": the posted-receipt picker of the purchase return. 查询 lists
// the posted receipts that still hold goods not returned; a double-click
// reads every line of the chosen receipt, ready to be returned, and closes.
// The pick belongs to this instance: the window that opened it reads it
// after the modal call, and 退出 leaves nothing picked.
class Tstock_select : public QDialog
{
    Q_OBJECT
public:
    // taskman: the preparer the picked lines carry.
    Tstock_select(Database &db, const QString &taskman, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    // The listed receipts, read a page at a time as the list scrolls.
    const PagedQueryModel &rows() const { return *m_rows; }
    QString GetPickedPostedReceiptNo() const { return m_picked.stockno; }
    // The receipt's lines in line order.
    const QList<PurchaseReturnLine> &pickedLines() const { return m_lines; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QString m_taskman;
    PagedQueryModel *m_rows;
    PostedReceiptSummary m_picked;
    QList<PurchaseReturnLine> m_lines;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableView *DBGridEh1;
};
