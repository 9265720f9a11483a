#include "Frm_sell.h"

#include "DocumentHistory.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_client_select.h"
#include "Frm_lookup_picker.h"
#include "Frm_selectname.h"
#include "Frm_sell_mark.h"
#include "Frm_sell_select2.h"
#include "Frm_storagedetail2.h"
#include "GridCells.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberText.h"
#include "OutcomeMessage.h"
#include "SellDraft.h"
#include "SellGrid.h"
#include "SellPosting.h"
#include "SellPrint.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using namespace sell;
using docwindow::makeButton;
using docwindow::makeEdit;
using docwindow::setButtons;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

const QString kSystemInfo = docwindow::systemInfoTitle();
const QString kNoLines = docwindow::noLinesText();

} // namespace

Tsell::Tsell(QWidget *parent)
    : Tsell(dm->Database1, parent)
{
}

Tsell::Tsell(Database &db, QWidget *parent)
    : DocumentWindow(db, parent)
{
    setObjectName(QStringLiteral("sell"));
    setWindowTitle(QStringLiteral("销售单"));
    buildWindow();
    {
        Quietly quiet(m_changes);
        bsSkinMaskEdit1->setText(sql::dateText(QDate::currentDate()));
        bsSkinEdit3->setText(CurrentUserName);
        bsSkinEdit13->setText(CurrentUserName);
    }
    setState(State::Idle);
    applyPriceMode();
}

