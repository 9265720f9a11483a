/*
 * Describes four sales documents as data: each public function builds one DocumentKind from texts,
 * button states, header fields and the operations on the document. A kind is built at the first
 * call and shared, unchanged, by later calls. Building starts from defaults or from filedDocument,
 * overrides single settings, binds boxes to header members, and then supplies the functions for
 * removing, checking, posting, printing and picking. Order matters in three places, because an
 * assignment replaces what was there: the state table comes before additions to it, the field list
 * before the party's fields, and the parts before their lines.
 */
#include "SalesDocumentKinds.h"

#include "ContractDraft.h"
#include "ContractFiling.h"
#include "ContractGrid.h"
#include "ContractPrint.h"
#include "DocumentLines.h"
#include "Frm_contract_select.h"
#include "Frm_quote_select2.h"
#include "Frm_returnsell_select2.h"
#include "Frm_sell_select2.h"
#include "QuoteDraft.h"
#include "QuoteFiling.h"
#include "QuoteGrid.h"
#include "QuotePrint.h"
#include "RecordPickers.h"
#include "ReturnSellDraft.h"
#include "ReturnSellGrid.h"
#include "ReturnSellPosting.h"
#include "ReturnSellPrint.h"
#include "SellDraft.h"
#include "SellGrid.h"
#include "SellPosting.h"
#include "SellPrint.h"

using Action = DocumentAction;
using Cleared = DocumentCleared;
using namespace headerfield;

