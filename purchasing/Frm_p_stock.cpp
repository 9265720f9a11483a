/*
 * Recalculates the sale prices of received goods from their cost prices and three markups, on a
 * copy of the lines. m_copy keeps the lines as they came in, while the grid holds the working
 * prices; line i of m_copy is always grid row i + 1. Selecting a row shows its original prices
 * from m_copy beside its current ones from the grid. price() runs the dialog and returns the
 * grid's lines on acceptance, or nothing when it is rejected.
 */
#include "Frm_p_stock.h"

#include "DocumentWindowParts.h"
#include "GoodsReceiptLine.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "StringGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace goodsreceipt;

namespace {

StringGrid::Setup pricingGrid()
{
    StringGrid::Setup s;
    // The titles stand in column order and must stay in step with the column constants from Model
    // to StockTime. fromUtf8() needs these narrow literals to be stored as UTF-8.
    for (const char *title : {"参考名称", "型号规格", "生产家", "进货数量", "库房", "单位", "包装", "分类", "入库数量 ",
                              "进货进价", "汇率", "进货本币价", "进货成本价", "零售价", "批发价", "最低价", "进货人",
                              "进货金额", "总金额", "进货日期"})
        s.titles << QStringLiteral("  ") + QString::fromUtf8(title);
    s.spareWidth = 0;
    s.rowCount = 1000;
    s.popupItems = {};
    return s;
}

QLabel *percentSign(QWidget *parent)
{
    return new QLabel(QStringLiteral("%"), parent);
}

} // namespace

