#pragma once

#include "SupplierContact.h"

#include <QDialog>

// How to reach the supplier for an upgrade, with the web and mail links.
class Tsofeupdate : public QDialog
{
    Q_OBJECT
public:
    explicit Tsofeupdate(QWidget *parent = nullptr);
    Tsofeupdate(const SupplierContact &supplier, QWidget *parent);

    void Label3Click() { m_supplier.openWeb(); }
    void Label4Click() { m_supplier.openMail(); }

private:
    SupplierContact m_supplier;
};