namespace salesdoc {

namespace {

// Quotation and contract: filed with 归档 once saved, a picked draft shown
// as saved, every box with the information icon.
DocumentKind filedDocument(const char *objectName, const QString &caption)
{
    // Settings not assigned here keep the defaults of DocumentKind; the caller gets a copy and may
    // override it before it becomes const.
    DocumentKind k;
    // The object name is read as Latin-1, so it must stay plain ASCII; the Chinese caption comes
    // in as a QString for that reason.
    k.objectName = QLatin1String(objectName);
    k.caption = caption;
    k.buttons = documentkind::buttonsWithRemarks(QStringLiteral("归档"));
    k.enabled = documentkind::usualStates();
    k.icon = msgbox::Icon::Information;
    // A picked draft enters Saved rather than Loaded, so its buttons follow the Saved entry of the
    // state table. That is why contract() adds 放弃 to Saved, while setPostedStates extends Loaded.
    k.loadedState = DocumentState::Saved;
    k.incompleteText = QStringLiteral("请填写完整信息，然后在保存! ");
    k.postsOnlySaved = true;
    return k;
}

// Sales bill and sales return: posted with 执行; the remark of a loaded
// document may still change, and 执行 saves it first.
void setPostedStates(DocumentKind &k)
{
    // The whole table is assigned first and then extended. The other way round, the added action
    // would be lost. An earlier change to the caller's table is lost as well, so call this before
    // adding actions of the caller's own.
    k.enabled = documentkind::usualStates();
    // The state's numeric value is the index into the table, so the table's entries must stand in
    // the order of DocumentState.
    k.enabled[std::size_t(DocumentState::Loaded)] << Action::Remarks;
}

} // namespace

const DocumentKind &quote()
{
    // The lambda runs once, at the first call, and C++ makes other threads wait until it is done.
    // The caller gets a reference to this one object, so nothing that belongs to a single window
    // may be kept in it. The k inside the lambda hides the outer one.
    static const DocumentKind k = [] {
        DocumentKind k = filedDocument("quote", QStringLiteral("报价单"));
        k.numberCaption = QStringLiteral("单据编号   ");
        k.newDocumentText = QuoteHeader::newDocumentText();
        k.hintText = QStringLiteral("操作说明：删除明细记录请按F8 ！             ");
        k.hintName = QStringLiteral("Label2");
        k.saveQuestionTitle = QuoteDraft::questionTitle();
        k.saveQuestion = QuoteDraft::question();
        k.postQuestionTitle = QuoteFiling::questionTitle();
        k.postQuestion = QuoteFiling::question();
        k.missingText = QuoteDraft::missingText();
        // The window is named by text, so the compiler does not notice when its name changes. The
        // sales bill and the return set no history window.
        k.historyWindow = QStringLiteral("Tindex_quote");
        k.printLayout = QuotePrint::layoutPath();
        using H = QuoteHeader;
        using C = PickedCustomer;
        k.numberMember = HeaderMember::of<H>(&H::quoteid);
        // Each triple joins a member of the picked customer, the box that shows it and the header
        // member it is saved to. The empty clearedOn names no event that empties these boxes,
        // although the customer's name itself is cleared with the document.
        const auto party = partydetails::customer<H>(
            {{&C::address, "bsSkinEdit4", &H::address}, {&C::telephone, "bsSkinEdit5", &H::telephone},
             {&C::fax, "bsSkinEdit6", &H::fax}},
            {.clearedOn = {}});
        // Picking a customer fills two of these boxes besides the party's: the name goes to
        // bsSkinEdit2 and the contact to bsSkinEdit9. The latter is bound to taskman, so in a
        // quotation that header member holds the recipient, and the quoting person is in quoteman.
        k.fields = {
            date("bsSkinMaskEdit1", QStringLiteral("报价日期  ")).at(0, 2).openWhileEditing().into<H>(&H::quotetime),
            picked("bsSkinEdit2", QStringLiteral("报价客户    "))
                .at(0, 4).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::client)
                .pickedBy(party.picker({{&C::name, "bsSkinEdit2"}, {&C::contact, "bsSkinEdit9"}})),
            picked("bsSkinEdit3", QStringLiteral("报价人    "))
                .at(1, 0).openWhileEditing().mustBeFilled().startsWithUser().into<H>(&H::quoteman)
                .pickedBy(fieldpicker::staffName()),
            text("bsSkinEdit9", QStringLiteral("收件人    "))
                .at(1, 2).openWhileEditing().clearedWithDocument().into<H>(&H::taskman),
        };
        // Appended after the list above is assigned; done earlier, the party's fields would be
        // overwritten and their details would not reach the header.
        k.fields << party.fields;
        k.picksOnlyWhileEditing = true;
        k.emptyPicksIgnored = true;
        // The entries go by position: removal, checks, posting, print data, draft picker. The
        // empty second entry means that a quotation has no check ahead of its filing question. The
        // filing object is made anew for each call, on the database passed in.
        k.parts = {documentparts::removal<QuoteDraft>(), {},
                   [](Database &db, const QString &number) { return QuoteFiling(db).file(number); },
                   &QuotePrint::read, documentparts::draftPicker<Tquote_select2>()};
        // Set after the parts, whose assignment would wipe it. The read function turns a grid row
        // into cells and then into a line, and cells leads back from a line to the grid, so both
        // must agree on the columns. Designated initialisers must keep the order in which
        // LinesSetup declares its members; one may be left out but not moved.
        k.parts.lines = documentparts::lines(LinesSetup<QuoteHeader, QuoteLine, QuoteDraftSaveResult, QuoteDraftContent>{
            .complete = quote::completeLine(),
            .read = [](const GridLines &grid, int row,
                       const LineTarget &) { return QuoteLine::fromCells(quote::rowCells(grid, row)); },
            .refusal = &QuoteDraft::refusal,
            .save = documentparts::savedBy<QuoteDraft>(),
            .number = &QuoteDraftSaveResult::quoteid,
            .cells = &QuoteLine::cells,
            .preview = documentparts::previewedBy<QuotePrint>(),
        });
        return k;
    }();
    return k;
}

