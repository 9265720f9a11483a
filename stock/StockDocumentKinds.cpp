/*
 * Describes the five stock documents as data for a document window: buttons, header fields, and
 * the parts that remove, check, post, print, pick and save. make sets what the kinds share; each
 * accessor then changes texts, binds fields to the members of its own header struct and plugs in
 * its draft and posting classes. The lines setup carries a grid row to a typed line through read,
 * hands the lines with the header to the draft class through save, and turns a line back into
 * cells. Each description is built once, on first use, and shared by reference.
 */
#include "StockDocumentKinds.h"

#include "DocumentLines.h"
#include "DraftPrint.h"
#include "Frm_Invtoryselect.h"
#include "Frm_loan_select.h"
#include "Frm_loan_select2.h"
#include "Frm_movesell_select.h"
#include "Frm_movestock_select.h"
#include "InventoryDraft.h"
#include "InventoryGrid.h"
#include "InventoryPosting.h"
#include "LoanDraft.h"
#include "LoanGrid.h"
#include "LoanPosting.h"
#include "RecordPickers.h"
#include "ReturnLoanDraft.h"
#include "ReturnLoanGrid.h"
#include "ReturnLoanPosting.h"
#include "TransferInDraft.h"
#include "TransferInGrid.h"
#include "TransferInPosting.h"
#include "TransferOutDraft.h"
#include "TransferOutGrid.h"
#include "TransferOutPosting.h"

using Action = DocumentAction;
using namespace headerfield;

namespace stockdoc {

namespace {

// Defaults for all five kinds. Whatever an accessor sets on the result replaces these, so a change
// here reaches each kind that does not override the field.
DocumentKind make(const char *objectName, const QString &caption, const QString &question, const QString &layout)
{
    DocumentKind k;
    k.objectName = QLatin1String(objectName);
    k.caption = caption;
    k.newDocumentText = newDocumentText();
    k.headerBoxName = QStringLiteral("RzGroupBox1");
    k.hintText = QStringLiteral("操作说明：删除明细记录请按F8 !               ");
    k.hintName = QStringLiteral("Label1");
    k.busyText = QStringLiteral("正在处理数据中。。。。。");
    // The accessors reach buttons by index, one less than the number beside each action:
    // buttons[1] is Edit, buttons[5] is Post and buttons[7] is Query. Moving an entry would put
    // their changes on the wrong button.
    k.buttons = {
        {Action::New, 1, QStringLiteral("新增")},     {Action::Edit, 2, QStringLiteral("编辑")},
        {Action::Remove, 3, QStringLiteral("删除")},  {Action::Save, 4, QStringLiteral("保存")},
        {Action::Abandon, 5, QStringLiteral("放弃")}, {Action::Post, 6, QStringLiteral("执行")},
        {Action::Print, 7, QStringLiteral("打印")},   {Action::Query, 8, QStringLiteral("查询")},
        {Action::Close, 9, QStringLiteral("退出")},
    };
    k.enabled = documentkind::usualStates();
    k.newAsksOverUnsaved = DocumentKind::Asks::WhileEditing;
    k.newIsUnsaved = false;
    k.incompleteText = incompleteText();
    k.saveQuestion = saveQuestion();
    k.missingText = notFoundText();
    k.postQuestion = question;
    k.printLayout = layout;
    k.printCaption = caption;
    k.headerReadTrimmed = true;
    k.draftShownTrimmed = false;
    return k;
}

// The saved draft of a number in table, as printed.
std::function<report::ReportData(Database &, const QString &)> draftPrint(const DraftTable &(*table)())
{
    // Only the function pointer is captured; the table is asked for at each print, not while the
    // kind is being built.
    return [table](Database &db, const QString &number) { return draftprint::read(db, table(), number); };
}

} // namespace

const DocumentKind &loan()
{
    // The lambda fills k step by step and returns it, so the shared object can be const; it runs
    // once, on the first call.
    static const DocumentKind k = [] {
        DocumentKind k =
            make("loan", QStringLiteral("借出单"), QStringLiteral("确认要借出吗？"), QStringLiteral("Report/Loan.json"));
        k.totalCaption = QStringLiteral("借出数量合计： ");
        using H = LoanHeader;
        // Tells which header member carries the document number; .number below names the matching
        // member of the save result.
        k.numberMember = HeaderMember::of<H>(&H::loanid);
        // Each field names its control, its place and, through into, the LoanHeader member it is
        // bound to. The remark field has no into, so it fills no header member.
        k.fields = {
            text("bsSkinEdit2", QStringLiteral("借出客户"))
                .at(0, 2).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::client)
                .pickedBy(recordpickers::customer({{&PickedCustomer::name, "bsSkinEdit2"}})),
            text("bsSkinEdit3", QStringLiteral("经手人"))
                .at(0, 4).openWhileEditing().mustBeFilled().startsWithUser().into<H>(&H::taskman)
                .pickedBy(fieldpicker::staffName()),
            date("bsSkinMaskEdit1", QStringLiteral("借出日期")).at(1, 0).openWhileEditing().into<H>(&H::loantime),
            text("bsSkinEdit4", QStringLiteral("备注 ：   ")).at(1, 2, 3).notCounted(),
        };
        // Filled by position: removal, check, posting, print, draft picker. The lines have to be
        // set after this assignment, which would otherwise overwrite them.
        k.parts = {documentparts::removal<LoanDraft>(), documentparts::checks<LoanPosting>(),
                   documentparts::posting<LoanPosting>(), draftPrint(loandraftrows::draftTable),
                   documentparts::draftPicker<Tloan_select2>()};
        // The header, line, save result and content types must belong to the same document. read
        // and cells are the two directions between a grid row and LoanLine, so a column added to
        // one is needed in the other.
        k.parts.lines = documentparts::lines(LinesSetup<H, LoanLine, LoanDraftSaveResult, LoanDraftContent>{
            .complete = loan::completeLine(),
            .read = [](const GridLines &grid, int row,
                       const LineTarget &) { return LoanLine::fromCells(loan::rowCells(grid, row)); },
            .refusal = &LoanDraft::refusal,
            .save = documentparts::savedBy<LoanDraft>(),
            .number = &LoanDraftSaveResult::loanid,
            .cells = &LoanLine::toCells,
        });
        return k;
    }();
    return k;
}

