/*
 * Edits a goods receipt's remark in a temporary RemarkDialog; edit() returns the optional text
 * from run().
 */
#include "Frm_stock_mark.h"

Tstock_mark::Tstock_mark(const QString &remark, QWidget *parent)
    : RemarkDialog({.objectName = QStringLiteral("stock_mark"),
                    .caption = QStringLiteral("备注信息"),
                    .prompt = QStringLiteral("请填写进货单备注：        ")},
                   remark, parent)
{
}

std::optional<QString> Tstock_mark::edit(const QString &remark, QWidget *parent)
{
    return Tstock_mark(remark, parent).run();
}
