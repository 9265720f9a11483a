/*
 * Builds a search window over one ledger entirely from a HistoryMember, whose lists decide the
 * filter edits, grid columns and detail fields. The edits are kept in the order of those lists, so
 * one index links an edit to its entry. search() turns the filters into a paged statement for the
 * model, then has the totals summed on another connection. A change of the current row fills the
 * detail fields, and a double-click hands the line's record to the member. The member is held by
 * reference and must outlive the window, which registerMember() ensures by using the copy that
 * historymembers::add() keeps.
 */
#include "HistoryQueryWindow.h"

#include "Database.h"
#include "Frm_selectname.h"
#include "GridExport.h"
#include "ListColumns.h"
#include "MessageService.h"
#include "PagedQueryModel.h"
#include "PickList.h"
#include "Sql.h"
#include "Tdm.h"
#include "TotalsRunner.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QEvent>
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

// Money columns with two decimals, negative quantities in red where the
// member asks for it.
class HistoryListModel : public PagedQueryModel
{
public:
    HistoryListModel(const HistoryMember &member, Database &db, QObject *parent)
        : PagedQueryModel(db, parent)
        , m_member(member)
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The colour depends on the quantity itself, so a foreground request reads the edit value
        // instead of the base model's colour.
        const QVariant v = PagedQueryModel::data(index, role == Qt::ForegroundRole ? Qt::EditRole : role);
        const QString column = record().fieldName(index.column());
        if (role == Qt::ForegroundRole) {
            if (m_member.redNegative && column == QLatin1String("quantity") && v.toDouble() < 0)
                return QColor(Qt::red);
            // An invalid value leaves the view its default text colour.
            return {};
        }
        if (role == Qt::DisplayRole)
            return listcolumns::cellText(v, isMoney(column));
        // Roles such as Qt::EditRole get the raw value, so numbers stay numbers outside the
        // displayed text.
        return v;
    }

    bool isMoney(const QString &column) const
    {
        for (const HistoryColumn &c : m_member.columns) {
            // PostgreSQL folds the names of mixed-case columns.
            if (c.column.compare(column, Qt::CaseInsensitive) == 0)
                return c.money;
        }
        // A column selected only for the detail group is not in the member's grid columns and ends
        // up here.
        return false;
    }

private:
    const HistoryMember &m_member;
};

} // namespace

