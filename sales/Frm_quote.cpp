#include "Frm_quote.h"

#include "DocumentHistory.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_client_select.h"
#include "Frm_lookup_picker.h"
#include "Frm_quote_mark.h"
#include "Frm_quote_select2.h"
#include "Frm_quotestoragedetail.h"
#include "Frm_selectname.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "QuoteDraft.h"
#include "QuoteFiling.h"
#include "QuoteGrid.h"
#include "QuotePrint.h"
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

using namespace quote;
using docwindow::makeButton;
using docwindow::makeEdit;
using docwindow::setButtons;
using Quietly = docwindow::UnsavedChanges::Quiet;

Tquote::Tquote(QWidget *parent)
    : Tquote(dm->Database1, parent)
{
}

Tquote::Tquote(Database &db, QWidget *parent)
    : DocumentWindow(db, parent)
{
    setObjectName(QStringLiteral("quote"));
    setWindowTitle(QStringLiteral("报价单"));

    QGroupBox *header = docwindow::makeHeaderBox(this);
    buildHeader(new QGridLayout(header));

    StringGrid1 = docwindow::makeLineGrid(gridSetup(), this);
    StringGrid1->setColumnReadOnly(Amount, true); // price x quantity
    m_changes.watch(StringGrid1);
    connect(StringGrid1, &StringGrid::linesChanged, this, &Tquote::showTotals);
    connect(StringGrid1, &StringGrid::cellSelected, this, &Tquote::StringGrid1SelectCell);
    connect(StringGrid1, &StringGrid::pickRequested, this, &Tquote::StringGrid1DblClick);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row); });
    });

    QLabel *hint = docwindow::makeHint(QStringLiteral("操作说明：删除明细记录请按F8 ！             "), this);
    hint->setObjectName(QStringLiteral("Label2"));
    auto *totals = new QHBoxLayout;
    bsSkinStdLabel6 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel6"),
                                          QStringLiteral("000000000.00"), this);
    bsSkinStdLabel8 = docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel8"),
                                          QStringLiteral("000000000.00"), this);
    totals->addStretch();
    Panel1 = docwindow::makeBusyPanel(this);
    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buildButtons());

    {
        Quietly quiet(m_changes);
        bsSkinMaskEdit1->setText(sql::dateText(QDate::currentDate()));
        bsSkinEdit3->setText(CurrentUserName);
    }
    setState(State::Idle);
}

void Tquote::buildHeader(QGridLayout *fields)
{
    QWidget *box = fields->parentWidget();
    const auto edit = [&](const QString &caption, const char *name, int row, int col) {
        auto *label = new QLabel(caption, box);
        QLineEdit *e = makeEdit(box, QLatin1String(name), label);
        fields->addWidget(label, row, col);
        fields->addWidget(e, row, col + 1);
        return e;
    };
    bsSkinEdit1 = edit(QStringLiteral("单据编号   "), "bsSkinEdit1", 0, 0);
    bsSkinMaskEdit1 = edit(QStringLiteral("报价日期  "), "bsSkinMaskEdit1", 0, 2);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    bsSkinEdit2 = edit(QStringLiteral("报价客户    "), "bsSkinEdit2", 0, 4);
    bsSkinEdit3 = edit(QStringLiteral("报价人    "), "bsSkinEdit3", 1, 0);
    bsSkinEdit9 = edit(QStringLiteral("收件人    "), "bsSkinEdit9", 1, 2);
    bsSkinEdit4 = makeEdit(box, QStringLiteral("bsSkinEdit4"));
    bsSkinEdit5 = makeEdit(box, QStringLiteral("bsSkinEdit5"));
    bsSkinEdit6 = makeEdit(box, QStringLiteral("bsSkinEdit6"));
    for (QLineEdit *hidden : {bsSkinEdit4, bsSkinEdit5, bsSkinEdit6})
        hidden->hide();
    // Filled by their pickers only.
    for (QLineEdit *picked : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3})
        picked->setReadOnly(true);
    docwindow::onDoubleClick(bsSkinEdit1, [this] { bsSkinEdit1DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    m_changes.watch({bsSkinMaskEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit9, bsSkinEdit4, bsSkinEdit5, bsSkinEdit6});
}

QHBoxLayout *Tquote::buildButtons()
{
    bsSkinButton1 = makeButton(this, 1, QStringLiteral("新增"), &Tquote::bsSkinButton1Click);
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("编辑"), &Tquote::bsSkinButton2Click);
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("删除"), &Tquote::bsSkinButton3Click);
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("保存"), &Tquote::bsSkinButton4Click);
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("放弃"), &Tquote::bsSkinButton5Click);
    bsSkinButton6 = makeButton(this, 6, QStringLiteral("归档"), &Tquote::bsSkinButton6Click);
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("备注信息"), &Tquote::bsSkinButton7Click);
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("打印"), &Tquote::bsSkinButton8Click);
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("查询"), &Tquote::bsSkinButton9Click);
    bsSkinButton10 = makeButton(this, 10, QStringLiteral("退出"), &Tquote::bsSkinButton10Click);
    report::installDesignerKey(bsSkinButton8, QuotePrint::layoutPath(), [this] { return printSample(); });
    return docwindow::buttonRow({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5,
                                 bsSkinButton6, bsSkinButton7, bsSkinButton8, bsSkinButton9, bsSkinButton10});
}

