// The field and index pages of the wizard (pages 4 and 5).
#include "wizard/Frm_Upsizing.h"

#include "MessageService.h"
#include "core/EngineError.h"
#include "core/VessmarkTexts.h"
#include "wizard/WizardWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vess {

using wizardui::named;
using wizardui::selectedRows;

namespace {

// Makes a read-only box for the source side. It stays enabled, so its text can still be selected
// and copied, and the background colour sets it apart from the editable target boxes.
QLineEdit *sourceBox(const char *name, QWidget *parent)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
    return box;
}

// The flag is inverted: true disables the control. FldTgtMinMaxDefEditExit relies on this state,
// because it ignores a box that is disabled.
void setGrey(QWidget *control, bool grey)
{
    control->setEnabled(!grey);
}

} // namespace

// Creates the controls of page 4 and stores them in the members that the other field methods
// dereference, so it has to run before any of them. The handlers are connected last, so filling
// the controls here cannot trigger them. The type box gets no items here, yet FldNameLBoxClick
// later looks up a type in it by item data.
QWidget *TUpsizingForm::buildFieldsPage()
{
    auto *page = new QWidget;
    FldNameLBox = named(new QListWidget(page), "FldNameLBox");
    FldSrcTblNameEdit = sourceBox("FldSrcTblNameEdit", page);
    FldSrcTypeEdit = sourceBox("FldSrcTypeEdit", page);
    FldSrcReqEdit = sourceBox("FldSrcReqEdit", page);
    FldSrcMinEdit = sourceBox("FldSrcMinEdit", page);
    FldSrcMaxEdit = sourceBox("FldSrcMaxEdit", page);
    FldSrcDefEdit = sourceBox("FldSrcDefEdit", page);
    FldTgtTblNameEdit = named(new QLineEdit(page), "FldTgtTblNameEdit");
    FldTgtNameEdit = named(new QLineEdit(page), "FldTgtNameEdit");
    FldTgtTypeCBox = named(new QComboBox(page), "FldTgtTypeCBox");
    FldTgtReqCBox = named(new QComboBox(page), "FldTgtReqCBox");
    // The order matters: index 1 means required. FldTgtReqCBoxChange tests for item 1, and
    // FldNameLBoxClick selects index 1 for a required field.
    FldTgtReqCBox->addItems({text(5102), text(5101)});
    FldTgtMinEdit = named(new QLineEdit(page), "FldTgtMinEdit");
    FldTgtMaxEdit = named(new QLineEdit(page), "FldTgtMaxEdit");
    FldTgtDefEdit = named(new QLineEdit(page), "FldTgtDefEdit");

    // Rows of label, source box and target control; names for assistive
    // technology say which side a box is on.
    auto *grid = new QGridLayout;
    auto *sourceHead = named(new QLabel(text(1609), page), "FldSourceLbl");
    auto *targetHead = named(new QLabel(text(1610), page), "FldTargetLbl");
    grid->addWidget(sourceHead, 0, 1);
    grid->addWidget(targetHead, 0, 2);
    // The table copies the pointers, so it must come after all the boxes have been created. A null
    // source leaves the middle cell of that row empty.
    const struct {
        int id;
        const char *name;
        QWidget *source;
        QWidget *target;
    } rows[] = {
        {1601, "FldTblNameLbl", FldSrcTblNameEdit, FldTgtTblNameEdit},
        {1603, "FldFldNameLbl", nullptr, FldTgtNameEdit},
        {1604, "FldFldTypeLbl", FldSrcTypeEdit, FldTgtTypeCBox},
        {1605, "FldReqLbl", FldSrcReqEdit, FldTgtReqCBox},
        {1606, "FldMinValLbl", FldSrcMinEdit, FldTgtMinEdit},
        {1607, "FldMaxValLbl", FldSrcMaxEdit, FldTgtMaxEdit},
        {1608, "FldDefaultLbl", FldSrcDefEdit, FldTgtDefEdit},
    };
    // Grid row 0 already holds the two column heads.
    int r = 1;
    for (const auto &row : rows) {
        auto *label = named(new QLabel(text(row.id), page), row.name);
        label->setBuddy(row.target);
        // The label keeps its colon on screen. The accessible name drops it and puts the column
        // head in front, so that the source and target boxes of one row are told apart.
        const QString caption = text(row.id).remove(QLatin1Char(':'));
        if (row.source) {
            row.source->setAccessibleName(text(1609) + QLatin1Char(' ') + caption);
            grid->addWidget(row.source, r, 1);
        }
        row.target->setAccessibleName(text(1610) + QLatin1Char(' ') + caption);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.target, r, 2);
        ++r;
    }
    auto *fieldsLabel = named(new QLabel(text(1602), page), "FldSrcFldsLbl");
    fieldsLabel->setBuddy(FldNameLBox);
    FldNameLBox->setAccessibleName(text(1602));
    auto *left = new QVBoxLayout;
    left->addWidget(fieldsLabel);
    left->addWidget(FldNameLBox, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(grid, 3);
    auto *help = named(new QLabel(text(1600), page), "FldHelpLbl");
    help->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(help);
    layout->addLayout(body, 1);

    // currentRowChanged also fires when code changes the row, and it passes -1 when the list is
    // emptied, so the slot has to cope with having no row. The combo boxes use activated instead,
    // which only a user's choice emits. Setting their index while a field is being shown therefore
    // writes nothing back to the mapping.
    connect(FldNameLBox, &QListWidget::currentRowChanged, this, &TUpsizingForm::FldNameLBoxClick);
    connect(FldTgtTblNameEdit, &QLineEdit::editingFinished, this, &TUpsizingForm::commitTableName);
    connect(FldTgtNameEdit, &QLineEdit::editingFinished, this, &TUpsizingForm::commitFieldName);
    connect(FldTgtTypeCBox, &QComboBox::activated, this, &TUpsizingForm::FldTgtTypeCBoxChange);
    connect(FldTgtReqCBox, &QComboBox::activated, this, &TUpsizingForm::FldTgtReqCBoxChange);
    const std::pair<QLineEdit *, CheckValue> values[] = {
        {FldTgtMinEdit, CheckValue::Minimum}, {FldTgtMaxEdit, CheckValue::Maximum}, {FldTgtDefEdit, CheckValue::Default}};
    // The captures copy the pointer and the enum value, since the lambdas outlive this local array
    // and the loop variables.
    for (const auto &[box, which] : values)
        connect(box, &QLineEdit::editingFinished, this, [this, box = box, which = which] { FldTgtMinMaxDefEditExit(box, which); });
    return page;
}