Tp_stock::Tp_stock(const QList<QStringList> &lineCopy, const PriceFactors &factors, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_copy(lineCopy)
{
    setObjectName(QStringLiteral("p_stock"));
    setWindowTitle(QStringLiteral("核价"));

    StringGrid1 = new StringGrid(pricingGrid(), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setF8Enabled(false);
    StringGrid1->setMode(StringGrid::Mode::Edit);
    // Row 0 carries the titles, so the first line goes to row 1. value() yields an empty string
    // for a column that a short line lacks, where operator[] would be out of range.
    StringGrid1->changeLines([&](GridLines &lines) {
        for (int i = 0; i < m_copy.size(); ++i)
            for (int col = Model; col <= StockTime; ++col)
                lines.setCell(col, i + 1, m_copy[i].value(col));
    });
    connect(StringGrid1, &StringGrid::cellSelected, this, [this](int, int row) { selectRow(row); });
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        // The price fields show the selected row only, so an edit in another row needs no refresh.
        if (row == m_selectedRow)
            showCurrentPrices();
    });

    const QStringList labels{QStringLiteral("零售加价："), QStringLiteral("批发加价：  "), QStringLiteral("最低加价： "),
                             QStringLiteral("原零售价："), QStringLiteral("批发价："),     QStringLiteral("最低价： "),
                             QStringLiteral("现零售价： "), QStringLiteral("批发价："),    QStringLiteral("最低价：")};
    auto *prices = new QGroupBox(this);
    auto *grid = new QGridLayout(prices);
    for (int i = 0; i < labels.size(); ++i) {
        auto *label = new QLabel(labels[i], prices);
        auto *edit = new QLineEdit(prices);
        edit->setObjectName(QStringLiteral("bsSkinEdit%1").arg(i + 1));
        edit->setAccessibleName(labels[i].trimmed());
        label->setBuddy(edit);
        // Fields 1 to 3 are the markups the user types; 4 to 6 show the original prices and 7 to 9
        // the current ones, so those six are read-only.
        if (i >= 3)
            edit->setReadOnly(true);
        // Each block of three fields takes three grid columns: label, edit and percent sign. For i
        // = 4, bsSkinEdit5, the row is 1 and the block is 1, so the label lands in column 3 and
        // the edit in column 4.
        const int column = i / 3;
        grid->addWidget(label, i % 3, column * 3);
        grid->addWidget(edit, i % 3, column * 3 + 1);
        if (i < 3)
            grid->addWidget(percentSign(prices), i % 3, 2);
        m_fields << edit;
    }
    // The order retail, job, minimum must match fields 1 to 3, the captions below and the
    // arguments of byMarkups().
    const double markups[] = {PriceFactors::markupOf(factors.retail), PriceFactors::markupOf(factors.job),
                              PriceFactors::markupOf(factors.minp)};
    const QStringList defaults{QStringLiteral("默认零售价："), QStringLiteral("批发加价："), QStringLiteral("最低加价：")};
    for (int i = 0; i < 3; ++i) {
        const QString markup = numfmt::formatGeneral(markups[i]);
        // field() works from here on because the loop above has filled m_fields. The default goes
        // into the editable field and also into a separate label, which keeps showing it after the
        // user types another markup.
        field(i + 1)->setText(markup);
        auto *caption = new QLabel(defaults[i], prices);
        QLabel *value = docwindow::makeValue(caption, prices, QStringLiteral("DefaultMarkup%1").arg(i + 1),
                                             markup + QStringLiteral("%"));
        // Columns 9 and 10 lie just past the three blocks, which end at column 8.
        grid->addWidget(caption, i, 9);
        grid->addWidget(value, i, 10);
    }

    RadioButton1 = new QRadioButton(QStringLiteral("单条定价"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("整条定价"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setChecked(true);

    const QStringList captions{QStringLiteral("按现定系数定价"), QStringLiteral("按默认系数定价"),
                               QStringLiteral("按原销售价定价<退出>"), QStringLiteral("按现定销售价定价<退出>")};
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(RadioButton1);
    buttons->addWidget(RadioButton2);
    buttons->addStretch();
    QList<QPushButton *> pushButtons;
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("bsSkinButton%1").arg(i + 1));
        // Without this, pressing Enter in one of the fields could trigger a button of the dialog,
        // including those that close it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        pushButtons << b;
    }
    connect(pushButtons[0], &QPushButton::clicked, this, &Tp_stock::bsSkinButton1Click);
    connect(pushButtons[1], &QPushButton::clicked, this, &Tp_stock::bsSkinButton2Click);
    connect(pushButtons[2], &QPushButton::clicked, this, &Tp_stock::bsSkinButton3Click);
    connect(pushButtons[3], &QPushButton::clicked, this, &Tp_stock::bsSkinButton4Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(prices);
    layout->addLayout(buttons);
    resize(980, 560);
    // Comes last because it needs both the grid and all nine fields. With no lines it leaves the
    // original prices blank.
    selectRow(1);
}

std::optional<QList<QStringList>> Tp_stock::price(const QList<QStringList> &lineCopy, const PriceFactors &factors,
                                                  QWidget *parent)
{
    // The dialog is local, so its lines are copied out by pricedLines() before it is destroyed.
    Tp_stock dialog(lineCopy, factors, parent);
    if (modal::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.pricedLines();
}

// Counts from 1 like the object names; a number outside 1 to 9 gives a null pointer.
QLineEdit *Tp_stock::field(int number) const
{
    return m_fields.value(number - 1);
}

// Reads the grid and not m_copy, so prices typed by hand are included. Each result has ColumnCount
// cells, and those outside Model to StockTime stay empty.
QList<QStringList> Tp_stock::pricedLines() const
{
    QList<QStringList> lines;
    for (int row = 1; row <= m_copy.size(); ++row) {
        QStringList cells(ColumnCount);
        for (int col = Model; col <= StockTime; ++col)
            cells[col] = StringGrid1->cell(col, row);
        lines << cells;
    }
    return lines;
}

void Tp_stock::selectRow(int row)
{
    m_selectedRow = row;
    // Grid row 3 is m_copy[2]. For a row below the last line, value() returns an empty list and
    // the original prices go blank.
    const QStringList original = m_copy.value(row - 1);
    field(4)->setText(original.value(Retail));
    field(5)->setText(original.value(Job));
    field(6)->setText(original.value(MinPrice));
    showCurrentPrices();
}

void Tp_stock::showCurrentPrices()
{
    field(7)->setText(StringGrid1->cell(Retail, m_selectedRow));
    field(8)->setText(StringGrid1->cell(Job, m_selectedRow));
    field(9)->setText(StringGrid1->cell(MinPrice, m_selectedRow));
}

void Tp_stock::bsSkinButton1Click()
{
    double markups[3];
    try {
        // All three markups are converted before a cell is touched, so one invalid entry leaves
        // every price as it was.
        for (int i = 0; i < 3; ++i)
            markups[i] = numbertext::require(field(i + 1)->text());
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return;
    }
    QList<int> rows;
    if (RadioButton1->isChecked()) {
        // The grid has more rows than there are lines. With a selected row outside them the list
        // stays empty and nothing is priced.
        if (m_selectedRow >= 1 && m_selectedRow <= m_copy.size())
            rows << m_selectedRow;
    } else {
        for (int row = 1; row <= m_copy.size(); ++row)
            rows << row;
    }
    for (int row : rows) {
        double pricecost = 0;
        try {
            pricecost = numbertext::require(StringGrid1->cell(PriceCost, row));
        } catch (const NotANumber &e) {
            msgbox::error(this, e.message());
            // Stops at the first cost that is not a number. With three lines and a bad cost in row
            // 2, row 1 has its new prices while rows 2 and 3 keep theirs.
            break;
        }
        // The prices start from the cost and not from the present sale prices, so pressing the
        // button twice does not add the markup twice.
        const SalePrices p = CostAllocation::byMarkups(pricecost, markups[0], markups[1], markups[2]);
        StringGrid1->setCell(Retail, row, numfmt::formatFixed(p.retail, 2));
        StringGrid1->setCell(Job, row, numfmt::formatFixed(p.job, 2));
        StringGrid1->setCell(MinPrice, row, numfmt::formatFixed(p.minprice, 2));
    }
    showCurrentPrices();
}

void Tp_stock::bsSkinButton2Click()
{
    // Kept as the form has it: this button prices nothing.
}

void Tp_stock::bsSkinButton3Click()
{
    // Rejecting makes price() return nothing, which discards the markups applied and the cells
    // edited here.
    reject();
}

void Tp_stock::bsSkinButton4Click()
{
    // Takes the grid as it stands; markups typed but not yet applied have no effect.
    accept();
}