// The model and the totals runner are children of the window, so Qt deletes them with it. The
// grid, detail fields and buttons take their texts from the member; nothing is read from the
// ledger until search().
HistoryQueryWindow::HistoryQueryWindow(const HistoryMember &member, Database &db, QWidget *parent)
    : QDialog(parent)
    , m_member(member)
    , m_db(db)
    , m_query(db, member)
    , m_model(new HistoryListModel(member, db, this))
    , m_totals(new TotalsRunner(db, this))
{
    setObjectName(member.name);
    setWindowTitle(member.caption);

    auto *searchBox = new QGroupBox(member.searchGroup, this);
    auto *searchGrid = new QGridLayout(searchBox);
    m_searchButton = new QPushButton(member.searchButton, searchBox);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    for (int i = 0; i < member.filters.size(); ++i) {
        const HistoryField &field = member.filters.at(i);
        auto *label = new QLabel(field.caption, searchBox);
        QLineEdit *edit = picklist::makeSearchEdit(label, searchBox, QStringLiteral("filter_") + field.column);
        // Enter only moves the focus on to the search button and does not start the search.
        // setFocus() is overloaded, so qOverload picks the slot without arguments.
        connect(edit, &QLineEdit::returnPressed, m_searchButton, qOverload<>(&QWidget::setFocus));
        // The index is captured by value, so each action still knows its own filter after the
        // loop. The action is a child of the edit and needs no deleting here.
        if (field.picker != HistoryPicker::None)
            new listcolumns::EventAction(edit, QEvent::MouseButtonDblClick, [this, i] { pick(i); });
        // Three label and edit pairs share a row: filter 4 goes to row 1, columns 2 and 3.
        searchGrid->addWidget(label, i / 3, (i % 3) * 2);
        searchGrid->addWidget(edit, i / 3, (i % 3) * 2 + 1);
        m_filters << edit;
    }
    // Filters 0 to 5 fill rows 0 and 1, so a member can have six at most; a filter with index 6
    // would land on the date row.
    const int dateRow = 2;
    const QDate today = QDate::currentDate();
    m_from = new QDateEdit(HistoryQuery::defaultFrom(today), searchBox);
    m_to = new QDateEdit(today, searchBox);
    auto *fromLabel = new QLabel(member.dateCaption, searchBox);
    auto *toLabel = new QLabel(QStringLiteral("至："), searchBox);
    for (QDateEdit *d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_from->setObjectName(QStringLiteral("fromDate"));
    m_to->setObjectName(QStringLiteral("toDate"));
    fromLabel->setBuddy(m_from);
    toLabel->setBuddy(m_to);
    searchGrid->addWidget(fromLabel, dateRow, 0);
    searchGrid->addWidget(m_from, dateRow, 1);
    searchGrid->addWidget(toLabel, dateRow, 2);
    searchGrid->addWidget(m_to, dateRow, 3);
    searchGrid->addWidget(m_searchButton, dateRow, 5);
    connect(m_searchButton, &QPushButton::clicked, this, &HistoryQueryWindow::search);
    // Passes the runner's signal on as the window's own, so callers can wait for the totals
    // without knowing the runner.
    connect(m_totals, &TotalsRunner::shown, this, &HistoryQueryWindow::totalsShown);

    // Adds a captioned read-only edit in the row below the dates and returns it for showTotals()
    // to fill. Capturing by reference is fine because the lambda is called only inside this
    // constructor.
    const auto total = [&](const QString &caption, const QString &name, const QString &start, int column) {
        auto *label = new QLabel(caption, searchBox);
        auto *edit = new QLineEdit(start, searchBox);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setAccessibleName(caption.trimmed());
        label->setBuddy(edit);
        searchGrid->addWidget(label, dateRow + 1, column);
        searchGrid->addWidget(edit, dateRow + 1, column + 1);
        return edit;
    };
    m_quantityTotal = total(QStringLiteral("总数量： "), QStringLiteral("quantityTotal"), QStringLiteral("0"), 0);
    // Without an amount column m_amountTotal stays null, which amountTotal() and showTotals() both
    // test for.
    if (!member.amountColumn.isEmpty())
        m_amountTotal = total(QStringLiteral("总金额："), QStringLiteral("amountTotal"), QStringLiteral("0.00"), 2);

    m_busy = picklist::makeBusyPanel(this);

    m_list = new QTableView(this);
    m_list->setModel(m_model);
    connect(m_model, &PagedQueryModel::readFailed, this, [this](const QString &text) { msgbox::error(this, text); });
    picklist::setUpListView(m_list, member.caption);
    // setModel() gives the view a new selection model, so this connection has to come after it; a
    // later setModel() would silently lose it.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showDetails(current.row()); });
    connect(m_list, &QTableView::doubleClicked, this, [this] { drillDown(); });
    QLabel *footer = nullptr;
    if (member.modelFooter) {
        footer = new QLabel(HistoryQuery::footerText(), this);
        footer->setObjectName(QStringLiteral("footer"));
    }

    auto *detailBox = new QGroupBox(member.detailGroup, this);
    auto *detailGrid = new QGridLayout(detailBox);
    for (int i = 0; i < member.details.size(); ++i) {
        auto *label = new QLabel(member.details.at(i).title, detailBox);
        auto *edit = new QLineEdit(detailBox);
        edit->setReadOnly(true);
        edit->setObjectName(QStringLiteral("detail%1").arg(i + 1));
        // Titles may be padded with spaces to align the labels. simplified() trims and shortens
        // each run to one space, then remove() drops those, so the padded brand caption becomes
        // "品牌：".
        edit->setAccessibleName(member.details.at(i).title.simplified().remove(QLatin1Char(' ')));
        label->setBuddy(edit);
        // Four pairs share a row here: detail 5 goes to row 1, columns 2 and 3.
        detailGrid->addWidget(label, i / 4, (i % 4) * 2);
        detailGrid->addWidget(edit, i / 4, (i % 4) * 2 + 1);
        m_details << edit;
    }

    m_exportButton = new QPushButton(QStringLiteral("导出"), this);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    // Stays disabled until the first search(), which enables it whatever the search finds.
    m_exportButton->setEnabled(false);
    auto *exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("exitButton"));
    // Push buttons in a QDialog are auto-default, so Enter in a filter would also click one of
    // them. Turning that off leaves Enter to the returnPressed connection.
    for (QPushButton *b : {m_exportButton, exit, m_searchButton})
        b->setAutoDefault(false);
    connect(m_exportButton, &QPushButton::clicked, this, &HistoryQueryWindow::exportList);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_exportButton);
    buttons->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(searchBox);
    layout->addWidget(m_busy);
    layout->addWidget(m_list, 1);
    if (footer)
        layout->addWidget(footer);
    layout->addWidget(detailBox);
    layout->addLayout(buttons);
    resize(900, 620);
}

