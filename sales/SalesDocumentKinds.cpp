#include "SalesDocumentKinds.h"

#include "ContractDraft.h"
#include "ContractPrint.h"
#include "QuoteDraft.h"
#include "QuoteFiling.h"
#include "QuotePrint.h"
#include "ReturnSellDraft.h"
#include "ReturnSellPosting.h"
#include "ReturnSellPrint.h"
#include "SellDraft.h"
#include "SellPosting.h"

using Action = DocumentAction;

namespace salesdoc {

namespace {

// Quotation and contract: filed with 归档 once saved, a picked draft shown
// as saved, every box with the information icon.
DocumentKind filedDocument(const char *objectName, const QString &caption)
{
    DocumentKind k;
    k.objectName = QLatin1String(objectName);
    k.caption = caption;
    k.buttons = documentkind::buttonsWithRemarks(QStringLiteral("归档"));
    k.enabled = documentkind::usualStates();
    k.icon = msgbox::Icon::Information;
    k.loadedState = DocumentState::Saved;
    k.incompleteText = QStringLiteral("请填写完整信息，然后在保存! ");
    k.postsOnlySaved = true;
    return k;
}

// Sales bill and sales return: posted with 执行; the remark of a loaded
// document may still change, and 执行 saves it first.
void setPostedStates(DocumentKind &k)
{
    k.enabled = documentkind::usualStates();
    k.enabled[std::size_t(DocumentState::Loaded)] << Action::Remarks;
}

} // namespace

const DocumentKind &quote()
{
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
        k.historyWindow = QStringLiteral("Tindex_quote");
        k.printLayout = QuotePrint::layoutPath();
        return k;
    }();
    return k;
}

const DocumentKind &contract()
{
    static const DocumentKind k = [] {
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
        k.f8Deletes = DocumentKind::LineDeletion::Never;
        k.saveQuestionTitle = ContractDraft::questionTitle();
        k.saveQuestion = ContractDraft::question();
        k.missingText = ContractDraft::missingText();
        k.historyWindow = QStringLiteral("Tindex_contract");
        k.printLayout = ContractPrint::layoutPath();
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
        k.printMenu = {{QStringLiteral("N6"), QStringLiteral("税票格式")},
                       {QStringLiteral("N7"), QStringLiteral("普票格式")},
                       {QStringLiteral("N8"), QStringLiteral("数量格式")}};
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
        k.postIcon = msgbox::Icon::Information;
        k.missingText = ReturnSellDraft::missingText();
        k.printLayout = ReturnSellPrint::layoutPath();
        return k;
    }();
    return k;
}

} // namespace salesdoc
