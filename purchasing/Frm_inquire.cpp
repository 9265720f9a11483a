#include "Frm_inquire.h"

#include "DocumentHistory.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "PurchaseFilings.h"
#include "Frm_inquire_mark.h"
#include "Frm_inquire_select.h"
#include "Frm_inquirestoragedetail.h"
#include "Frm_selectname.h"
#include "Frm_supplier3.h"
#include "InquiryDraft.h"
#include "InquiryPrint.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "report/ReportDesigner.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using docwindow::makeButton;
using docwindow::makeEdit;
using docwindow::setButtons;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

const QString kSystemInfo = docwindow::systemInfoTitle();

} // namespace

Tinquire::Tinquire(QWidget *parent)
    : Tinquire(dm->Database1, parent)
{
}

Tinquire::Tinquire(Database &db, QWidget *parent)
    : PurchaseDocumentWindow(purchasegrid::Kind::Inquiry, db, parent)
{
    setObjectName(QStringLiteral("inquire"));
    setWindowTitle(QStringLiteral("新增询价单"));
    buildWindow();
    {
        Quietly quiet(m_changes);
        MaskEdit1->setText(sql::dateText(QDate::currentDate()));
        bsSkinEdit3->setText(CurrentUserName);
    }
    setState(State::Idle);
}

void Tinquire::buildWindow()
{
    QGroupBox *header = docwindow::makeHeaderBox(this);
    auto *fields = new QGridLayout(header);
    auto *numberLabel = new QLabel(QStringLiteral("单据编号    "), header);
    bsSkinEdit1 = makeEdit(header, QStringLiteral("bsSkinEdit1"), numberLabel);
    auto *dateLabel = new QLabel(QStringLiteral("询价日期      "), header);
    MaskEdit1 = makeEdit(header, QStringLiteral("MaskEdit1"), dateLabel);
    MaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    auto *supplierLabel = new QLabel(QStringLiteral("供应商   "), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), supplierLabel);
    auto *staffLabel = new QLabel(QStringLiteral("询价人    "), header);
    bsSkinEdit3 = makeEdit(header, QStringLiteral("bsSkinEdit3"), staffLabel);
    bsSkinEdit4 = makeEdit(header, QStringLiteral("bsSkinEdit4"));
    bsSkinEdit5 = makeEdit(header, QStringLiteral("bsSkinEdit5"));
    bsSkinEdit6 = makeEdit(header, QStringLiteral("bsSkinEdit6"));
    bsSkinEdit7 = makeEdit(header, QStringLiteral("bsSkinEdit7"));
    for (QLineEdit *hidden : {bsSkinEdit4, bsSkinEdit5, bsSkinEdit6, bsSkinEdit7})
        hidden->hide();
    bsSkinEdit1->setReadOnly(true);
    bsSkinEdit2->setReadOnly(true); // filled by the supplier picker only
    docwindow::onDoubleClick(bsSkinEdit1, [this] { bsSkinEdit1DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    m_changes.watch({MaskEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, bsSkinEdit6, bsSkinEdit7});
    fields->addWidget(numberLabel, 0, 0);
    fields->addWidget(bsSkinEdit1, 0, 1);
    fields->addWidget(dateLabel, 0, 2);
    fields->addWidget(MaskEdit1, 0, 3);
    fields->addWidget(supplierLabel, 1, 0);
    fields->addWidget(bsSkinEdit2, 1, 1);
    fields->addWidget(staffLabel, 1, 2);
    fields->addWidget(bsSkinEdit3, 1, 3);

    auto *totals = new QHBoxLayout;
    bsSkinStdLabel6 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel6"),
                                          QStringLiteral("000000000.00"), this);
    totals->addStretch();
    buildGrid(bsSkinStdLabel6, nullptr);
    QLabel *hint = docwindow::makeHint(QStringLiteral("操作说明： 删除明细记录请按F8！"), this);
    Panel1 = docwindow::makeBusyPanel(this);

    bsSkinButton1 = makeButton(this, 1, QStringLiteral("新增"), &Tinquire::bsSkinButton1Click);
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("编辑"), &Tinquire::bsSkinButton2Click);
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("删除"), &Tinquire::bsSkinButton3Click);
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("保存"), &Tinquire::bsSkinButton4Click);
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("放弃"), &Tinquire::bsSkinButton5Click);
    bsSkinButton6 = makeButton(this, 6, QStringLiteral("归档"), &Tinquire::bsSkinButton6Click);
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("备注信息"), &Tinquire::bsSkinButton7Click);
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("打印"), &Tinquire::bsSkinButton8Click);
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("查询"), &Tinquire::bsSkinButton9Click);
    bsSkinButton10 = makeButton(this, 10, QStringLiteral("退出"), &Tinquire::bsSkinButton10Click);
    report::installDesignerKey(bsSkinButton8, InquiryPrint::layoutPath(), [this] {
        try {
            return InquiryPrint::read(m_db, bsSkinEdit1->text());
        } catch (const DbError &) {
            return report::ReportData();
        }
    });
    QHBoxLayout *buttons =
        docwindow::buttonRow({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5, bsSkinButton6,
                              bsSkinButton7, bsSkinButton8, bsSkinButton9, bsSkinButton10});
    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buttons);
}

