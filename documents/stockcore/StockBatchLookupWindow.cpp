/*
 * Builds and runs a modal-style look-up dialog over stock lots: a search fills a paged list, the
 * current row fills a group of read-only fields, and a double-click passes a lot on. The
 * constructor wires the widgets once; what differs between documents comes from the member struct,
 * which the handlers consult again at run time. The search must run before rows or column titles
 * exist, because only then does the model get a statement. Totals over a search are summed apart
 * from the list and arrive later through a callback, while a pick queries its own totals at once.
 * Closing the dialog picks nothing.
 */
#include "StockBatchLookupWindow.h"

#include "DocumentWindowParts.h"
#include "EntryOpener.h"
#include "ExternalPrograms.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "PagedQueryModel.h"
#include "PickList.h"
#include "Rights.h"
#include "Sql.h"
#include "TotalsRunner.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Numbers as the rest of the program writes them, not in the view's locale.
class LotListModel : public PagedQueryModel
{
public:
    using PagedQueryModel::PagedQueryModel;

    // Only the display text is changed. Other roles still get the raw value, so code asking for
    // those keeps a number to work with, and non-double values pass through untouched.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant v = PagedQueryModel::data(index, role);
        if (role == Qt::DisplayRole && v.typeId() == QMetaType::Double)
            return numfmt::formatGeneral(v.toDouble());
        return v;
    }
};

// The listed columns and their titles; the lot's other columns stay hidden.
const QList<std::pair<QString, QString>> kListed{
    {QStringLiteral("model"), QStringLiteral("     型号规格")},   {QStringLiteral("company"), QStringLiteral("   生产家")},
    {QStringLiteral("quantity"), QStringLiteral("  现存数量")},   {QStringLiteral("loanquantity"), QStringLiteral("  借出数量")},
    {QStringLiteral("depot"), QStringLiteral("    库房")},        {QStringLiteral("retail"), QStringLiteral("   零售价")},
    {QStringLiteral("job"), QStringLiteral("   批发价")},         {QStringLiteral("minprice"), QStringLiteral("   最低价")}};

// A name the record lacks gives an invalid QVariant, which counts as null, so absent columns and
// SQL NULL both come out as an empty text. Doubles are formatted like the list's cells, so a
// number reads the same in both places.
QString fieldText(const QSqlRecord &record, const char *name)
{
    const QVariant v = record.value(QLatin1String(name));
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return numfmt::formatGeneral(v.toDouble());
    return v.toString().trimmed();
}

// The grid holds two fields per row, each taking a caption column and an edit column. Index 5
// lands in row 2 with its caption in column 2 and its edit in column 3; index 6 starts row 3 at
// column 0. Indexes must therefore be distinct, or two fields share a cell.
QLineEdit *detailField(QWidget *parent, QGridLayout *grid, int index, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setAccessibleName(caption.trimmed());
    label->setBuddy(edit);
    grid->addWidget(label, index / 2, (index % 2) * 2);
    grid->addWidget(edit, index / 2, (index % 2) * 2 + 1);
    return edit;
}

} // namespace

