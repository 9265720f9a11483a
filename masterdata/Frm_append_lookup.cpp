/*
 * Serves ten kinds of lookup list with one dialog: makeConfigs() holds the texts and switches of
 * each kind, and TLookupList builds its grid, add box and buttons from the matching entry. Rows
 * are read through m_table into m_rows, and a click keeps a copy in m_remembered for the modify
 * dialog. A saved new row or an accepted modification leads to reloadList(), which also brings the
 * remembered row up to date. The constructors generated at the end differ only in class name and
 * kind.
 */
#include "Frm_append_lookup.h"

#include "Frm_lookup_modify.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberText.h"
#include "PickList.h"
#include "Sql.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The values are positional, so a field inserted in the middle of LookupListConfig shifts those
// behind it, and flags left off at the end take the struct's defaults. Each entry has as many add
// labels as grid titles, three of each for Class, and at least one.
QList<LookupListConfig> makeConfigs()
{
    using K = LookupKind;
    auto s = [](const char *text) { return QString::fromUtf8(text); };
    QList<LookupListConfig> c;
    c << LookupListConfig{K::Industry, s("Tappend_calling"), s("设置行业分类"), {s("行业分类")}, s("更新行业分类信息"),
                          s("添加新行业"), {s("行业分类： ")}, s("添加新行业"), s("修改与删除 "), s("保存"),
                          s("Tcalling_modify"), s("修改与删除行业信息"), s("行业信息"), {}};
    c << LookupListConfig{K::Region, s("Tappend_address"), s("设置地区分类"), {s("省 份"), s("市 区")},
                          s("更新地区分类信息"), s("添加新地区"), {s("省 份： "), s("市 区：")}, s("添加地区"),
                          s("修改与删除"), s("保存"), s("Taddress_modify"), s("修改与删除地区信息"), s("地区信息"),
                          {s("主地区 ："), s("详细地址：   ")}, true, true};
    c << LookupListConfig{K::Class, s("Tappend_class"), s("设置轴承类别"), {s("代码"), s("名称"), s("类别")},
                          s("现在轴承类别"), s("添加新类别"), {s("代码 ："), s("名称："), s("类别：")}, s("添加新类别"),
                          s("修改与删除"), s("保存"), s("Tclass_modify"), s("修改与删除类别信息"), s("类别信息"),
                          {s("类别代码："), s("产品名称："), s("产品类别：")}, true, true};
    c << LookupListConfig{K::Brand, s("Tappend_company"), s("添加品牌"), {s("英文简写"), s("品牌名称")},
                          s("现有品牌信息"), s("添加新品牌"), {s("英文简写"), s("品牌名称  ")}, s("添加新品牌"),
                          s("修改与删除 "), s("保存"), s("Tcompany_modify"), s("修改与删除品牌信息"), s("品牌信息"),
                          {s("品牌代码： "), s("品牌名称：")}, true};
    c << LookupListConfig{K::Package, s("Tappend_pack"), s("添加包装"), {s("包装名称")}, s("现有包装信息"),
                          s("添加新包装"), {s("包装名称  ")}, s("添加新包装"), s("修改与删除"), s("保存"),
                          s("Tpack_modify"), s("修改与删除包装信息"), s("包装信息"), {}};
    c << LookupListConfig{K::Warehouse, s("Tappend_depot"), s("添加库房信息"), {s("库房名称")}, s("现有库房分类信息"),
                          s("添加框"), {s("库房分类 ")}, s("添加新库房"), s("修改与删除"), s("保存"), s("Tdepot_modify"),
                          s("修改与删除库房信息"), s("库存信息"), {s("库存分类： ")}};
    c << LookupListConfig{K::Unit, s("Tappend_unit"), s("设置单位信息"), {s("单位名称")}, s("现有单位信息 "),
                          s("添加新单位"), {s("单位名称  ")}, s("添加新单位"), s("修改与删除"), s("保存"),
                          s("Tunit_modify"), s("修改与删除单位信息"), s("修改与删除"), {}};
    c << LookupListConfig{K::Currency, s("Tappend_coin"), s("添加新币"), {s("币种名称"), s("币种汇率")},
                          s("现有币种信息"), s("添加新币种"), {s("币种名称  "), s("币种汇率 ")}, s("添加新币种"),
                          s("修改与删除  "), s("保存"), s("Tcoin_modify"), s("修改与删除币种信息"), s("币种信息"), {},
                          true};
    c << LookupListConfig{K::Invoice, s("Tappend_invoice"), s("添加发票"), {s("发票类型"), s("税 利")},
                          s("现有发票类型"), s("添加新发票"), {s("发票名称 "), s("税利：")}, s("添加新发票"),
                          s("修改与删除"), s("保存"), s("Tinvoice_modify"), s("修改与删除发票"), s("发票信息"), {}};
    c << LookupListConfig{K::Payment, s("Tappend_pay"), s("添加开户方式"), {s("开户银行名称")}, s("开户银行"),
                          s("添加新开户方式"), {s("开户方式：")}, s("添加新开户"), s("修改与删除"), s("确定"),
                          s("Tp_modify"), s("删除与修改开户信息"), s("删除与修改开户信息"), {}, false, false, true};
    return c;
}

