/*
 * Builds the four purchasing descriptions the document editor works from: captions, buttons,
 * header fields, checks, messages and the functions that remove, post, print and pick drafts. Each
 * accessor fills one DocumentKind on its first call and returns the same constant object
 * afterwards. Header fields are bound to members of the document's header type, while LinesSetup
 * binds grid rows to its line type and names the functions that check and save them. Inquiry,
 * order and return start from filedDocument(); the goods receipt is built from a bare
 * DocumentKind.
 */
#include "PurchaseDocumentKinds.h"

#include "DocumentLines.h"
#include "Frm_inquire_select.h"
#include "Frm_order_select.h"
#include "Frm_return_select.h"
#include "Frm_stock_select2.h"
#include "GoodsReceiptDraft.h"
#include "GoodsReceiptGrid.h"
#include "GoodsReceiptPosting.h"
#include "GoodsReceiptPrint.h"
#include "InquiryDraft.h"
#include "InquiryPrint.h"
#include "PurchaseFilings.h"
#include "PurchaseLineGrid.h"
#include "PurchaseOrderDraft.h"
#include "PurchaseOrderPrint.h"
#include "PurchaseReturnDraft.h"
#include "PurchaseReturnGrid.h"
#include "PurchaseReturnPosting.h"
#include "PurchaseReturnPrint.h"
#include "RecordPickers.h"

using Action = DocumentAction;
using namespace headerfield;

namespace purchasedoc {

namespace {

// A filing of a saved draft.
DocumentParts::Step filing(DraftFiling (*filingOf)(Database &))
{
    // Only the function pointer is captured. The DraftFiling is made anew for the database of each
    // call, so the step holds no connection between filings.
    return [filingOf](Database &db, const QString &number) { return filingOf(db).file(number); };
}

// Inquiry, order and purchase return: ten buttons with 备注信息; inquiry and
// order file with 归档 and close the number while editing.
DocumentKind filedDocument(const char *objectName, const QString &caption)
{
    // Values set here are starting points that a caller may replace: purchaseReturn() swaps the
    // buttons and reopens the number. A change here reaches all three documents except where the
    // caller overrides it.
    DocumentKind k;
    k.objectName = QLatin1String(objectName);
    k.caption = caption;
    k.buttons = documentkind::buttonsWithRemarks(QStringLiteral("归档"));
    k.enabled = documentkind::usualStates();
    k.numberClosedWhileEditing = true;
    return k;
}

} // namespace

const DocumentKind &inquiry()
{
    // Initialised once, on the first call, and thread-safe by the language rules. The returned
    // reference stays valid until static objects are destroyed at exit, so callers may keep it but
    // cannot change the object through it.
    static const DocumentKind k = [] {
        DocumentKind k = filedDocument("inquire", QStringLiteral("新增询价单"));
        k.numberCaption = QStringLiteral("单据编号    ");
        k.newDocumentText = InquiryHeader::newInquiryText();
        k.hintText = QStringLiteral("操作说明： 删除明细记录请按F8！");
        k.incompleteText = InquiryDraft::incompleteText();
        k.saveQuestionTitle = InquiryDraft::questionTitle();
        k.saveQuestion = InquiryDraft::question();
        k.postQuestion = QStringLiteral("确认要归案吗？");
        k.missingText = InquiryDraft::missingText();
        k.historyWindow = QStringLiteral("Tindex_inquire");
        k.printLayout = InquiryPrint::layoutPath();
        using H = InquiryHeader;
        using S = PickedSupplier;
        k.numberMember = HeaderMember::of<H>(&H::inquireid);
        // The supplier picked comes with the supplier's details, kept hidden.
        const auto party = partydetails::supplier<H>({{&S::contact, "bsSkinEdit4", &H::taskman},
                                                      {&S::telephone, "bsSkinEdit5", &H::telephone},
                                                      {&S::fax, "bsSkinEdit6", &H::fax},
                                                      {&S::address, "bsSkinEdit7", &H::address}});
        // Editors are tied together by object name. Picking in bsSkinEdit2 writes the supplier's
        // name back there and, through party, the details into bsSkinEdit4 to bsSkinEdit7, so
        // renaming an editor means changing its picker entry too. The picked contact goes into the
        // header's taskman, whereas inquireman starts with the user.
        k.fields = {
            date("MaskEdit1", QStringLiteral("询价日期      ")).at(0, 2).openOnceShown().into<H>(&H::inquiretime),
            picked("bsSkinEdit2", QStringLiteral("供应商   "))
                .at(1, 0).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::supplier)
                .pickedBy(party.picker({{&S::name, "bsSkinEdit2"}})),
            text("bsSkinEdit3", QStringLiteral("询价人    "))
                .at(1, 2).openWhileEditing().mustBeFilled().startsWithUser().into<H>(&H::inquireman)
                .pickedBy(fieldpicker::staffName()),
        };
        // Appended after the assignment above, which replaces the whole list. Without this line
        // the details' editors and their header members would be missing from the fields.
        k.fields << party.fields;
        k.emptyPicksIgnored = true;
        // The slots are positional: removal, checks, filing or posting, print data and draft
        // picker. The empty second slot means this kind supplies no checks of its own. lines is
        // set separately below and must come after, as this assignment replaces the whole of
        // parts.
        k.parts = {documentparts::removal<InquiryDraft>(), {}, filing(inquiryFiling), &InquiryPrint::read,
                   documentparts::draftPicker<Tinquire_select>()};
        using purchasegrid::Kind;
        // Designated initialisers have to follow the order in which LinesSetup declares its
        // members, and members left out keep their defaults. complete and read must name the same
        // Kind, because both the test for a complete line and the cells read from it are chosen by
        // it.
        k.parts.lines = documentparts::lines(LinesSetup<InquiryHeader, InquiryLine, InquirySaveResult, InquiryContent>{
            .complete = purchasegrid::completeLine(Kind::Inquiry),
            .read = [](const GridLines &grid, int row, const LineTarget &) {
                return InquiryLine::fromCells(purchasegrid::rowCells(grid, Kind::Inquiry, row));
            },
            .refusal = &InquiryDraft::refusal,
            .save = documentparts::savedBy<InquiryDraft>(),
            .number = &InquirySaveResult::inquireid,
            .cells = &InquiryLine::toCells,
            .pickedRows = 100,
            .preview = documentparts::previewedBy<InquiryPrint>(),
        });
        return k;
    }();
    return k;
}

