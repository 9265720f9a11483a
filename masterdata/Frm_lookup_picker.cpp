/*
 * Runs modal pickers over ten reference tables, all through one dialog whose PickerConfig says
 * what to read, search and return. The constructor loads the list, a change of the search text
 * reloads it, and a double-click stores the returned columns and accepts. A static pick() builds
 * its picker on the stack, runs it and reads the getters before the picker is destroyed. The grid
 * and m_rows must hold the same rows in the same order, because the grid's row number indexes
 * m_rows.
 */
#include "Frm_lookup_picker.h"

#include "LookupRows.h"
#include "ModalRunner.h"
#include "PickList.h"
#include "Tdm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The values follow the member order of PickerConfig. Titles pair with columns by position, and a
// returned column must also be listed, since its value is taken from the listed row.
QList<PickerConfig> makeConfigs()
{
    using K = PickerKind;
    auto s = [](const char *text) { return QString::fromUtf8(text); };
    QList<PickerConfig> c;
    c << PickerConfig{K::Industry, s("Tcalling"), s("请双击选中行业分类"), s("calling"), {s("type")}, {s("行 业 分 类")},
                      s("type"), {s("type")}, s("退出")};
    c << PickerConfig{K::Region, s("Taddressing"), s("请双击选中地区分类"), s("addressing"), {s("main"), s("detail")},
                      {s("地区分类"), s("详细地址")}, s("main"), {s("detail")}, s("退出")};
    // The search narrows the abbreviation, the column the picker shows and returns.
    c << PickerConfig{K::Brand, s("Tcompany"), s("请双击选中品牌"), s("companytable"), {s("codeid"), s("code")},
                      {s("编 号"), s("生 产 家")}, s("code"), {s("code")}, s("退出  ")};
    c << PickerConfig{K::Package, s("Tpack"), s("请双击选中包装"), s("packtable"), {s("type")}, {s("产品 类型")},
                      s("type"), {s("type")}, s("退出")};
    c << PickerConfig{K::Unit, s("TFunit"), s("请双击选中单位"), s("unittable"), {s("type")}, {s("产 品 单 位")},
                      s("type"), {s("type")}, s("退出")};
    c << PickerConfig{K::InvoiceType, s("TFtype"), s("请双击发票型"), s("invoicetable"), {s("type"), s("qrate")},
                      {s("发 票 种 类"), s("税率")}, s("type"), {s("type"), s("qrate")}, s("退 出")};
    c << PickerConfig{K::Currency, s("Tcoin"), s("请双击选中币种"), s("cointable"), {s("coin"), s("rate")},
                      {s("币 型 种 类"), s("汇 率")}, s("coin"), {s("coin"), s("rate")}, s("退出")};
    c << PickerConfig{K::Class, s("TFclass"), s("请双击选中分类"), s("classtable"), {s("code"), s("name"), s("class")},
                      {s("编 码"), s("名 称"), s("类 别")}, s("name"), {s("name")}, s("退出")};
    c << PickerConfig{K::Warehouse, s("Tdepot"), s("请双击选中库房"), s("depottable"), {s("type")}, {s("库 房 名 称")},
                      s("type"), {s("type")}, s("退出")};
    c << PickerConfig{K::DrawingNo, s("TBearingModel_Frm"), s("请双击选中图号"), s("BearingModlelTable"),
                      {s("BearingNO"), s("BearingName")}, {s("图编号"), s("图片名称")}, s("BearingName"),
                      {s("BearingNO")}, s("退出")};
    return c;
}

} // namespace

// The list is built on the first call and never changed afterwards, so a picker can hold the
// reference for its whole life. Each PickerKind needs an entry in makeConfigs(); a kind without
// one would reach Q_UNREACHABLE, which is undefined behaviour in a release build.
const PickerConfig &pickerConfig(PickerKind kind)
{
    static const QList<PickerConfig> configs = makeConfigs();
    for (const PickerConfig &c : configs)
        if (c.kind == kind)
            return c;
    Q_UNREACHABLE();
}

TLookupPicker::TLookupPicker(PickerKind kind, Database &db, QWidget *parent)
    : QDialog(parent)
    , m_config(pickerConfig(kind))
    , m_db(db)
{
    // Drops the leading T: Tcalling becomes calling, and TFunit becomes Funit.
    setObjectName(m_config.className.mid(1));
    setWindowTitle(m_config.caption);

    auto *help = new QLabel(QStringLiteral("请在下表中双击选中所需的记录"), this);
    const picklist::SearchBox search = picklist::makeSearchBox(this);
    searchEdit = search.edit;
    connect(searchEdit, &QLineEdit::textChanged, this, &TLookupPicker::searchEditChanged);
    DBGridEh1 = picklist::makeListGrid(this, m_config.titles, m_config.caption, [this] { DBGridEh1DblClick(); });
    auto *exitButton = picklist::makeExitButton(this, m_config.exitCaption);
    connect(exitButton, &QPushButton::clicked, this, &TLookupPicker::exitButtonClick);
    picklist::layOutPicker(this, help, search.box, nullptr, DBGridEh1, exitButton);
    resize(360, 400);

    // Comes last because reload() fills DBGridEh1, which must exist by then. The empty text is
    // also what a cleared search box passes.
    reload(QString());
}

