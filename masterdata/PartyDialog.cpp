/*
 * Builds one form of line edits from a field list that depends on kind and mode, and keeps the
 * edits in m_fields under their column names; filling, checking and reading back all go through
 * that map. Saving in Add mode gives the typed row an id and stores nothing, while Modify mode
 * writes the change to the database first. Both put the finished row in m_result before they
 * accept, and run() hands it to the caller. The four small classes at the end just fix kind, mode
 * and object name.
 */
#include "PartyDialog.h"

#include "ConversionText.h"
#include "FocusMoves.h"
#include "Frm_clientmark.h"
#include "Frm_lookup_picker.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PartyIds.h"
#include "PartyRecords.h"
#include "QueryCode.h"
#include "Sql.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kSystemInfo = QStringLiteral("系统信息");

QString captionOf(PartyKind kind, TPartyDialog::Mode mode)
{
    if (kind == PartyKind::Customer)
        return QStringLiteral("客户新增");
    return mode == TPartyDialog::Mode::Add ? QStringLiteral("添加供应商") : QStringLiteral("修改供应商");
}

QString groupOf(PartyKind kind, TPartyDialog::Mode mode)
{
    if (kind == PartyKind::Customer)
        return QStringLiteral("填写新增客户信息");
    return mode == TPartyDialog::Mode::Add ? QStringLiteral("填写供应商信息") : QStringLiteral("修改供应商信息");
}

} // namespace

TPartyDialog::TPartyDialog(PartyKind kind, Mode mode, Database &db, const PartyRow &start, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) // no close box
    , m_kind(kind)
    , m_mode(mode)
    , m_db(db)
    , m_start(start)
{
    setWindowTitle(captionOf(kind, mode));
    // The edits must exist before the code below looks them up. The name's textChanged signal is
    // connected by then too, so setting the name there already runs nameChanged.
    build(fieldList());

    if (mode == Mode::Modify) {
        // The name first: it recomputes the code, which the stored code then replaces.
        m_fields.value(QStringLiteral("name"))->setText(start.name().trimmed());
        // m_fields is a hash without a fixed order. With the name inside this loop it could come
        // after the code, and the recomputed code would replace the stored one.
        for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
            if (it.key() != QLatin1String("name"))
                it.value()->setText(start.value(it.key()).trimmed());
    } else if (kind == PartyKind::Customer) {
        // Starting values for a new customer; the supplier form has no edits for these two
        // columns.
        m_fields.value(party::creditDays)->setText(QStringLiteral("30"));
        m_fields.value(party::creditLimit)->setText(QStringLiteral("100000"));
    }
}

// The order of the list decides three things: the place in the grid, the number in the object name
// and the path of the Enter key. The kinds use two columns the other way round: for a customer
// "addressing" is the contact address and "address" the region, for a supplier "address" is the
// contact address and "addressing" the region.
QList<TPartyDialog::Field> TPartyDialog::fieldList() const
{
    auto f = [](const char *caption, const char *column) {
        return Field{QString::fromUtf8(caption), QString::fromLatin1(column)};
    };
    if (m_kind == PartyKind::Customer)
        return {f("* 单位名称 ：  ", "name"),      f("联系人：", "taskman"),       f("联系地址：", "addressing"),
                f("联系部门：", "department"),     f("联系电话：", "telephone"),   f("传真 ：", "fax"),
                f("电子信箱： ", "email"),         f("邮编 ：", "postcode"),       f("开户银行：", "bankname"),
                f("单位税号：  ", "noth"),         f("银行帐号： ", "banknumber"), f("*行业分类 ：  ", "calling"),
                f("查询代码：", "code"),           f("*地区分类：", "address"),    f("*备注请双击：", "remark"),
                f("信用天数：", "cash"),           f("信用额：", "honortotal")};
    return {f("单位名称 ：  ", "name"),  f("联系人：", "taskman"),       f("联系地址：", "address"),
            f("联系部门：", "department"), f("联系电话：", "telephone"),   f("传真：", "fax"),
            f("电子信箱： ", "email"),     f("邮编：", "postcode"),        f("开户银行：", "bankname"),
            f("单位税号：  ", "noth"),     f("银行帐号： ", "banknumber"), f("行业分类 ：  ", "calling"),
            f("查询代码：", "code"),       f("地区分类：", "addressing"),
            m_mode == Mode::Add ? f("备注:   ", "remark") : f("备注：", "remark")};
}

