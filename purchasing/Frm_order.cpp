#include "Frm_order.h"

#include "DocumentHistory.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "PurchaseFilings.h"
#include "Frm_lookup_picker.h"
#include "Frm_order_mark.h"
#include "Frm_order_select.h"
#include "Frm_orderstoragedetail.h"
#include "Frm_selectname.h"
#include "Frm_supplier3.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PurchaseOrderDraft.h"
#include "PurchaseOrderPrint.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "report/ReportDesigner.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using docwindow::makeButton;
using docwindow::makeEdit;
using docwindow::setButtons;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

const QString kSystemInfo = docwindow::systemInfoTitle();

QStringList noRemarks()
{
    return {QString(), QString(), QString(), QString()};
}

} // namespace

Torder::Torder(QWidget *parent)
    : Torder(dm->Database1, parent)
{
}

Torder::Torder(Database &db, QWidget *parent)
    : PurchaseDocumentWindow(purchasegrid::Kind::Order, db, parent)
{
    setObjectName(QStringLiteral("order"));
    setWindowTitle(QStringLiteral("新增订货单"));
    buildWindow();
    {
        Quietly quiet(m_changes);
        MaskEdit1->setText(sql::dateText(QDate::currentDate()));
        bsSkinEdit5->setText(CurrentUserName);
    }
    setState(State::Idle);
}

void Torder::buildWindow()
{
    QGroupBox *header = docwindow::makeHeaderBox(this);
    auto *fields = new QGridLayout(header);
    const auto labelled = [&](const QString &caption, const QString &name, int row, int col) {
        auto *label = new QLabel(caption, header);
        QLineEdit *edit = makeEdit(header, name, label);
        fields->addWidget(label, row, col);
        fields->addWidget(edit, row, col + 1);
        return edit;
    };
    bsSkinEdit1 = labelled(QStringLiteral("单据编号   "), QStringLiteral("bsSkinEdit1"), 0, 0);
    bsSkinEdit2 = labelled(QStringLiteral("供应商     "), QStringLiteral("bsSkinEdit2"), 0, 2);
    MaskEdit1 = labelled(QStringLiteral("订货日期     "), QStringLiteral("MaskEdit1"), 0, 4);
    MaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    bsSkinEdit3 = labelled(QStringLiteral("发票类型    "), QStringLiteral("bsSkinEdit3"), 1, 0);
    bsSkinEdit4 = labelled(QStringLiteral("币种    "), QStringLiteral("bsSkinEdit4"), 1, 2);
    edt1 = labelled(QStringLiteral("币种汇率："), QStringLiteral("edt1"), 1, 4);
    bsSkinEdit5 = labelled(QStringLiteral("订货人  "), QStringLiteral("bsSkinEdit5"), 2, 0);
    bsSkinEdit6 = labelled(QStringLiteral("订货合同编号     "), QStringLiteral("bsSkinEdit6"), 2, 2);
    bsSkinEdit7 = labelled(QStringLiteral("由购销合同引入     "), QStringLiteral("bsSkinEdit7"), 2, 4);
    bsSkinEdit8 = makeEdit(header, QStringLiteral("bsSkinEdit8"));
    bsSkinEdit9 = makeEdit(header, QStringLiteral("bsSkinEdit9"));
    bsSkinEdit10 = makeEdit(header, QStringLiteral("bsSkinEdit10"));
    for (QLineEdit *hidden : {bsSkinEdit8, bsSkinEdit9, bsSkinEdit10})
        hidden->hide();
    bsSkinEdit1->setReadOnly(true);
    edt1->setReadOnly(true); // set with the currency only
    docwindow::onDoubleClick(bsSkinEdit1, [this] { bsSkinEdit1DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit4, [this] { bsSkinEdit4DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit5, [this] { bsSkinEdit5DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, MaskEdit1, edt1, bsSkinEdit8, bsSkinEdit9,
                     bsSkinEdit10});

    auto *totals = new QHBoxLayout;
    bsSkinStdLabel10 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel10"),
                                           QStringLiteral("000000000.00"), this);
    bsSkinStdLabel12 = docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel12"),
                                           QStringLiteral("000000000.00"), this);
    totals->addStretch();
    buildGrid(bsSkinStdLabel10, bsSkinStdLabel12);
    QLabel *hint = docwindow::makeHint(QStringLiteral("操作说明：删除明细记录请按F8！          "), this);
    Panel1 = docwindow::makeBusyPanel(this);

    bsSkinButton1 = makeButton(this, 1, QStringLiteral("新增"), &Torder::bsSkinButton1Click);
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("编辑"), &Torder::bsSkinButton2Click);
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("删除"), &Torder::bsSkinButton3Click);
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("保存"), &Torder::bsSkinButton4Click);
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("放弃"), &Torder::bsSkinButton5Click);
    bsSkinButton6 = makeButton(this, 6, QStringLiteral("归档"), &Torder::bsSkinButton6Click);
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("备注信息"), &Torder::bsSkinButton7Click);
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("打印"), &Torder::bsSkinButton8Click);
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("查询"), &Torder::bsSkinButton9Click);
    bsSkinButton10 = makeButton(this, 10, QStringLiteral("退出"), &Torder::bsSkinButton10Click);
    pm2 = new QMenu(this);
    pm2->setObjectName(QStringLiteral("pm2"));
    QAction *n6 = pm2->addAction(QStringLiteral("订货单"));
    n6->setObjectName(QStringLiteral("N6"));
    connect(n6, &QAction::triggered, this, &Torder::N6Click);
    QAction *n7 = pm2->addAction(QStringLiteral("发货单"));
    n7->setObjectName(QStringLiteral("N7"));
    connect(n7, &QAction::triggered, this, &Torder::N7Click);
    report::installDesignerKey(bsSkinButton8, PurchaseOrderPrint::layoutPath(PurchaseOrderPrint::Layout::Order), [this] {
        try {
            return PurchaseOrderPrint::read(m_db, bsSkinEdit1->text());
        } catch (const DbError &) {
            return report::ReportData();
        }
    });
    QHBoxLayout *buttons =
        docwindow::buttonRow({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5, bsSkinButton6,
                              bsSkinButton7, bsSkinButton8, bsSkinButton9, bsSkinButton10});
    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buttons);
}

