#include "PurchaseDocumentKinds.h"

#include "InquiryDraft.h"
#include "InquiryPrint.h"
#include "PurchaseOrderDraft.h"
#include "PurchaseOrderPrint.h"

using Action = DocumentAction;

namespace purchasedoc {

namespace {

// Inquiry and order: filed with 归档, remarks kept apart, the number closed
// while editing.
DocumentKind filedDocument(const char *objectName, const QString &caption)
{
    DocumentKind k;
    k.objectName = QLatin1String(objectName);
    k.caption = caption;
    k.buttons = {
        {Action::New, 1, QStringLiteral("新增")},      {Action::Edit, 2, QStringLiteral("编辑")},
        {Action::Remove, 3, QStringLiteral("删除")},   {Action::Save, 4, QStringLiteral("保存")},
        {Action::Abandon, 5, QStringLiteral("放弃")},  {Action::Post, 6, QStringLiteral("归档")},
        {Action::Remarks, 7, QStringLiteral("备注信息")}, {Action::Print, 8, QStringLiteral("打印")},
        {Action::Query, 9, QStringLiteral("查询")},    {Action::Close, 10, QStringLiteral("退出")},
    };
    const QList<Action> shown{Action::New,  Action::Edit,  Action::Remove, Action::Post,
                              Action::Print, Action::Query, Action::Close};
    k.enabled = {{
        {Action::New, Action::Edit, Action::Remove, Action::Query, Action::Close},         // Idle
        {Action::Save, Action::Abandon, Action::Remarks, Action::Query, Action::Close}, // Editing
        shown,                                                                             // Saved
        shown,                                                                             // Loaded
    }};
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

} // namespace purchasedoc