const DocumentKind &contract()
{
    static const DocumentKind k = [] {
        // Starts from the same base as the quotation; the settings below that repeat a member of
        // that base replace its value for contracts alone.
        DocumentKind k = filedDocument("contract", QStringLiteral("销售合同"));
        k.numberCaption = QStringLiteral("单据编号            ");
        k.newDocumentText = ContractHeader::newDocumentText();
        // 放弃 clears the screen; the draft stays saved.
        k.enabled[std::size_t(DocumentState::Saved)] << Action::Abandon;
        k.removeQuestionTitle = QStringLiteral("警告！");
        k.removeQuestion = QStringLiteral("确定要删除吗？");
        k.removeIcon = msgbox::Icon::Question;
        k.abandonAsks = false;
        k.printChecks = DocumentKind::Check::NumberOnly;
        // No F8 hint is set for this kind, which agrees with the key never deleting a line here.
        // Whoever allows the deletion should add the hint too.
        k.f8Deletes = DocumentKind::LineDeletion::Never;
        k.saveQuestionTitle = ContractDraft::questionTitle();
        k.saveQuestion = ContractDraft::question();
        k.missingText = ContractDraft::missingText();
        k.historyWindow = QStringLiteral("Tindex_contract");
        k.printLayout = ContractPrint::layoutPath();
        using H = ContractHeader;
        using C = PickedCustomer;
        k.numberMember = HeaderMember::of<H>(&H::contractid);
        // The customer picked comes with the party's details, kept hidden
        // and emptied by 新增 only.
        const auto party = partydetails::customer<H>(
            {{&C::address, "bsSkinEdit8", &H::address},
             {&C::postcode, "bsSkinEdit9", &H::postcode},
             {&C::bankName, "bsSkinEdit10", &H::bankname},
             {&C::bankNumber, "bsSkinEdit11", &H::banknumber},
             {&C::fax, "bsSkinEdit12", &H::fax},
             {&C::taxNo, "bsSkinEdit13", &H::noth},
             {&C::telephone, "bsSkinEdit14", &H::telephone}},
            {.clearedOn = {Cleared::New}});
        // The customer box fills itself and the seven hidden details from one pick, while invoice
        // type and currency each fill just their own box. All three must be filled, but the hidden
        // details carry no such demand.
        k.fields = {
            text("bsSkinEdit2", QStringLiteral("客  户       "))
                .at(0, 2).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::client)
                .pickedBy(party.picker({{&C::name, "bsSkinEdit2"}})),
            date("bsSkinMaskEdit1", QStringLiteral("合同日期  ")).at(0, 4).openWhileEditing().into<H>(&H::ontime),
            text("bsSkinEdit3", QStringLiteral("发  票     "))
                .at(1, 0).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::type)
                .pickedBy(recordpickers::invoiceType({{&PickedInvoiceType::type, "bsSkinEdit3"}})),
            text("bsSkinEdit4", QStringLiteral("币   种     "))
                .at(1, 2).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::coin)
                .pickedBy(recordpickers::currency({{&PickedCurrency::coin, "bsSkinEdit4"}})),
        };
        k.fields << party.fields;
        k.picksOnlyWhileEditing = true;
        k.parts = {documentparts::removal<ContractDraft>(), {},
                   [](Database &db, const QString &number) { return ContractFiling(db).file(number); },
                   &ContractPrint::read, documentparts::draftPicker<Tcontract_select>()};
        // The rows are read with quote::rowCells, the cell reader of the quotation, so a change to
        // the columns there also changes what a contract reads from its grid.
        k.parts.lines = documentparts::lines(
            LinesSetup<ContractHeader, ContractLine, ContractDraftSaveResult, ContractDraftContent>{
                .complete = contract::completeLine(),
                .read = [](const GridLines &grid, int row,
                           const LineTarget &) { return ContractLine::fromCells(quote::rowCells(grid, row)); },
                .refusal = &ContractDraft::refusal,
                .save = documentparts::savedBy<ContractDraft>(),
                .number = &ContractDraftSaveResult::contractid,
                .cells = &ContractLine::cells,
                .preview = documentparts::previewedBy<ContractPrint>(),
            });
        return k;
    }();
    return k;
}

