/*
 * Lists the users in a grid and lets an administrator add, edit or delete one, together with the
 * rights ticked in a checklist. m_mode drives the entry box: 添加新用户 or 修改用户信息 opens it and sets the
 * mode, 保存 checks the entries and goes to saveAdd or saveEdit by that mode, and leaveMode or 取消
 * returns to Idle. m_rows mirrors the grid row by row, and m_remembered is the copy that editing
 * and deleting start from. After a successful change reloadUsers refreshes both from the database.
 */
#include "Frm_controluser.h"

#include "FocusMoves.h"
#include "Frm_controlmodify.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "Rights.h"
#include "Sql.h"
#include "Tdm.h"
#include "UserAdministration.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

Tcontroluser *controluser = nullptr;

namespace {

const QString infoTitle = QStringLiteral("系统信息");

QPushButton *button(QWidget *parent, const QString &caption, const QString &objectName)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

// The label and the edit are made without a parent; adding them to a grid that already belongs to
// a group box gives them one. Trimming keeps padding blanks in a caption out of the accessible
// name.
QLineEdit *labelledEdit(QGridLayout *grid, int row, const QString &label, const QString &objectName)
{
    auto *caption = new QLabel(label);
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    caption->setBuddy(edit);
    edit->setAccessibleName(label.trimmed());
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

} // namespace

// dm is dereferenced here, so the data module must exist before this constructor is used.
Tcontroluser::Tcontroluser(QWidget *parent)
    : Tcontroluser(dm->Database1, parent)
{
}

Tcontroluser::Tcontroluser(Database &db, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_db(db)
{
    controluser = this;
    setObjectName(QStringLiteral("controluser"));
    setWindowTitle(QStringLiteral("添加用户与权限设置"));
    setFixedSize(549, 432);
    // Needs the fixed size set just above, since rect() supplies the half width and half height to
    // subtract. Without a primary screen the window stays where the system puts it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The users.
    auto *usersGroup = new QGroupBox(QStringLiteral("现在用户信息"), this);
    usersGroup->setGeometry(8, 8, 262, 236);
    DBGridEh1 = new QTableWidget(0, 3, usersGroup);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(usersGroup->title());
    DBGridEh1->setHorizontalHeaderLabels(
        {QStringLiteral("    员工编号"), QStringLiteral("      员工姓名"), QStringLiteral("    员工类别")});
    // The grid only displays; changes go through the entry box. Single selection of whole rows
    // matches the one remembered user.
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->verticalHeader()->hide();
    // The first two columns as wide as their titles, the third takes the
    // rest: all three titles fit the group, none is cut off.
    for (int column : {0, 1, 2})
        DBGridEh1->setColumnWidth(column, DBGridEh1->horizontalHeader()->sectionSizeHint(column));
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGridEh1, &QTableWidget::cellClicked, this, [this](int row, int) { DBGridEh1CellClick(row); });
    auto *usersLayout = new QVBoxLayout(usersGroup);
    usersLayout->setContentsMargins(4, 4, 4, 4);
    usersLayout->addWidget(DBGridEh1);

    // The user being added or edited.
    GroupBoxNew = new QGroupBox(QStringLiteral("新增用户信息"), this);
    GroupBoxNew->setObjectName(QStringLiteral("GroupBoxNew"));
    GroupBoxNew->setGeometry(8, 248, 262, 140);
    auto *fields = new QGridLayout(GroupBoxNew);
    bsSkinEdit1 = labelledEdit(fields, 0, QStringLiteral("员工编号："), QStringLiteral("bsSkinEdit1"));
    bsSkinEdit1->setReadOnly(true);
    bsSkinEdit2 = labelledEdit(fields, 1, QStringLiteral("员工姓名："), QStringLiteral("bsSkinEdit2"));
    auto *kindLabel = new QLabel(QStringLiteral("员工类别：  "));
    bsSkinComboBox1 = new QComboBox;
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    // Filled before currentIndexChanged is connected further down. The first item added becomes
    // the current one, and the signal would otherwise run bsSkinComboBox1Change before the radios
    // and the checklist exist.
    bsSkinComboBox1->addItems(UserAdministration::staffKinds());
    bsSkinComboBox1->setAccessibleName(kindLabel->text().trimmed());
    kindLabel->setBuddy(bsSkinComboBox1);
    fields->addWidget(kindLabel, 2, 0);
    fields->addWidget(bsSkinComboBox1, 2, 1);
    bsSkinEdit3 = labelledEdit(fields, 3, QStringLiteral("员工密码："), QStringLiteral("bsSkinEdit3"));
    bsSkinEdit3->setEchoMode(QLineEdit::Password);
    bsSkinButton7 = button(GroupBoxNew, QStringLiteral("保存"), QStringLiteral("bsSkinButton7"));
    bsSkinButton8 = button(GroupBoxNew, QStringLiteral("取消"), QStringLiteral("bsSkinButton8"));
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(bsSkinButton7);
    saveRow->addWidget(bsSkinButton8);
    fields->addLayout(saveRow, 4, 0, 1, 2);
    GroupBoxNew->hide();
    // Enter moves from the number to the name and on to the password.
    focus::enterMovesAlong({bsSkinEdit1, bsSkinEdit2, bsSkinEdit3});

    // The rights.
    auto *rightsGroup = new QGroupBox(QStringLiteral("权限设置"), this);
    rightsGroup->setGeometry(278, 8, 263, 380);
    auto *rightsLayout = new QVBoxLayout(rightsGroup);
    auto *radios = new QGridLayout;
    m_radioGroup = new QButtonGroup(this);
    const QStringList radioCaptions = {QStringLiteral("业务员操作"), QStringLiteral("采购员操作"),
                                       QStringLiteral("高级操作员"), QStringLiteral("自定义")};
    // Must keep the order of radioCaptions, because the index alone ties a radio to its letter:
    // index 2 is 高级操作员 and stands for presetAdvanced. presetClicked, checkPreset and checkedPreset
    // rely on this.
    m_radioLetters = {rights::presetSalesman, rights::presetBuyer, rights::presetAdvanced, rights::presetCustom};
    for (int i = 0; i < radioCaptions.size(); ++i) {
        auto *radio = new QRadioButton(radioCaptions[i], rightsGroup);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        m_radioGroup->addButton(radio);
        m_radios << radio;
        radios->addWidget(radio, i / 2, i % 2);
        // Clicking a radio that is already checked also emits clicked, so it puts back any ticks
        // of the preset that were removed by hand.
        connect(radio, &QRadioButton::clicked, this, [this, radio] { presetClicked(radio); });
    }
    rightsLayout->addLayout(radios);
    CheckListBox1 = new QListWidget(rightsGroup);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setAccessibleName(rightsGroup->title());
    for (const RightCode &r : rights::checklist()) {
        auto *item = new QListWidgetItem(r.label, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
        // The code travels with its item, so ticks are matched by code and do not depend on the
        // label or the position in the list.
        item->setData(Qt::UserRole, r.code);
    }
    CheckListBox1->setEnabled(false);
    rightsLayout->addWidget(CheckListBox1);
    bsSkinButton1 = button(rightsGroup, QStringLiteral("全选 "), QStringLiteral("bsSkinButton1"));
    bsSkinButton2 = button(rightsGroup, QStringLiteral("反选"), QStringLiteral("bsSkinButton2"));
    bsSkinButton1->setEnabled(false);
    bsSkinButton2->setEnabled(false);
    auto *tickRow = new QHBoxLayout;
    tickRow->addStretch();
    tickRow->addWidget(bsSkinButton1);
    tickRow->addWidget(bsSkinButton2);
    rightsLayout->addLayout(tickRow);
    setRadiosEnabled(false);

    // The window's own buttons.
    bsSkinButton3 = button(this, QStringLiteral("添加新用户"), QStringLiteral("bsSkinButton3"));
    bsSkinButton4 = button(this, QStringLiteral("修改用户信息"), QStringLiteral("bsSkinButton4"));
    bsSkinButton5 = button(this, QStringLiteral("删除用户信息"), QStringLiteral("bsSkinButton5"));
    bsSkinButton6 = button(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton6"));
    const QList<QPushButton *> bottom = {bsSkinButton3, bsSkinButton4, bsSkinButton5, bsSkinButton6};
    // Left edges fall at 8, 142, 276 and 410, with gaps of 8 between the buttons; the last one
    // ends at 536, inside the width of 549.
    for (int i = 0; i < bottom.size(); ++i)
        bottom[i]->setGeometry(8 + i * 134, 396, 126, 28);

    connect(bsSkinButton1, &QPushButton::clicked, this, &Tcontroluser::bsSkinButton1Click);
    connect(bsSkinButton2, &QPushButton::clicked, this, &Tcontroluser::bsSkinButton2Click);
    connect(bsSkinButton3, &QPushButton::clicked, this, &Tcontroluser::bsSkinButton3Click);
    connect(bsSkinButton4, &QPushButton::clicked, this, &Tcontroluser::bsSkinButton4Click);
    connect(bsSkinButton5, &QPushButton::clicked, this, &Tcontroluser::bsSkinButton5Click);
    connect(bsSkinButton6, &QPushButton::clicked, this, &Tcontroluser::bsSkinButton6Click);
    connect(bsSkinButton7, &QPushButton::clicked, this, &Tcontroluser::bsSkinButton7Click);
    connect(bsSkinButton8, &QPushButton::clicked, this, &Tcontroluser::bsSkinButton8Click);
    connect(bsSkinComboBox1, &QComboBox::currentIndexChanged, this, &Tcontroluser::bsSkinComboBox1Change);

    // leaveMode touches the edits, the radios, the checklist and the buttons, so it can run only
    // when they all exist. It sets the idle state before the users are loaded for the first time.
    leaveMode();
    FormCreate();
}

Tcontroluser::~Tcontroluser()
{
    // Only the window the global still points to clears it; if a newer window has been built, its
    // pointer stays.
    if (controluser == this)
        controluser = nullptr;
}

void Tcontroluser::FormCreate()
{
    reloadUsers();
}

void Tcontroluser::reloadUsers()
{
    try {
        // When list throws, the assignment does not happen, so m_rows and the grid keep their old
        // contents and still agree with each other.
        m_rows = UserAdministration(m_db).list();
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    DBGridEh1->clearContents();
    DBGridEh1->setRowCount(int(m_rows.size()));
    int rememberedAt = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        const UserRow &u = m_rows[i];
        DBGridEh1->setItem(i, 0, new QTableWidgetItem(u.no));
        DBGridEh1->setItem(i, 1, new QTableWidgetItem(u.name));
        DBGridEh1->setItem(i, 2, new QTableWidgetItem(u.kind));
        if (!m_remembered.no.isEmpty() && u.no == m_remembered.no)
            rememberedAt = i;
    }
    // The remembered row is copied afresh, so a changed name, kind or rights text is picked up.
    // With B remembered and a new list of A, B, C, rememberedAt becomes 1 and row 1 is selected.
    // If B is gone it stays -1, and the edit and delete buttons ask for a choice again.
    if (rememberedAt >= 0) {
        m_remembered = m_rows[rememberedAt];
        DBGridEh1->selectRow(rememberedAt);
    } else {
        m_remembered = UserRow();
        DBGridEh1->clearSelection();
    }
}

void Tcontroluser::DBGridEh1CellClick(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // A copy, not a reference, so it stays valid when reloadUsers replaces m_rows.
    m_remembered = m_rows[row];
    DBGridEh1->selectRow(row);
}

void Tcontroluser::setRadiosEnabled(bool on)
{
    for (QRadioButton *radio : m_radios)
        radio->setEnabled(on);
}

void Tcontroluser::uncheckPresets()
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all radios are cleared and then restored.
    m_radioGroup->setExclusive(false);
    for (QRadioButton *radio : m_radios)
        radio->setChecked(false);
    m_radioGroup->setExclusive(true);
}

QString Tcontroluser::checkedPreset() const
{
    for (int i = 0; i < m_radios.size(); ++i)
        if (m_radios[i]->isChecked())
            return m_radioLetters[i];
    return {};
}

// Runs for a click and from checkPreset. It opens the checklist and ticks the preset's codes on
// top of those present: a preset of X and Y over ticks on Y and Z gives X, Y and Z.
void Tcontroluser::presetClicked(QRadioButton *radio)
{
    CheckListBox1->setEnabled(true);
    if (!radio->isChecked())
        return;
    // A preset only adds its ticks; it never takes one away.
    const QStringList codes = UserAdministration::presetCodes(m_radioLetters[m_radios.indexOf(radio)]);
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem *item = CheckListBox1->item(i);
        if (codes.contains(item->data(Qt::UserRole).toString()))
            item->setCheckState(Qt::Checked);
    }
}

void Tcontroluser::checkPreset(const QString &letter)
{
    // A letter that no radio stands for gives -1, and then the radios, the ticks and the list's
    // enabled state all stay as they are.
    const int i = int(m_radioLetters.indexOf(letter));
    if (i < 0)
        return;
    m_radios[i]->setChecked(true);
    // setChecked does not emit clicked, so the preset has to be applied by a direct call.
    presetClicked(m_radios[i]);
}

QSet<QString> Tcontroluser::tickedCodes() const
{
    QSet<QString> codes;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            codes.insert(CheckListBox1->item(i)->data(Qt::UserRole).toString());
    return codes;
}

// Sets each item one way or the other, so unlike a preset it also removes ticks; an empty set
// clears the whole list.
void Tcontroluser::setTicks(const QSet<QString> &codes)
{
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem *item = CheckListBox1->item(i);
        item->setCheckState(codes.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
}

void Tcontroluser::bsSkinButton1Click()
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(Qt::Checked);
}

void Tcontroluser::bsSkinButton2Click()
{
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem *item = CheckListBox1->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// Picking a kind selects the radio of its preset and adds that preset's ticks, as if the radio had
// been clicked.
void Tcontroluser::bsSkinComboBox1Change()
{
    checkPreset(UserAdministration::presetOfKind(bsSkinComboBox1->currentText()));
}

void Tcontroluser::bsSkinButton3Click()
{
    m_mode = Mode::Adding;
    bsSkinButton1->setEnabled(true);
    bsSkinButton2->setEnabled(true);
    GroupBoxNew->show();
    bsSkinButton7->setEnabled(true);
    // The number is read-only, but Enter moves on from it to the name.
    bsSkinEdit1->setFocus();
    // While a user is being added no grid click can change the remembered row. A completed save or
    // 取消 enables the grid again.
    DBGridEh1->setEnabled(false);
    setRadiosEnabled(true);
    bsSkinEdit1->clear();
    bsSkinEdit2->clear();
    bsSkinEdit3->clear();
}

void Tcontroluser::bsSkinButton4Click()
{
    if (m_remembered.no.isEmpty()) {
        msgbox::info(this, infoTitle, QStringLiteral("请先在列表中选择要修改的用户! "));
        return;
    }
    setRadiosEnabled(true);
    bsSkinButton1->setEnabled(true);
    bsSkinButton2->setEnabled(true);
    GroupBoxNew->show();
    bsSkinButton7->setEnabled(true);
    bsSkinEdit1->setText(m_remembered.no);
    bsSkinEdit2->setText(m_remembered.name);
    // The stored password is not loaded. 保存 accepts an empty field in Editing mode and passes the
    // empty text on to update, whereas a new user must have a password.
    bsSkinEdit3->clear();

    const int kind = bsSkinComboBox1->findText(m_remembered.kind);
    if (kind >= 0) {
        QSignalBlocker quiet(bsSkinComboBox1); // the preset is checked once, below
        bsSkinComboBox1->setCurrentIndex(kind);
    }
    // The preset goes first because it can only add ticks; setTicks then brings the list in line
    // with the user's stored codes. In the reverse order, preset codes the user does not hold
    // would end up ticked.
    bsSkinComboBox1Change();
    setTicks(UserAdministration::codesIn(m_remembered.rights));

    bsSkinEdit1->setFocus();
    m_mode = Mode::Editing;
    // presetClicked opens the list only when the kind leads to a radio, so it is opened here in
    // any case.
    CheckListBox1->setEnabled(true);
}

void Tcontroluser::bsSkinButton7Click()
{
    if (m_mode == Mode::Idle)
        return;
    const QString name = bsSkinEdit2->text().trimmed();
    const QString password = bsSkinEdit3->text().trimmed();
    if (name.isEmpty() || (m_mode == Mode::Adding && password.isEmpty())) {
        msgbox::plain(this, QStringLiteral("员工编号、员工姓名、员工密码都不能为空！"));
        return;
    }
    // The checked radio's letter and the ticked codes go into one rights text, which is tested
    // before anything is written.
    const QString rightsText = UserAdministration::rightsString(checkedPreset(), tickedCodes());
    if (!UserAdministration::holdsAnyCode(rightsText)) {
        msgbox::plain(this, QStringLiteral("请设置权限！"));
        return;
    }
    const QString kind = bsSkinComboBox1->currentText().trimmed();
    if (m_mode == Mode::Editing)
        saveEdit(name, kind, password, rightsText);
    else
        saveAdd(name, kind, password, rightsText);
}

void Tcontroluser::saveEdit(const QString &name, const QString &kind, const QString &password,
                            const QString &rightsText)
{
    // Number of rows updated. A database error returns early with the mode, the fields and the
    // entry box untouched, so the save can be tried again.
    int changed = 0;
    try {
        // The number loaded for editing, whatever row was clicked since.
        changed = UserAdministration(m_db).update(bsSkinEdit1->text().trimmed(), name, kind, password, rightsText);
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    // Reloaded whatever the count, so a user deleted meanwhile also leaves the grid.
    reloadUsers();
    DBGridEh1->setEnabled(true);
    if (changed == 0) {
        // Deleted meanwhile, at another workstation or in the delete dialog.
        msgbox::info(this, infoTitle, QStringLiteral("该用户已不存在，修改没有保存! "));
    } else {
        msgbox::info(this, infoTitle, QStringLiteral("修改成功! "));
    }
    GroupBoxNew->hide();
    leaveMode();
}

void Tcontroluser::saveAdd(const QString &name, const QString &kind, const QString &password,
                           const QString &rightsText)
{
    // Emptied so that no number is shown if add fails; the mode then stays Adding and 保存 can be
    // pressed again. On success the field shows the number add returned until leaveMode clears it.
    bsSkinEdit1->clear();
    try {
        bsSkinEdit1->setText(UserAdministration(m_db).add(name, kind, password, rightsText));
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    reloadUsers();
    DBGridEh1->setEnabled(true);
    msgbox::info(this, infoTitle, QStringLiteral("添加成功! "));
    leaveMode();
}

// Ends adding or editing; in Idle bsSkinButton7Click returns at once. Showing or hiding the entry
// box and enabling the grid are left to the callers.
void Tcontroluser::leaveMode()
{
    bsSkinEdit1->clear();
    bsSkinEdit2->clear();
    bsSkinEdit3->clear();
    uncheckPresets();
    CheckListBox1->setEnabled(false);
    m_mode = Mode::Idle;
    bsSkinButton1->setEnabled(false);
    bsSkinButton2->setEnabled(false);
    // Nothing to save until 添加新用户 or 修改用户信息 again.
    bsSkinButton7->setEnabled(false);
}

// Drops the entry without touching the database. m_remembered is kept, so 修改用户信息 can open the same
// user again, and the text left in the hidden fields is cleared or overwritten when the next entry
// begins.
void Tcontroluser::bsSkinButton8Click()
{
    GroupBoxNew->hide();
    DBGridEh1->setEnabled(true);
    setRadiosEnabled(false);
    CheckListBox1->setEnabled(false);
    bsSkinButton1->setEnabled(false);
    bsSkinButton2->setEnabled(false);
    bsSkinButton7->setEnabled(false);
    m_mode = Mode::Idle;
}

void Tcontroluser::bsSkinButton5Click()
{
    if (m_remembered.no.isEmpty()) {
        msgbox::info(this, infoTitle, QStringLiteral("请先在列表中选择要删除的用户! "));
        return;
    }
    Tcontrolmodify dialog(m_db, m_remembered, this);
    // The deleted user is missing from the new list, so reloadUsers also forgets him as the
    // remembered row.
    if (modal::exec(dialog) == QDialog::Accepted)
        reloadUsers();
}

void Tcontroluser::bsSkinButton6Click()
{
    close();
}