// The member is copied, but the target and the database are kept as references and must outlive
// the window. CustomizeWindowHint switches off the default title bar buttons, so each wanted one
// is named; without borderIcons only the title remains.
StockBatchLookupWindow::StockBatchLookupWindow(const StockLookupMember &member, LineTarget &target, Database &db,
                                               QWidget *parent)
    : QDialog(parent, (member.borderIcons ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                                | Qt::WindowCloseButtonHint
                                          : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                          | (member.staysOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags()))
    , m_member(member)
    , m_target(target)
    , m_lookup(db, member.scope)
    , m_model(new LotListModel(db, this))
    , m_listedTotals(new TotalsRunner(db, this))
{
    setObjectName(member.objectName);
    setWindowTitle(QStringLiteral("库存明细"));

    auto *searchBox = new QGroupBox(QStringLiteral("快速搜索"), this);
    searchBox->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *searchLabel = new QLabel(QStringLiteral("型号查询"), searchBox);
    bsSkinEdit1 = picklist::makeSearchEdit(searchLabel, searchBox, QStringLiteral("bsSkinEdit1"));
    auto *searchButton =
        picklist::makeSearchButton(bsSkinEdit1, QStringLiteral("确认"), QStringLiteral("bsSkinButton2"), searchBox);
    auto *history = new QPushButton(QStringLiteral("销售历史"), searchBox);
    history->setObjectName(QStringLiteral("bsSkinButton5"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
    // then press this one.
    history->setAutoDefault(false);
    bsSkinButton6 = new QPushButton(QStringLiteral("型号对照"), searchBox);
    bsSkinButton6->setObjectName(QStringLiteral("bsSkinButton6"));
    bsSkinButton6->setAutoDefault(false);
    // Without a configured program there is nothing to start.
    bsSkinButton6->setEnabled(member.crossReference && !external::crossReferenceProgram().isEmpty());
    history->setVisible(member.historyButtons);
    bsSkinButton6->setVisible(member.historyButtons);
    connect(searchButton, &QPushButton::clicked, this, &StockBatchLookupWindow::bsSkinButton2Click);
    connect(history, &QPushButton::clicked, this, &StockBatchLookupWindow::bsSkinButton5Click);
    connect(bsSkinButton6, &QPushButton::clicked, this, &StockBatchLookupWindow::bsSkinButton6Click);

    const auto totalLabel = [&](const QString &caption, const char *name, const QString &text) {
        auto *label = new QLabel(caption, searchBox);
        QLabel *value = docwindow::makeValue(label, searchBox, QLatin1String(name), text);
        return std::pair{label, value};
    };
    const auto stock = totalLabel(QStringLiteral("库存总数："), "bsSkinStdLabel9", QStringLiteral("0.0"));
    const auto cost = totalLabel(QStringLiteral("平均进价："), "bsSkinStdLabel11", QStringLiteral("0.0"));
    const auto sold = totalLabel(QStringLiteral("销售总数："), "bsSkinStdLabel13", QStringLiteral("0"));
    bsSkinStdLabel9 = stock.second;
    bsSkinStdLabel11 = cost.second;

    auto *searchLayout = new QGridLayout(searchBox);
    searchLayout->addWidget(searchLabel, 0, 0);
    searchLayout->addWidget(bsSkinEdit1, 0, 1, 1, 3);
    searchLayout->addWidget(searchButton, 0, 4);
    searchLayout->addWidget(history, 0, 5);
    searchLayout->addWidget(bsSkinButton6, 0, 6);
    int column = 0;
    // The column counter runs on across the pairs: stock takes columns 0 and 1, cost 2 and 3, sold
    // 4 and 5.
    for (const auto &[label, value] : {stock, cost, sold}) {
        searchLayout->addWidget(label, 1, column++);
        searchLayout->addWidget(value, 1, column++);
    }

    Panel1 = picklist::makeBusyPanel(this, member.panelText);

    DBGridEh1 = new QTableView(this);
    DBGridEh1->setModel(m_model);
    connect(m_model, &PagedQueryModel::readFailed, this, [this](const QString &text) { msgbox::error(this, text); });
    picklist::setUpListView(DBGridEh1, windowTitle());
    // The view has a selection model only once setModel has run, and a later setModel would create
    // another one. This connection therefore comes after it and relies on the same model staying
    // in place; searches change the model's statement instead.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showDetails(current); });
    connect(DBGridEh1, &QTableView::doubleClicked, this, [this] { DBGridEh1DblClick(); });
    DBGridEh1->setEnabled(member.listEnabledAtCreation);

    auto *details = new QGroupBox(QStringLiteral("对照当前记录详细信息      "), this);
    details->setObjectName(QStringLiteral("bsSkinGroupBox2"));
    auto *detailGrid = new QGridLayout(details);
    bsSkinEdit2 = detailField(details, detailGrid, 0, "bsSkinEdit2", QStringLiteral("型号规格"));
    bsSkinEdit3 = detailField(details, detailGrid, 1, "bsSkinEdit3", QStringLiteral("品牌"));
    bsSkinEdit4 = detailField(details, detailGrid, 2, "bsSkinEdit4", QStringLiteral("最低价"));
    bsSkinEdit5 = detailField(details, detailGrid, 3, "bsSkinEdit5", QStringLiteral("批发价"));
    bsSkinEdit6 = detailField(details, detailGrid, 4, "bsSkinEdit6", QStringLiteral("零售价"));
    bsSkinEdit7 = detailField(details, detailGrid, 5, "bsSkinEdit7", QStringLiteral("当前数量"));
    Edit1 = detailField(details, detailGrid, 6, "Edit1", QStringLiteral("成本价"));

    auto *exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("bsSkinButton4"));
    auto *ok = new QPushButton(member.okCaption, this);
    ok->setObjectName(QStringLiteral("bsSkinButton1"));
    for (QPushButton *b : {exit, ok})
        b->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &StockBatchLookupWindow::bsSkinButton4Click);
    connect(ok, &QPushButton::clicked, this, &StockBatchLookupWindow::bsSkinButton1Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(searchBox);
    layout->addWidget(Panel1);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(details);
    layout->addLayout(buttons);
    resize(820, 560);
}

void StockBatchLookupWindow::bsSkinButton2Click()
{
    const QString text = bsSkinEdit1->text();
    const PagedStatement listing = m_lookup.listing(text);
    // A sum still running belongs to the previous text. It is cancelled before the new list is
    // read, so that its result does not end up beside lots it was not taken over.
    m_listedTotals->cancel();
    // When the read fails, the column set-up, the totals and the not-found message are all
    // skipped.
    if (!picklist::read(this, Panel1, [&] { m_model->setStatement(listing); }))
        return;
    const QSqlRecord columns = m_model->record();
    // Everything is hidden first and the wanted columns are shown again below, so a column added
    // to the SELECT stays out of sight until it is listed.
    for (int c = 0; c < columns.count(); ++c)
        DBGridEh1->setColumnHidden(c, true);
    // Worked on as a copy because the cost column depends on the member and the user's rights,
    // which are looked at on each search.
    QList<std::pair<QString, QString>> listed = kListed;
    if (m_member.costColumn && HasRight(QStringLiteral("W")))
        listed.append({QStringLiteral("pricecost"), QStringLiteral("进货成本价")});
    // Here c is the column's place in the SELECT and i its place on screen. For depot c is 5 and i
    // is 4. moveSection expects visual positions, hence the visualIndex call, which also makes a
    // repeated search harmless. Each listed name must occur in the SELECT, since indexOf gives -1
    // otherwise.
    for (int i = 0; i < listed.size(); ++i) {
        const int c = columns.indexOf(listed[i].first);
        m_model->setHeaderData(c, Qt::Horizontal, listed[i].second);
        DBGridEh1->setColumnHidden(c, false);
        DBGridEh1->horizontalHeader()->moveSection(DBGridEh1->horizontalHeader()->visualIndex(c), i);
    }
    const bool found = m_model->rowCount() > 0;
    DBGridEh1->setEnabled(found || m_member.emptyResultKeepsList);
    if (found && m_member.searchFillsTotals) {
        // Summed on the program's totals connection, after the list shows.
        const StockBatchLookup::Scope scope = m_member.scope;
        // The work gets a lookup of its own on the connection handed to it, as m_lookup is bound
        // to the window's. Scope and text are captured by value so that the sum does not depend on
        // the window's state or on later typing.
        m_listedTotals->start<BatchTotals>(
            [scope, text](Database &own) { return StockBatchLookup(own, scope).listedTotals(text); },
            [this](const BatchTotals &listed) { showListedTotals(listed); });
    }
    // Both totals are zeroed for every member here, including those whose searches never start a
    // sum.
    if (!found) {
        bsSkinStdLabel9->setText(QStringLiteral("0"));
        bsSkinStdLabel11->setText(QStringLiteral("0"));
        msgbox::info(this, StockBatchLookup::notFoundTitle(), StockBatchLookup::notFoundText(),
                     msgbox::Icon::Information);
        return;
    }
    // Making the first row current fires currentRowChanged, which fills the detail fields. The
    // index uses the model column because column 0, stockid, is hidden.
    DBGridEh1->setCurrentIndex(m_model->index(0, columns.indexOf(kListed.first().first)));
}

// Reads the lot from the model's row without a query, so the fields depend on the hidden columns
// of the SELECT too. An invalid index leaves the texts as they are.
void StockBatchLookupWindow::showDetails(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    const QSqlRecord lot = m_model->record(current.row());
    bsSkinEdit2->setText(fieldText(lot, "model"));
    bsSkinEdit3->setText(fieldText(lot, "company"));
    bsSkinEdit4->setText(fieldText(lot, "minprice"));
    bsSkinEdit5->setText(fieldText(lot, "job"));
    bsSkinEdit6->setText(fieldText(lot, "retail"));
    bsSkinEdit7->setText(fieldText(lot, "quantity"));
    // The cost is masked by the user's rights alone; the member's costColumn governs the list, not
    // this field.
    Edit1->setText(StockBatchLookup::costText(lot.value(QStringLiteral("pricecost")).toDouble(), CurrentRights));
}

void StockBatchLookupWindow::DBGridEh1DblClick()
{
    const QModelIndex current = DBGridEh1->currentIndex();
    // The handler is public and can be called without a mouse event, so it checks for itself that
    // the list is enabled and has a current row.
    if (!current.isValid() || !DBGridEh1->isEnabled())
        return;
    StockBatchLookup::Pick pick;
    try {
        pick = m_lookup.pick(m_model->record(current.row()));
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    // Stored before the found check, so a lot no longer on record still replaces the last pick. A
    // DbError returns earlier and leaves the previous pick standing.
    m_batch = pick.batch;
    m_totals = pick.totals;
    if (!pick.found) {
        msgbox::info(this, StockBatchLookup::notFoundTitle(), StockBatchLookup::notFoundText(),
                     msgbox::Icon::Information);
        return;
    }
    // The function may be unset, and calling an empty std::function throws. The window does not
    // close itself afterwards.
    if (m_member.openLineDialog)
        m_member.openLineDialog(m_target, m_batch, m_totals, this);
}

bool StockBatchLookupWindow::totalsPending() const
{
    return m_listedTotals->pending();
}

// Lots of 3 at cost 10 and 1 at cost 14 arrive as stock 4 and average 44 / 4 = 11. If all listed
// lots are only lent out, the stock is 0 and both labels show "0", although the list has rows.
void StockBatchLookupWindow::showListedTotals(const BatchTotals &listed)
{
    const bool any = listed.stock > 0;
    bsSkinStdLabel9->setText(any ? numfmt::formatGeneral(listed.stock) : QStringLiteral("0"));
    bsSkinStdLabel11->setText(any ? numfmt::formatGeneral(listed.averageCost) : QStringLiteral("0"));
}

void StockBatchLookupWindow::bsSkinButton5Click()
{
    // Tested before the right, so a member without a sales history ignores the click instead of
    // showing a refusal.
    if (!m_member.salesHistory)
        return;
    if (!HasRight(QStringLiteral("J3"))) {
        rights::showRefusal(this);
        return;
    }
    entries::openWindow(QStringLiteral("Tindex_sell"), entries::OpenMode::Modal, this);
}

// Neither the member nor the configured program is checked here; the constructor decided that once
// by enabling or disabling the button.
void StockBatchLookupWindow::bsSkinButton6Click()
{
    // A program that does not start shows nothing.
    external::startCrossReference();
}

// Ends the dialog with the accepted result but does not take the current row; that needs a
// double-click.
void StockBatchLookupWindow::bsSkinButton1Click()
{
    accept();
}

void StockBatchLookupWindow::bsSkinButton4Click()
{
    reject();
}
