#pragma once

#include <QString>

// What the user is told when a typed value is no number or date: the
// sentence naming the value, on the line below a failure text.
namespace conversion {

// An empty text is named as missing ("没有填写数值。").
QString notANumber(const QString &text);      // “abc”不是有效的数字。
QString notAWholeNumber(const QString &text); // “1a”不是有效的整数。
QString notADate(const QString &text);        // “2026-13-45”不是有效的日期。
// A number that its column cannot hold exactly: money has 15 significant
// digits, a quantity is a 32-bit integer.
QString beyondPrecision(const QString &text, int digits); // “1234567890123456”超过15位有效数字，无法准确保存。
QString beyondWholeRange(const QString &text, int largest); // “3000000000”超过了整数的上限2147483647。

// The sentence as the cause under a failure text: "原因：…".
QString causeLine(const QString &sentence);
// The standard error box of a value that does not convert: "输入的数据有误! "
// with the cause below it.
QString boxText(const QString &sentence);

} // namespace conversion
