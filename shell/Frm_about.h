#pragma once

#include "SupplierContact.h"

#include <QDialog>

class QTimer;

// The about box: the product, its version and its supplier with links; it
// closes itself a few seconds after it opened.
class Tabout : public QDialog
{
    Q_OBJECT
public:
    explicit Tabout(QWidget *parent = nullptr);
    Tabout(const SupplierContact &supplier, QWidget *parent);

    int countdown() const { return m_countdown; }
    void Timer1Timer();
    void Label4Click() { m_supplier.openMail(); }
    void Label5Click() { m_supplier.openWeb(); }

private:
    void FormCreate() { m_countdown = 3; }

    SupplierContact m_supplier;
    QTimer *Timer1;
    int m_countdown = 0;
};
