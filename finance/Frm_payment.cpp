/*
 * Lets the user choose one payment method from the lookup table. The constructor reads the methods
 * and shows them, a double-click stores the chosen text and closes, and pick() turns the outcome
 * into an optional for the caller.
 */
#include "Frm_payment.h"

#include "LookupTable.h"
#include "ModalRunner.h"
#include "PickList.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

Tpayment::Tpayment(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("payment"));
    setWindowTitle(QStringLiteral("付款方式"));
    auto *hint = new QLabel(QStringLiteral("操作说明： 请双击选中!"), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    DBGridEh1 = picklist::makeListGrid(this, {QStringLiteral("付 款 方 式")}, windowTitle(), [this] { DBGridEh1DblClick(); });
    auto *exitButton = picklist::makeExitButton(this);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    picklist::layOutPicker(this, hint, nullptr, nullptr, DBGridEh1, exitButton);
    resize(300, 360);

    // The result is not checked: after a failed read the dialog still opens, with an empty list
    // and only the way out left.
    picklist::read(this, nullptr, [&] {
        for (const LookupRow &row : LookupTable(db, lookupDef(LookupKind::Payment)).list())
            m_methods << row.values.value(0);
    });
    QList<QStringList> rows;
    for (const QString &m : m_methods)
        rows << QStringList{m};
    picklist::fillGrid(DBGridEh1, rows, picklist::CurrentCell::FirstRow);
}

void Tpayment::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    // Grid rows and m_methods share one order, so the row number is the index. With no current row
    // it is -1.
    if (row < 0 || row >= m_methods.size())
        return;
    m_picked = m_methods.at(row);
    m_hasPick = true;
    accept();
}

std::optional<QString> Tpayment::pick(Database &db, QWidget *parent)
{
    Tpayment picker(db, parent);
    modal::exec(picker);
    // The flag decides, not the text, so a method with an empty name still counts as picked.
    if (!picker.hasPick())
        return std::nullopt;
    return picker.GetPickedPaymentMethod();
}