void Tsell::buildWindow()
{
    QGroupBox *header = docwindow::makeHeaderBox(this);
    auto *fields = new QGridLayout(header);
    buildHeader(fields);

    StringGrid1 = docwindow::makeLineGrid(gridSetup(), this);
    StringGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: white; }"));
    m_changes.watch(StringGrid1);
    connect(StringGrid1, &StringGrid::linesChanged, this, &Tsell::showTotals);
    connect(StringGrid1, &StringGrid::cellSelected, this, &Tsell::StringGrid1SelectCell);
    connect(StringGrid1, &StringGrid::pickRequested, this, &Tsell::StringGrid1DblClick);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row, m_saleTaxRate, priceMode()); });
    });

    QLabel *hint = docwindow::makeHint(QStringLiteral("操作说明：删除明细记录请按F8 ！             "), this);

    auto *totals = new QHBoxLayout;
    const auto addTotal = [&](const QString &caption, const QString &name) {
        return docwindow::addTotal(totals, caption, name, QStringLiteral("000000000.0000000"), this);
    };
    bsSkinStdLabel9 = addTotal(QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel9"));
    bsSkinStdLabel10 = addTotal(QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel10"));
    RadioButton1 = new QRadioButton(QStringLiteral("含税价为准 "), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("不含税价为准"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    connect(RadioButton1, &QRadioButton::toggled, this, &Tsell::applyPriceMode);
    totals->addStretch();
    totals->addWidget(RadioButton1);
    totals->addWidget(RadioButton2);

    Panel1 = docwindow::makeBusyPanel(this);

    QHBoxLayout *buttons = buildButtons();

    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buttons);
}

void Tsell::buildHeader(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *numberLabel = new QLabel(QStringLiteral("单据编号"), header);
    bsSkinEdit1 = makeEdit(header, QStringLiteral("bsSkinEdit1"), numberLabel);
    auto *customerLabel = new QLabel(QStringLiteral("客户名称"), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), customerLabel);
    auto *dateLabel = new QLabel(QStringLiteral("销售日期"), header);
    bsSkinMaskEdit1 = makeEdit(header, QStringLiteral("bsSkinMaskEdit1"), dateLabel);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    auto *typeLabel = new QLabel(QStringLiteral("发票类型"), header);
    bsSkinEdit12 = makeEdit(header, QStringLiteral("bsSkinEdit12"), typeLabel);
    auto *staffLabel = new QLabel(QStringLiteral("业务员"), header);
    bsSkinEdit3 = makeEdit(header, QStringLiteral("bsSkinEdit3"), staffLabel);
    auto *preparerLabel = new QLabel(QStringLiteral("制单人："), header);
    bsSkinEdit13 = makeEdit(header, QStringLiteral("bsSkinEdit13"), preparerLabel);
    bsSkinEdit4 = makeEdit(header, QStringLiteral("bsSkinEdit4"));
    bsSkinEdit6 = makeEdit(header, QStringLiteral("bsSkinEdit6"));
    bsSkinEdit7 = makeEdit(header, QStringLiteral("bsSkinEdit7"));
    bsSkinEdit8 = makeEdit(header, QStringLiteral("bsSkinEdit8"));
    bsSkinEdit9 = makeEdit(header, QStringLiteral("bsSkinEdit9"));
    bsSkinEdit10 = makeEdit(header, QStringLiteral("bsSkinEdit10"));
    bsSkinEdit11 = makeEdit(header, QStringLiteral("bsSkinEdit11"));
    for (QLineEdit *hidden :
         {bsSkinEdit4, bsSkinEdit6, bsSkinEdit7, bsSkinEdit8, bsSkinEdit9, bsSkinEdit10, bsSkinEdit11})
        hidden->hide();
    // Filled by their pickers only.
    for (QLineEdit *picked : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit12, bsSkinEdit3, bsSkinEdit13})
        picked->setReadOnly(true);
    docwindow::onDoubleClick(bsSkinEdit1, [this] { bsSkinEdit1DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit12, [this] { bsSkinEdit12DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit13, [this] { bsSkinEdit13DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinMaskEdit1, bsSkinEdit12, bsSkinEdit3, bsSkinEdit13, bsSkinEdit4, bsSkinEdit6,
                     bsSkinEdit7, bsSkinEdit8, bsSkinEdit9, bsSkinEdit10, bsSkinEdit11});

    fields->addWidget(numberLabel, 0, 0);
    fields->addWidget(bsSkinEdit1, 0, 1);
    fields->addWidget(customerLabel, 0, 2);
    fields->addWidget(bsSkinEdit2, 0, 3, 1, 3);
    fields->addWidget(dateLabel, 0, 6);
    fields->addWidget(bsSkinMaskEdit1, 0, 7);
    fields->addWidget(typeLabel, 1, 0);
    fields->addWidget(bsSkinEdit12, 1, 1);
    fields->addWidget(staffLabel, 1, 2);
    fields->addWidget(bsSkinEdit3, 1, 3);
    fields->addWidget(preparerLabel, 1, 4);
    fields->addWidget(bsSkinEdit13, 1, 5);
}

QHBoxLayout *Tsell::buildButtons()
{
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("新增"), &Tsell::bsSkinButton2Click);
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("编辑"), &Tsell::bsSkinButton3Click);
    bsSkinButton6 = makeButton(this, 6, QStringLiteral("放弃"), &Tsell::bsSkinButton6Click);
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("保存"), &Tsell::bsSkinButton5Click);
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("删除"), &Tsell::bsSkinButton4Click);
    bsSkinButton11 = makeButton(this, 11, QStringLiteral("执行"), &Tsell::bsSkinButton11Click);
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("打印"), &Tsell::bsSkinButton8Click);
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("备注信息"), &Tsell::bsSkinButton7Click);
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("查询"), &Tsell::bsSkinButton9Click);
    bsSkinButton10 = makeButton(this, 10, QStringLiteral("退出"), &Tsell::bsSkinButton10Click);

    pm2 = new QMenu(this);
    pm2->setObjectName(QStringLiteral("pm2"));
    const QList<std::pair<const char *, QString>> items{{"N6", QStringLiteral("税票格式")},
                                                        {"N7", QStringLiteral("普票格式")},
                                                        {"N8", QStringLiteral("数量格式")}};
    for (int i = 0; i < items.size(); ++i) {
        QAction *action = pm2->addAction(items[i].second);
        action->setObjectName(QLatin1String(items[i].first));
        connect(action, &QAction::triggered, this, [this, i] { print(i); });
    }
    return docwindow::buttonRow({bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton5, bsSkinButton4,
                                 bsSkinButton11, bsSkinButton8, bsSkinButton7, bsSkinButton9, bsSkinButton10});
}

PriceMode Tsell::priceMode() const
{
    return RadioButton2->isChecked() ? PriceMode::NetLed : PriceMode::GrossLed;
}

bool Tsell::holdsUnsavedChanges() const
{
    return m_changes.any() || headerFromFields().isNew();
}

