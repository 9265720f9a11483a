/*
 * Builds the fixed descriptions of the five stock documents: where drafts and postings are stored,
 * which texts are shown and what is asked. make fills in what follows from the names passed to it,
 * and each accessor then overrides what differs. Every accessor keeps its description in a local
 * static, built on the first call and shared by reference afterwards, so callers see the same
 * object.
 */
#include "StockDocumentKind.h"

#include "DocumentOutcome.h"

// Spaces around the number do not matter, so a text of blanks alone counts as new as well.
bool StockDocumentKind::isNew(const QString &number)
{
    const QString n = number.trimmed();
    return n.isEmpty() || n == newDocumentText();
}

namespace stockdoc {

namespace {

StockDocumentKind make(const char *objectName, const QString &caption, const QString &table, const QString &number,
                       const QString &prefix, const QString &question, const QString &layout)
{
    StockDocumentKind k;
    k.objectName = QLatin1String(objectName);
    k.caption = caption;
    // number goes in three times, as the number column and for the counter; kinds whose number
    // column has another name change numberColumn alone afterwards.
    k.draft = {table, number, QStringLiteral("mno"), number, number, prefix, {}};
    // loantable gives loantable2, returnloan gives returnloan2.
    k.ledgerTable = table + QLatin1Char('2');
    k.editCaption = QStringLiteral("编辑");
    k.postCaption = QStringLiteral("执行");
    k.postQuestion = question;
    k.printLayout = layout;
    k.printCaption = caption;
    k.removedText = QStringLiteral("删除功成! ");
    k.removeFailedText = QStringLiteral("删除失败! ");
    return k;
}

} // namespace

const StockDocumentKind &loan()
{
    // The lambda lets the object be filled in step by step and still end up const.
    static const StockDocumentKind k = [] {
        StockDocumentKind k = make("loan", QStringLiteral("借出单"), QStringLiteral("loantable"), QStringLiteral("loanid"),
                                   QStringLiteral("lo_"), QStringLiteral("确认要借出吗？"),
                                   QStringLiteral("Report/Loan.json"));
        k.totalCaption = QStringLiteral("借出数量合计： ");
        return k;
    }();
    return k;
}

const StockDocumentKind &returnLoan()
{
    static const StockDocumentKind k = [] {
        StockDocumentKind k = make("returnloan", QStringLiteral("归还单"), QStringLiteral("returnloan"),
                                   QStringLiteral("returnloanid"), QStringLiteral("rl_"),
                                   QStringLiteral("确认要归还吗？"), QStringLiteral("Report/Returnloan.json"));
        // Its ledger is returnloan2, as the name rule gives.
        k.editCaption = QStringLiteral("编缉");
        k.totalCaption = QStringLiteral("归还数量合计：");
        k.removedText = QStringLiteral("操作成功! ");
        k.removeFailedText = QStringLiteral("删除失败,没有存在应该记录! ");
        return k;
    }();
    return k;
}

const StockDocumentKind &moveSell()
{
    static const StockDocumentKind k = [] {
        StockDocumentKind k = make("movesell", QStringLiteral("调出库单"), QStringLiteral("moveselltable"),
                                   QStringLiteral("movesellid"), QStringLiteral("mv_"),
                                   QStringLiteral("确认要调货出库吗？"), QStringLiteral("Report/Movesell.json"));
        // The draft keeps its number in sellid, while the counter stays movesellid as make set it.
        k.draft.numberColumn = QStringLiteral("sellid");
        // Overrides the default Tindex; with an empty name the query opens nothing.
        k.historyWindow.clear();
        k.totalCaption = QStringLiteral("总数量：");
        k.removedText = QStringLiteral("执行操作成功,该记录已不存在! ");
        k.removeFailedText = QStringLiteral("执行删除操作失败,没有存在应该记录! ");
        return k;
    }();
    return k;
}

const StockDocumentKind &moveStock()
{
    static const StockDocumentKind k = [] {
        StockDocumentKind k = make("movestock", QStringLiteral("调入库单"), QStringLiteral("movestocktable"),
                                   QStringLiteral("movestockid"), QStringLiteral("ms_"),
                                   QStringLiteral("确认要调货入库吗？"), QStringLiteral("Report/Movestock.json"));
        k.postCaption = QStringLiteral("入库");
        k.editCaption = QStringLiteral("编缉");
        k.totalCaption = QStringLiteral("总数量：");
        k.removedText = QStringLiteral("删除成功! ");
        k.draft.numberColumn = QStringLiteral("stockno");
        k.historyWindow.clear();
        // Takes the query button away, in step with the empty historyWindow above.
        k.queryButton = false;
        return k;
    }();
    return k;
}

const StockDocumentKind &inventory()
{
    static const StockDocumentKind k = [] {
        // Posted without a question, saved without one.
        StockDocumentKind k = make("Inventorying", QStringLiteral("库存盘点"), QStringLiteral("Inventorytable"),
                                   QStringLiteral("Inventoryid"), QStringLiteral("In_"), {},
                                   QStringLiteral("Report/Inventory.json"));
        k.totalCaption = QStringLiteral("总数量：      ");
        k.removedText = QStringLiteral("执行操作成功,该记录已不存在! ");
        k.removeFailedText = QStringLiteral("执行删除操作失败,没有存在应该记录! ");
        // The empty question given to make covers posting only; asking before a save has its own
        // switch.
        k.saveAsks = false;
        k.historyWindow = QStringLiteral("Tindex_inventory");
        return k;
    }();
    return k;
}

DocumentOutcome quantityRefusal()
{
    // Put together by position: not done, the text, the window title, and the flag for the warning
    // icon.
    return {false, quantityText(), QStringLiteral("提示"), true};
}

} // namespace stockdoc
