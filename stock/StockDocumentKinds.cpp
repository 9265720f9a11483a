#include "StockDocumentKinds.h"

using Action = DocumentAction;

namespace stockdoc {

namespace {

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
    return k;
}

} // namespace

const DocumentKind &loan()
{
    static const DocumentKind k = [] {
        DocumentKind k =
            make("loan", QStringLiteral("借出单"), QStringLiteral("确认要借出吗？"), QStringLiteral("Report/Loan.json"));
        k.totalCaption = QStringLiteral("借出数量合计： ");
        return k;
    }();
    return k;
}

const DocumentKind &returnLoan()
{
    static const DocumentKind k = [] {
        DocumentKind k = make("returnloan", QStringLiteral("归还单"), QStringLiteral("确认要归还吗？"),
                              QStringLiteral("Report/Returnloan.json"));
        k.buttons[1].caption = QStringLiteral("编缉");
        k.totalCaption = QStringLiteral("归还数量合计：");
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
        return k;
    }();
    return k;
}

const DocumentKind &moveStock()
{
    static const DocumentKind k = [] {
        DocumentKind k = make("movestock", QStringLiteral("调入库单"), QStringLiteral("确认要调货入库吗？"),
                              QStringLiteral("Report/Movestock.json"));
        k.buttons[5].caption = QStringLiteral("入库");
        k.buttons[1].caption = QStringLiteral("编缉");
        k.totalCaption = QStringLiteral("总数量：");
        k.historyWindow.clear();
        k.buttons[7].shown = false;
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
        k.saveQuestion.clear();
        k.historyWindow = QStringLiteral("Tindex_inventory");
        return k;
    }();
    return k;
}

} // namespace stockdoc
