/*
 * Edits the remark of a sales return in a modal dialog: the texts and names go to RemarkDialog,
 * which does the work, and edit() wraps showing it in one call.
 */
#include "Frm_returnsell_mark.h"

Treturnsell_mark::Treturnsell_mark(const QString &remark, QWidget *parent)
    : RemarkDialog({.objectName = QStringLiteral("returnsell_mark"),
                    .caption = QStringLiteral("销售退货备注"),
                    .prompt = QStringLiteral("请填写销售退货单备注："),
                    .memoName = QStringLiteral("bsSkinMemo1"),
                    .enterPressesFocusedButton = false}, // Enter belongs to the remark's lines
                   remark, parent)
{
}

std::optional<QString> Treturnsell_mark::edit(const QString &remark, QWidget *parent)
{
    return Treturnsell_mark(remark, parent).run();
}