void Tquote::writeLine(const QStringList &cells)
{
    const int row = std::max(1, m_targetRow);
    StringGrid1->writeLine(row, cells);
    m_targetRow = row + 1;
}

// ---- states ---------------------------------------------------------------

void Tquote::setState(State state)
{
    m_state = state;
    const bool editing = state == State::Editing;
    switch (state) {
    case State::Idle:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton10},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton6, bsSkinButton7, bsSkinButton8});
        break;
    case State::Editing:
        // Filing and printing take the saved draft: not while it is edited.
        setButtons({bsSkinButton4, bsSkinButton5, bsSkinButton7, bsSkinButton10},
                   {bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton8});
        break;
    case State::Saved:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton8, bsSkinButton10},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton7});
        break;
    }
    docwindow::setEnabled({bsSkinMaskEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit9}, editing);
    StringGrid1->setEnabled(state != State::Idle);
    docwindow::setGridEditable(StringGrid1, editing);
    StringGrid1->setPopupEnabled(editing);
    StringGrid1->setF8Enabled(editing);
}

void Tquote::clearDocument()
{
    docwindow::clearDocument(StringGrid1, m_changes, {bsSkinEdit1, bsSkinEdit2, bsSkinEdit9});
}

void Tquote::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines());
    bsSkinStdLabel6->setText(totals.quantity);
    bsSkinStdLabel8->setText(totals.amount);
}

// ---- buttons --------------------------------------------------------------

void Tquote::bsSkinButton1Click()
{
    clearDocument();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(QuoteHeader::newDocumentText());
    }
    m_targetRow = 1;
    m_saved = false;
    m_changes.forget();
    setState(State::Editing);
}

void Tquote::bsSkinButton2Click()
{
    setState(State::Editing);
}

void Tquote::bsSkinButton3Click()
{
    const auto remove = [this] { return QuoteDraft(m_db).remove(bsSkinEdit1->text()); };
    if (!docwindow::removeDraft(this, StringGrid1, remove, msgbox::Icon::Information))
        return;
    clearDocument();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void Tquote::bsSkinButton4Click()
{
    saveDraft(SaveStep::SaveButton);
}

void Tquote::bsSkinButton5Click()
{
    if (!docwindow::confirmAbandon(this, msgbox::Icon::Information))
        return;
    clearDocument();
    m_remark1.clear();
    m_remark2.clear();
    m_remark3.clear();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

bool Tquote::checkHeaderAndLines()
{
    if (bsSkinEdit2->text().trimmed().isEmpty() || bsSkinEdit3->text().trimmed().isEmpty()) {
        msgbox::info(this, docwindow::systemInfoTitle(), QStringLiteral("请填写完整信息，然后在保存! "));
        return false;
    }
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, docwindow::systemInfoTitle(), docwindow::noLinesText());
        return false;
    }
    return true;
}