QString HistoryQueryWindow::quantityTotal() const
{
    return m_quantityTotal->text();
}

QString HistoryQueryWindow::amountTotal() const
{
    return m_amountTotal ? m_amountTotal->text() : QString();
}

// The caption must equal the member's title exactly, padding included. An unknown caption gives an
// empty string, just as an empty field does.
QString HistoryQueryWindow::detail(const QString &caption) const
{
    for (int i = 0; i < m_member.details.size(); ++i) {
        if (m_member.details.at(i).title == caption)
            return m_details.at(i)->text();
    }
    return {};
}

void HistoryQueryWindow::search()
{
    m_exportButton->setEnabled(true);
    // Cleared before the read, so that after a failed or empty search drillDown() does nothing.
    m_found = false;
    QStringList texts;
    for (QLineEdit *edit : std::as_const(m_filters))
        texts << edit->text();
    const QDate from = m_from->date();
    const QDate to = m_to->date();
    const PagedStatement listing = m_query.listing(texts, from, to);
    // Totals still being summed belong to the previous filters, so they are cancelled before the
    // list is replaced.
    m_totals->cancel();
    // A failed read ends the search here, with m_found still false and no new totals started.
    if (!picklist::read(this, m_busy, [&] { m_model->setStatement(listing); }))
        return;
    QList<std::pair<QString, QString>> shown;
    for (const HistoryColumn &c : m_member.columns)
        shown.append({c.column, c.title});
    // Repeated on every search, once the new statement is set. The statement also selects the
    // detail group's columns, which have to be hidden from the grid again.
    listcolumns::showOnly(m_list, m_model, shown);
    const QSqlRecord columns = m_model->record();
    if (m_model->rowCount() == 0) {
        msgbox::info(this, HistoryQuery::messageTitle(), HistoryQuery::notFoundText(), msgbox::Icon::Information);
        return;
    }
    m_found = true;
    // Making the first line current also fills the detail fields, through currentRowChanged. The
    // index uses the member's first grid column because model column 0 may be hidden.
    m_list->setCurrentIndex(m_model->index(0, columns.indexOf(m_member.columns.first().column)));
    // The totals cover the whole range: they follow the list, summed on the
    // program's totals connection.
    const HistoryMember &member = m_member;
    // The summing lambda builds its own HistoryQuery on the connection it is given and captures
    // the member rather than the window, so it uses neither the widgets nor m_db. Texts and dates
    // are copies, so the totals match the listed search even if the user edits the filters
    // meanwhile.
    m_totals->start<HistoryTotals>(
        [&member, texts, from, to](Database &own) { return HistoryQuery(own, member).totals(texts, from, to); },
        [this](const HistoryTotals &totals) { showTotals(totals); });
}