// Shows the state of a field without usable checks: the placeholder in every check box on both
// sides, and the target controls disabled. It touches only the controls; the mapping is left to
// the caller.
void TUpsizingForm::clearCheckControls()
{
    for (QLineEdit *box : {FldSrcReqEdit, FldSrcMinEdit, FldSrcMaxEdit, FldSrcDefEdit, FldTgtMinEdit, FldTgtMaxEdit, FldTgtDefEdit})
        box->setText(text(txt::NotApplicable));
    FldTgtReqCBox->setCurrentIndex(0);
    // The element type is spelled out because a list mixing QComboBox and QLineEdit pointers has
    // no common type to deduce.
    for (QWidget *control : std::initializer_list<QWidget *>{FldTgtReqCBox, FldTgtMinEdit, FldTgtMaxEdit, FldTgtDefEdit})
        setGrey(control, true);
}

// Shows the field of the current list row. It first saves a pending name edit, then fills type and
// name, and then decides whether the check controls apply. They are cleared if either side has no
// check entry or the field does not allow checks; otherwise they are enabled and filled.
void TUpsizingForm::FldNameLBoxClick()
{
    // An edit in the name box belongs to the field shown until now.
    commitFieldName();
    const int i = FldNameLBox->currentRow();
    // Must follow the commit above, which still needs the former field. With no current row this
    // becomes -1, and later calls of commitFieldName return at once.
    m_shownField = i;
    if (i < 0 || CurrentTable >= m_schema.TableCount)
        return;
    const TTableMapping &m = m_schema.TableMappings.at(CurrentTable);
    FldSrcTypeEdit->setText(m_editor.sourceTypeName(CurrentTable, i));
    // findData gives -1 for a type that is not in the box, which leaves the box with no selection.
    FldTgtTypeCBox->setCurrentIndex(FldTgtTypeCBox->findData(m.TgtFields.at(i).type));
    FldTgtNameEdit->setText(m.TgtFields.at(i).name);

    // The schema calls count fields from 1 while the list and the editor count from 0, so row 0 is
    // looked up as field 1.
    CurrentCheck = m_schema.FindCheck(CurrentTable, i + 1);
    const int target = m_editor.targetCheck(CurrentTable, i);
    if (CurrentCheck < 0 || target < 0) {
        clearCheckControls();
        return;
    }
    // Here a check entry exists but the field does not allow it, so besides clearing the controls
    // the entry is dropped through the editor.
    if (!m_schema.FieldAllowsChecks(CurrentTable, i + 1)) {
        clearCheckControls();
        m_editor.dropChecks(CurrentTable, i);
        return;
    }
    for (QWidget *control : std::initializer_list<QWidget *>{FldTgtReqCBox, FldTgtMinEdit, FldTgtMaxEdit, FldTgtDefEdit})
        setGrey(control, false);
    const CheckDesc &source = m.SrcChecks.at(CurrentCheck);
    FldSrcReqEdit->setText(text(source.required ? 5101 : 5102));
    // Two cases end in the placeholder: the source has no such value, or the value has no text
    // form for this field.
    const auto sourceValue = [&](bool has, const QString &value) {
        const auto shown = has ? m_editor.CheckValueToText(CurrentTable, i, value) : std::nullopt;
        return shown ? *shown : text(txt::NotApplicable);
    };
    FldSrcMinEdit->setText(sourceValue(source.hasMinimum, source.minimum));
    FldSrcMaxEdit->setText(sourceValue(source.hasMaximum, source.maximum));
    FldSrcDefEdit->setText(sourceValue(source.hasDefault, source.defaultValue));
    const CheckDesc &check = m.TgtChecks.at(target);
    FldTgtReqCBox->setCurrentIndex(check.required ? 1 : 0);
    // The tuples hold copies of the values, so the loop does not read from the mapping while
    // setCheckValue may be changing it.
    const std::tuple<QLineEdit *, CheckValue, bool, QString> values[] = {
        {FldTgtMinEdit, CheckValue::Minimum, check.hasMinimum, check.minimum},
        {FldTgtMaxEdit, CheckValue::Maximum, check.hasMaximum, check.maximum},
        {FldTgtDefEdit, CheckValue::Default, check.hasDefault, check.defaultValue}};
    for (const auto &[box, which, has, value] : values) {
        const auto shown = has ? m_editor.CheckValueToText(CurrentTable, i, value) : std::nullopt;
        // A target value that is absent or cannot be shown is passed to the editor as an empty
        // text, matching the empty box the user sees.
        if (!shown)
            m_editor.setCheckValue(CurrentTable, i, which, QString());
        box->setText(shown.value_or(QString()));
        // Remembers the text to restore when a later edit is refused. If 10 is shown and the user
        // types something the editor rejects, FldTgtMinMaxDefEditExit puts 10 back.
        box->setProperty("accepted", box->text());
    }
}

