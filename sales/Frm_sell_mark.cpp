/*
 * Sets up the remark dialog with the sales bill's texts and runs it for one answer.
 */
#include "Frm_sell_mark.h"

#include "SellDraft.h"

Tsell_mark::Tsell_mark(const QString &saleRemark, QWidget *parent)
    : RemarkDialog({.objectName = QStringLiteral("sell_mark"),
                    .caption = QStringLiteral("销售备注信息"),
                    .prompt = QStringLiteral("请填写销售单备注："),
                    .memoName = QStringLiteral("RzMemo1"),
                    .enterPressesFocusedButton = false}, // Enter belongs to the remark's lines
                   sellremark::shownText(saleRemark), parent)
{
}

std::optional<QString> Tsell_mark::edit(const QString &saleRemark, QWidget *parent)
{
    // The dialog is a temporary that lives until run() returns, so nothing typed carries over to
    // the next call.
    return Tsell_mark(saleRemark, parent).run();
}