void TPartyDialog::build(const QList<Field> &fields)
{
    const PartyTable &s = partyTable(m_kind);
    auto *group = new QGroupBox(groupOf(m_kind, m_mode), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *grid = new QGridLayout(group);
    for (int i = 0; i < fields.size(); ++i) {
        const Field &field = fields[i];
        auto *label = new QLabel(field.caption, group);
        auto *edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("bsSkinEdit%1").arg(i + 1));
        edit->setAccessibleName(field.caption.trimmed());
        label->setBuddy(edit);
        // Two fields share a grid row, each taking a label column and an edit column. Field 5
        // lands in row 2, with its label in column 2 and its edit in column 3.
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        m_fields.insert(field.column, edit);
        edit->installEventFilter(this);
        // The column name is copied into the lambda, because field refers into a list that is gone
        // once the constructor has finished.
        connect(edit, &QLineEdit::returnPressed, this, [this, column = field.column] { moveOnFrom(column); });
        // Enter passes over the query code, which follows from the name. The two credit fields
        // stay out of the list as well, since moveOnFrom links them separately.
        if (field.column != QLatin1String("code") && field.column != party::creditDays
            && field.column != party::creditLimit)
            m_enterOrder << field.column;
    }
    // The add dialogs fill these from the pickers and the name only.
    if (m_mode == Mode::Add) {
        // Read-only blocks typing but not setText, so the pickers and nameChanged can still fill
        // these edits. In a modify dialog they stay open to typing.
        for (const QString &column : {QStringLiteral("calling"), QStringLiteral("code"), s.regionColumn()})
            m_fields.value(column)->setReadOnly(true);
        if (m_kind == PartyKind::Customer) {
            // The pattern limits the characters, not their order, so "1-2" can still be typed; the
            // value itself is checked by numbersValid on saving.
            static const QRegularExpression numberKeys(QStringLiteral("[-0-9.]*"));
            m_fields.value(party::creditDays)->setValidator(new QRegularExpressionValidator(numberKeys, this));
        }
    }
    // textChanged also fires for a setText from code, which is why the constructor has to set the
    // name before the stored code.
    connect(m_fields.value(QStringLiteral("name")), &QLineEdit::textChanged, this, &TPartyDialog::nameChanged);

    auto *save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("bsSkinButton1"));
    auto *exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("bsSkinButton2"));
    for (QPushButton *b : {save, exit}) {
        b->setAutoDefault(false); // Enter belongs to the fields
        b->setDefault(false);
    }
    connect(save, &QPushButton::clicked, this, &TPartyDialog::bsSkinButton1Click);
    connect(exit, &QPushButton::clicked, this, &TPartyDialog::bsSkinButton2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(560, 380);
}

// Texts are taken as they stand, untrimmed. The id has no edit, so saveNew and saveChanges add it
// to their rows themselves.
PartyRow TPartyDialog::typedRow() const
{
    PartyRow row(m_kind);
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        row.setValue(it.key(), it.value()->text());
    return row;
}

// Runs on each change of the name, so a code typed by hand in a modify dialog lasts only until the
// name changes again.
void TPartyDialog::nameChanged(const QString &name)
{
    QLineEdit *code = m_fields.value(QStringLiteral("code"));
    code->clear();
    code->setText(QueryCodeOf(name));
}

void TPartyDialog::moveOnFrom(const QString &column)
{
    // Credit days lead to the credit limit and nowhere else. The limit is not in m_enterOrder, so
    // indexOf gives -1 below and Enter leaves the focus there.
    if (column == party::creditDays) {
        focus::moveTo(m_fields.value(party::creditLimit));
        return;
    }
    const qsizetype at = m_enterOrder.indexOf(column);
    // The last entry, the remark, has no successor and keeps the focus. From the industry Enter
    // goes straight to the region, as the code between them is not in the list.
    if (at >= 0 && at + 1 < m_enterOrder.size())
        focus::moveTo(m_fields.value(m_enterOrder[at + 1]));
}

bool TPartyDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click is swallowed only where doubleClicked knows a picker; on the other edits it
    // goes on and selects text as usual.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
            if (it.value() == watched && doubleClicked(it.key()))
                return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TPartyDialog::doubleClicked(const QString &column)
{
    // A cancelled pick leaves the field as it was.
    std::optional<QString> picked;
    if (column == QLatin1String("calling"))
        picked = Tcalling::pick(m_db, this);
    else if (column == partyTable(m_kind).regionColumn())
        picked = Taddressing::pick(m_db, this);
    else if (column == QLatin1String("remark") && m_kind == PartyKind::Customer)
        picked = Tclientmark::ask(this);
    else
        return false;
    if (picked)
        m_fields.value(column)->setText(*picked);
    // A cancelled pick counts as handled too, so the edit does not act on the double-click
    // afterwards.
    return true;
}

bool TPartyDialog::requiredFilled() const
{
    // The code of a Latin name is a blank, which counts as filled.
    const PartyTable &s = partyTable(m_kind);
    // Just the name is trimmed for the test: a name made of spaces counts as missing, while a
    // blank code passes.
    return !m_fields.value(QStringLiteral("name"))->text().trimmed().isEmpty()
           && !m_fields.value(QStringLiteral("calling"))->text().isEmpty()
           && !m_fields.value(QStringLiteral("code"))->text().isEmpty()
           && !m_fields.value(s.regionColumn())->text().isEmpty();
}

