/*
 * Searches filed purchase orders line by line and imports the whole order behind the line the user
 * double-clicks. The search keeps its result in m_rows, and the grid shows it in the same order,
 * so the current row indexes m_rows directly. The import goes into a local first and reaches
 * m_import, which the three getters and picked() read, only when its outcome is ok. Leaving
 * through the exit button empties m_import again.
 */
#include "Frm_orderselect.h"

#include "MessageService.h"
#include "NumberFormat.h"
#include "OutcomeMessage.h"
#include "PickList.h"
#include "Sql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

Torderselect::Torderselect(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("orderselect"));
    setWindowTitle(QStringLiteral("请双击引入订货单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！                     "), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.label = QStringLiteral("快速搜索   "),
                                       .editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Torderselect::bsSkinButton1Click);

    const QStringList titles{QStringLiteral("         订货单号"), QStringLiteral("                    供  应 商"),
                             QStringLiteral("     订货日期"),     QStringLiteral("       型号规格"),
                             QStringLiteral("      品牌"),        QStringLiteral("   订货数量"),
                             QStringLiteral("   订货单价"),       QStringLiteral("        总额"),
                             QStringLiteral("      到货时期"),    QStringLiteral("       负责人"),
                             QStringLiteral("        订货人")};
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    // Nothing has been searched yet, so the list starts disabled; bsSkinButton1Click() enables it
    // once there are rows.
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Torderselect::bsSkinButton2Click);
    // The null pointer stands where the other pickers pass a busy panel. This dialog has none, and
    // its search passes null to read() for the same reason.
    picklist::layOutPicker(this, hint, search.box, nullptr, DBGridEh1, exitButton);
    resize(900, 440);
}

// The supplier comes from the first imported line. Before a pick and after the exit button there
// are no lines, and the result is an empty string.
QString Torderselect::GetPickedPostedOrderSupplier() const
{
    return m_import.lines.isEmpty() ? QString() : m_import.lines.first().supplier;
}

// Read from the first line like the supplier, so lines with differing types would report just the
// first one's.
QString Torderselect::GetPickedPostedOrderInvoiceType() const
{
    return m_import.lines.isEmpty() ? QString() : m_import.lines.first().type;
}

// Follows the same first-line rule; an empty result means that nothing was imported or that the
// line has no currency.
QString Torderselect::GetPickedPostedOrderCurrency() const
{
    return m_import.lines.isEmpty() ? QString() : m_import.lines.first().coin;
}

void Torderselect::bsSkinButton1Click()
{
    // A read that returns false ends the search here, with the grid and its enabled state as they
    // were.
    if (!picklist::read(this, nullptr, [this] { m_rows = FiledOrders(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const FiledOrderLine &l) {
            // Eleven cells in the order of the eleven titles in the constructor. A field added
            // here needs its title at the same position.
            return QStringList{l.orderid,
                               l.supplier,
                               sql::dateText(l.ordertime),
                               l.model,
                               l.company,
                               QString::number(l.quantity),
                               numfmt::formatGeneral(l.unitprice),
                               numfmt::formatGeneral(l.total),
                               l.endtime,
                               l.taskman,
                               l.orderman};
        },
        picklist::CurrentCell::None);
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), FiledOrders::notFoundText(), msgbox::Icon::Information);
}

void Torderselect::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    // The row is -1 when no cell is current, as can be the case after a fill with
    // CurrentCell::None.
    if (row < 0 || row >= m_rows.size())
        return;
    // Several rows can carry the same orderid. The import gets that number alone, so it does not
    // matter which of them was clicked.
    const FiledOrderImport imported = FiledOrders(m_db).import(m_rows[row].orderid);
    if (!imported.outcome.ok) {
        showOutcome(this, imported.outcome);
        return;
    }
    m_import = imported;
    m_hasPick = true;
    accept();
}

void Torderselect::bsSkinButton2Click()
{
    // The pick and its flag are reset together, so the getters return empty strings after a
    // cancelled run.
    m_import = FiledOrderImport();
    m_hasPick = false;
    reject();
}