// Runs when editing of the table name ends. The page test ignores the signal while another page is
// current, and an unchanged name never reaches the editor. The editor answers with an empty string
// on success, or with the reason for refusing.
void TUpsizingForm::commitTableName()
{
    if (m_page != FieldsPage || CurrentTable >= m_schema.TableCount)
        return;
    const QString name = FldTgtTblNameEdit->text();
    const QString current = m_schema.TableMappings.at(CurrentTable).TgtDisplayName;
    if (name == current)
        return;
    const QString refused = m_editor.setTableName(CurrentTable, name);
    if (refused.isEmpty())
        return;
    // The old name goes back before the message opens. The box takes the focus, which can end the
    // edit a second time; by then the text equals the current name and that nested call returns
    // early.
    FldTgtTblNameEdit->setText(current);
    msgbox::info(this, text(txt::Title), refused, msgbox::Icon::Warning);
}

// Saves the name to m_shownField, not to the list's current row, because FldNameLBoxClick calls
// this after the list has moved. Going from row 2 to row 5, currentRow() is already 5 while the
// typed name still belongs to field 2.
void TUpsizingForm::commitFieldName()
{
    if (m_shownField < 0 || CurrentTable >= m_schema.TableCount
        || m_shownField >= m_schema.TableMappings.at(CurrentTable).TgtFields.size())
        return;
    const QString name = FldTgtNameEdit->text();
    const QString current = m_schema.TableMappings.at(CurrentTable).TgtFields.at(m_shownField).name;
    if (name == current)
        return;
    const QString refused = m_editor.setFieldName(CurrentTable, m_shownField, name);
    if (refused.isEmpty())
        return;
    FldTgtNameEdit->setText(current);
    msgbox::info(this, text(txt::Title), refused, msgbox::Icon::Warning);
}

