/*
 * Edits the remark of a quotation in a modal dialog: the texts and names go to RemarkDialog, which
 * does the work, and edit() wraps showing it in one call.
 */
#include "Frm_quote_mark.h"

Tquote_mark::Tquote_mark(const QString &remark, QWidget *parent)
    : RemarkDialog({.objectName = QStringLiteral("quote_mark"),
                    .caption = QStringLiteral("报价单备注信息"),
                    .prompt = QStringLiteral("报价单备注："),
                    .memoName = QStringLiteral("RzMemo1"),
                    .enterPressesFocusedButton = false}, // Enter belongs to the remark's lines
                   remark, parent)
{
}

std::optional<QString> Tquote_mark::edit(const QString &remark, QWidget *parent)
{
    return Tquote_mark(remark, parent).run();
}
