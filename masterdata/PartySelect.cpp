/*
 * Searches customers or suppliers page by page, shows them in a grid and hands back the row that
 * is double-clicked. A search replaces m_rows and the grid together, and scrolling to the end
 * appends the next page to both, so a grid row's number serves as its index in m_rows. m_searched
 * and m_allRead carry the search from one page to the next. A pick copies its row into m_picked
 * before the dialog is accepted, and run() reads it once the modal call returns.
 */
#include "PartySelect.h"

#include "MessageService.h"
#include "ModalRunner.h"
#include "PagedQueryModel.h"
#include "PartyRecords.h"
#include "PickList.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

struct SelectTexts {
    QString objectName;
    QString caption;
    QString hint;
    QStringList columns;
    QStringList titles;
};

// Columns and titles pair by position, so a column added to one list needs its title at the same
// place in the other: six of each for customers, nine for suppliers.
SelectTexts textsOf(PartyKind kind)
{
    auto list = [](std::initializer_list<const char *> l) {
        QStringList r;
        for (const char *s : l)
            r << QString::fromUtf8(s);
        return r;
    };
    if (kind == PartyKind::Customer)
        return {QStringLiteral("client_select"), QStringLiteral("请双击选中客户"), QStringLiteral("操作说明：请双击选中！            "),
                list({"name", "addressing", "telephone", "fax", "taskman", "ArrearCash"}),
                list({"客 户 名 称", "联 系 地 址", "联 系 电 话", "联系传真", "联系人", "客户欠款"})};
    return {QStringLiteral("supplier3"), QStringLiteral("请双击选中供应商"), QStringLiteral("操作说明：请双击选中记录！        "),
            list({"name", "address", "taskman", "telephone", "fax", "postcode", "bankname", "banknumber", "email"}),
            list({"供应商名称", "联系地址", "负责人", "联系电话", "联系传真", "联系邮编", "银行名称", "银行帐号", "联系邮件"})};
}


} // namespace

TPartySelect::TPartySelect(PartyKind kind, Database &db, QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_db(db)
{
    const SelectTexts texts = textsOf(kind);
    m_columns = texts.columns;
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);

    auto *hint = new QLabel(texts.hint, this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));

    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.buttonName = QStringLiteral("searchButton")});
    searchEdit = search.edit;
    connect(search.button, &QPushButton::clicked, this, &TPartySelect::searchButtonClick);
    Panel1 = picklist::makeBusyPanel(this);
    DBGridEh1 = picklist::makeListGrid(this, texts.titles, texts.caption, [this] { DBGridEh1DblClick(); });
    // The supplier list is closed until a search finds rows.
    DBGridEh1->setEnabled(kind == PartyKind::Customer);
    picklist::readMoreAtEnd(DBGridEh1, [this] { readNextPage(); });
    auto *exitButton = picklist::makeExitButton(this);
    connect(exitButton, &QPushButton::clicked, this, &TPartySelect::exitButtonClick);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(kind == PartyKind::Customer ? 620 : 760, 420);
}

void TPartySelect::searchButtonClick()
{
    // The supplier picker trims the text; the customer picker searches it as typed.
    const QString text = m_kind == PartyKind::Supplier ? searchEdit->text().trimmed() : searchEdit->text();
    // The page goes into a local list first, so a failed read leaves the rows, the searched text
    // and the paging state as they were.
    QList<PartyRow> rows;
    const int page = PagedQueryModel::defaultPageSize;
    if (!picklist::read(this, Panel1, [&] { rows = PartyRecords(m_db, m_kind).searchAfter(text, std::nullopt, page); }))
        return;
    m_rows = rows;
    m_searched = text;
    // A short page means nothing follows. When the matches fill the page exactly, one more read
    // finds an empty page and ends the paging.
    m_allRead = rows.size() < page;
    picklist::fillGrid(
        DBGridEh1, m_rows, [this](const PartyRow &row) { return cellsOf(row); }, picklist::CurrentCell::FirstRow);
    if (m_kind == PartyKind::Supplier) {
        DBGridEh1->setEnabled(!m_rows.isEmpty());
        if (m_rows.isEmpty())
            msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("没有找到相应的记录! "), msgbox::Icon::Information);
    }
}

QStringList TPartySelect::cellsOf(const PartyRow &row) const
{
    QStringList cells;
    for (const QString &column : std::as_const(m_columns))
        cells << row.value(column);
    return cells;
}

void TPartySelect::readNextPage()
{
    // Until the first search m_allRead is true, so scrolling an unsearched list reads nothing; the
    // emptiness test also keeps last() below valid.
    if (m_allRead || m_rows.isEmpty())
        return;
    // The next page seeks past the last party listed, along the key.
    const qint64 lastKey = m_rows.last().cell(0).toLongLong();
    // Uses the text of the last successful search, not what the edit holds now, so the pages shown
    // belong to one result.
    QList<PartyRow> page;
    if (!picklist::read(this, nullptr, [&] {
            page = PartyRecords(m_db, m_kind).searchAfter(m_searched, lastKey, PagedQueryModel::defaultPageSize);
        })) {
        // A failed read ends the paging until the next search, so scrolling does not repeat the
        // failure.
        m_allRead = true;
        return;
    }
    m_allRead = page.size() < PagedQueryModel::defaultPageSize;
    m_rows << page;
    QList<QStringList> cells;
    for (const PartyRow &row : std::as_const(page))
        cells << cellsOf(row);
    picklist::appendRows(DBGridEh1, cells);
}

void TPartySelect::DBGridEh1DblClick()
{
    if (m_rows.isEmpty() || !DBGridEh1->isEnabled())
        return;
    // currentRow() is -1 when the grid has no current cell; the bound turns that into the first
    // row. With 3 rows, -1 gives 0 and 2 stays 2.
    const int row = qBound(0, DBGridEh1->currentRow(), int(m_rows.size()) - 1);
    m_picked = m_rows[row];
    accept();
}

void TPartySelect::exitButtonClick()
{
    reject();
}

std::optional<PartyRow> TPartySelect::run(TPartySelect &picker)
{
    if (modal::exec(picker) != QDialog::Accepted)
        return std::nullopt;
    return picker.picked();
}

QString TPartySelect::pickedValue(const QString &column) const
{
    return m_picked ? m_picked->value(column) : QString();
}