// The type code is stored as the item's data, so the position of an entry in the box carries no
// meaning.
void TUpsizingForm::FldTgtTypeCBoxChange(int item)
{
    const int field = FldNameLBox->currentRow();
    if (field < 0 || item < 0)
        return;
    m_editor.setFieldType(CurrentTable, field, FldTgtTypeCBox->itemData(item).toInt());
}

void TUpsizingForm::FldTgtReqCBoxChange(int item)
{
    const int field = FldNameLBox->currentRow();
    if (field >= 0)
        m_editor.setRequired(CurrentTable, field, item == 1);
}

// Shared by the minimum, maximum and default boxes; which tells the editor the value meant. An
// accepted text becomes the new fallback, and a refused one is replaced by the last accepted text.
void TUpsizingForm::FldTgtMinMaxDefEditExit(QLineEdit *box, CheckValue which)
{
    const int field = FldNameLBox->currentRow();
    // A disabled box holds the placeholder, which must not be stored as a value.
    if (field < 0 || !box->isEnabled())
        return;
    if (m_editor.setCheckValue(CurrentTable, field, which, box->text())) {
        box->setProperty("accepted", box->text());
        return;
    }
    // A value the field cannot hold: the former text returns.
    box->setText(box->property("accepted").toString());
    // Returns the user to the box to try again; the beep is the only notice of the refusal.
    box->setFocus();
    QApplication::beep();
}