bool Torder::holdsUnsavedChanges() const
{
    return m_changes.any() || headerFromFields().isNew();
}

QString Torder::exchangeRateText() const
{
    return edt1->text();
}

// ---- states ---------------------------------------------------------------

void Torder::setState(State state)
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
    docwindow::setEnabled({bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5}, editing);
    bsSkinEdit1->setEnabled(!editing);
    MaskEdit1->setEnabled(state != State::Idle);
    StringGrid1->setEnabled(state != State::Idle);
    docwindow::setGridEditable(StringGrid1, editing);
    StringGrid1->setPopupEnabled(editing);
    StringGrid1->setF8Enabled(editing);
}

void Torder::clearDocument()
{
    docwindow::clearDocument(StringGrid1, m_changes,
                             {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, edt1, bsSkinEdit8, bsSkinEdit9,
                              bsSkinEdit10});
    bsSkinStdLabel10->setText(QStringLiteral("0.00"));
    bsSkinStdLabel12->setText(QStringLiteral("0.00"));
}

// ---- buttons --------------------------------------------------------------

void Torder::bsSkinButton1Click()
{
    Panel1->hide();
    clearDocument();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(PurchaseOrderHeader::newOrderText());
        bsSkinEdit3->setText(QStringLiteral("税票"));
        bsSkinEdit4->setText(QStringLiteral("人民币"));
        edt1->setText(QStringLiteral("1"));
    }
    m_remarks = noRemarks();
    m_clean = false;
    resetTargetRow();
    m_changes.forget();
    setState(State::Editing);
}