void Tquote::bsSkinButton6Click()
{
    compactLines(StringGrid1->lines().keyTest());
    if (!checkHeaderAndLines())
        return;
    // Only a saved quotation is filed.
    if (headerFromFields().isNew()) {
        msgbox::info(this, docwindow::systemInfoTitle(), QuoteDraft::missingText());
        return;
    }
    const docwindow::PostSteps steps{
        .unsaved = m_changes.any(),
        .save = [this] { return saveDraft(SaveStep::BeforeFiling); },
        .questionTitle = QuoteFiling::questionTitle(),
        .question = QuoteFiling::question(),
        .icon = msgbox::Icon::Information,
        .post = [this] { return QuoteFiling(m_db).file(bsSkinEdit1->text()); },
    };
    if (!docwindow::postSaved(this, Panel1, steps))
        return;
    clearDocument();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void Tquote::bsSkinButton7Click()
{
    const std::optional<QString> remark = Tquote_mark::edit(m_remark1, this);
    if (remark && *remark != m_remark1) {
        m_remark1 = *remark;
        m_changes.note();
    }
}

report::ReportData Tquote::printSample()
{
    try {
        return QuotePrint::read(m_db, bsSkinEdit1->text());
    } catch (const DbError &) {
        return {};
    }
}

void Tquote::bsSkinButton8Click()
{
    if (!checkHeaderAndLines())
        return;
    const std::optional<report::ReportData> data = docwindow::readForPrint(
        this, [this] { return QuotePrint::read(m_db, bsSkinEdit1->text()); }, QuoteDraft::missingText());
    if (data)
        QuotePrint(*data).preview(this);
}

void Tquote::bsSkinButton9Click()
{
    dochistory::open(QStringLiteral("Tindex_quote"), this);
}

void Tquote::bsSkinButton10Click()
{
    close();
}

void Tquote::closeEvent(QCloseEvent *event)
{
    if (!docwindow::confirmClose(this, !m_saved || m_changes.any(), msgbox::Icon::Information)) {
        event->ignore();
        return;
    }
    m_saved = false;
    event->accept();
}

// ---- save -----------------------------------------------------------------

QuoteHeader Tquote::headerFromFields() const
{
    QuoteHeader h;
    h.quoteid = bsSkinEdit1->text();
    h.quotetime = bsSkinMaskEdit1->text();
    h.client = bsSkinEdit2->text();
    h.quoteman = bsSkinEdit3->text();
    h.taskman = bsSkinEdit9->text();
    h.address = bsSkinEdit4->text();
    h.telephone = bsSkinEdit5->text();
    h.fax = bsSkinEdit6->text();
    h.remark1 = m_remark1;
    h.remark2 = m_remark2;
    h.remark3 = m_remark3;
    return h;
}

bool Tquote::saveDraft(SaveStep step)
{
    const QuoteHeader header = headerFromFields();
    QList<QuoteLine> lines;
    QuoteDraftSaveResult result;
    const docwindow::SaveSteps steps{
        .ask = step == SaveStep::SaveButton,
        .complete = completeLine(),
        .read =
            [&](int count) {
                const bool read = docwindow::readLines(this, StringGrid1, count, [&](int row) {
                    lines << QuoteLine::fromCells(rowCells(StringGrid1->lines(), row));
                });
                return read ? QuoteDraft::refusal(header, lines) : DocumentOutcome::refusal({});
            },
        .makeEditable =
            [this] {
                if (m_state != State::Editing)
                    setState(State::Editing);
            },
        .questionTitle = QuoteDraft::questionTitle(),
        .question = QuoteDraft::question(),
        .icon = msgbox::Icon::Information,
        .save =
            [&] {
                result = QuoteDraft(m_db).save(header, lines);
                return result.outcome;
            },
        .saved =
            [&] {
                {
                    Quietly quiet(m_changes);
                    bsSkinEdit1->setText(result.quoteid);
                    showLines(result.lines, [](const QuoteLine &line) { return line.cells(); });
                }
                m_saved = true;
                m_changes.forget();
                setState(State::Saved);
            },
    };
    return docwindow::saveLines(this, StringGrid1, m_changes, Panel1, steps);
}

// ---- pickers and grid -----------------------------------------------------

void Tquote::bsSkinEdit1DblClick()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any(), msgbox::Icon::Information))
        return;
    Tquote_select2 picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (picker.hasPick())
        loadDraft(picker);
}

void Tquote::loadDraft(const Tquote_select2 &picker)
{
    const QuoteDraftContent &draft = picker.pickedDraft();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(picker.GetPickedQuoteNo().trimmed());
        bsSkinEdit2->setText(picker.GetPickedQuoteCustomer().trimmed());
        bsSkinEdit3->setText(picker.GetPickedQuoteStaff().trimmed());
        bsSkinEdit4->setText(picker.GetPickedQuoteAddress().trimmed());
        bsSkinEdit5->setText(picker.GetPickedQuoteTelephone().trimmed());
        bsSkinEdit6->setText(picker.GetPickedQuoteFax().trimmed());
        bsSkinEdit9->setText(picker.GetPickedQuoteContact().trimmed());
        bsSkinMaskEdit1->setText(picker.GetPickedQuoteDate().trimmed());
        showLines(draft.lines, [](const QuoteLine &line) { return line.cells(); }, 50);
    }
    m_remark1 = draft.header.remark1;
    m_remark2 = draft.header.remark2;
    m_remark3 = draft.header.remark3;
    m_saved = true;
    m_changes.forget();
    setState(State::Saved);
}

void Tquote::bsSkinEdit2DblClick()
{
    if (m_state != State::Editing)
        return;
    const std::optional<PickedCustomer> picked = Tclient_select::pick(m_db, this);
    if (!picked || picked->name.trimmed().isEmpty())
        return;
    bsSkinEdit2->setText(picked->name.trimmed());
    bsSkinEdit4->setText(picked->address.trimmed());
    bsSkinEdit5->setText(picked->telephone.trimmed());
    bsSkinEdit6->setText(picked->fax.trimmed());
    bsSkinEdit9->setText(picked->contact.trimmed());
}

void Tquote::bsSkinEdit3DblClick()
{
    if (m_state != State::Editing)
        return;
    if (const std::optional<QString> name = Tselectname::pick(this); name && !name->trimmed().isEmpty())
        bsSkinEdit3->setText(name->trimmed());
}

void Tquote::StringGrid1SelectCell(int col, int row)
{
    if (col == Model)
        m_targetRow = row;
}

void Tquote::StringGrid1DblClick(int col, int row)
{
    if (col == Model) {
        m_targetRow = row;
        if (docwindow::confirmReplaceLine(this, *this)) {
            Tquotestoragedetail lookup(*this, m_db, this);
            modal::exec(lookup);
        }
        return;
    }
    std::optional<QString> picked;
    switch (col) {
    case Company: picked = Tcompany::pick(m_db, this); break;
    case Unit: picked = TFunit::pick(m_db, this); break;
    case Pack: picked = Tpack::pick(m_db, this); break;
    default: break;
    }
    // A picker left without a pick leaves the cell as it was.
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}
