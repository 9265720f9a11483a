/*
 * Lists posted goods receipts and hands over the lines of the chosen one for a purchase return.
 * Unlike a list held in memory, the rows belong to a PagedQueryModel, which the search gives a new
 * statement and the view displays. A double-click takes the summary from the model's record and
 * then reads the receipt's lines separately. Both are stored as the pick only when that read
 * succeeds and yields lines.
 */
#include "Frm_stock_select.h"

#include "MessageService.h"
#include "NumberFormat.h"
#include "PagedQueryModel.h"
#include "PickList.h"
#include "Sql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

Tstock_select::Tstock_select(Database &db, const QString &taskman, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_taskman(taskman)
    , m_rows(new PagedQueryModel(db, this))
{
    setObjectName(QStringLiteral("stock_select"));
    setWindowTitle(QStringLiteral("原进货单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！"), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));

    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton1"),
                                       .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Tstock_select::bsSkinButton1Click);
    Panel1 = picklist::makeBusyPanel(this);

    const QStringList titles{QStringLiteral("      原进货单"), QStringLiteral("    总数量"), QStringLiteral("      金额"),
                             QStringLiteral("              供应商"), QStringLiteral("    库房")};
    const auto trimmed = [](const QVariant &v) { return v.toString().trimmed(); };
    // The formatters are keyed by column name, so the names must match the columns of the
    // statement that listing() supplies.
    m_rows->setCellText(QStringLiteral("stockno"), trimmed);
    m_rows->setCellText(QStringLiteral("squantity"), [](const QVariant &v) { return QString::number(v.toLongLong()); });
    m_rows->setCellText(QStringLiteral("stotal"), [](const QVariant &v) { return numfmt::formatGeneral(v.toDouble()); });
    m_rows->setCellText(QStringLiteral("supplier"), trimmed);
    m_rows->setCellText(QStringLiteral("depot"), trimmed);
    DBGridEh1 = picklist::makePagedList(this, m_rows, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    DBGridEh1->setEnabled(false);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &Tstock_select::bsSkinButton2Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(720, 420);
}

void Tstock_select::bsSkinButton1Click()
{
    const PagedStatement listing = PostedReceipts(m_db).listing(bsSkinEdit1->text());
    // Setting the statement is done inside read(), so a failure ends the search before the list's
    // enabled state is touched.
    if (!picklist::read(this, Panel1, [&] { m_rows->setStatement(listing); }))
        return;
    const bool found = m_rows->rowCount() > 0;
    DBGridEh1->setEnabled(found);
    if (!found)
        msgbox::info(this, QStringLiteral("系统信息"), PostedReceipts::notFoundText(), msgbox::Icon::Information);
}

void Tstock_select::DBGridEh1DblClick()
{
    // currentIndex() is invalid when nothing is selected, and its row is then -1, which the next
    // check rejects.
    const int row = DBGridEh1->currentIndex().row();
    if (row < 0 || row >= m_rows->rowCount())
        return;
    const PostedReceiptSummary receipt = PostedReceipts::summaryOf(m_rows->record(row));
    // The lines go into a local list first, so a failed or empty read leaves m_lines and m_picked
    // unchanged.
    QList<PurchaseReturnLine> lines;
    if (!picklist::read(this, nullptr, [&] { lines = PostedReceipts(m_db).linesOf(receipt.stockno, m_taskman); }))
        return;
    // Keeps the rule that a pick has at least one line; TFreturn takes the supplier from the last
    // line without checking for an empty list.
    if (lines.isEmpty()) {
        // The picker stays open.
        msgbox::info(this, QStringLiteral("系统信息"), PostedReceipts::notFoundText(), msgbox::Icon::Information);
        return;
    }
    m_picked = receipt;
    m_lines = lines;
    m_hasPick = true;
    accept();
}

void Tstock_select::bsSkinButton2Click()
{
    // Summary, lines and flag are reset together, so hasPick() is false and no lines of an earlier
    // pick remain.
    m_picked = PostedReceiptSummary();
    m_lines.clear();
    m_hasPick = false;
    reject();
}
