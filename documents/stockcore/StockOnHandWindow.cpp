/*
 * Builds two dialogs: a stock look-up with a local and a total form, and a check for stock below
 * its minimum. In the look-up, a search sets a paged statement on the model, limits the columns
 * and makes the first row current; that fills the value fields, and in the local form a separate
 * run then sums the whole list. Value fields are found by their caption, which is therefore a key
 * and must be spelled alike wherever it is used. The check asks first, then fills its grid. The
 * windows are registered by name at the end.
 */
#include "StockOnHandWindow.h"

#include "Database.h"
#include "EntryOpener.h"
#include "GridExport.h"
#include "ListColumns.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "NumberFormat.h"
#include "PickList.h"
#include "Rights.h"
#include "Sql.h"
#include "StockBatchLookup.h"
#include "Tdm.h"
#include "TotalsRunner.h"
#include "WindowRegistry.h"
#include "report/ReportData.h"
#include "report/ReportDocument.h"

#include <QDateTime>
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
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kNotFound = QStringLiteral("没有找到相应的记录! ");
const QString kTitle = QStringLiteral("系统信息");

// LotModel formats these columns, and quantity, with the second argument of cellText set.
const QStringList kMoney{QStringLiteral("retail"), QStringLiteral("job"), QStringLiteral("minprice")};

class LotModel : public PagedQueryModel
{
public:
    using PagedQueryModel::PagedQueryModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display text is rewritten; other roles keep the base model's value. The column
        // is found by its field name, so the formatting does not depend on the column order of the
        // SELECT.
        const QVariant v = PagedQueryModel::data(index, role);
        if (role == Qt::DisplayRole) {
            const QString column = record().fieldName(index.column());
            return listcolumns::cellText(v, kMoney.contains(column) || column == QLatin1String("quantity"));
        }
        return v;
    }
};

// The price labels of the total window are shown or hidden for all its
// windows at once.
bool pricesShown = false;

} // namespace

