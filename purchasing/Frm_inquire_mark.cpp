/*
 * Shows the first inquiry remark in the shared remark dialog and returns it, once confirmed,
 * joined with the two it never displays.
 */
#include "Frm_inquire_mark.h"

Tinquire_mark::Tinquire_mark(const QStringList &remarks, QWidget *parent)
    : RemarkDialog({.objectName = QStringLiteral("inquire_mark"),
                    .caption = QStringLiteral("备注信息"),
                    .prompt = QStringLiteral("请填写询价单备注：             "),
                    .enterPressesFocusedButton = false}, // Enter belongs to the remark's lines
                   remarks.value(0), parent)
    , m_remarks(remarks)
{
}

std::optional<QStringList> Tinquire_mark::edit(const QStringList &remarks, QWidget *parent)
{
    Tinquire_mark dialog(remarks, parent);
    const std::optional<QString> first = dialog.run();
    if (!first)
        return std::nullopt;
    // value() gives an empty string past the end, so the result has three entries even for a
    // shorter input list.
    return QStringList{*first, remarks.value(1), remarks.value(2)};
}