QPushButton *button(QWidget *parent, const QString &caption, const QString &objectName)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Keeps Enter in one of the add box's edits from pressing a button of the dialog.
    b->setAutoDefault(false);
    return b;
}

} // namespace

const LookupListConfig &lookupListConfig(LookupKind kind)
{
    // Built once, on the first call, and kept until the program ends, so the returned references
    // stay valid that long.
    static const QList<LookupListConfig> configs = makeConfigs();
    for (const LookupListConfig &c : configs)
        if (c.kind == kind)
            return c;
    // Reaching this is undefined behaviour, so a new LookupKind needs its entry in makeConfigs()
    // before a window is opened for it.
    Q_UNREACHABLE();
}

TLookupList::TLookupList(LookupKind kind, Database &db, QWidget *parent)
    : QDialog(parent)
    , m_config(lookupListConfig(kind))
    , m_table(db, lookupDef(kind))
{
    // Drops the leading T of the class name: "Tappend_unit" gives the object name "append_unit".
    setObjectName(m_config.className.mid(1));
    setWindowTitle(m_config.caption);
    // Set while the window is not yet visible, because changing window flags hides a window that
    // is already shown.
    if (m_config.modelessOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint);

    auto *gridGroup = new QGroupBox(m_config.gridGroup, this);
    DBGridEh1 = picklist::makeListGrid(gridGroup, m_config.gridTitles, m_config.gridGroup.trimmed());
    connect(DBGridEh1, &QTableWidget::cellClicked, this, [this](int row, int) { DBGridEh1CellClick(row); });
    auto *gridLayout = new QVBoxLayout(gridGroup);
    gridLayout->addWidget(DBGridEh1);

    addBox = new QGroupBox(m_config.addBox, this);
    addBox->setObjectName(QStringLiteral("addBox"));
    auto *fields = new QGridLayout(addBox);
    m_edits = addLookupEdits(fields, m_config.addLabels, m_config.enterMovesInAdd);
    auto *saveButton = button(addBox, m_config.saveButton, QStringLiteral("saveButton"));
    auto *cancelButton = button(addBox, QStringLiteral("取消"), QStringLiteral("cancelButton"));
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(saveButton);
    saveRow->addWidget(cancelButton);
    // Placed by the number of edits so that it lands below them: two edits put the buttons in row
    // 2, across the caption and edit columns.
    fields->addLayout(saveRow, int(m_edits.size()), 0, 1, 2);
    addBox->hide();

    auto *addButton = button(this, m_config.addButton, QStringLiteral("addButton"));
    auto *modifyButton = button(this, m_config.modifyButton, QStringLiteral("modifyButton"));
    auto *exitButton = button(this, QStringLiteral("退出"), QStringLiteral("exitButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(modifyButton);
    buttons->addWidget(exitButton);

    connect(addButton, &QPushButton::clicked, this, &TLookupList::addButtonClick);
    connect(modifyButton, &QPushButton::clicked, this, &TLookupList::modifyButtonClick);
    connect(exitButton, &QPushButton::clicked, this, &TLookupList::exitButtonClick);
    connect(saveButton, &QPushButton::clicked, this, &TLookupList::saveButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &TLookupList::cancelButtonClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gridGroup, 1);
    layout->addWidget(addBox);
    layout->addLayout(buttons);
    resize(420, 380);

    // Comes last because it fills the grid created above.
    reloadList();
}

void TLookupList::reloadList()
{
    // After a failed read the grid, m_rows and the remembered row stay as they were, so they still
    // match each other.
    if (!picklist::read(this, nullptr, [this] { m_rows = m_table.list(); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows, [](const LookupRow &row) { return row.values; }, picklist::CurrentCell::None);
    // The remembered row follows its id, or is forgotten when it is gone.
    if (!m_remembered.isEmpty()) {
        // The old row is copied out because its id is needed after m_remembered has been emptied.
        // If the id turns up, its present values are taken, so the modify dialog does not open on
        // outdated ones; if not, m_remembered simply stays empty.
        const LookupRow old = m_remembered;
        m_remembered = {};
        for (const LookupRow &row : std::as_const(m_rows))
            if (row.id == old.id) {
                m_remembered = row;
                break;
            }
    }
}

// Gives one text per edit, in the order of m_edits and untrimmed. The check for missing values and
// the insert both use this list.
QStringList TLookupList::typedValues() const
{
    QStringList typed;
    for (const QLineEdit *edit : m_edits)
        typed << edit->text();
    return typed;
}

void TLookupList::DBGridEh1CellClick(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    DBGridEh1->selectRow(row);
    // A copy rather than an index, since reloadList() replaces m_rows and a row can change its
    // position there.
    m_remembered = m_rows[row];
}

void TLookupList::addButtonClick()
{
    addBox->show();
    // Relies on at least one edit, which holds because no configuration has an empty list of add
    // labels.
    m_edits.first()->setFocus();
    // While a new row is being typed, no click can change the remembered row. Saving successfully
    // or cancelling enables the grid again.
    DBGridEh1->setEnabled(false);
}

void TLookupList::saveButtonClick()
{
    try {
        // Inside the try block because fetching the id can fail just as the insert can, and both
        // failures are reported in the same way.
        const QString id = m_table.nextId();
        // The result is the position of the missing field, so 0 already means the first one is
        // empty and only a negative value lets the save go on.
        if (m_table.firstMissing(typedValues()) >= 0) {
            msgbox::plain(this, QStringLiteral("编号和姓名不能为空"));
            return;
        }
        m_table.insert(id, typedValues());
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return;
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    // Reached only after a successful insert. On the earlier returns the box stays open with its
    // texts and the grid stays disabled, so the input can be corrected and saved again.
    DBGridEh1->setEnabled(true);
    reloadList();
    // The box remains visible with empty edits, ready for another row.
    for (QLineEdit *edit : std::as_const(m_edits))
        edit->clear();
}

void TLookupList::cancelButtonClick()
{
    // The typed texts are not cleared, so they are there again when the box is next opened.
    addBox->hide();
    DBGridEh1->setEnabled(true);
}

void TLookupList::modifyButtonClick()
{
    // The dialog works on the same m_table as this list, so an accepted change is picked up by
    // reading the list again; any other result leaves the rows as they are.
    TLookupModify dialog(m_config, m_table, m_remembered, this);
    if (modal::exec(dialog) == QDialog::Accepted)
        reloadList();
}

void TLookupList::exitButtonClick()
{
    close();
}

// The named windows.
#define LOOKUP_LIST_CONSTRUCTORS(Class, Kind)                                                                          \
    Class::Class(QWidget *parent)                                                                                      \
        : Class(dm->Database1, parent)                                                                                 \
    {                                                                                                                  \
    }                                                                                                                  \
    Class::Class(Database &db, QWidget *parent)                                                                        \
        : TLookupList(LookupKind::Kind, db, parent)                                                                    \
    {                                                                                                                  \
    }

// Each use defines two constructors, the one without a database delegating to dm->Database1, so dm
// must exist when it is called. The second argument is pasted behind LookupKind:: and must be an
// enumerator name. Passing Class there is fine although the macro has a parameter of that name:
// arguments are substituted once, which gives LookupKind::Class.
LOOKUP_LIST_CONSTRUCTORS(Tappend_calling, Industry)
LOOKUP_LIST_CONSTRUCTORS(Tappend_address, Region)
LOOKUP_LIST_CONSTRUCTORS(Tappend_class, Class)
LOOKUP_LIST_CONSTRUCTORS(Tappend_company, Brand)
LOOKUP_LIST_CONSTRUCTORS(Tappend_pack, Package)
LOOKUP_LIST_CONSTRUCTORS(Tappend_depot, Warehouse)
LOOKUP_LIST_CONSTRUCTORS(Tappend_unit, Unit)
LOOKUP_LIST_CONSTRUCTORS(Tappend_coin, Currency)
LOOKUP_LIST_CONSTRUCTORS(Tappend_invoice, Invoice)
LOOKUP_LIST_CONSTRUCTORS(Tappend_pay, Payment)