// Both kinds share the search row, the list and the exit button; the rest is created for one kind
// alone. The export button exists only in the local form, so code that touches it must check the
// kind first.
StockOnHandWindow::StockOnHandWindow(Kind kind, Database &db, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_kind(kind)
    , m_db(db)
    , m_stock(db)
    , m_model(new LotModel(db, this))
    , m_totals(new TotalsRunner(db, this))
{
    const bool local = kind == Kind::Local;
    // These object names are the same as the names under which registerWindows registers the two
    // kinds.
    setObjectName(local ? QStringLiteral("Tlocalstoragedetail") : QStringLiteral("Tstoragedetail_inquire"));
    setWindowTitle(local ? QStringLiteral("（本地）库存明细") : QStringLiteral("（总）现货资源查询"));
    auto *layout = new QVBoxLayout(this);

    if (!local) {
        auto *help = new QLabel(QStringLiteral("操作说明：请输入型号、品牌进行查询！"), this);
        // The help text doubles as the switch for the price labels.
        new listcolumns::EventAction(help, QEvent::MouseButtonPress, [this] { togglePrices(); });
        auto *alarm = new QLabel(QStringLiteral("请点击进行库存不足检测！"), this);
        alarm->setObjectName(QStringLiteral("alarmLabel"));
        new listcolumns::EventAction(alarm, QEvent::MouseButtonPress, [this] { openAlarm(); });
        // The colour follows the last digit of the current second.
        auto *blink = new QTimer(this);
        // The label is the context object of the connection, so the handler is not called once the
        // label is gone.
        connect(blink, &QTimer::timeout, alarm, [alarm] {
            // The timer fires ten times a second, but the colour depends on the clock: a last
            // digit of 1, 4 or 7 gives red, 2, 5 or 8 dark green, and 3, 6 or 9 the highlight
            // colour. On 0 the handler leaves the colour of the second before.
            const int digit = QTime::currentTime().second() % 10;
            if (digit == 0)
                return;
            const QColor colour = digit % 3 == 1 ? QColor(Qt::red)
                                  : digit % 3 == 2 ? QColor(Qt::darkGreen)
                                                   : alarm->palette().color(QPalette::Highlight);
            QPalette p = alarm->palette();
            p.setColor(QPalette::WindowText, colour);
            alarm->setPalette(p);
        });
        blink->start(100);
        auto *top = new QHBoxLayout;
        top->addWidget(help);
        top->addStretch();
        top->addWidget(alarm);
        layout->addLayout(top);
    }

    auto *searchBox = new QGroupBox(local ? QStringLiteral("快速搜索") : QString(), this);
    auto *grid = new QGridLayout(searchBox);
    const QStringList captions = local ? QStringList{QStringLiteral("型号查询:"), QStringLiteral("品牌:"), QStringLiteral("库房:")}
                                       : QStringList{QStringLiteral("型号规格："), QStringLiteral("品牌："), QStringLiteral("库房：")};
    auto *searchButton = new QPushButton(local ? QStringLiteral("确认") : QStringLiteral("查询"), searchBox);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    // Push buttons in a QDialog are auto-default, so Enter in an edit would press one of them.
    // With that turned off here and on the other buttons, Enter in a search edit just moves the
    // focus to this button.
    searchButton->setAutoDefault(false);
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(captions.at(i), searchBox);
        QLineEdit *edit = picklist::makeSearchEdit(label, searchBox, QStringLiteral("searchEdit%1").arg(i + 1));
        // setFocus also has an overload that takes a reason, so the one without arguments must be
        // picked explicitly.
        connect(edit, &QLineEdit::returnPressed, searchButton, qOverload<>(&QWidget::setFocus));
        // The model edit has no picker. i is 1 for the brand and 2 for the warehouse, which
        // pickInto tells apart by its flag.
        if (i > 0)
            new listcolumns::EventAction(edit, QEvent::MouseButtonDblClick, [this, edit, i] { pickInto(edit, i == 2); });
        grid->addWidget(label, 0, i * 2);
        grid->addWidget(edit, 0, i * 2 + 1);
        m_edits << edit;
    }
    grid->addWidget(searchButton, 0, 6);
    connect(searchButton, &QPushButton::clicked, this, &StockOnHandWindow::search);
    if (local) {
        auto *history = new QPushButton(QStringLiteral("销售历史"), searchBox);
        auto *models = new QPushButton(QStringLiteral("型号对照"), searchBox);
        for (QPushButton *b : {history, models})
            b->setAutoDefault(false);
        connect(history, &QPushButton::clicked, this, &StockOnHandWindow::openSalesHistory);
        // The interchange table belongs to the master data, which registers it.
        connect(models, &QPushButton::clicked, this, [this] {
            entries::openWindow(QStringLiteral("TChangeModel_Frm"), entries::OpenMode::Modal, this);
        });
        grid->addWidget(history, 0, 7);
        grid->addWidget(models, 0, 8);
    }
    layout->addWidget(searchBox);

    m_busy = picklist::makeBusyPanel(this, local ? QStringLiteral("正在读取数据进货。。。。。")
                                                 : QStringLiteral("正在读取数据。。。。。"));
    layout->addWidget(m_busy);
    m_list = new QTableView(this);
    m_list->setModel(m_model);
    picklist::setUpListView(m_list, windowTitle());
    // Stays disabled until a search finds rows.
    m_list->setEnabled(false);
    // setModel gives the view a new selection model, so this connection must come after it; one
    // made earlier would listen to the old selection.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showCurrent(current.row()); });
    layout->addWidget(m_list, 1);
    if (local)
        layout->addWidget(new QLabel(QStringLiteral("合计："), this));

    auto *values = new QHBoxLayout;
    // Adds a caption with its value label and records the label in m_values under the caption
    // exactly as written, inner spaces included. The returned pair lets the price labels be hidden
    // together with their captions.
    const auto value = [&](const QString &caption, const QString &start) {
        auto *label = new QLabel(caption, this);
        auto *shown = new QLabel(start, this);
        shown->setAccessibleName(caption.trimmed());
        values->addWidget(label);
        values->addWidget(shown);
        m_values.append({caption, shown});
        return std::pair{label, shown};
    };
    if (local) {
        value(QStringLiteral("库存总数："), QStringLiteral("0.0"));
        value(QStringLiteral("平均进价："), QStringLiteral("0.0"));
        value(QStringLiteral("总金额："), QStringLiteral("0.0"));
    } else {
        value(QStringLiteral("数量 ："), QStringLiteral("0.00"));
        for (const QString &caption : {QStringLiteral("最低价："), QStringLiteral("批发价："), QStringLiteral("零售价：")}) {
            const auto [label, shown] = value(caption, QStringLiteral("0.00"));
            m_priceWidgets << label << shown;
            // A new window starts with the shared setting, so it opens with prices visible if they
            // were last switched on elsewhere.
            label->setVisible(pricesShown);
            shown->setVisible(pricesShown);
        }
    }
    values->addStretch();
    layout->addLayout(values);

    if (local) {
        auto *details = new QGroupBox(QStringLiteral("对照当前记录详细信息"), this);
        auto *detailGrid = new QGridLayout(details);
        const QStringList detailCaptions{QStringLiteral("型号规格："), QStringLiteral("品牌 ："), QStringLiteral("最低价："),
                                         QStringLiteral("批发价："),  QStringLiteral("零售价 ："), QStringLiteral("当前数量 ："),
                                         QStringLiteral("成本价：")};
        for (int i = 0; i < detailCaptions.size(); ++i) {
            auto *label = new QLabel(detailCaptions.at(i), details);
            auto *edit = new QLineEdit(details);
            edit->setReadOnly(true);
            // The accessible name drops the space inside captions such as "品牌 ：", but the key
            // recorded in m_values keeps it.
            edit->setAccessibleName(detailCaptions.at(i).simplified().remove(QLatin1Char(' ')));
            label->setBuddy(edit);
            // Four caption and edit pairs fill a row: i = 5 lands in row 1, columns 2 and 3.
            detailGrid->addWidget(label, i / 4, (i % 4) * 2);
            detailGrid->addWidget(edit, i / 4, (i % 4) * 2 + 1);
            m_values.append({detailCaptions.at(i), edit});
        }
        layout->addWidget(details);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    if (local) {
        m_exportButton = new QPushButton(QStringLiteral("导出"), this);
        // The first search enables it.
        m_exportButton->setEnabled(false);
        m_exportButton->setAutoDefault(false);
        connect(m_exportButton, &QPushButton::clicked, this, &StockOnHandWindow::exportList);
        buttons->addWidget(m_exportButton);
    }
    auto *exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    resize(900, 600);
}

QString StockOnHandWindow::value(const QString &caption) const
{
    for (const auto &[name, widget] : m_values) {
        if (name == caption) {
            // A widget that is not a QLabel is cast to QLineEdit unchecked, so m_values may hold
            // these two types only. An unknown caption gives a null text, not an error.
            if (auto *label = qobject_cast<QLabel *>(widget))
                return label->text();
            return static_cast<QLineEdit *>(widget)->text();
        }
    }
    return {};
}

void StockOnHandWindow::search()
{
    const bool local = m_kind == Kind::Local;
    // The total form is locked while the rows are read. The local form stays enabled and gets its
    // export button even if the search then finds nothing, which is why exportList checks for an
    // empty list itself.
    if (local)
        m_exportButton->setEnabled(true);
    else
        setEnabled(false);
    const StockOnHandFilter filter{modelEdit()->text(), brandEdit()->text(), depotEdit()->text()};
    const PagedStatement listing = m_stock.listing(filter);
    // A sum still running belongs to the previous filter, so it is cancelled before the list
    // changes; its result would not fit the new rows.
    m_totals->cancel();
    const bool read = picklist::read(this, m_busy, [&] { m_model->setStatement(listing); });
    // Comes before the check on the read, so a failed read does not leave the total form disabled.
    setEnabled(true);
    if (!read)
        return;
    // Each pair is a column of the statement and its header text. The two forms differ in order
    // and headers. pricecost, stockid and stid are read as well but listed in neither form;
    // showCurrent takes the cost from the record.
    const QList<std::pair<QString, QString>> listed =
        local ? QList<std::pair<QString, QString>>{{QStringLiteral("model"), QStringLiteral("型号规格")},
                                                   {QStringLiteral("company"), QStringLiteral("生产家")},
                                                   {QStringLiteral("quantity"), QStringLiteral("现存数量")},
                                                   {QStringLiteral("loanquantity"), QStringLiteral("借出数量")},
                                                   {QStringLiteral("depot"), QStringLiteral("库  房")},
                                                   {QStringLiteral("retail"), QStringLiteral("零售价")},
                                                   {QStringLiteral("job"), QStringLiteral("批发价")},
                                                   {QStringLiteral("minprice"), QStringLiteral("最低价")},
                                                   {QStringLiteral("stocktime"), QStringLiteral("进货时间")}}
              : QList<std::pair<QString, QString>>{{QStringLiteral("model"), QStringLiteral("型号规格")},
                                                   {QStringLiteral("company"), QStringLiteral("品牌")},
                                                   {QStringLiteral("quantity"), QStringLiteral("库存数量")},
                                                   {QStringLiteral("depot"), QStringLiteral("库房")},
                                                   {QStringLiteral("retail"), QStringLiteral("零售价")},
                                                   {QStringLiteral("job"), QStringLiteral("批发价")},
                                                   {QStringLiteral("minprice"), QStringLiteral("最低价")},
                                                   {QStringLiteral("loanquantity"), QStringLiteral("借出数量")},
                                                   {QStringLiteral("stocktime"), QStringLiteral("进货时间")}};
    listcolumns::showOnly(m_list, m_model, listed);
    const QSqlRecord columns = m_model->record();
    if (m_model->rowCount() == 0) {
        m_list->setEnabled(false);
        if (local) {
            setValue(QStringLiteral("库存总数："), QStringLiteral("0"));
            setValue(QStringLiteral("平均进价："), QStringLiteral("0"));
        } else {
            setValue(QStringLiteral("数量 ："), QStringLiteral("0"));
        }
        msgbox::info(this, kTitle, kNotFound, msgbox::Icon::Information);
        return;
    }
    m_list->setEnabled(true);
    // Making the first row current calls showCurrent through the connection made in the
    // constructor, so the value fields fill without a click. The model column is used because both
    // forms list it.
    m_list->setCurrentIndex(m_model->index(0, columns.indexOf(QStringLiteral("model"))));
    if (!local)
        return;
    // The totals cover every listed lot: they follow the list, summed on the
    // program's totals connection.
    m_totals->start<StockOnHandTotals>([filter](Database &own) { return StockOnHand(own).totals(filter); },
                                       [this](const StockOnHandTotals &totals) { showTotals(totals); });
}

bool StockOnHandWindow::totalsPending() const
{
    return m_totals->pending();
}

void StockOnHandWindow::setValue(const QString &caption, const QString &text)
{
    // Goes on after a match, so widgets sharing a caption would all be set, whereas value() reads
    // the first one. An unknown caption changes nothing.
    for (const auto &[name, widget] : std::as_const(m_values)) {
        if (name != caption)
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(text);
        else
            static_cast<QLineEdit *>(widget)->setText(text);
    }
}

void StockOnHandWindow::showTotals(const StockOnHandTotals &totals)
{
    if (totals.quantity > 0) {
        setValue(QStringLiteral("库存总数："), numfmt::formatGeneral(totals.quantity));
        // The quantity is above 0 in this branch, so the average is a real quotient: 4 pieces
        // worth 10 average 2.5.
        setValue(QStringLiteral("平均进价："), numfmt::formatGeneral(totals.averageCost()));
        setValue(QStringLiteral("总金额："), numfmt::formatGeneral(totals.value));
    } else {
        setValue(QStringLiteral("库存总数："), QStringLiteral("0"));
        setValue(QStringLiteral("平均进价："), QStringLiteral("0"));
    }
}

void StockOnHandWindow::showCurrent(int row)
{
    // With no current row the index is invalid and its row is -1; the fields then keep what they
    // last showed.
    if (row < 0)
        return;
    const QSqlRecord lot = m_model->record(row);
    // The total form ends here, before the lot is remembered, so browsing in it does not change
    // lastlocallot.
    if (m_kind == Kind::Total) {
        setValue(QStringLiteral("数量 ："), listcolumns::cellText(lot.value(QStringLiteral("quantity"))));
        setValue(QStringLiteral("最低价："), listcolumns::cellText(lot.value(QStringLiteral("minprice"))));
        setValue(QStringLiteral("批发价："), listcolumns::cellText(lot.value(QStringLiteral("job"))));
        setValue(QStringLiteral("零售价："), listcolumns::cellText(lot.value(QStringLiteral("retail"))));
        return;
    }
    m_model_ = lot.value(QStringLiteral("model")).toString();
    m_brand = lot.value(QStringLiteral("company")).toString();
    // Runs on each change of the current row, so a later click on the history button finds the lot
    // that is current then. The plain column texts are remembered, not the formatted ones shown in
    // the fields.
    lastlocallot::remember(m_model_, m_brand);
    setValue(QStringLiteral("型号规格："), listcolumns::cellText(lot.value(QStringLiteral("model"))));
    setValue(QStringLiteral("品牌 ："), listcolumns::cellText(lot.value(QStringLiteral("company"))));
    setValue(QStringLiteral("最低价："), listcolumns::cellText(lot.value(QStringLiteral("minprice"))));
    setValue(QStringLiteral("批发价："), listcolumns::cellText(lot.value(QStringLiteral("job"))));
    setValue(QStringLiteral("零售价 ："), listcolumns::cellText(lot.value(QStringLiteral("retail"))));
    setValue(QStringLiteral("当前数量 ："), listcolumns::cellText(lot.value(QStringLiteral("quantity"))));
    // The cost goes through costText together with the current rights, unlike the prices above,
    // which are shown through cellText.
    setValue(QStringLiteral("成本价："),
        StockBatchLookup::costText(lot.value(QStringLiteral("pricecost")).toDouble(), CurrentRights));
}

void StockOnHandWindow::exportList()
{
    // The model holds just the pages fetched so far. Fetching the rest first keeps the export from
    // ending where the user stopped scrolling.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    if (m_model->rowCount() == 0) {
        msgbox::info(this, kTitle, kNotFound, msgbox::Icon::Information);
        return;
    }
    QList<int> shown;
    // Walks the header by position on screen and translates each position to a model column.
    // Columns moved by the user thus appear in shown in their present order, and hidden ones are
    // left out.
    for (int v = 0; v < m_list->horizontalHeader()->count(); ++v) {
        const int c = m_list->horizontalHeader()->logicalIndex(v);
        if (!m_list->isColumnHidden(c))
            shown << c;
    }
    gridexport::exportToXls(this, *m_model, gridexport::Announce::Nothing, shown);
}

