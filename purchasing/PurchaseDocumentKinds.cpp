#include "PurchaseDocumentKinds.h"

#include "GoodsReceiptDraft.h"
#include "GoodsReceiptPosting.h"
#include "GoodsReceiptPrint.h"
#include "InquiryDraft.h"
#include "InquiryPrint.h"
#include "PurchaseOrderDraft.h"
#include "PurchaseOrderPrint.h"
#include "PurchaseReturnDraft.h"
#include "PurchaseReturnPosting.h"

using Action = DocumentAction;

namespace purchasedoc {

namespace {

// Inquiry, order and purchase return: ten buttons with 备注信息; inquiry and
// order file with 归档 and close the number while editing.
DocumentKind filedDocument(const char *objectName, const QString &caption)
{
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
        k.printMenu = {{QStringLiteral("N6"), QStringLiteral("订货单")}, {QStringLiteral("N7"), QStringLiteral("发货单")}};
        return k;
    }();
    return k;
}

const DocumentKind &goodsReceipt()
{
    static const DocumentKind k = [] {
        DocumentKind k;
        k.objectName = QStringLiteral("stocknew");
        k.caption = QStringLiteral("进货入库单");
        k.numberCaption = QStringLiteral("单据编号     ");
        k.newDocumentText = GoodsReceiptHeader::newDocumentText();
        k.hintText = QStringLiteral("操作说明：新增记录请按F9 ！ 删除明细记录请按F8  ！                      ");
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
        k.postChecks = DocumentKind::Check::LinesOnly;
        k.postAsksFirst = true;
        k.postQuestionTitle = GoodsReceiptPosting::questionTitle();
        k.postQuestion = GoodsReceiptPosting::questionText();
        k.printChecks = DocumentKind::Check::LinesOnly;
        k.missingText = GoodsReceiptDraft::missingText();
        k.historyWindow = QStringLiteral("Tindex_stock");
        k.printLayout = GoodsReceiptPrint::layoutPath();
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
        k.buttons = documentkind::buttonsWithRemarks(QStringLiteral("执行"));
        // A picked draft is shown as saved.
        k.loadedState = DocumentState::Saved;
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
        return k;
    }();
    return k;
}

} // namespace purchasedoc