bool HistoryQueryWindow::totalsPending() const
{
    return m_totals->pending();
}

void HistoryQueryWindow::showTotals(const HistoryTotals &totals)
{
    m_quantityTotal->setText(m_query.quantityText(totals.quantity));
    if (m_amountTotal)
        m_amountTotal->setText(m_query.amountText(totals.amount));
}

void HistoryQueryWindow::showDetails(int row)
{
    // The row is -1 when the list has no current line; the fields are then left as they are.
    if (row < 0)
        return;
    const QSqlRecord line = m_model->record(row);
    for (int i = 0; i < m_member.details.size(); ++i) {
        const QString column = m_member.details.at(i).column;
        m_details.at(i)->setText(column.isEmpty() ? QString() : listcolumns::cellText(line.value(column)));
    }
}

void HistoryQueryWindow::exportList()
{
    // The model reads page by page, so the remaining pages are fetched first; otherwise the export
    // would hold only the lines scrolled to so far.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    if (m_model->rowCount() == 0) {
        msgbox::info(this, HistoryQuery::messageTitle(), HistoryQuery::notFoundText(), msgbox::Icon::Information);
        return;
    }
    // Collects the model positions of the grid's columns in the member's order, since the model
    // also carries columns that only the detail group uses.
    QList<int> shown;
    for (int i = 0; i < m_member.columns.size(); ++i)
        shown << m_model->record().indexOf(m_member.columns.at(i).column);
    gridexport::exportToXls(this, *m_model, gridexport::Announce::Success, shown);
}

void HistoryQueryWindow::drillDown()
{
    const QModelIndex current = m_list->currentIndex();
    // A member without a drillDown function is skipped here, as calling an empty std::function
    // would throw.
    if (!m_member.drillDown || !m_found || !current.isValid())
        return;
    // The record is taken by value and holds every selected column, so the member can use fields
    // that the grid does not show.
    const QSqlRecord line = m_model->record(current.row());
    try {
        m_member.drillDown(m_db, line, this);
    } catch (const DbError &e) {
        msgbox::error(this, e);
    }
}

// filterIndex must be valid for both m_filters and the member's filters, which the constructor
// fills in step.
void HistoryQueryWindow::pick(int filterIndex)
{
    QLineEdit *edit = m_filters.at(filterIndex);
    std::optional<QString> picked;
    // The pickers of the parties, brands and warehouses belong to the master
    // data, which registers them; the pick is taken trimmed.
    const auto registered = [this](const QString &name) -> std::optional<QString> {
        if (const auto text = windows::runPicker(name, m_db, this))
            return text->trimmed();
        return std::nullopt;
    };
    // Staff is picked by a direct call; the other kinds go through the window registry by name, so
    // this window needs no header of theirs.
    switch (m_member.filters.at(filterIndex).picker) {
    case HistoryPicker::Supplier:
        picked = registered(QStringLiteral("Tsupplier3"));
        break;
    case HistoryPicker::Customer:
        picked = registered(QStringLiteral("Tclient_select"));
        break;
    case HistoryPicker::Staff:
        picked = Tselectname::pick(this);
        break;
    case HistoryPicker::Brand:
        picked = registered(QStringLiteral("Tcompany"));
        break;
    case HistoryPicker::Warehouse:
        picked = registered(QStringLiteral("Tdepot"));
        break;
    case HistoryPicker::None:
        break;
    }
    // A cancelled or empty pick leaves the field as it was.
    if (picked && !picked->trimmed().isEmpty())
        edit->setText(*picked);
}

namespace historywindows {

void registerMember(const HistoryMember &member)
{
    const HistoryMember *kept = &historymembers::add(member);
    // The lambda captures the pointer to the kept copy, because the argument may be gone by the
    // time a window opens. dm is read when the window is opened, not here, so members can be
    // registered before it is set.
    windows::registerWindow(member.name, [kept](QWidget *parent) -> QWidget * {
        return new HistoryQueryWindow(*kept, dm->Database1, parent);
    });
}

} // namespace historywindows
