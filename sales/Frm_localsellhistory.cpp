/*
 * Shows the past sales of one stock lot in a read-through list. The constructor takes the model
 * and company from lastlocallot, has LocalSellHistory build the statement and hands it to a paged
 * model, which supplies the rows to the table view. The column list of LocalSellHistory then
 * decides which columns show, their titles and which are formatted as money.
 */
#include "Frm_localsellhistory.h"

#include "Database.h"
#include "ListColumns.h"
#include "LocalSellHistory.h"
#include "PagedQueryModel.h"
#include "PickList.h"
#include "StockOnHand.h"

#include <QTableView>
#include <QVBoxLayout>

namespace {

// Formats the display text of the cells and leaves the fetching of rows to PagedQueryModel.
class SaleLotModel : public PagedQueryModel
{
public:
    using PagedQueryModel::PagedQueryModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant v = PagedQueryModel::data(index, role);
        // Other roles, such as alignment, pass through unchanged.
        if (role != Qt::DisplayRole || !index.isValid())
            return v;
        const QString name = record().fieldName(index.column());
        bool money = false;
        // The flag is looked up by field name, not by position; a field absent from the list
        // counts as not money.
        for (const LocalSellHistory::Column &c : LocalSellHistory::columns())
            money = money || (c.name == name && c.money);
        return listcolumns::cellText(v, money);
    }
};

} // namespace

Tlocalsellhistory::Tlocalsellhistory(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_model(new SaleLotModel(db, this))
{
    setObjectName(QStringLiteral("Tlocalsellhistory"));
    setWindowTitle(QStringLiteral("销售历史记录"));
    resize(640, 360);
    auto *layout = new QVBoxLayout(this);
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_model);
    picklist::setUpListView(DBGridEh1, windowTitle());
    layout->addWidget(DBGridEh1);

    const PagedStatement listing = LocalSellHistory::listing(lastlocallot::model(), lastlocallot::company());
    try {
        m_model->setStatement(listing);
    } catch (const DbError &e) {
        // Made at start, never shown: a database that failed there was
        // reported there already.
        qWarning("%s", qPrintable(e.text()));
        return;
    }
    const QList<LocalSellHistory::Column> &columns = LocalSellHistory::columns();
    // The listed columns must come first in the statement: with five listed and seven returned,
    // columns 5 and 6 are hidden.
    for (int c = 0; c < m_model->columnCount(); ++c)
        DBGridEh1->setColumnHidden(c, c >= columns.size());
    for (int c = 0; c < columns.size(); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, columns.at(c).title);
}
