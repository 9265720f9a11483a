#pragma once

#include <QString>

// A money amount in Chinese capital numerals as the documents print
// it: every digit of the amount in fen with its unit, zeros included, no 整.
// Amounts not above zero give notPositiveText(); amounts too large for a
// count of fen give tooLargeText().
QString MoneyToCapitals(double amount);

namespace capitals {
inline QString notPositiveText() { return QStringLiteral("输入参数应大于零。"); }
inline QString tooLargeText() { return QStringLiteral("输入参数过大。"); }
} // namespace capitals