const DocumentKind &order()
{
    static const DocumentKind k = [] {
        DocumentKind k = filedDocument("order", QStringLiteral("新增订货单"));
        k.numberCaption = QStringLiteral("单据编号   ");
        k.newDocumentText = PurchaseOrderHeader::newOrderText();
        k.hintText = QStringLiteral("操作说明：删除明细记录请按F8！          ");
        k.incompleteText = PurchaseOrderDraft::incompleteText();
        k.saveQuestionTitle = PurchaseOrderDraft::questionTitle();
        k.saveQuestion = PurchaseOrderDraft::question();
        k.postQuestion = QStringLiteral("确认要订货吗？");
        k.missingText = PurchaseOrderDraft::missingText();
        k.historyWindow = QStringLiteral("Tindex_order");
        k.printLayout = PurchaseOrderPrint::layoutPath(PurchaseOrderPrint::Layout::Order);
        // The position in this list is the item number that preview receives below: 0 is N6 and
        // prints the order, 1 is N7 and prints the delivery note. Reordering the entries without
        // changing preview would swap the printouts.
        k.printMenu = {{QStringLiteral("N6"), QStringLiteral("订货单")}, {QStringLiteral("N7"), QStringLiteral("发货单")}};
        using H = PurchaseOrderHeader;
        using S = PickedSupplier;
        k.numberMember = HeaderMember::of<H>(&H::orderid);
        // The supplier picked comes with the supplier's details, kept hidden;
        // the currency with its rate.
        const auto party = partydetails::supplier<H>({{&S::fax, "bsSkinEdit8", &H::fax},
                                                      {&S::telephone, "bsSkinEdit9", &H::telephone},
                                                      {&S::contact, "bsSkinEdit10", &H::taskman}});
        // A new order shows invoice type 税票, currency 人民币 and rate 1. Picking a currency fills
        // both bsSkinEdit4 and edt1, which keeps the name and its rate in step. bsSkinEdit6 and
        // bsSkinEdit7 have no into(), so these two entries put nothing into the
        // PurchaseOrderHeader.
        k.fields = {
            text("bsSkinEdit2", QStringLiteral("供应商     "))
                .at(0, 2).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::supplier)
                .pickedBy(party.picker({{&S::name, "bsSkinEdit2"}})),
            // Shows, saves again and files the date a draft was saved with.
            date("MaskEdit1", QStringLiteral("订货日期     ")).at(0, 4).openOnceShown().into<H>(&H::ordertime),
            text("bsSkinEdit3", QStringLiteral("发票类型    "))
                .at(1, 0).openWhileEditing().mustBeFilled().clearedWithDocument()
                .newDocumentShows(QStringLiteral("税票")).into<H>(&H::type)
                .pickedBy(recordpickers::invoiceType({{&PickedInvoiceType::type, "bsSkinEdit3"}})),
            text("bsSkinEdit4", QStringLiteral("币种    "))
                .at(1, 2).openWhileEditing().clearedWithDocument().newDocumentShows(QStringLiteral("人民币"))
                .into<H>(&H::coin)
                .pickedBy(recordpickers::currency({{&PickedCurrency::coin, "bsSkinEdit4"},
                                                   {&PickedCurrency::rate, "edt1"}})),
            picked("edt1", QStringLiteral("币种汇率："))
                .at(1, 4).clearedWithDocument().newDocumentShows(QStringLiteral("1")).into<H>(&H::coinType),
            text("bsSkinEdit5", QStringLiteral("订货人  "))
                .at(2, 0).openWhileEditing().startsWithUser().into<H>(&H::orderman).pickedBy(fieldpicker::staffName()),
            text("bsSkinEdit6", QStringLiteral("订货合同编号     ")).at(2, 2).notCounted(),
            text("bsSkinEdit7", QStringLiteral("由购销合同引入     ")).at(2, 4).notCounted(),
        };
        k.fields << party.fields;
        k.parts = {documentparts::removal<PurchaseOrderDraft>(), {}, filing(purchaseOrderFiling),
                   &PurchaseOrderPrint::read, documentparts::draftPicker<Torder_select>()};
        using purchasegrid::Kind;
        k.parts.lines = documentparts::lines(
            LinesSetup<PurchaseOrderHeader, PurchaseOrderLine, PurchaseOrderSaveResult, PurchaseOrderContent>{
                .complete = purchasegrid::completeLine(Kind::Order),
                .read = [](const GridLines &grid, int row, const LineTarget &) {
                    return PurchaseOrderLine::fromCells(purchasegrid::rowCells(grid, Kind::Order, row));
                },
                .refusal = &PurchaseOrderDraft::refusal,
                .save = documentparts::savedBy<PurchaseOrderDraft>(),
                .number = &PurchaseOrderSaveResult::orderid,
                .cells = &PurchaseOrderLine::toCells,
                .pickedRows = 101,
                .preview = [](int item, const report::ReportData &data, QWidget *parent) {
                    // Any item other than 0 gives the delivery note, so a third menu entry would
                    // need its own case here.
                    const auto layout =
                        item == 0 ? PurchaseOrderPrint::Layout::Order : PurchaseOrderPrint::Layout::DeliveryNote;
                    // The print object is a temporary and is destroyed as soon as preview()
                    // returns.
                    PurchaseOrderPrint(layout, data).preview(parent);
                },
            });
        return k;
    }();
    return k;
}