void Tsell::writeLine(const QStringList &cells)
{
    const int row = std::max(1, m_targetRow);
    StringGrid1->writeLine(row, cells);
    m_targetRow = row + 1;
}

// ---- states ---------------------------------------------------------------

void Tsell::setState(State state)
{
    m_state = state;
    const bool editing = state == State::Editing;
    switch (state) {
    case State::Idle:
        setButtons({bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton9, bsSkinButton10},
                   {bsSkinButton5, bsSkinButton6, bsSkinButton7, bsSkinButton8, bsSkinButton11});
        break;
    case State::Editing:
        setButtons({bsSkinButton5, bsSkinButton6, bsSkinButton7, bsSkinButton9, bsSkinButton10},
                   {bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton8, bsSkinButton11});
        break;
    case State::Saved:
        setButtons({bsSkinButton11, bsSkinButton8, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton9,
                    bsSkinButton10},
                   {bsSkinButton5, bsSkinButton6, bsSkinButton7});
        break;
    case State::Loaded:
        // The remark of a loaded bill may still change; 执行 saves it first.
        setButtons({bsSkinButton2, bsSkinButton11, bsSkinButton8, bsSkinButton3, bsSkinButton4, bsSkinButton7,
                    bsSkinButton9, bsSkinButton10},
                   {bsSkinButton5, bsSkinButton6});
        break;
    }
    docwindow::setEnabled({bsSkinEdit2, bsSkinEdit3, bsSkinEdit13, bsSkinEdit12}, editing);
    // The date stays open once a bill is shown; 执行 saves a changed one first.
    bsSkinMaskEdit1->setEnabled(state != State::Idle);
    StringGrid1->setEnabled(state != State::Idle);
    docwindow::setGridEditable(StringGrid1, editing);
    StringGrid1->setPopupEnabled(editing);
    // Lines are deleted only while the bill is being edited.
    StringGrid1->setF8Enabled(editing);
}

void Tsell::applyPriceMode()
{
    for (int col : {CostPrice, NetAmount, GrossAmount, Profit, Tax})
        StringGrid1->setColumnReadOnly(col, true);
    const bool grossLed = priceMode() == PriceMode::GrossLed;
    StringGrid1->setColumnReadOnly(NetPrice, grossLed);
    StringGrid1->setColumnReadOnly(GrossPrice, !grossLed);
    showTotals();
}

void Tsell::clearDocument()
{
    docwindow::clearDocument(StringGrid1, m_changes,
                             {bsSkinEdit1, bsSkinEdit2, bsSkinEdit4, bsSkinEdit6, bsSkinEdit7, bsSkinEdit8, bsSkinEdit9,
                              bsSkinEdit10, bsSkinEdit11});
}

void Tsell::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines(), priceMode());
    bsSkinStdLabel9->setText(totals.quantity);
    bsSkinStdLabel10->setText(totals.amount);
}

// ---- buttons --------------------------------------------------------------

void Tsell::bsSkinButton2Click()
{
    Panel1->hide();
    clearDocument();
    {
        Quietly quiet(m_changes);
        bsSkinEdit12->setText(QStringLiteral("税票"));
        bsSkinEdit1->setText(SellHeader::newBillText());
    }
    m_saleTaxRate = 17;
    m_saleRemark.clear();
    m_targetRow = 1;
    m_saved = false;
    m_changes.forget();
    setState(State::Editing);
}

void Tsell::bsSkinButton3Click()
{
    setState(State::Editing);
}

void Tsell::bsSkinButton4Click()
{
    const auto remove = [this] { return SellDraft(m_db).remove(bsSkinEdit1->text()); };
    if (!docwindow::removeDraft(this, StringGrid1, remove, msgbox::Icon::Information))
        return;
    clearDocument();
    {
        Quietly quiet(m_changes);
        bsSkinEdit12->clear();
    }
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void Tsell::bsSkinButton5Click()
{
    saveDraft(SaveStep::SaveButton);
}

void Tsell::bsSkinButton6Click()
{
    if (!docwindow::confirmAbandon(this, msgbox::Icon::Information))
        return;
    clearDocument();
    {
        Quietly quiet(m_changes);
        bsSkinEdit12->clear();
    }
    m_saleRemark.clear();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void Tsell::bsSkinButton7Click()
{
    const std::optional<QString> remark = Tsell_mark::edit(m_saleRemark, this);
    if (remark && *remark != m_saleRemark) {
        m_saleRemark = *remark;
        m_changes.note();
    }
}

void Tsell::bsSkinButton8Click()
{
    pm2->popup(bsSkinButton8->mapToGlobal(bsSkinButton8->rect().bottomLeft()));
}

bool Tsell::checkBeforePrintOrPost()
{
    if (bsSkinEdit2->text().trimmed().isEmpty() || bsSkinEdit3->text().trimmed().isEmpty()) {
        msgbox::info(this, kSystemInfo, SellPosting::incompleteText());
        return false;
    }
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, kSystemInfo, kNoLines);
        return false;
    }
    return true;
}

