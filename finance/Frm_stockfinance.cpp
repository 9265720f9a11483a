/*
 * Fills the settlement window with the payables side and lets its extra button open the goods
 * receipt lines of the current document. That dialog reads the lines once for its grid and again
 * for each print. One column table drives both the titles and the cells, which keeps them in step.
 */
#include "Frm_stockfinance.h"

#include "GoodsReceiptLines.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "OpenDocumentPicker.h"
#include "PickList.h"
#include "Sql.h"
#include "Tdm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

Tstockfinance::Tstockfinance(QWidget *parent)
    : Tstockfinance(dm->Database1, parent)
{
}

Tstockfinance::Tstockfinance(Database &db, QWidget *parent)
    : SettlementWindow(db,
                       {SettlementSide::payables(), settlementgrid::payments(), QStringLiteral("供应商名称"),
                        QStringLiteral("进货明细")},
                       parent)
{
    setObjectName(QStringLiteral("stockfinance"));
    setWindowTitle(QStringLiteral("进货付款"));
}

std::unique_ptr<OpenDocumentPicker> Tstockfinance::makePicker()
{
    return std::make_unique<Tfin_client>(m_db, this);
}

void Tstockfinance::bsSkinButton7Click()
{
    // The dialog lives on the stack and runs modally, so it is gone when this returns. It gets the
    // number of the document that is current at the click.
    Tstock_fin_de detail(m_db, currentDocument(), this);
    modal::exec(detail);
}

namespace {

// Pairs a grid title with the field of the row it shows; money marks the amounts that are printed
// with two decimals.
struct DetailColumn {
    const char *title;
    const char *column;
    bool money;
};

// Built on the first call and shared after that. The order here is the order of the grid columns,
// so a column is added or moved in this one place.
const QList<DetailColumn> &detailColumns()
{
    static const QList<DetailColumn> c{{"进货单号", "stockno", false}, {"进货日期", "stocktime", false},
                                       {"供应商", "supplier", false},  {"型号", "model", false},
                                       {"品牌", "company", false},     {"数量", "quantity", false},
                                       {"单价", "price", true},        {"金额", "total", true},
                                       {"已付款额", "alreadytotal", true}, {"欠款额", "owetotal", true}};
    return c;
}

} // namespace

// The number is trimmed once, and both the list and the print use the trimmed value.
Tstock_fin_de::Tstock_fin_de(Database &db, const QString &stockno, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_stockno(stockno.trimmed())
{
    setObjectName(QStringLiteral("stock_fin_de"));
    setWindowTitle(QStringLiteral("查询结果"));
    QStringList titles;
    for (const DetailColumn &c : detailColumns())
        titles << QString::fromUtf8(c.title);
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle());
    auto *print = new QPushButton(QStringLiteral("打印"), this);
    print->setObjectName(QStringLiteral("bsSkinButton1"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise start a print.
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, &Tstock_fin_de::bsSkinButton1Click);
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton2"));
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(exitButton);
    layout->addLayout(buttons);
    resize(860, 420);

    report::ReportData data;
    // On a failed read data stays empty, and the dialog opens with titles but no rows.
    picklist::read(this, nullptr, [&] { data = GoodsReceiptLines::read(m_db, m_stockno); });
    QList<QStringList> rows;
    for (const QVariantMap &row : data.rows) {
        QStringList cells;
        for (const DetailColumn &c : detailColumns()) {
            const QVariant v = report::lookup(row, QLatin1String(c.column));
            // The money test comes first: 12.5 becomes 12.50, and a null amount becomes 0.00.
            // Other fields are shown as a date when they hold one, else as trimmed text, so a null
            // there leaves the cell empty.
            cells << (c.money ? numfmt::formatFixed(v.toDouble(), 2)
                      : v.typeId() == QMetaType::QDate ? sql::dateText(v.toDate())
                                                        : v.toString().trimmed());
        }
        rows << cells;
    }
    picklist::fillGrid(DBGridEh1, rows, picklist::CurrentCell::FirstRow);
}

int Tstock_fin_de::rowCount() const
{
    return DBGridEh1->rowCount();
}

void Tstock_fin_de::bsSkinButton1Click()
{
    report::ReportData data;
    // Read again, because the constructor's data is not kept and the grid holds only formatted
    // texts. The print therefore shows the lines as they are now, which can differ from the list;
    // a failed read opens no preview.
    if (!picklist::read(this, nullptr, [&] { data = GoodsReceiptLines::read(m_db, m_stockno); }))
        return;
    GoodsReceiptLines(data).preview(this);
}