bool TPartyDialog::numbersValid()
{
    // The supplier form has no credit edits; both save paths put "0" into those columns instead.
    if (m_kind != PartyKind::Customer)
        return true;
    try {
        // The check takes a list of rows, so the typed row goes in as a list of one. The exception
        // names the column, which picks the caption and the edit that gets the focus.
        PartyRecords::checkNumbers({typedRow()});
    } catch (const PartyBadNumber &e) {
        const QString caption = e.column() == party::creditDays ? QStringLiteral("信用天数") : QStringLiteral("信用额");
        msgbox::error(this, conversion::boxText(caption + e.cause()));
        m_fields.value(e.column())->setFocus();
        return false;
    }
    return true;
}

void TPartyDialog::bsSkinButton1Click()
{
    if (m_mode == Mode::Add)
        saveNew();
    else
        saveChanges();
}

void TPartyDialog::saveNew()
{
    QString id;
    try {
        // The id is worked out from the ids in the party table and is not reserved by this; it is
        // taken up when the caller inserts the row.
        id = partyids::next(m_db, m_kind);
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    if (!requiredFilled()) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请添写完整的信息! "));
        return;
    }
    if (!numbersValid())
        return;
    PartyRow row = typedRow();
    row.setValue(partyTable(m_kind).idColumn, id);
    if (m_kind == PartyKind::Supplier) {
        row.setValue(party::creditDays, QStringLiteral("0"));
        row.setValue(party::creditLimit, QStringLiteral("0"));
    }
    // The result has to be in place before accept(), because run() reads it as soon as the modal
    // loop ends.
    m_result = row;
    accept();
}

void TPartyDialog::saveChanges()
{
    if (!requiredFilled()) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请添写完整的信息! "));
        return;
    }
    if (!numbersValid())
        return;
    const PartyRow typed = typedRow();
    bool changed = false;
    try {
        // The party is addressed by the id of the row the dialog started from, since the typed row
        // carries none.
        changed = PartyRecords(m_db, m_kind).modify(m_start.id(), typed);
    } catch (const DbError &) {
        // A database error and a false return end in the same message, and the dialog stays open
        // with the typed values.
        changed = false;
    }
    if (!changed) {
        msgbox::info(this, kSystemInfo, QStringLiteral("修改失败! "));
        return;
    }
    // The list shows what was stored: trimmed, with the id it had.
    PartyRow saved(m_kind);
    for (int i = 0; i < party::kColumnCount; ++i)
        saved.setCell(i, typed.cell(i).trimmed());
    saved.setValue(partyTable(m_kind).idColumn, m_start.id());
    if (m_kind == PartyKind::Supplier) {
        saved.setValue(party::creditDays, QStringLiteral("0"));
        saved.setValue(party::creditLimit, QStringLiteral("0"));
    }
    m_result = saved;
    msgbox::info(this, kSystemInfo, QStringLiteral("修改成功! "));
    accept();
}

void TPartyDialog::bsSkinButton2Click()
{
    reject();
}

std::optional<PartyRow> TPartyDialog::run(TPartyDialog &dialog)
{
    if (modal::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // This result() is the optional row of TPartyDialog; it hides the integer result code of
    // QDialog. The row is returned by value, so it outlives the dialog on the caller's stack.
    return dialog.result();
}

// The empty row only satisfies the shared constructor; in Add mode the start row is not read.
Tclient2::Tclient2(Database &db, QWidget *parent)
    : TPartyDialog(PartyKind::Customer, Mode::Add, db, PartyRow(PartyKind::Customer), parent)
{
    setObjectName(QStringLiteral("client2"));
}

std::optional<PartyRow> Tclient2::add(Database &db, QWidget *parent)
{
    Tclient2 dialog(db, parent);
    return run(dialog);
}

// The snapshot must carry the id of the stored party, since saveChanges writes to that id.
Tmodifyclient::Tmodifyclient(Database &db, const PartyRow &snapshot, QWidget *parent)
    : TPartyDialog(PartyKind::Customer, Mode::Modify, db, snapshot, parent)
{
    setObjectName(QStringLiteral("modifyclient"));
}

std::optional<PartyRow> Tmodifyclient::modify(Database &db, const PartyRow &snapshot, QWidget *parent)
{
    Tmodifyclient dialog(db, snapshot, parent);
    return run(dialog);
}

Tsupplier2::Tsupplier2(Database &db, QWidget *parent)
    : TPartyDialog(PartyKind::Supplier, Mode::Add, db, PartyRow(PartyKind::Supplier), parent)
{
    setObjectName(QStringLiteral("supplier2"));
}

std::optional<PartyRow> Tsupplier2::add(Database &db, QWidget *parent)
{
    Tsupplier2 dialog(db, parent);
    return run(dialog);
}

Tmodifysupplier::Tmodifysupplier(Database &db, const PartyRow &snapshot, QWidget *parent)
    : TPartyDialog(PartyKind::Supplier, Mode::Modify, db, snapshot, parent)
{
    setObjectName(QStringLiteral("modifysupplier"));
}

std::optional<PartyRow> Tmodifysupplier::modify(Database &db, const PartyRow &snapshot, QWidget *parent)
{
    Tmodifysupplier dialog(db, snapshot, parent);
    return run(dialog);
}