const DocumentKind &returnLoan()
{
    static const DocumentKind k = [] {
        DocumentKind k = make("returnloan", QStringLiteral("归还单"), QStringLiteral("确认要归还吗？"),
                              QStringLiteral("Report/Returnloan.json"));
        // Index 1 is the Edit button; only its caption changes, not its action.
        k.buttons[1].caption = QStringLiteral("编缉");
        k.totalCaption = QStringLiteral("归还数量合计：");
        using H = ReturnLoanHeader;
        k.numberMember = HeaderMember::of<H>(&H::returnloanid);
        // Both come from the posted loan the window's picker picks.
        k.fields = {
            picked("bsSkinEdit2", QStringLiteral("借出单号"))
                .at(0, 2).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::loanid)
                .pickedByWindow(),
            picked("bsSkinEdit3", QStringLiteral("借出客户"))
                .at(0, 4).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::client),
        };
        // check and post of ReturnLoanPosting share one run, so the check part goes through the
        // very steps of the posting and leaves nothing behind.
        k.parts = {documentparts::removal<ReturnLoanDraft>(), documentparts::checks<ReturnLoanPosting>(),
                   documentparts::posting<ReturnLoanPosting>(), draftPrint(returnloandraftrows::draftTable),
                   documentparts::draftPicker<Treturnloan_select>()};
        // The save hands back no lines: the grid stays as it is.
        k.parts.lines = documentparts::lines(LinesSetup<H, ReturnLoanLine, ReturnLoanSaveResult, ReturnLoanContent>{
            .complete = returnloan::completeLine(),
            .read = [](const GridLines &grid, int row,
                       const LineTarget &) { return ReturnLoanLine::fromCells(returnloan::rowCells(grid, row)); },
            .refusal = &ReturnLoanDraft::refusal,
            .save = documentparts::savedBy<ReturnLoanDraft>(),
            .number = &ReturnLoanSaveResult::returnloanid,
            .cells = &ReturnLoanLine::toCells,
        });
        return k;
    }();
    return k;
}

