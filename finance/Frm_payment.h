#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class Database;
class QTableWidget;

// "付款方式": the payment-method picker. A double-click picks the row's pay
// and closes; 退出 leaves nothing picked. The pick belongs to this opening.
class Tpayment : public QDialog
{
    Q_OBJECT
public:
    explicit Tpayment(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    QString GetPickedPaymentMethod() const { return m_picked; }

    // Runs the picker; nothing when it was left without a pick.
    static std::optional<QString> pick(Database &db, QWidget *parent);

    void DBGridEh1DblClick();

private:
    QStringList m_methods;
    QString m_picked;
    bool m_hasPick = false;
    QTableWidget *DBGridEh1;
};