void Torder::bsSkinButton2Click()
{
    setState(State::Editing);
}

void Torder::bsSkinButton3Click()
{
    const auto remove = [this] { return PurchaseOrderDraft(m_db).remove(bsSkinEdit1->text()); };
    if (!docwindow::removeDraft(this, StringGrid1, remove))
        return;
    clearDocument();
    m_remarks = noRemarks();
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

void Torder::bsSkinButton4Click()
{
    saveDraft(true);
}

void Torder::bsSkinButton5Click()
{
    if (!docwindow::confirmAbandon(this))
        return;
    clearDocument();
    m_remarks = noRemarks();
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

bool Torder::checkHeaderAndLines()
{
    if (bsSkinEdit2->text().trimmed().isEmpty() || bsSkinEdit3->text().trimmed().isEmpty()) {
        msgbox::info(this, kSystemInfo, PurchaseOrderDraft::incompleteText());
        return false;
    }
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, kSystemInfo, docwindow::noLinesText());
        return false;
    }
    return true;
}

void Torder::bsSkinButton6Click()
{
    compactLines(StringGrid1->lines().keyTest());
    if (!checkHeaderAndLines())
        return;
    const docwindow::PostSteps steps{
        .unsaved = holdsUnsavedChanges(),
        .save = [this] { return saveDraft(false); },
        .questionTitle = QStringLiteral("提示信息"),
        .question = QStringLiteral("确认要订货吗？"),
        .post = [this] { return purchaseOrderFiling(m_db).file(bsSkinEdit1->text()); },
    };
    if (!docwindow::postSaved(this, Panel1, steps))
        return;
    clearDocument();
    m_remarks = noRemarks();
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

void Torder::bsSkinButton7Click()
{
    const std::optional<QStringList> remarks = Torder_mark::edit(m_remarks, this);
    if (remarks && *remarks != m_remarks) {
        m_remarks = *remarks;
        m_changes.note();
    }
}

void Torder::bsSkinButton8Click()
{
    pm2->popup(bsSkinButton8->mapToGlobal(bsSkinButton8->rect().bottomLeft()));
}

void Torder::N6Click()
{
    print(int(PurchaseOrderPrint::Layout::Order));
}

void Torder::N7Click()
{
    print(int(PurchaseOrderPrint::Layout::DeliveryNote));
}

void Torder::print(int layout)
{
    if (!checkHeaderAndLines())
        return;
    const std::optional<report::ReportData> data = docwindow::readForPrint(
        this, [this] { return PurchaseOrderPrint::read(m_db, bsSkinEdit1->text()); }, PurchaseOrderDraft::missingText());
    if (data)
        PurchaseOrderPrint(PurchaseOrderPrint::Layout(layout), *data).preview(this);
}

void Torder::bsSkinButton9Click()
{
    dochistory::open(QStringLiteral("Tindex_order"), this);
}

void Torder::bsSkinButton10Click()
{
    close();
}

void Torder::closeEvent(QCloseEvent *event)
{
    if (!docwindow::confirmClose(this, !m_clean || m_changes.any())) {
        event->ignore();
        return;
    }
    m_clean = false;
    event->accept();
}

// ---- save -----------------------------------------------------------------

PurchaseOrderHeader Torder::headerFromFields() const
{
    PurchaseOrderHeader h;
    h.orderid = bsSkinEdit1->text();
    h.ordertime = MaskEdit1->text();
    h.supplier = bsSkinEdit2->text();
    h.type = bsSkinEdit3->text();
    h.coin = bsSkinEdit4->text();
    h.coinType = edt1->text();
    h.orderman = bsSkinEdit5->text();
    h.fax = bsSkinEdit8->text();
    h.telephone = bsSkinEdit9->text();
    h.taskman = bsSkinEdit10->text();
    h.remarks = m_remarks;
    return h;
}

bool Torder::saveDraft(bool ask)
{
    const PurchaseOrderHeader header = headerFromFields();
    QList<PurchaseOrderLine> lines;
    PurchaseOrderSaveResult result;
    const docwindow::SaveSteps steps{
        .ask = ask,
        .complete = purchasegrid::completeLine(m_kind),
        .read =
            [&](int count) {
                const bool read = docwindow::readLines(this, StringGrid1, count, [&](int row) {
                    lines << PurchaseOrderLine::fromCells(purchasegrid::rowCells(StringGrid1->lines(), m_kind, row));
                });
                if (!read)
                    return DocumentOutcome::refusal({});
                return PurchaseOrderDraft::refusal(header, lines);
            },
        .makeEditable =
            [this] {
                if (m_state != State::Editing)
                    setState(State::Editing);
            },
        .questionTitle = PurchaseOrderDraft::questionTitle(),
        .question = PurchaseOrderDraft::question(),
        .save =
            [&] {
                result = PurchaseOrderDraft(m_db).save(header, lines);
                return result.outcome;
            },
        .saved =
            [&] {
                {
                    Quietly quiet(m_changes);
                    bsSkinEdit1->setText(result.orderid);
                    showLines(result.lines, [](const PurchaseOrderLine &line) { return line.toCells(); });
                }
                m_clean = true;
                m_changes.forget();
                setState(State::Saved);
                StringGrid1->setFocus();
            },
    };
    return docwindow::saveLines(this, StringGrid1, m_changes, Panel1, steps);
}

// ---- pickers ----------------------------------------------------------------

void Torder::bsSkinEdit1DblClick()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any()))
        return;
    Torder_select picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    loadDraft(picker);
}

