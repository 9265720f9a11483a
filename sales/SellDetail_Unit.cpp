/*
 * Runs one query for a model, brand and bill number, adds up the quantities and shows the rows
 * with that sum below. The constructor does all of this, so the dialog is a snapshot that does not
 * follow later changes. showLotsOf is the entry from a history row; the query model, list and
 * label belong to the dialog and go with it.
 */
#include "SellDetail_Unit.h"

#include "ModalRunner.h"
#include "NumberFormat.h"
#include "PickList.h"
#include "SaleLots.h"

#include <QLabel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

TSellDetail_Frm::TSellDetail_Frm(Database &db, const QString &model, const QString &company, const QString &sellid,
                                 QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TSellDetail_Frm"));
    setWindowTitle(QStringLiteral("销售明细记录"));
    auto *rows = new QSqlQueryModel(this);
    rows->setQuery(SaleLots::read(db, model, company, sellid));
    // QSqlQueryModel may load only the first 256 rows at once, and rowCount counts just those
    // loaded; without this loop a longer result would give a sum that is too small.
    while (rows->canFetchMore())
        rows->fetchMore();
    const QList<std::pair<QString, QString>> titles{
        {QStringLiteral("model"), QStringLiteral("型号")},         {QStringLiteral("company"), QStringLiteral("品牌")},
        {QStringLiteral("quantity"), QStringLiteral("销售数量")},  {QStringLiteral("yesprice"), QStringLiteral("销售价")},
        {QStringLiteral("selltotal"), QStringLiteral("销售毛利")}, {QStringLiteral("stockid"), QStringLiteral("进货单号")},
        {QStringLiteral("sellid"), QStringLiteral("销售单号")}};
    double quantity = 0;
    const int quantityColumn = rows->record().indexOf(QStringLiteral("quantity"));
    for (int r = 0; r < rows->rowCount(); ++r)
        quantity += rows->data(rows->index(r, quantityColumn), Qt::EditRole).toDouble();
    // Titles are matched by column name, so the order of the query's columns does not matter; a
    // name the query lacks gives -1, which the model ignores.
    for (const auto &[column, title] : titles)
        rows->setHeaderData(rows->record().indexOf(column), Qt::Horizontal, title);
    m_list = new QTableView(this);
    m_list->setModel(rows);
    picklist::setUpListView(m_list, windowTitle());
    m_footer = new QLabel(numfmt::formatGeneral(quantity), this);
    m_footer->setObjectName(QStringLiteral("quantityFooter"));
    m_footer->setAccessibleName(QStringLiteral("销售数量合计"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_footer, 0, Qt::AlignRight);
    resize(640, 360);
}

void TSellDetail_Frm::showLotsOf(Database &db, const QSqlRecord &line, QWidget *parent)
{
    // The history row calls the bill number srid; here it fills the sellid argument.
    TSellDetail_Frm lots(db, line.value(QStringLiteral("model")).toString(),
                         line.value(QStringLiteral("company")).toString(), line.value(QStringLiteral("srid")).toString(),
                         parent);
    modal::exec(lots);
}

QString TSellDetail_Frm::quantityFooter() const
{
    return m_footer->text();
}