const DocumentKind &goodsReceipt()
{
    static const DocumentKind k = [] {
        // Starts from an empty DocumentKind, so whatever filedDocument() gives the other three,
        // such as object name, buttons and enabled states, has to be set here.
        // numberClosedWhileEditing is left at its default.
        DocumentKind k;
        k.objectName = QStringLiteral("stocknew");
        k.caption = QStringLiteral("进货入库单");
        k.numberCaption = QStringLiteral("单据编号     ");
        k.newDocumentText = GoodsReceiptHeader::newDocumentText();
        k.hintText = QStringLiteral("操作说明：新增记录请按F9 ！ 删除明细记录请按F8  ！                      ");
        // The enabled sets below refer to these eleven actions. An action added to the row also
        // needs an entry in each state where it may be used; Own, for instance, is listed for Idle
        // and Editing but not for Saved or Loaded.
        k.buttons = {
            {Action::New, 1, QStringLiteral("新增")},       {Action::Edit, 2, QStringLiteral("编缉")},
            {Action::Remove, 3, QStringLiteral("删除")},    {Action::Save, 4, QStringLiteral("保存")},
            {Action::Abandon, 5, QStringLiteral("放弃")},   {Action::Own, 6, QStringLiteral("核价")},
            {Action::Post, 7, QStringLiteral("入库")},      {Action::Remarks, 8, QStringLiteral("备注信息")},
            {Action::Print, 9, QStringLiteral("打印")},     {Action::Query, 10, QStringLiteral("查询")},
            {Action::Close, 11, QStringLiteral("退出")},
        };
        // 核价 (Own) after a save only when that save gave the number: the
        // window decides in the Saved state. A loaded draft is priced after
        // 编缉; its remark may still change, and 入库 saves it first.
        k.enabled = {{
            {Action::New, Action::Edit, Action::Remove, Action::Own, Action::Query, Action::Close}, // Idle
            {Action::Save, Action::Abandon, Action::Own, Action::Remarks, Action::Query, Action::Close}, // Editing
            {Action::New, Action::Edit, Action::Remove, Action::Post, Action::Print, Action::Query,
             Action::Close}, // Saved
            {Action::New, Action::Edit, Action::Remove, Action::Post, Action::Remarks, Action::Print, Action::Query,
             Action::Close}, // Loaded
        }};
        k.newIsUnsaved = false;
        // F8 and F9 work while the lines are open: being edited, or a loaded
        // draft that F9 adds lines to.
        k.f8Deletes = DocumentKind::LineDeletion::WhileEditingOrLoaded;
        k.saveQuestionTitle = GoodsReceiptDraft::questionTitle();
        k.saveQuestion = GoodsReceiptDraft::questionText();
        // None of the fields below is marked mustBeFilled and no incompleteText is set, so the
        // check that matters before posting and printing is the one on the lines.
        k.postChecks = DocumentKind::Check::LinesOnly;
        k.postAsksFirst = true;
        k.postQuestionTitle = GoodsReceiptPosting::questionTitle();
        k.postQuestion = GoodsReceiptPosting::questionText();
        k.printChecks = DocumentKind::Check::LinesOnly;
        k.missingText = GoodsReceiptDraft::missingText();
        k.historyWindow = QStringLiteral("Tindex_stock");
        k.printLayout = GoodsReceiptPrint::layoutPath();
        using H = GoodsReceiptHeader;
        using S = PickedSupplier;
        k.numberMember = HeaderMember::of<H>(&H::stockno);
        // The supplier picked comes with the supplier's details, kept hidden;
        // the invoice type with its tax rate and the currency with its rate
        // (the window takes the rate). A filed order is imported by the
        // window's picker.
        const auto party = partydetails::supplier<H>({{&S::telephone, "bsSkinEdit11", &H::telephone},
                                                      {&S::fax, "bsSkinEdit12", &H::fax},
                                                      {&S::address, "bsSkinEdit13", &H::address}});
        // A new receipt shows 税票 with tax rate 17, 人民币 with rate 1, and cost 0. These defaults
        // belong in pairs, and so do the pickers: an invoice type fills bsSkinEdit3 and edt1, a
        // currency bsSkinEdit4 and edt2. bsSkinEdit10 has no into(), so the order picked there
        // puts nothing into the GoodsReceiptHeader through this field.
        k.fields = {
            picked("bsSkinEdit2", QStringLiteral("供应商  "))
                .at(0, 2, 5).openWhileEditing().clearedWithDocument().into<H>(&H::supplier)
                .pickedBy(party.picker({{&S::name, "bsSkinEdit2"}})),
            picked("bsSkinEdit3", QStringLiteral("发票类型     "))
                .at(1, 0).openWhileEditing().clearedWithDocument().newDocumentShows(QStringLiteral("税票"))
                .into<H>(&H::type)
                .pickedBy(recordpickers::invoiceType(
                    {{&PickedInvoiceType::type, "bsSkinEdit3"},
                     {&PickedInvoiceType::taxRate, "edt1", fieldpicker::Fill<PickedInvoiceType>::Text::AsPicked}})),
            picked("bsSkinEdit4", QStringLiteral("币种   "))
                .at(1, 5).openWhileEditing().clearedWithDocument().newDocumentShows(QStringLiteral("人民币"))
                .into<H>(&H::coin)
                .pickedBy(recordpickers::currency({{&PickedCurrency::coin, "bsSkinEdit4"},
                                                   {&PickedCurrency::rate, "edt2"}})),
            number("bsSkinEdit5", QStringLiteral("费用   "))
                .at(1, 9).openWhileEditing().clearedWithDocument().newDocumentShows(QStringLiteral("0"))
                .into<H>(&H::cost),
            picked("bsSkinEdit10", QStringLiteral("订单引入：")).at(0, 8, 2).notCounted().pickedByWindow(),
            picked("edt1", QStringLiteral("税率："))
                .at(1, 2).followedBy(QStringLiteral("％")).clearedWithDocument().newDocumentShows(QStringLiteral("17"))
                .passedAsTyped().into<H>(&H::taxRate),
            picked("edt2", QStringLiteral("汇率　"))
                .at(1, 7).clearedWithDocument().newDocumentShows(QStringLiteral("1")).passedAsTyped().into<H>(&H::rate),
        };
        k.fields << party.fields;
        // The third slot holds GoodsReceiptPosting where inquiry and order have a DraftFiling,
        // because DraftFiling serves documents that move neither stock nor money.
        k.parts = {documentparts::removal<GoodsReceiptDraft>(), {}, documentparts::posting<GoodsReceiptPosting>(),
                   &GoodsReceiptPrint::read, documentparts::draftPicker<Tstock_select2>()};
        // Priced at the save by the window's pricing options.
        using L = GoodsReceiptLine;
        // The only setup with a fifth type: DraftSaveOptions carries the pricing options from the
        // window to the save, so save is a lambda with four parameters where the others use
        // savedBy. It makes a GoodsReceiptDraft for each call and keeps none. complete asks for
        // the columns in kSaveColumns to be filled.
        k.parts.lines = documentparts::lines(
            LinesSetup<GoodsReceiptHeader, L, DraftSaveResult, DraftContent, DraftSaveOptions>{
                .complete = GridLines::filled(goodsreceipt::kSaveColumns),
                .read = [](const GridLines &grid, int row, const LineTarget &) { return L::fromGrid(grid, row); },
                .refusal = &GoodsReceiptDraft::refusal,
                .save = [](Database &db, const GoodsReceiptHeader &header, const QList<L> &lines,
                           const DraftSaveOptions &options) { return GoodsReceiptDraft(db).save(header, lines, options); },
                .number = &DraftSaveResult::stockno,
                .cells = [](const L &line) { return goodsreceipt::shownCells(line); },
                .savedRows = 101,
                .pickedRows = 101,
                .preview = documentparts::previewedBy<GoodsReceiptPrint>(),
            });
        return k;
    }();
    return k;
}