void Tsell::print(int layout)
{
    if (!checkBeforePrintOrPost())
        return;
    const std::optional<report::ReportData> data = docwindow::readForPrint(
        this, [this] { return SellPrint::read(m_db, bsSkinEdit1->text()); }, SellDraft::missingText());
    if (data)
        SellPrint(SellPrint::Layout(layout), *data).preview(this);
}

void Tsell::bsSkinButton9Click()
{
    dochistory::open(QStringLiteral("Tindex"), this);
}

void Tsell::bsSkinButton10Click()
{
    close();
}

void Tsell::closeEvent(QCloseEvent *event)
{
    if (!docwindow::confirmClose(this, !m_saved || m_changes.any(), msgbox::Icon::Information)) {
        event->ignore();
        return;
    }
    m_saved = false;
    event->accept();
}

void Tsell::bsSkinButton11Click()
{
    compactLines(StringGrid1->lines().keyTest());
    if (!checkBeforePrintOrPost())
        return;
    SellPosting posting(m_db);
    const docwindow::PostSteps steps{
        .unsaved = holdsUnsavedChanges(),
        .save = [this] { return saveDraft(SaveStep::BeforePosting); },
        .check = [&] { return posting.check(bsSkinEdit1->text()); },
        .questionTitle = SellPosting::questionTitle(),
        .question = SellPosting::questionText(),
        .icon = msgbox::Icon::Information,
        .post = [&] { return posting.post(bsSkinEdit1->text()); },
    };
    if (!docwindow::postSaved(this, Panel1, steps))
        return;
    clearDocument();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

// ---- save -----------------------------------------------------------------

SellHeader Tsell::headerFromFields() const
{
    SellHeader h;
    h.sellid = bsSkinEdit1->text();
    h.selltime = bsSkinMaskEdit1->text();
    h.client = bsSkinEdit2->text();
    h.taskman = bsSkinEdit3->text();
    h.preparer = bsSkinEdit13->text();
    h.address = bsSkinEdit4->text();
    h.telephone = bsSkinEdit6->text();
    h.noth = bsSkinEdit7->text();
    h.banknumber = bsSkinEdit8->text();
    h.bankname = bsSkinEdit9->text();
    h.addressing = bsSkinEdit10->text();
    h.calling = bsSkinEdit11->text();
    h.types = bsSkinEdit12->text();
    h.remark = m_saleRemark;
    h.taxRate = m_saleTaxRate;
    return h;
}

bool Tsell::readLines(int count, QList<SellLine> &lines)
{
    return docwindow::readLines(this, StringGrid1, count,
                               [&](int row) { lines << SellLine::fromCells(rowCells(StringGrid1->lines(), row)); });
}

void Tsell::writeLines(const QList<SellLine> &lines, int minimumRows)
{
    showLines(lines, [](const SellLine &line) { return shownCells(line); }, minimumRows);
}

bool Tsell::saveDraft(SaveStep step)
{
    const SellHeader header = headerFromFields();
    QList<SellLine> lines;
    SellDraftSaveResult result;
    const docwindow::SaveSteps steps{
        .ask = step == SaveStep::SaveButton,
        .complete = completeLine(),
        .read =
            [&](int count) {
                if (!readLines(count, lines))
                    return DocumentOutcome::refusal({});
                return SellDraft::refusal(header, lines);
            },
        .makeEditable =
            [this] {
                if (m_state != State::Editing)
                    setState(State::Editing);
            },
        .questionTitle = SellDraft::questionTitle(),
        .question = SellDraft::question(),
        .icon = msgbox::Icon::Information,
        .save =
            [&] {
                result = SellDraft(m_db).save(header, lines);
                return result.outcome;
            },
        .saved =
            [&] {
                {
                    Quietly quiet(m_changes);
                    bsSkinEdit1->setText(result.sellid);
                    writeLines(result.lines, 0);
                }
                m_saved = true;
                m_changes.forget();
                setState(State::Saved);
            },
    };
    return docwindow::saveLines(this, StringGrid1, m_changes, Panel1, steps);
}

// ---- pickers and grid -----------------------------------------------------

void Tsell::bsSkinEdit1DblClick()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any(), msgbox::Icon::Information))
        return;
    Tsell_select2 picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    loadDraft(picker);
}

