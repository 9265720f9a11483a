/*
 * Provides one form for adding a model, changing one and adding one to an interchange group, plus
 * a window that shows a drawing's picture. The mode given to TModelDialog sets its title, its
 * starting values and what happens after saving; the three small subclasses only fix that mode. OK
 * runs save, which checks the numbers and hands the typed row to ModelCatalogue, and the form is
 * reset or closed only when that succeeded. An event filter on the edits adds the Enter order and
 * the double-click pickers.
 */
#include "ModelDialogs.h"

#include "ConversionText.h"
#include "FailureCause.h"
#include "FocusMoves.h"
#include "Frm_lookup_picker.h"
#include "MessageService.h"
#include "NumberText.h"
#include "Sql.h"
#include "Tdm.h"
#include "TypedNumber.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString numberDefault = QStringLiteral("0.00");

// One line of the form. An empty unit means that no unit label is placed.
struct EditField {
    ModelColumn column;
    const char *label;
    const char *unit;
};

// The edits in the order of the form.
const EditField editFields[] = {
    {ModelColumn::XH, "型 号", ""},       {ModelColumn::NJ, "内 径", "(mm)"},   {ModelColumn::WJ, "外 径", "(mm)"},
    {ModelColumn::K, "宽 度", "(mm)"},    {ModelColumn::PP, "品 牌", ""},       {ModelColumn::JG, "含税价", ""},
    {ModelColumn::BHSJG, "不含税价", ""}, {ModelColumn::WB, "币 种", ""},       {ModelColumn::QT, "其它尺寸", ""},
    {ModelColumn::ZL, "重 量", "(Kg)"},   {ModelColumn::BZ, "备注信息", ""},    {ModelColumn::ZLBH, "图 号", ""},
};

// These edits are read-only for the keyboard and filled by a picker on double-click.
bool isPickedColumn(ModelColumn column)
{
    return column == ModelColumn::PP || column == ModelColumn::WB || column == ModelColumn::ZLBH;
}

// Tells which keys pass without a beep in a number edit: digits, the point, Backspace, Enter and
// keys that type no text. A minus sign or a comma beeps.
bool isNumberKey(const QKeyEvent *key)
{
    const QString text = key->text();
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return true;
    if (text.isEmpty())
        return true; // arrows, shift and the like type nothing
    return text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.'));
}

} // namespace

// Remembered is the row being replaced in Modify mode and the source of group and drawing number
// in AddToGroup mode; Add mode passes an empty row.
TModelDialog::TModelDialog(Mode mode, Database &db, const ModelRow &remembered, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_db(db)
    , m_remembered(remembered)
{
    switch (mode) {
    case Mode::Add:
        setObjectName(QStringLiteral("AddModel_Frm"));
        setWindowTitle(QStringLiteral("添加型号"));
        setWindowFlag(Qt::Tool);
        break;
    case Mode::Modify:
        setObjectName(QStringLiteral("AddModify_Frm"));
        setWindowTitle(QStringLiteral("修改型号"));
        break;
    case Mode::AddToGroup:
        setObjectName(QStringLiteral("AddChangeModel_Frm"));
        setWindowTitle(QStringLiteral("添加对换型号"));
        setWindowFlag(Qt::Tool);
        break;
    }

    auto *fields = new QGridLayout;
    int row = 0;
    for (const EditField &def : editFields) {
        auto *label = new QLabel(QString::fromUtf8(def.label));
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("edit") + modelColumnName(def.column));
        edit->setAccessibleName(label->text());
        label->setBuddy(edit);
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        if (*def.unit)
            fields->addWidget(new QLabel(QString::fromUtf8(def.unit)), row, 2);
        if (isPickedColumn(def.column))
            edit->setReadOnly(true);
        // Sends key presses and double-clicks of the edit through eventFilter, which finds the
        // column again by looking the edit up in m_edits.
        edit->installEventFilter(this);
        m_edits.insert(def.column, edit);
        ++row;
    }
    // The way Enter moves through the form. BZ is left out, so Enter in ZL goes straight to ZLBH;
    // eventFilter treats BZ separately.
    m_enterOrder = {ModelColumn::XH, ModelColumn::NJ, ModelColumn::WJ, ModelColumn::K,  ModelColumn::PP, ModelColumn::JG,
                    ModelColumn::BHSJG, ModelColumn::WB, ModelColumn::QT, ModelColumn::ZL, ModelColumn::ZLBH};

    auto *okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Keeps a dialog button from becoming the default one, so Enter in an edit does not press it;
    // saving by Enter is left to eventFilter.
    for (QPushButton *b : {okButton, cancelButton})
        b->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &TModelDialog::okButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &TModelDialog::cancelButtonClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Defaults go in first; the steps below overwrite only where the remembered row has text, so
    // an empty number still shows "0.00".
    resetEdits(true);
    if (mode == Mode::Modify) {
        for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
            if (!remembered.value(it.key()).isEmpty())
                it.value()->setText(remembered.value(it.key()));
    } else if (mode == Mode::AddToGroup && !remembered.value(ModelColumn::ZLBH).isEmpty()) {
        m_edits[ModelColumn::ZLBH]->setText(remembered.value(ModelColumn::ZLBH));
    }
}