bool Tinquire::holdsUnsavedChanges() const
{
    return m_changes.any() || headerFromFields().isNew();
}

// ---- states ---------------------------------------------------------------

void Tinquire::setState(State state)
{
    m_state = state;
    const bool editing = state == State::Editing;
    switch (state) {
    case State::Idle:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton9, bsSkinButton10},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton6, bsSkinButton7, bsSkinButton8});
        break;
    case State::Editing:
        setButtons({bsSkinButton4, bsSkinButton5, bsSkinButton7, bsSkinButton9, bsSkinButton10},
                   {bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton8});
        break;
    case State::Saved:
    case State::Loaded:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton8, bsSkinButton9,
                    bsSkinButton10},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton7});
        break;
    }
    docwindow::setEnabled({bsSkinEdit2, bsSkinEdit3}, editing);
    bsSkinEdit1->setEnabled(!editing);
    MaskEdit1->setEnabled(state != State::Idle);
    StringGrid1->setEnabled(state != State::Idle);
    docwindow::setGridEditable(StringGrid1, editing);
    StringGrid1->setPopupEnabled(editing);
    StringGrid1->setF8Enabled(editing);
}

void Tinquire::clearDocument()
{
    docwindow::clearDocument(StringGrid1, m_changes, {bsSkinEdit1, bsSkinEdit2, bsSkinEdit4, bsSkinEdit5, bsSkinEdit6,
                                                      bsSkinEdit7});
    bsSkinStdLabel6->setText(QStringLiteral("0.00"));
}

// ---- buttons --------------------------------------------------------------

void Tinquire::bsSkinButton1Click()
{
    Panel1->hide();
    clearDocument();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(InquiryHeader::newInquiryText());
    }
    m_remarks = {QString(), QString(), QString()};
    m_loadedFromDraft = false;
    m_clean = false;
    resetTargetRow();
    m_changes.forget();
    setState(State::Editing);
}

void Tinquire::bsSkinButton2Click()
{
    setState(State::Editing);
}

void Tinquire::bsSkinButton3Click()
{
    const auto remove = [this] { return InquiryDraft(m_db).remove(bsSkinEdit1->text()); };
    if (!docwindow::removeDraft(this, StringGrid1, remove))
        return;
    clearDocument();
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

void Tinquire::bsSkinButton4Click()
{
    saveDraft(true);
}

void Tinquire::bsSkinButton5Click()
{
    if (!docwindow::confirmAbandon(this))
        return;
    clearDocument();
    m_remarks = {QString(), QString(), QString()};
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

bool Tinquire::checkHeaderAndLines()
{
    if (bsSkinEdit2->text().trimmed().isEmpty() || bsSkinEdit3->text().trimmed().isEmpty()) {
        msgbox::info(this, kSystemInfo, InquiryDraft::incompleteText());
        return false;
    }
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, kSystemInfo, docwindow::noLinesText());
        return false;
    }
    return true;
}