const DocumentKind &moveSell()
{
    static const DocumentKind k = [] {
        DocumentKind k = make("movesell", QStringLiteral("调出库单"), QStringLiteral("确认要调货出库吗？"),
                              QStringLiteral("Report/Movesell.json"));
        k.historyWindow.clear();
        k.totalCaption = QStringLiteral("总数量：");
        // The party picked comes with its details, which the window keeps;
        // the invoice type with the tax rate the window prices at.
        using H = TransferOutHeader;
        // sellid, not movesellid: the number goes by the name of the draft's number column.
        k.numberMember = HeaderMember::of<H>(&H::sellid);
        // Client and taskman must be filled; the date and the invoice type carry no such rule,
        // though the type starts with a value. The last field is bound by savedInto, where the
        // others use into.
        k.fields = {
            text("bsSkinEdit2", QStringLiteral("调货单位"))
                .at(0, 2).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::client)
                .pickedBy(recordpickers::customer({{&PickedCustomer::name, "bsSkinEdit2"}})),
            text("bsSkinEdit3", QStringLiteral("调货人"))
                .at(0, 4).openWhileEditing().mustBeFilled().startsWithUser().into<H>(&H::taskman)
                .pickedBy(fieldpicker::staffName()),
            date("bsSkinMaskEdit1", QStringLiteral("调货日期")).at(1, 0).openWhileEditing().into<H>(&H::selltime),
            text("bsSkinEdit12", QStringLiteral("发票类型"))
                .at(1, 2).openWhileEditing().startsWith(QStringLiteral("税票")).into<H>(&H::types)
                .pickedBy(recordpickers::invoiceType({{&PickedInvoiceType::type, "bsSkinEdit12"}})),
            text("bsSkinEdit13", QStringLiteral("制单人："))
                .at(1, 4).startsWithUser().savedInto<H>(&H::remark2).pickedBy(fieldpicker::staffName()),
        };
        // The same five slots in the same order as for the loan. The print part reads the saved
        // draft by its number, so a change still unsaved in the grid is not printed.
        k.parts = {documentparts::removal<TransferOutDraft>(), documentparts::checks<TransferOutPosting>(),
                   documentparts::posting<TransferOutPosting>(), draftPrint(transferoutrows::draftTable),
                   documentparts::draftPicker<Tmovesellselect>()};
        // Each line priced at the window's rate and price mode; nothing
        // refused before the save.
        k.parts.lines = documentparts::lines(LinesSetup<H, TransferOutLine, TransferOutSaveResult, TransferOutDraftContent>{
            .complete = moveout::completeLine(),
            .read = [](const GridLines &grid, int row, const LineTarget &window) {
                // Rate and price mode are asked of the window for each row as it is read, so the
                // same cells may give other amounts after either has changed.
                return moveout::lineFromCells(moveout::rowCells(grid, row), window.taxRate(), window.priceMode());
            },
            .save = [](Database &db, const H &header, const QList<TransferOutLine> &lines,
                       const std::monostate &) { return TransferOutDraft(db).save(header, lines, QDate::currentDate()); },
            .number = &TransferOutSaveResult::sellid,
            .cells = &moveout::lineToCells,
        });
        return k;
    }();
    return k;
}