void StockOnHandWindow::togglePrices()
{
    pricesShown = !pricesShown;
    for (QWidget *w : std::as_const(m_priceWidgets))
        w->setVisible(pricesShown);
}

void StockOnHandWindow::openAlarm()
{
    // The right is checked before the window is opened; without it the refusal is shown and
    // nothing else happens.
    if (!HasRight(QStringLiteral("E"))) {
        rights::showRefusal(this);
        return;
    }
    // Opened modeless, so the look-up stays usable beside the check, while the sales history is
    // opened modal.
    entries::openWindow(QStringLiteral("Tselectquantity"), entries::OpenMode::Modeless, this);
}

void StockOnHandWindow::openSalesHistory()
{
    if (!HasRight(QStringLiteral("J3"))) {
        rights::showRefusal(this);
        return;
    }
    entries::openWindow(QStringLiteral("Tindex_sell"), entries::OpenMode::Modal, this);
}

void StockOnHandWindow::pickInto(QLineEdit *edit, bool warehouse)
{
    // The flag decides which registered picker runs. Both give back a text or nothing.
    const std::optional<QString> picked =
        windows::runPicker(warehouse ? QStringLiteral("Tdepot") : QStringLiteral("Tcompany"), m_db, this);
    // A cancelled pick or a blank name leaves the edit as it was, so what the user typed is not
    // wiped.
    if (picked && !picked->trimmed().isEmpty())
        edit->setText(picked->trimmed());
}

