/*
 * Gives the shared remark dialog its customer texts; ask() runs a temporary dialog that lives
 * until run() returns.
 */
#include "Frm_clientmark.h"

Tclientmark::Tclientmark(QWidget *parent)
    : RemarkDialog({.objectName = QStringLiteral("clientmark"),
                    .caption = QStringLiteral("客户资料备注信息"),
                    .prompt = QStringLiteral("请填写客户资料备注信息：")},
                   QString(), parent)
{
}

std::optional<QString> Tclientmark::ask(QWidget *parent)
{
    return Tclientmark(parent).run();
}