const DocumentKind &sell()
{
    static const DocumentKind k = [] {
        DocumentKind k;
        k.objectName = QStringLiteral("sell");
        k.caption = QStringLiteral("销售单");
        k.newDocumentText = SellHeader::newBillText();
        k.hintText = QStringLiteral("操作说明：删除明细记录请按F8 ！             ");
        // The list order and the numbers differ: 保存 with 5 stands before 删除 with 4, and 执行 with 11
        // comes before 打印 with 8. Sorting the rows by number would therefore change the sequence.
        k.buttons = {
            {Action::New, 2, QStringLiteral("新增")},    {Action::Edit, 3, QStringLiteral("编辑")},
            {Action::Abandon, 6, QStringLiteral("放弃")}, {Action::Save, 5, QStringLiteral("保存")},
            {Action::Remove, 4, QStringLiteral("删除")},  {Action::Post, 11, QStringLiteral("执行")},
            {Action::Print, 8, QStringLiteral("打印")},   {Action::Remarks, 7, QStringLiteral("备注信息")},
            {Action::Query, 9, QStringLiteral("查询")},   {Action::Close, 10, QStringLiteral("退出")},
        };
        setPostedStates(k);
        k.icon = msgbox::Icon::Information;
        k.incompleteText = SellPosting::incompleteText();
        k.saveQuestionTitle = SellDraft::questionTitle();
        k.saveQuestion = SellDraft::question();
        k.postQuestionTitle = SellPosting::questionTitle();
        k.postQuestion = SellPosting::questionText();
        k.missingText = SellDraft::missingText();
        // This kind sets no printLayout. The format is chosen by the item number that the preview
        // function below receives.
        k.printMenu = {{QStringLiteral("N6"), QStringLiteral("税票格式")},
                       {QStringLiteral("N7"), QStringLiteral("普票格式")},
                       {QStringLiteral("N8"), QStringLiteral("数量格式")}};
        using H = SellHeader;
        using C = PickedCustomer;
        k.numberMember = HeaderMember::of<H>(&H::sellid);
        // The customer picked comes with the party's details, kept hidden.
        const auto party = partydetails::customer<H>({{&C::address, "bsSkinEdit4", &H::address},
                                                      {&C::telephone, "bsSkinEdit6", &H::telephone},
                                                      {&C::taxNo, "bsSkinEdit7", &H::noth},
                                                      {&C::bankNumber, "bsSkinEdit8", &H::banknumber},
                                                      {&C::bankName, "bsSkinEdit9", &H::bankname},
                                                      {&C::region, "bsSkinEdit10", &H::addressing},
                                                      {&C::industry, "bsSkinEdit11", &H::calling}});
        // A new bill shows 税票 as its invoice type, so that box is cleared on removal and
        // abandoning but New is not in its list. The other picked boxes differ too: the customer
        // is cleared with the document, while 业务员 and 制单人 start with the user.
        k.fields = {
            picked("bsSkinEdit2", QStringLiteral("客户名称"))
                .at(0, 2, 3).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::client)
                .pickedBy(party.picker({{&C::name, "bsSkinEdit2"}})),
            // Stays open once a bill is shown; 执行 saves a changed one first.
            date("bsSkinMaskEdit1", QStringLiteral("销售日期")).at(0, 6).openOnceShown().into<H>(&H::selltime),
            // The window takes the invoice type's rate.
            picked("bsSkinEdit12", QStringLiteral("发票类型"))
                .at(1, 0).openWhileEditing().clearedWith({Cleared::Removed, Cleared::Abandoned})
                .newDocumentShows(QStringLiteral("税票")).into<H>(&H::types)
                .pickedBy(recordpickers::invoiceType({{&PickedInvoiceType::type, "bsSkinEdit12"}})),
            picked("bsSkinEdit3", QStringLiteral("业务员"))
                .at(1, 2).openWhileEditing().mustBeFilled().startsWithUser().into<H>(&H::taskman)
                .pickedBy(fieldpicker::staffName()),
            picked("bsSkinEdit13", QStringLiteral("制单人："))
                .at(1, 4).openWhileEditing().startsWithUser().savedInto<H>(&H::preparer)
                .pickedBy(fieldpicker::staffName()),
        };
        // The party was built without a clearing list, so the default of partydetails decides when
        // these boxes empty; the quotation and the contract state their own.
        k.fields << party.fields;
        // Checks and posting come from the same class, so this kind fills the second entry that
        // quotation and contract leave empty.
        k.parts = {documentparts::removal<SellDraft>(), documentparts::checks<SellPosting>(),
                   documentparts::posting<SellPosting>(), &SellPrint::read,
                   documentparts::draftPicker<Tsell_select2>()};
        // The preview casts the item number straight to SellPrint::Layout, so the enumeration must
        // keep the numbering of the print menu. The SellPrint is a temporary that ends with the
        // statement; nothing may hold on to it after preview returns.
        k.parts.lines = documentparts::lines(LinesSetup<SellHeader, SellLine, SellDraftSaveResult, SellDraftContent>{
            .complete = sell::completeLine(),
            .read = [](const GridLines &grid, int row,
                       const LineTarget &) { return SellLine::fromCells(sell::rowCells(grid, row)); },
            .refusal = &SellDraft::refusal,
            .save = documentparts::savedBy<SellDraft>(),
            .number = &SellDraftSaveResult::sellid,
            .cells = [](const SellLine &line) { return sell::shownCells(line); },
            .preview = [](int item, const report::ReportData &data,
                          QWidget *parent) { SellPrint(SellPrint::Layout(item), data).preview(parent); },
        });
        return k;
    }();
    return k;
}