const QString Tselectquantity::layoutPath = QStringLiteral("Report/StockSup.json");

Tselectquantity::Tselectquantity(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("Tselectquantity"));
    setWindowTitle(QStringLiteral("检测库存数量"));
    auto *box = new QGroupBox(QStringLiteral("统计库存数量"), this);
    // Starts with 49 empty rows. The lines from alarmLines fill the first nine columns; the last
    // two have neither header nor content.
    m_grid = new QTableWidget(49, 11, box);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("型号规格"), QStringLiteral("品牌"),
                                       QStringLiteral("单位"), QStringLiteral("包装"), QStringLiteral("库房"),
                                       QStringLiteral("库存数量"), QStringLiteral("最低数量"), QStringLiteral("最高数量"),
                                       QString(), QString()});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // check enables the grid once the user has agreed to the check.
    m_grid->setEnabled(false);
    m_grid->setAccessibleName(windowTitle());
    m_busy = picklist::makeBusyPanel(box);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(m_busy);
    boxLayout->addWidget(m_grid);
    auto *printButton = new QPushButton(QStringLiteral("打印"), this);
    auto *exit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton *b : {printButton, exit})
        b->setAutoDefault(false);
    connect(printButton, &QPushButton::clicked, this, [this] {
        if (msgbox::question(this, QStringLiteral("确认"), QStringLiteral("确认要打印吗？")))
            print();
    });
    connect(exit, &QPushButton::clicked, this, [this] {
        if (msgbox::question(this, QStringLiteral("提示"), QStringLiteral("确认要退出吗？")))
            close();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
    resize(860, 560);
}

void Tselectquantity::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window gets a show event each time it is shown again, so m_asked limits the question to
    // the first one. A second check needs a new window or a direct call of check.
    if (m_asked)
        return;
    m_asked = true;
    // Asked once the window is on screen, as the list is filled for it.
    QTimer::singleShot(0, this, [this] { check(); });
}