const DocumentKind &moveStock()
{
    static const DocumentKind k = [] {
        DocumentKind k = make("movestock", QStringLiteral("调入库单"), QStringLiteral("确认要调货入库吗？"),
                              QStringLiteral("Report/Movestock.json"));
        // Post is at index 5 and Edit at index 1; both keep their actions and differ from the
        // other kinds in wording only.
        k.buttons[5].caption = QStringLiteral("入库");
        k.buttons[1].caption = QStringLiteral("编缉");
        k.totalCaption = QStringLiteral("总数量：");
        k.historyWindow.clear();
        // The query button is hidden, in step with the history window cleared above.
        k.buttons[7].shown = false;
        // The party picked comes with its details, kept hidden; the window
        // takes the currency's rate and reads the extra cost itself.
        using H = TransferInHeader;
        using S = PickedSupplier;
        // stockno has the role that sellid has in moveSell; .number below must name the same
        // number in the save result.
        k.numberMember = HeaderMember::of<H>(&H::stockno);
        // One object supplies both the picker and the detail fields, so that a picked supplier's
        // telephone, fax and address have controls to land in. It is used twice below, and
        // dropping either use would break that link.
        const auto party = partydetails::supplier<H>({{&S::telephone, "bsSkinEdit11", &H::telephone},
                                                      {&S::fax, "bsSkinEdit12", &H::fax},
                                                      {&S::address, "bsSkinEdit13", &H::address}},
                                                     {.asTyped = true});
        k.fields = {
            text("bsSkinEdit2", QStringLiteral("调入单位"))
                .at(0, 2).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::supplier)
                .pickedBy(party.picker({{&S::name, "bsSkinEdit2"}})),
            text("bsSkinEdit3", QStringLiteral("发票类型"))
                .at(0, 4).openWhileEditing().mustBeFilled().clearedWithDocument()
                .newDocumentShows(QStringLiteral("税票")).into<H>(&H::type)
                .pickedBy(recordpickers::invoiceType({{&PickedInvoiceType::type, "bsSkinEdit3"}})),
            text("bsSkinEdit4", QStringLiteral("币种"))
                .at(1, 0).openWhileEditing().clearedWithDocument().newDocumentShows(QStringLiteral("人民币"))
                .into<H>(&H::coin).pickedBy(recordpickers::currency({{&PickedCurrency::coin, "bsSkinEdit4"}})),
            text("bsSkinEdit5", QStringLiteral("费用"))
                .at(1, 2).openWhileEditing().clearedWithDocument().newDocumentShows(QStringLiteral("0")),
        };
        // Appended only now, because the assignment above replaces the whole list and would have
        // dropped them.
        k.fields << party.fields;
        // TransferInDraft serves the removal here and the save below, so both act on the same
        // drafts.
        k.parts = {documentparts::removal<TransferInDraft>(), documentparts::checks<TransferInPosting>(),
                   documentparts::posting<TransferInPosting>(), draftPrint(transferinrows::draftTable),
                   documentparts::draftPicker<Tmovestockselect>()};
        // Saved at the window's rate; nothing refused before the save.
        k.parts.lines = documentparts::lines(
            LinesSetup<H, TransferInLine, TransferInSaveResult, TransferInDraftContent, TransferInSaveOptions>{
                .complete = GridLines::filled({movein::Model, movein::Company, movein::Quantity, movein::Depot}),
                .read = [](const GridLines &grid, int row, const LineTarget &) { return movein::lineFromGrid(grid, row); },
                .save = [](Database &db, const H &header, const QList<TransferInLine> &lines,
                           const TransferInSaveOptions &options) {
                    // The rate comes in through TransferInSaveOptions, the fifth type given to
                    // LinesSetup; the kinds that name four types have no such options to pass. The
                    // current date is read at the save, not when the kind is built.
                    return TransferInDraft(db).save(header, options.rate, lines, QDate::currentDate());
                },
                .number = &TransferInSaveResult::stockno,
                .cells = &movein::lineToCells,
                .savedRows = 50,
            });
        return k;
    }();
    return k;
}

const DocumentKind &inventory()
{
    static const DocumentKind k = [] {
        // Posted without a question, saved without one.
        DocumentKind k =
            make("Inventorying", QStringLiteral("库存盘点"), {}, QStringLiteral("Report/Inventory.json"));
        k.totalCaption = QStringLiteral("总数量：      ");
        // make has already set the shared question, so it must be emptied here.
        k.saveQuestion.clear();
        k.historyWindow = QStringLiteral("Tindex_inventory");
        using H = InventoryHeader;
        k.numberMember = HeaderMember::of<H>(&H::Inventoryid);
        // The reason chosen goes into remark1 and the free remark into remark3. The date is bound
        // to the header as well, though it is never open for typing.
        k.fields = {
            // The date of a stocktaking is the day it is taken.
            date("bsSkinMaskEdit1", QStringLiteral("盘库日期   ")).at(0, 2).neverOpen().into<H>(&H::Inventime),
            choice("ComboBox1", QStringLiteral("原 因 "),
                   {QStringLiteral("正常盘库"), QStringLiteral("公司报损"), QStringLiteral("内部领用"),
                    QStringLiteral("样品赠送"), QStringLiteral("其它")})
                .at(1, 0).openWhileEditing().clearedWithDocument().into<H>(&H::remark1),
            text("Edit2", QStringLiteral(" 备 注 ")).at(1, 2).openWhileEditing().clearedWithDocument().into<H>(&H::remark3),
        };
        // Posted without a question: the posting checks for itself.
        k.parts = {documentparts::removal<InventoryDraft>(), {}, documentparts::posting<InventoryPosting>(),
                   draftPrint(inventoryrows::draftTable), documentparts::draftPicker<TInvtoryselect>()};
        // Rows are converted by free functions of the inventory namespace rather than by members
        // of InventoryLine; both directions must keep to the column order of the same grid.
        k.parts.lines = documentparts::lines(LinesSetup<H, InventoryLine, InventoryDraftSaveResult, InventoryDraftContent>{
            .complete = inventory::completeLine(),
            .read = [](const GridLines &grid, int row,
                       const LineTarget &) { return inventory::lineFromCells(inventory::rowCells(grid, row)); },
            .refusal = &InventoryDraft::refusal,
            .save = documentparts::savedBy<InventoryDraft>(),
            .number = &InventoryDraftSaveResult::Inventoryid,
            .cells = &inventory::lineToCells,
        });
        return k;
    }();
    return k;
}

} // namespace stockdoc