const DocumentKind &returnSell()
{
    static const DocumentKind k = [] {
        DocumentKind k;
        k.objectName = QStringLiteral("returnsell");
        k.caption = QStringLiteral("销售退货");
        k.newDocumentText = ReturnSellHeader::newReturnText();
        k.hintText = QStringLiteral("操作说明：删除明细记录请按F8！");
        // Takes the same button set as the filed documents, with 执行 as the posting label in place
        // of 归档.
        k.buttons = documentkind::buttonsWithRemarks(QStringLiteral("执行"));
        setPostedStates(k);
        k.newAsksOverUnsaved = DocumentKind::Asks::Always;
        // F8 deletes a line whenever the grid is open; after a save that
        // makes the return unsaved again, so 执行 saves before it posts.
        k.f8Deletes = DocumentKind::LineDeletion::Always;
        k.incompleteText = ReturnSellDraft::incompleteText();
        k.saveQuestionTitle = ReturnSellDraft::questionTitle();
        k.saveQuestion = ReturnSellDraft::question();
        k.postQuestionTitle = ReturnSellPosting::questionTitle();
        k.postQuestion = ReturnSellPosting::questionText();
        // Sets the icon of the posting question alone; the general icon keeps its default, unlike
        // in the other three kinds.
        k.postIcon = msgbox::Icon::Information;
        k.missingText = ReturnSellDraft::missingText();
        k.printLayout = ReturnSellPrint::layoutPath();
        using H = ReturnSellHeader;
        // Among the fields below, the customer box is not opened for editing, since its value
        // belongs to the chosen sale. 业务员 must be filled but does not start with the user, so it
        // has to be chosen, whereas 制单人 starts with the user.
        k.numberMember = HeaderMember::of<H>(&H::returnsellid);
        // The sale picked (the window's picker) brings the party's details,
        // kept hidden.
        k.fields = {
            picked("bsSkinEdit2", QStringLiteral("原销售单"))
                .at(0, 2).openWhileEditing().mustBeFilled().clearedWithDocument().into<H>(&H::sellid)
                .pickedByWindow(),
            // Stays open once a return is shown; 执行 saves a changed one first.
            date("bsSkinMaskEdit1", QStringLiteral("退货日期")).at(0, 4).openOnceShown().into<H>(&H::returnselltime),
            picked("bsSkinEdit3", QStringLiteral("业务员"))
                .at(1, 0).openWhileEditing().mustBeFilled().into<H>(&H::taskman).pickedBy(fieldpicker::staffName()),
            picked("bsSkinEdit9", QStringLiteral("制单人"))
                .at(1, 2).openWhileEditing().startsWithUser().into<H>(&H::preparer).pickedBy(fieldpicker::staffName()),
            picked("edt1", QStringLiteral("销售客户：")).at(1, 4).clearedWithDocument().into<H>(&H::client),
            hidden("bsSkinEdit4").clearedWithDocument().into<H>(&H::address),
            hidden("bsSkinEdit5").clearedWithDocument().into<H>(&H::telephone),
            hidden("bsSkinEdit6").clearedWithDocument().into<H>(&H::noth),
            hidden("bsSkinEdit7").clearedWithDocument().into<H>(&H::banknumber),
            hidden("bsSkinEdit8").clearedWithDocument().into<H>(&H::bankname),
        };
        // The checks entry is the trial that is rolled back before the question, and the posting
        // entry is the real run. Data can change while the question is open, so an ok from the
        // first does not promise that the second succeeds.
        k.parts = {documentparts::removal<ReturnSellDraft>(), documentparts::checks<ReturnSellPosting>(),
                   documentparts::posting<ReturnSellPosting>(), &ReturnSellPrint::read,
                   documentparts::draftPicker<Treturnsell_select2>()};
        k.parts.lines = documentparts::lines(
            LinesSetup<ReturnSellHeader, ReturnSellLine, ReturnSellSaveResult, ReturnSellContent>{
                .complete = returnsell::completeLine(),
                .read = [](const GridLines &grid, int row,
                           const LineTarget &) { return ReturnSellLine::fromCells(returnsell::rowCells(grid, row)); },
                .refusal = &ReturnSellDraft::refusal,
                .save = documentparts::savedBy<ReturnSellDraft>(),
                .number = &ReturnSellSaveResult::returnsellid,
                .cells = &ReturnSellLine::toCells,
                .pickedRows = 101,
                .preview = documentparts::previewedBy<ReturnSellPrint>(),
            });
        return k;
    }();
    return k;
}

} // namespace salesdoc