const DocumentKind &purchaseReturn()
{
    static const DocumentKind k = [] {
        DocumentKind k = filedDocument("Freturn", QStringLiteral("进货退货单"));
        k.numberCaption = QStringLiteral("退货单号");
        k.newDocumentText = PurchaseReturnHeader::newDocumentText();
        k.hintText = QStringLiteral("操作说明：删除明细记录请按F8 ！");
        // Must come after filedDocument(), which has already set buttons with 归档; here the text
        // passed is 执行.
        k.buttons = documentkind::buttonsWithRemarks(QStringLiteral("执行"));
        // A picked draft is shown as saved.
        k.loadedState = DocumentState::Saved;
        // Undoes the true from filedDocument(), so the return number is not closed during editing.
        k.numberClosedWhileEditing = false;
        k.saveQuestionTitle = PurchaseReturnDraft::questionTitle();
        k.saveQuestion = PurchaseReturnDraft::question();
        k.postChecks = DocumentKind::Check::LinesOnly;
        k.postQuestionTitle = PurchaseReturnPosting::questionTitle();
        k.postQuestion = PurchaseReturnPosting::questionText();
        k.postIcon = msgbox::Icon::Information;
        k.printChecks = DocumentKind::Check::LinesOnly;
        k.missingText = PurchaseReturnDraft::notFoundText();
        k.historyWindow = QStringLiteral("Tindex_stock");
        using H = PurchaseReturnHeader;
        k.numberMember = HeaderMember::of<H>(&H::returnid);
        // The receipt picked (the window's picker) brings its lines and
        // supplier.
        k.fields = {
            picked("bsSkinEdit2", QStringLiteral("原进货单"))
                .at(0, 2).openWhileEditing().clearedWithDocument().into<H>(&H::stockno).pickedByWindow(),
            date("MaskEdit1", QStringLiteral("退货日期")).at(0, 4).openWhileEditing().into<H>(&H::returntime),
            picked("edt1", QStringLiteral("供应商名称：")).at(1, 0, 3).clearedWithDocument().into<H>(&H::supplier),
        };
        // The only kind that fills the checks slot. Checks and posting both come from
        // PurchaseReturnPosting, so the tests and the posting they guard stay in one class. No
        // hidden supplier fields are appended here, since the supplier comes with the picked
        // receipt.
        k.parts = {documentparts::removal<PurchaseReturnDraft>(), documentparts::checks<PurchaseReturnPosting>(),
                   documentparts::posting<PurchaseReturnPosting>(), &PurchaseReturnPrint::read,
                   documentparts::draftPicker<Treturn_select>()};
        // The save shows each line as stored in the row it came from.
        using Setup = LinesSetup<PurchaseReturnHeader, PurchaseReturnLine, PurchaseReturnSaveResult, PurchaseReturnContent>;
        // savedCells supplies the cells written back after a save, cells those of a whole line.
        // The two settings afterSave and savedCells belong together and should be changed
        // together. complete and read use the purchasereturn helpers, not purchasegrid, because
        // the return has its own grid layout.
        k.parts.lines = documentparts::lines(Setup{
            .complete = purchasereturn::completeLine(),
            .read = [](const GridLines &grid, int row, const LineTarget &) {
                return PurchaseReturnLine::fromCells(purchasereturn::rowCells(grid, row));
            },
            .refusal = &PurchaseReturnDraft::refusal,
            .save = documentparts::savedBy<PurchaseReturnDraft>(),
            .number = &PurchaseReturnSaveResult::returnid,
            .cells = &PurchaseReturnLine::toCells,
            .afterSave = Setup::AfterSave::WrittenInPlace,
            .savedCells = &PurchaseReturnLine::savedCells,
            .pickedRows = 100,
            .preview = documentparts::previewedBy<PurchaseReturnPrint>(),
        });
        return k;
    }();
    return k;
}

} // namespace purchasedoc