// False means only that the user declined. A failed read and an empty result both return true,
// since the check was carried out or at least attempted.
bool Tselectquantity::check()
{
    if (!msgbox::question(this, QStringLiteral("提示"), QStringLiteral("确认要检测库存数量吗？"),
                          msgbox::Icon::Information))
        return false;
    // Cleared before the read, so lines of an earlier check do not remain when the read fails or
    // finds nothing. The headers stay, as clearContents leaves them alone.
    m_grid->clearContents();
    m_grid->setEnabled(true);
    QList<QStringList> lines;
    // The lines are collected completely inside the read and the grid is filled afterwards, so a
    // failure cannot leave it half filled.
    if (!picklist::read(this, m_busy, [&] { lines = StockOnHand(m_db).alarmLines(); }))
        return true;
    if (lines.isEmpty()) {
        msgbox::info(this, kTitle, kNotFound, msgbox::Icon::Information);
        return true;
    }
    // Up to 49 lines keep the grid at 49 rows, the rest of them blank; 60 lines make it 60.
    m_grid->setRowCount(qMax(49, int(lines.size())));
    for (int r = 0; r < lines.size(); ++r) {
        // Columns follow the order of the texts in each line, so a change in alarmLines must be
        // matched by the headers set in the constructor. The grid takes ownership of the items.
        for (int c = 0; c < lines.at(r).size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(lines.at(r).at(c)));
    }
    return true;
}