// m_rows is assigned only after lookuprows::read has returned, and the grid is refilled only when
// picklist::read reports success. After a failed read the old rows therefore stay in both and
// still match.
void TLookupPicker::reload(const QString &text)
{
    if (!picklist::read(this, nullptr, [&] {
            m_rows = lookuprows::read(m_db, m_config.table, m_config.columns, m_config.searchColumn, text);
        }))
        return;
    picklist::fillGrid(DBGridEh1, m_rows, picklist::CurrentCell::FirstRow);
}

void TLookupPicker::searchEditChanged()
{
    reload(searchEdit->text());
}

void TLookupPicker::DBGridEh1DblClick()
{
    // With no rows the upper bound below would be -1, under the lower bound of 0, and there would
    // be no record to index.
    if (m_rows.isEmpty())
        return;
    // currentRow() is -1 when no cell is current, which becomes 0 here; the upper end is held to
    // the last row, so with five rows the result is 0 to 4.
    const int row = qBound(0, DBGridEh1->currentRow(), int(m_rows.size()) - 1);
    m_picked.clear();
    // Finds each returned column by its place among the listed ones: for Region, detail is at
    // index 1 of main and detail, so the second text of the row is kept. A column not listed would
    // give index -1 and an empty text.
    for (const QString &column : m_config.returned)
        m_picked.insert(column, m_rows[row].value(int(m_config.columns.indexOf(column))));
    m_hasPick = true;
    accept();
}

void TLookupPicker::exitButtonClick()
{
    reject();
}

// Needs both an accepted dialog and a stored pick, so a getter is not read for a picker that was
// left without a choice.
bool TLookupPicker::run(TLookupPicker &picker)
{
    return modal::exec(picker) == QDialog::Accepted && picker.hasPick();
}

// The first constructor delegates to the second with dm->Database1, so dm must already be set up
// when a picker is made without a database.
#define PICKER_CONSTRUCTORS(Class, Kind)                                                                               \
    Class::Class(QWidget *parent)                                                                                      \
        : Class(dm->Database1, parent)                                                                                 \
    {                                                                                                                  \
    }                                                                                                                  \
    Class::Class(Database &db, QWidget *parent)                                                                        \
        : TLookupPicker(PickerKind::Kind, db, parent)                                                                  \
    {                                                                                                                  \
    }

// A picker returning one text: its getter and its two pick() calls.
#define SINGLE_VALUE_PICKER(Class, Kind, Getter, column)                                                               \
    PICKER_CONSTRUCTORS(Class, Kind)                                                                                   \
    QString Class::Getter() const { return picked(QStringLiteral(column)); }                                          \
    std::optional<QString> Class::pick(QWidget *parent) { return pick(dm->Database1, parent); }                       \
    std::optional<QString> Class::pick(Database &db, QWidget *parent)                                                 \
    {                                                                                                                  \
        Class picker(db, parent);                                                                                      \
        if (!run(picker))                                                                                              \
            return std::nullopt;                                                                                       \
        return picker.Getter();                                                                                        \
    }

// The last argument must be one of the returned columns of that kind, or the getter gives an empty
// text. In the TFclass line the argument Class is also a macro parameter name; arguments are
// substituted together, so it still ends as PickerKind::Class.
SINGLE_VALUE_PICKER(Tcalling, Industry, GetPickedIndustry, "type")
SINGLE_VALUE_PICKER(Taddressing, Region, GetPickedRegion, "detail")
SINGLE_VALUE_PICKER(Tcompany, Brand, GetPickedBrand, "code")
SINGLE_VALUE_PICKER(Tpack, Package, GetPickedPackage, "type")
SINGLE_VALUE_PICKER(TFunit, Unit, GetPickedUnit, "type")
SINGLE_VALUE_PICKER(TFclass, Class, GetPickedClass, "name")
SINGLE_VALUE_PICKER(Tdepot, Warehouse, GetPickedWarehouse, "type")
SINGLE_VALUE_PICKER(TBearingModel_Frm, DrawingNo, GetPickedDrawingNo, "BearingNO")

PICKER_CONSTRUCTORS(TFtype, InvoiceType)

QString TFtype::GetPickedInvoiceType() const
{
    return picked(QStringLiteral("type"));
}

QString TFtype::GetPickedTaxRate() const
{
    // The rate stays the text held in the row; nothing here parses it as a number.
    return picked(QStringLiteral("qrate"));
}

std::optional<PickedInvoiceType> TFtype::pick(QWidget *parent)
{
    return pick(dm->Database1, parent);
}

std::optional<PickedInvoiceType> TFtype::pick(Database &db, QWidget *parent)
{
    TFtype picker(db, parent);
    if (!run(picker))
        return std::nullopt;
    // Filled by position, type before tax rate. Both getters read the local picker, so the result
    // is built before it goes out of scope.
    return PickedInvoiceType{picker.GetPickedInvoiceType(), picker.GetPickedTaxRate()};
}

// Two values are returned here, so only the constructors come from a macro and pick() is written
// out.
PICKER_CONSTRUCTORS(Tcoin, Currency)

QString Tcoin::GetPickedCurrency() const
{
    return picked(QStringLiteral("coin"));
}

QString Tcoin::GetPickedExchangeRate() const
{
    return picked(QStringLiteral("rate"));
}

std::optional<PickedCurrency> Tcoin::pick(QWidget *parent)
{
    return pick(dm->Database1, parent);
}

std::optional<PickedCurrency> Tcoin::pick(Database &db, QWidget *parent)
{
    Tcoin picker(db, parent);
    if (!run(picker))
        return std::nullopt;
    // Currency first, then rate, to match the member order of PickedCurrency.
    return PickedCurrency{picker.GetPickedCurrency(), picker.GetPickedExchangeRate()};
}