// Number edits go back to "0.00" and the others are emptied. With false the drawing number stays,
// which suits adding several models to one group.
void TModelDialog::resetEdits(bool drawingNumberToo)
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        if (it.key() == ModelColumn::ZLBH && !drawingNumberToo)
            continue;
        if (isNumberColumn(it.key()))
            it.value()->setText(numberDefault);
        else
            it.value()->clear();
    }
}

// There is no edit for ID, so it stays empty here; the catalogue supplies the group number itself.
ModelRow TModelDialog::typedRow() const
{
    ModelRow row;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        row.set(it.key(), it.value()->text());
    return row;
}

// Returns true only once the row is stored. Each failure is reported here, so the caller has
// nothing more to show, and the form keeps what was typed.
bool TModelDialog::save()
{
    const auto refuse = [this](const QString &cause) {
        msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("执行保存操作失败! \n") + conversion::causeLine(cause),
                     msgbox::Icon::Information);
    };
    // A size or price is taken as the line dialogs take numbers; the first
    // one refused gets the focus, and nothing is stored.
    for (const EditField &def : editFields) {
        QLineEdit *edit = m_edits.value(def.column);
        if (!isNumberColumn(def.column))
            continue;
        const QString why = typednumber::cause(edit->text(), typednumber::Kind::Decimal);
        if (why.isEmpty())
            continue;
        refuse(why);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    ModelCatalogue catalogue(m_db);
    try {
        switch (m_mode) {
        case Mode::Add:
            catalogue.addModel(typedRow());
            break;
        case Mode::AddToGroup:
            catalogue.addToGroup(m_remembered.value(ModelColumn::ID), typedRow());
            break;
        case Mode::Modify: {
            // Copied first because the next line overwrites m_remembered, while the signal needs
            // both the old and the new row.
            const ModelRow before = m_remembered;
            // If replace throws, the assignment does not happen and m_remembered still names the
            // row in the table. After success it holds the stored row, so pressing OK again
            // replaces that one. The signal follows only after the commit.
            m_remembered = catalogue.replace(before, typedRow());
            emit modelReplaced(before, m_remembered);
            break;
        }
        }
    } catch (const NotANumber &e) {
        // A second net for numbers: the catalogue parses them again and may still refuse one.
        refuse(e.cause());
        return false;
    } catch (const DbError &e) {
        msgbox::info(this, QStringLiteral("系统信息"), withFailureCause(QStringLiteral("执行保存操作失败! "), e),
                     msgbox::Icon::Information);
        return false;
    }
    return true;
}

// Add and AddToGroup ask whether to go on, and close on no. Modify reports success and stays open
// on the row it has just stored.
void TModelDialog::okButtonClick()
{
    if (!save())
        return;
    switch (m_mode) {
    case Mode::Add:
        if (msgbox::question(this, QStringLiteral("提示"), QStringLiteral("成功保存数据,是否继续添加新记录？")))
            resetEdits(true);
        else
            close();
        break;
    case Mode::AddToGroup:
        // Passing false keeps the drawing number for the next model of the group.
        if (msgbox::question(this, QStringLiteral("提示"), QStringLiteral("添加成功数据,是否继续添加新记录？")))
            resetEdits(false);
        else
            close();
        break;
    case Mode::Modify:
        msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("执行修改操作成功! "), msgbox::Icon::Information);
        break;
    }
}

void TModelDialog::cancelButtonClick()
{
    close();
}

