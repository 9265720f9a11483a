#pragma once

#include "DocumentKind.h"
#include "DocumentOutcome.h"

#include <QString>

// The rows of the five stock documents. Each kind's document classes add the
// columns they read to its draft table.
namespace stockdoc {

const DocumentKind &loan();
const DocumentKind &returnLoan();
const DocumentKind &moveSell();
const DocumentKind &moveStock();
const DocumentKind &inventory();

// Texts every stock document shows.
inline QString successText() { return QStringLiteral("执行操作成功! "); }
inline QString failureText() { return QStringLiteral("执行操作失败! "); }
inline QString incompleteText() { return QStringLiteral("请填写完整信息，然后在保存! "); }
inline QString quantityText() { return QStringLiteral("对不起数量有误，请核对后在进行！"); }
inline QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
inline QString saveQuestion() { return QStringLiteral("确认要保存记录吗？"); }
// A quantity refusal: under "提示" with the warning icon.
DocumentOutcome quantityRefusal();

} // namespace stockdoc