// Builds page 5: the index name and its origin on top, the table's fields on the left and the key
// fields on the right. As on the field page, the members set here must exist before the index
// methods run.
QWidget *TUpsizingForm::buildIndexesPage()
{
    auto *page = new QWidget;
    IdxTgtNameEdit = named(new QLineEdit(page), "IdxTgtNameEdit");
    IdxOriginMemo = named(new QTextEdit(page), "IdxOriginMemo");
    IdxOriginMemo->setReadOnly(true);
    IdxOriginMemo->setMaximumHeight(48);
    IdxLeftLBox = named(new QListWidget(page), "IdxLeftLBox");
    IdxRightLBox = named(new QListWidget(page), "IdxRightLBox");
    // Several rows can be selected, and the add and remove buttons act on all of them.
    // moveKeyField insists on exactly one.
    for (QListWidget *list : {IdxLeftLBox, IdxRightLBox})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The accessible name is given separately from the caption, so assistive technology announces
    // the action whatever the caption shows.
    const auto make = [page](int id, const char *name, const QString &accessible) {
        auto *b = named(new QPushButton(text(id), page), name);
        b->setAccessibleName(accessible);
        return b;
    };
    IdxIncBtn = make(1804, "IdxIncBtn", QStringLiteral("Add field to key"));
    IdxIncAllBtn = make(1805, "IdxIncAllBtn", QStringLiteral("Add all fields to key"));
    IdxExcBtn = make(1806, "IdxExcBtn", QStringLiteral("Remove field from key"));
    IdxExcAllBtn = make(1807, "IdxExcAllBtn", QStringLiteral("Remove all fields from key"));
    IdxUpBtn = named(new QPushButton(QStringLiteral("\u25B2"), page), "IdxUpBtn");
    IdxUpBtn->setAccessibleName(QStringLiteral("Move key field up"));
    IdxDownBtn = named(new QPushButton(QStringLiteral("\u25BC"), page), "IdxDownBtn");
    IdxDownBtn->setAccessibleName(QStringLiteral("Move key field down"));

    auto *top = new QGridLayout;
    // Ties a label to its control in both ways: as buddy for keyboard access, and as the control's
    // accessible name without the colon.
    const auto label = [page](int id, const char *name, QWidget *buddy) {
        auto *l = named(new QLabel(text(id), page), name);
        l->setBuddy(buddy);
        buddy->setAccessibleName(text(id).remove(QLatin1Char(':')));
        return l;
    };
    top->addWidget(label(1800, "IdxNameLbl", IdxTgtNameEdit), 0, 0);
    top->addWidget(IdxTgtNameEdit, 0, 1);
    top->addWidget(label(1801, "IdxOriginLbl", IdxOriginMemo), 1, 0);
    top->addWidget(IdxOriginMemo, 1, 1);
    QVBoxLayout *middle = wizardui::buttonColumn({IdxIncBtn, IdxIncAllBtn, IdxExcBtn, IdxExcAllBtn});
    QVBoxLayout *order = wizardui::buttonColumn({IdxUpBtn, IdxDownBtn});
    auto *lists = new QGridLayout;
    lists->addWidget(label(1802, "IdxLeftLbl", IdxLeftLBox), 0, 0);
    lists->addWidget(label(1803, "IdxRigthLbl", IdxRightLBox), 0, 2);
    lists->addWidget(IdxLeftLBox, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(IdxRightLBox, 1, 2);
    lists->addLayout(order, 1, 3);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(lists, 1);

    connect(IdxTgtNameEdit, &QLineEdit::editingFinished, this, &TUpsizingForm::commitIndexName);
    connect(IdxIncBtn, &QPushButton::clicked, this, &TUpsizingForm::IdxIncBtnClick);
    connect(IdxLeftLBox, &QListWidget::itemDoubleClicked, this, &TUpsizingForm::IdxIncBtnClick);
    connect(IdxExcBtn, &QPushButton::clicked, this, &TUpsizingForm::IdxExcBtnClick);
    connect(IdxRightLBox, &QListWidget::itemDoubleClicked, this, &TUpsizingForm::IdxExcBtnClick);
    connect(IdxIncAllBtn, &QPushButton::clicked, this, &TUpsizingForm::IdxIncAllBtnClick);
    connect(IdxExcAllBtn, &QPushButton::clicked, this, &TUpsizingForm::IdxExcAllBtnClick);
    // clicked carries a checked flag, which a direct connection to moveKeyField would pass as the
    // direction. The lambdas fix the direction instead.
    connect(IdxUpBtn, &QPushButton::clicked, this, [this] { moveKeyField(true); });
    connect(IdxDownBtn, &QPushButton::clicked, this, [this] { moveKeyField(false); });
    // A plain click changes only the selection, so false is passed and the index is not written
    // again.
    connect(IdxLeftLBox, &QListWidget::itemClicked, this, [this] { UpdateIndexButtons(false); });
    connect(IdxRightLBox, &QListWidget::itemClicked, this, [this] { UpdateIndexButtons(false); });
    return page;
}

// Loads index k of the current table into the page and makes it the target of later edits through
// CurrentIndex. CurrentTable and k must both be valid, as neither is checked before at() is
// called.
void TUpsizingForm::ShowIndexPage(int k)
{
    const TTableMapping &m = m_schema.TableMappings.at(CurrentTable);
    CurrentIndex = k;
    IndexCount = int(m.TgtIndexes.size());
    // Appends to the title as it stands, so the caller has to set a fresh title first; otherwise
    // table names would pile up.
    setWindowTitle(windowTitle() + m.TgtDisplayName);
    m_indexLists = {};
    for (const FieldDesc &f : m.TgtFields)
        m_indexLists.fields << f.name;
    const IndexDesc &ix = m.TgtIndexes.at(k);
    IdxTgtNameEdit->setText(m_editor.indexName(CurrentTable, k));
    // Each branch sets its own colour, since the grey of a former index could otherwise carry over
    // to a real expression.
    if (!ix.keyExpression.isEmpty()) {
        IdxOriginMemo->setTextColor(palette().color(QPalette::Text));
        IdxOriginMemo->setPlainText(ix.keyExpression);
    } else {
        IdxOriginMemo->setTextColor(Qt::gray);
        IdxOriginMemo->setPlainText(text(txt::NotApplicable));
    }
    // Key fields are numbered from 1. Numbers outside the field list and repeated names are
    // skipped and the order is kept: with three fields, 2, 5, 2 yields just the second field's
    // name.
    for (int number : ix.keyFields)
        if (number >= 1 && number <= m.TgtFields.size() && !m_indexLists.key.contains(m.TgtFields.at(number - 1).name))
            m_indexLists.key << m.TgtFields.at(number - 1).name;
    showIndexLists(0, -1);
}

// Works like commitTableName, but on the index that ShowIndexPage last made current. The old name
// is likewise restored before the message can take the focus.
void TUpsizingForm::commitIndexName()
{
    if (m_page != IndexesPage || CurrentTable >= m_schema.TableCount)
        return;
    const QString current = m_editor.indexName(CurrentTable, CurrentIndex);
    const QString name = IdxTgtNameEdit->text();
    if (name == current)
        return;
    const QString refused = m_editor.setIndexName(CurrentTable, CurrentIndex, name);
    if (refused.isEmpty())
        return;
    IdxTgtNameEdit->setText(current);
    msgbox::info(this, text(txt::Title), refused, msgbox::Icon::Warning);
}

// Redraws both lists from m_indexLists, which holds the real state; the widgets are only its view.
// A row of -1 or past the end selects nothing, and UpdateIndexButtons then falls back to the first
// row.
void TUpsizingForm::showIndexLists(int leftSelect, int rightSelect)
{
    IdxLeftLBox->clear();
    IdxLeftLBox->addItems(m_indexLists.fields);
    IdxRightLBox->clear();
    IdxRightLBox->addItems(m_indexLists.key);
    if (leftSelect >= 0 && leftSelect < IdxLeftLBox->count())
        IdxLeftLBox->setCurrentRow(leftSelect, QItemSelectionModel::ClearAndSelect);
    if (rightSelect >= 0 && rightSelect < IdxRightLBox->count())
        IdxRightLBox->setCurrentRow(rightSelect, QItemSelectionModel::ClearAndSelect);
}

// Called after each change to the lists, with apply true to store the key as well. Moving up or
// down needs at least two key fields, the other buttons just one entry in their list.
void TUpsizingForm::UpdateIndexButtons(bool apply)
{
    IdxIncBtn->setEnabled(IdxLeftLBox->count() > 0);
    IdxIncAllBtn->setEnabled(IdxLeftLBox->count() > 0);
    IdxExcBtn->setEnabled(IdxRightLBox->count() > 0);
    IdxExcAllBtn->setEnabled(IdxRightLBox->count() > 0);
    IdxUpBtn->setEnabled(IdxRightLBox->count() > 1);
    IdxDownBtn->setEnabled(IdxRightLBox->count() > 1);
    // Gives each filled list a selection, so that the next press of a button has a row to work on.
    for (QListWidget *list : {IdxLeftLBox, IdxRightLBox})
        if (list->count() > 0 && list->selectedItems().isEmpty())
            list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    // With apply false the editor is not called at all. A false result from it brings up the
    // message.
    if (apply && !m_editor.setIndexFields(CurrentTable, CurrentIndex, m_indexLists.key))
        msgbox::plain(this, text(5303));
}

// The index buttons share one pattern: change m_indexLists, redraw the lists, then store the key.
// add() returns the row to select on the left, and the right list falls back to its first row.
void TUpsizingForm::IdxIncBtnClick()
{
    const int select = m_indexLists.add(selectedRows(IdxLeftLBox));
    showIndexLists(select, -1);
    UpdateIndexButtons(true);
}

void TUpsizingForm::IdxIncAllBtnClick()
{
    m_indexLists.addAll();
    showIndexLists(-1, -1);
    UpdateIndexButtons(true);
}

void TUpsizingForm::IdxExcBtnClick()
{
    const int select = m_indexLists.remove(selectedRows(IdxRightLBox));
    showIndexLists(-1, select);
    UpdateIndexButtons(true);
}

// Leaves the key empty, so the remove and move buttons go off and the editor is handed an empty
// list.
void TUpsizingForm::IdxExcAllBtnClick()
{
    m_indexLists.removeAll();
    showIndexLists(-1, -1);
    UpdateIndexButtons(true);
}

// Moves the one selected key field and does nothing for none or several. The move is evaluated as
// an argument, so it is finished before showIndexLists redraws, and the row it returns is selected
// on the right.
void TUpsizingForm::moveKeyField(bool up)
{
    const QList<int> rows = selectedRows(IdxRightLBox);
    if (rows.size() != 1)
        return;
    showIndexLists(-1, up ? m_indexLists.moveUp(rows.first()) : m_indexLists.moveDown(rows.first()));
    UpdateIndexButtons(true);
}

} // namespace vess
