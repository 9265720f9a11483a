/*
 * Edits the remark of a purchase return in a temporary RemarkDialog, with edit() passing on the
 * optional text that run() returns.
 */
#include "Frm_return_mark.h"

#include "PurchaseReturnDraft.h"

Treturn_mark::Treturn_mark(const QString &remark, QWidget *parent)
    : RemarkDialog({.objectName = QStringLiteral("return_mark"),
                    .caption = returnremark::caption(),
                    .prompt = returnremark::prompt()},
                   remark, parent)
{
}

std::optional<QString> Treturn_mark::edit(const QString &remark, QWidget *parent)
{
    return Treturn_mark(remark, parent).run();
}