void Tselectquantity::print()
{
    QList<QVariantMap> rows;
    try {
        // Runs the query anew instead of reading the grid, so the printout shows the stock at the
        // time of printing and does not depend on a check having run before.
        QSqlQuery q = StockOnHand(m_db).alarmRows();
        rows = report::rowsFromQuery(q);
    } catch (const DbError &e) {
        // The error is shown and no preview opens, as there are no rows to give it.
        msgbox::error(this, e);
        return;
    }
    report::ReportDocument document(layoutPath, {rows, {}});
    document.setCaption(windowTitle());
    document.preview(this);
}

namespace stockonhandwindows {

void registerWindows()
{
    // Only a function is stored here. dm is read when a window is created, so the database must
    // exist by then and not yet at registration.
    windows::registerWindow(QStringLiteral("Tstoragedetail_inquire"), [](QWidget *parent) -> QWidget * {
        return new StockOnHandWindow(StockOnHandWindow::Kind::Total, dm->Database1, parent);
    });
    windows::registerWindow(QStringLiteral("Tlocalstoragedetail"), [](QWidget *parent) -> QWidget * {
        return new StockOnHandWindow(StockOnHandWindow::Kind::Local, dm->Database1, parent);
    });
    // This is the name that openAlarm asks for, so the two must stay the same.
    windows::registerWindow(QStringLiteral("Tselectquantity"), [](QWidget *parent) -> QWidget * {
        return new Tselectquantity(dm->Database1, parent);
    });
}

} // namespace stockonhandwindows