// A picker left without a choice returns nothing, and the edit then keeps its text. Columns
// without a picker fall through to the same result.
void TModelDialog::pickInto(ModelColumn column)
{
    std::optional<QString> value;
    switch (column) {
    case ModelColumn::PP:
        value = Tcompany::pick(m_db, this);
        break;
    case ModelColumn::WB:
        // The currency picker returns a record; only its coin text goes into the edit.
        if (const std::optional<PickedCurrency> currency = Tcoin::pick(m_db, this))
            value = currency->coin;
        break;
    case ModelColumn::ZLBH:
        // The drawing number cannot be picked again when modifying, so a double-click there
        // changes nothing.
        if (m_mode != Mode::Modify)
            value = TBearingModel_Frm::pick(m_db, this);
        break;
    default:
        break;
    }
    if (value)
        m_edits[column]->setText(value->trimmed());
}

bool TModelDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // An unknown edit gets XH as the fallback column. The next test compares the edit stored for
    // that column with the watched object, so foreign objects go to the base class.
    const ModelColumn column = m_edits.key(edit, ModelColumn::XH);
    if (!edit || m_edits.value(column) != edit)
        return QDialog::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonDblClick && isPickedColumn(column)) {
        pickInto(column);
        // Handled here, so the edit does not also react by selecting a word.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isNumberColumn(column) && !isNumberKey(key))
            QApplication::beep(); // the character still goes in
        // Enter saves from ZLBH, and elsewhere moves to the next edit in m_enterOrder: from K it
        // goes to PP. In BZ it moves to ZLBH, except in Modify mode, where the focus stays.
        if (focus::isEnter(event)) {
            if (column == ModelColumn::ZLBH) {
                okButtonClick();
            } else if (column == ModelColumn::BZ) {
                if (m_mode != Mode::Modify)
                    focus::moveTo(m_edits[ModelColumn::ZLBH]);
            } else {
                const qsizetype at = m_enterOrder.indexOf(column);
                if (at >= 0 && at + 1 < m_enterOrder.size())
                    focus::moveTo(m_edits[m_enterOrder[at + 1]]);
            }
            // Enter is swallowed even when the focus did not move, so it does not reach the
            // dialog's own key handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TAddModel_Frm::TAddModel_Frm(QWidget *parent)
    : TAddModel_Frm(dm->Database1, parent)
{
}

// Nothing is remembered in Add mode; the catalogue issues a new group number when saving.
TAddModel_Frm::TAddModel_Frm(Database &db, QWidget *parent)
    : TModelDialog(Mode::Add, db, ModelRow(), parent)
{
}

TAddModify_Frm::TAddModify_Frm(const ModelRow &remembered, QWidget *parent)
    : TAddModify_Frm(dm->Database1, remembered, parent)
{
}

TAddModify_Frm::TAddModify_Frm(Database &db, const ModelRow &remembered, QWidget *parent)
    : TModelDialog(Mode::Modify, db, remembered, parent)
{
}

TAddChangeModel_Frm::TAddChangeModel_Frm(const ModelRow &remembered, QWidget *parent)
    : TAddChangeModel_Frm(dm->Database1, remembered, parent)
{
}

// From the remembered row this mode uses the ID, as the group to join, and the drawing number, as
// a first value.
TAddChangeModel_Frm::TAddChangeModel_Frm(Database &db, const ModelRow &remembered, QWidget *parent)
    : TModelDialog(Mode::AddToGroup, db, remembered, parent)
{
}

// Shows the picture that belongs to a drawing number and records in m_hasPicture whether one was
// loaded.
TModelPicture_Frm::TModelPicture_Frm(const QString &drawingNo, QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("ModelPicture_Frm"));
    setWindowTitle(QStringLiteral("图片显示"));
    setSizeGripEnabled(true);
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setAlignment(Qt::AlignCenter);
    // A missing or unreadable picture leaves the image empty.
    const QString path = ModelCatalogue::picturePath(drawingNo);
    QPixmap picture;
    // The path is relative, so the file is looked for under the working directory.
    if (!path.isEmpty() && picture.load(path)) {
        image->setPixmap(picture);
        m_hasPicture = true;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image);
    // The window takes the picture's size but at least 200 by 150: a picture of 640 by 100 opens
    // at 640 by 150. Without a picture it opens at 320 by 240.
    resize(m_hasPicture ? picture.size().expandedTo(QSize(200, 150)) : QSize(320, 240));
}
