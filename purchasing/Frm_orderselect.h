#pragma once

#include "FiledOrders.h"

#include <QDialog>
#include <QList>

class Database;
class QLineEdit;
class QTableWidget;

// "请双击引入订货单": lists the lines of the filed purchase orders; a
// double-click on any line takes all lines of its order, with the rate of
// its currency and the supplier's contact data, and closes. The pick belongs
// to this instance; 退出 leaves nothing picked.
class Torderselect : public QDialog
{
    Q_OBJECT
public:
    explicit Torderselect(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const FiledOrderImport &picked() const { return m_import; }

    QString GetPickedPostedOrderSupplier() const;
    QString GetPickedPostedOrderInvoiceType() const;
    QString GetPickedPostedOrderCurrency() const;

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QList<FiledOrderLine> m_rows;
    FiledOrderImport m_import;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QTableWidget *DBGridEh1;
};
