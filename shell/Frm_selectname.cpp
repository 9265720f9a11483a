/*
 * Lists the staff names in a one-column table and returns the one taken by double-click. pick runs
 * a picker modally and turns every close but an accepted one into nullopt. The constructor loads
 * the names through FormCreate, and the event filter sends double-clicks on the rows or the title
 * to DBGridEh1DblClick, which stores the name and accepts.
 */
#include "Frm_selectname.h"

#include "MessageService.h"
#include "ModalRunner.h"
#include "Sql.h"
#include "StaffNames.h"
#include "Tdm.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

Tselectname::Tselectname(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("selectname"));
    setWindowTitle(QStringLiteral("请双击选中记录"));

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    DBGridEh1 = new QTableWidget(0, 1, group);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("姓名"));
    DBGridEh1->setHorizontalHeaderLabels({QStringLiteral("                           姓  名")});
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->horizontalHeader()->setSectionsClickable(false);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setStyleSheet(QStringLiteral("QTableWidget { color: blue; }"));
    // The title row counts as part of the grid: a double-click there takes the current row too.
    DBGridEh1->viewport()->installEventFilter(this);
    // Mouse events reach the viewports of table and header, not the widgets themselves, so the
    // filter has to sit there.
    DBGridEh1->horizontalHeader()->viewport()->installEventFilter(this);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(DBGridEh1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    resize(320, 360);

    FormCreate();
}

std::optional<QString> Tselectname::pick(QWidget *parent)
{
    Tselectname picker(parent);
    if (modal::exec(picker) != QDialog::Accepted)
        return std::nullopt;
    return picker.pickedName();
}

void Tselectname::FormCreate()
{
    // Read anew on every opening, so users added meanwhile are listed.
    QStringList names;
    try {
        names = staff::names(dm->Database1);
    } catch (const DbError &e) {
        msgbox::error(this, e);
    }
    // After a DbError the list is still empty, so the picker opens with no rows.
    DBGridEh1->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row)
        DBGridEh1->setItem(row, 0, new QTableWidgetItem(names.at(row)));
    // Gives a double-click on the title a row to take even before the user has chosen one.
    if (!names.isEmpty())
        DBGridEh1->setCurrentCell(0, 0);
}

void Tselectname::DBGridEh1DblClick()
{
    // Without rows currentRow is -1 and item returns null.
    const QTableWidgetItem *item = DBGridEh1->item(DBGridEh1->currentRow(), 0);
    if (!item)
        return; // an empty grid offers nothing to pick
    // Must be set before accept, since pick reads it once the dialog has ended.
    m_picked = item->text();
    accept();
}

bool Tselectname::eventFilter(QObject *watched, QEvent *event)
{
    // The position of the click is not examined: it is the current row that counts.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == DBGridEh1->viewport() || watched == DBGridEh1->horizontalHeader()->viewport())) {
        DBGridEh1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