void Torder::loadDraft(const Torder_select &picker)
{
    const PurchaseOrderContent &draft = picker.pickedDraft();
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(picker.GetPickedOrderNo().trimmed());
        bsSkinEdit2->setText(picker.GetPickedOrderSupplier().trimmed());
        bsSkinEdit3->setText(picker.GetPickedOrderInvoiceType().trimmed());
        bsSkinEdit4->setText(picker.GetPickedOrderCurrency().trimmed());
        bsSkinEdit5->setText(picker.GetPickedOrderStaff().trimmed());
        bsSkinEdit8->setText(picker.GetPickedOrderFax().trimmed());
        bsSkinEdit9->setText(picker.GetPickedOrderTelephone().trimmed());
        bsSkinEdit10->setText(picker.GetPickedOrderContact().trimmed());
        // The order shows, saves again and files the date it was saved with.
        MaskEdit1->setText(draft.header.ordertime);
        edt1->setText(draft.header.coinType);
        showLines(draft.lines, [](const PurchaseOrderLine &line) { return line.toCells(); }, 101);
    }
    m_remarks = draft.header.remarks;
    m_clean = true;
    m_changes.forget();
    setState(State::Loaded);
}

void Torder::bsSkinEdit2DblClick()
{
    const std::optional<PickedSupplier> picked = Tsupplier3::pick(m_db, this);
    if (!picked)
        return;
    bsSkinEdit10->setText(picked->contact.trimmed());
    bsSkinEdit9->setText(picked->telephone.trimmed());
    bsSkinEdit8->setText(picked->fax.trimmed());
    bsSkinEdit2->setText(picked->name.trimmed());
}

void Torder::bsSkinEdit3DblClick()
{
    if (const std::optional<PickedInvoiceType> picked = TFtype::pick(m_db, this))
        bsSkinEdit3->setText(picked->type.trimmed());
}

void Torder::bsSkinEdit4DblClick()
{
    // A currency picker left without a pick keeps currency and rate.
    if (const std::optional<PickedCurrency> picked = Tcoin::pick(m_db, this)) {
        bsSkinEdit4->setText(picked->coin.trimmed());
        edt1->setText(picked->rate.trimmed());
    }
}

void Torder::bsSkinEdit5DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit5->setText(name->trimmed());
}

void Torder::openLookup()
{
    Torderstoragedetail lookup(*this, m_db, this);
    modal::exec(lookup);
}
