#pragma once

#include "PostedSales.h"

#include <QDialog>
#include <QList>

class Database;
class QLabel;
class PagedQueryModel;
class QLineEdit;
class QTableView;

// "双击选中销售单": the posted-sale picker of the sales return. The list
// stays empty until 查询, which lists the posted sales that still hold goods;
// a double-click loads the chosen sale with every line and closes. The pick
// belongs to this instance: the window that opened it reads it after the
// modal call, and 退出 leaves nothing picked.
class Tsell_select : public QDialog
{
    Q_OBJECT
public:
    explicit Tsell_select(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    // The listed sales, read a page at a time as the list scrolls.
    const PagedQueryModel &rows() const { return *m_rows; }
    // The picked sale, its lines by line number.
    const PostedSale &pickedSale() const { return m_sale; }

    void bsSkinButton2Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton3Click(); // 退出

private:
    Database &m_db;
    PagedQueryModel *m_rows;
    PostedSale m_sale;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableView *DBGridEh1;
};