void Tinquire::bsSkinButton6Click()
{
    compactLines(StringGrid1->lines().keyTest());
    if (!checkHeaderAndLines())
        return;
    const docwindow::PostSteps steps{
        .unsaved = holdsUnsavedChanges(),
        .save = [this] { return saveDraft(false); },
        .questionTitle = QStringLiteral("提示信息"),
        .question = QStringLiteral("确认要归案吗？"),
        .post = [this] { return inquiryFiling(m_db).file(bsSkinEdit1->text()); },
    };
    if (!docwindow::postSaved(this, Panel1, steps))
        return;
    clearDocument();
    m_remarks = {QString(), QString(), QString()};
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

void Tinquire::bsSkinButton7Click()
{
    const std::optional<QStringList> remarks = Tinquire_mark::edit(m_remarks, this);
    if (remarks && *remarks != m_remarks) {
        m_remarks = *remarks;
        m_changes.note();
    }
}

void Tinquire::bsSkinButton8Click()
{
    if (!checkHeaderAndLines())
        return;
    const std::optional<report::ReportData> data = docwindow::readForPrint(
        this, [this] { return InquiryPrint::read(m_db, bsSkinEdit1->text()); }, InquiryDraft::missingText());
    if (data)
        InquiryPrint(*data).preview(this);
}

void Tinquire::bsSkinButton9Click()
{
    dochistory::open(QStringLiteral("Tindex_inquire"), this);
}

void Tinquire::bsSkinButton10Click()
{
    close();
}

void Tinquire::closeEvent(QCloseEvent *event)
{
    if (!docwindow::confirmClose(this, !m_clean || m_changes.any())) {
        event->ignore();
        return;
    }
    m_clean = false;
    event->accept();
}

// ---- save -----------------------------------------------------------------

InquiryHeader Tinquire::headerFromFields() const
{
    InquiryHeader h;
    h.inquireid = bsSkinEdit1->text();
    h.inquiretime = MaskEdit1->text();
    h.supplier = bsSkinEdit2->text();
    h.inquireman = bsSkinEdit3->text();
    h.taskman = bsSkinEdit4->text();
    h.telephone = bsSkinEdit5->text();
    h.fax = bsSkinEdit6->text();
    h.address = bsSkinEdit7->text();
    h.remarks = m_remarks;
    return h;
}

bool Tinquire::saveDraft(bool ask)
{
    // Whoever saves a loaded inquiry is its inquirer.
    if (m_loadedFromDraft)
        bsSkinEdit3->setText(CurrentUserName);
    const InquiryHeader header = headerFromFields();
    QList<InquiryLine> lines;
    InquirySaveResult result;
    const docwindow::SaveSteps steps{
        .ask = ask,
        .complete = purchasegrid::completeLine(m_kind),
        .read =
            [&](int count) {
                const bool read = docwindow::readLines(this, StringGrid1, count, [&](int row) {
                    lines << InquiryLine::fromCells(purchasegrid::rowCells(StringGrid1->lines(), m_kind, row));
                });
                if (!read)
                    return DocumentOutcome::refusal({});
                return InquiryDraft::refusal(header, lines);
            },
        .makeEditable =
            [this] {
                if (m_state != State::Editing)
                    setState(State::Editing);
            },
        .questionTitle = InquiryDraft::questionTitle(),
        .question = InquiryDraft::question(),
        .save =
            [&] {
                result = InquiryDraft(m_db).save(header, lines);
                return result.outcome;
            },
        .saved =
            [&] {
                {
                    Quietly quiet(m_changes);
                    bsSkinEdit1->setText(result.inquireid);
                    showLines(result.lines, [](const InquiryLine &line) { return line.toCells(); });
                }
                m_clean = true;
                m_changes.forget();
                setState(State::Saved);
            },
    };
    return docwindow::saveLines(this, StringGrid1, m_changes, Panel1, steps);
}

// ---- pickers ----------------------------------------------------------------

void Tinquire::bsSkinEdit1DblClick()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any()))
        return;
    Tinquire_select picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    loadDraft(picker);
}

void Tinquire::loadDraft(const Tinquire_select &picker)
{
    const InquiryContent &draft = picker.pickedDraft();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(picker.GetPickedInquiryNo().trimmed());
        MaskEdit1->setText(picker.GetPickedInquiryDate().trimmed());
        bsSkinEdit2->setText(picker.GetPickedInquirySupplier().trimmed());
        bsSkinEdit3->setText(picker.GetPickedInquiryStaff().trimmed());
        bsSkinEdit4->setText(picker.GetPickedInquiryContact().trimmed());
        bsSkinEdit5->setText(picker.GetPickedInquiryTelephone().trimmed());
        bsSkinEdit6->setText(picker.GetPickedInquiryFax().trimmed());
        bsSkinEdit7->setText(picker.GetPickedInquiryAddress().trimmed());
        showLines(draft.lines, [](const InquiryLine &line) { return line.toCells(); }, 100);
    }
    m_remarks = draft.header.remarks;
    m_loadedFromDraft = true;
    m_clean = true;
    m_changes.forget();
    setState(State::Loaded);
}

void Tinquire::bsSkinEdit2DblClick()
{
    const std::optional<PickedSupplier> picked = Tsupplier3::pick(m_db, this);
    if (!picked || picked->name.trimmed().isEmpty())
        return;
    bsSkinEdit4->setText(picked->contact.trimmed());
    bsSkinEdit5->setText(picked->telephone.trimmed());
    bsSkinEdit6->setText(picked->fax.trimmed());
    bsSkinEdit7->setText(picked->address.trimmed());
    bsSkinEdit2->setText(picked->name.trimmed());
}

void Tinquire::bsSkinEdit3DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this); name && !name->trimmed().isEmpty())
        bsSkinEdit3->setText(name->trimmed());
}

void Tinquire::openLookup()
{
    Tinquirestoragedetail lookup(*this, m_db, this);
    modal::exec(lookup);
}