void Tsell::loadDraft(const Tsell_select2 &picker)
{
    const SellDraftContent &draft = picker.pickedDraft();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(picker.GetPickedSaleNo().trimmed());
        bsSkinEdit2->setText(picker.GetPickedSaleCustomer().trimmed());
        bsSkinMaskEdit1->setText(picker.GetPickedSaleDate().trimmed());
        bsSkinEdit3->setText(picker.GetPickedSaleStaff().trimmed());
        bsSkinEdit4->setText(picker.GetPickedSaleAddress().trimmed());
        bsSkinEdit6->setText(picker.GetPickedSaleTelephone().trimmed());
        bsSkinEdit7->setText(picker.GetPickedSaleTaxNo().trimmed());
        bsSkinEdit8->setText(picker.GetPickedSaleBankNumber().trimmed());
        bsSkinEdit9->setText(picker.GetPickedSaleBankName().trimmed());
        bsSkinEdit10->setText(picker.GetPickedSaleRegion().trimmed());
        bsSkinEdit11->setText(picker.GetPickedSaleIndustry().trimmed());
        bsSkinEdit12->setText(draft.header.types.trimmed());
        writeLines(draft.lines, 50);
    }
    m_saleRemark = draft.header.remark;
    // The bill is shown, saved again and posted at the rate it was saved with.
    if (draft.rateRestored)
        m_saleTaxRate = draft.header.taxRate;
    m_saved = true;
    m_changes.forget();
    setState(State::Loaded);
}

void Tsell::bsSkinEdit2DblClick()
{
    const std::optional<PickedCustomer> picked = Tclient_select::pick(m_db, this);
    if (!picked)
        return;
    bsSkinEdit4->setText(picked->address.trimmed());
    bsSkinEdit6->setText(picked->telephone.trimmed());
    bsSkinEdit7->setText(picked->taxNo.trimmed());
    bsSkinEdit8->setText(picked->bankNumber.trimmed());
    bsSkinEdit9->setText(picked->bankName.trimmed());
    bsSkinEdit10->setText(picked->region.trimmed());
    bsSkinEdit11->setText(picked->industry.trimmed());
    bsSkinEdit2->setText(picked->name.trimmed());
}

void Tsell::bsSkinEdit3DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit3->setText(name->trimmed());
}

void Tsell::bsSkinEdit13DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit13->setText(name->trimmed());
}

void Tsell::bsSkinEdit12DblClick()
{
    const std::optional<PickedInvoiceType> picked = TFtype::pick(m_db, this);
    if (!picked)
        return;
    const std::optional<double> rate = numbertext::parse(picked->taxRate);
    if (!rate) {
        msgbox::error(this, NotANumber(picked->taxRate).message());
        return;
    }
    bsSkinEdit12->setText(picked->type.trimmed());
    m_saleTaxRate = *rate;
}

void Tsell::StringGrid1SelectCell(int col, int row)
{
    if (col == Model)
        m_targetRow = row;
}

void Tsell::StringGrid1DblClick(int col, int row)
{
    if (col == Model) {
        m_targetRow = row;
        if (docwindow::confirmReplaceLine(this, *this))
            openLookup();
        return;
    }
    std::optional<QString> picked;
    switch (col) {
    case Depot: picked = Tdepot::pick(m_db, this); break;
    case Unit: picked = TFunit::pick(m_db, this); break;
    case Class: picked = TFclass::pick(m_db, this); break;
    default: break;
    }
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}

void Tsell::openLookup()
{
    Tstoragedetail2 lookup(*this, m_db, this);
    modal::exec(lookup);
}
