#include "MoneyToCapitals.h"

#include <cmath>

namespace {

const char16_t *const kDigits[] = {u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"};

// Unit of the digit at a place counted from the fen. Past 仟亿 the groups of
// four go round again (万亿, then 亿亿).
QString unitAt(int place)
{
    if (place == 0)
        return QStringLiteral("分");
    if (place == 1)
        return QStringLiteral("角");
    const int yuanPlace = place - 2;
    switch (yuanPlace % 4) {
    case 1:
        return QStringLiteral("拾");
    case 2:
        return QStringLiteral("佰");
    case 3:
        return QStringLiteral("仟");
    default:
        break;
    }
    if (yuanPlace == 0)
        return QStringLiteral("元");
    return (yuanPlace / 4) % 2 == 1 ? QStringLiteral("万") : QStringLiteral("亿");
}

} // namespace

QString MoneyToCapitals(double amount)
{
    if (!(amount > 0))
        return capitals::notPositiveText();
    // nearbyint rounds halves to the even neighbour in the default mode.
    const double fen = std::nearbyint(amount * 100.0);
    if (!(fen < 9.0e18))
        return capitals::tooLargeText();
    const QString digits = QString::number(static_cast<qint64>(fen));
    QString text;
    const int length = int(digits.size());
    for (int i = 0; i < length; ++i) {
        text += QString::fromUtf16(kDigits[digits.at(i).digitValue()]);
        text += unitAt(length - 1 - i);
    }
    return text;
}
