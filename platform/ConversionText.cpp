#include "ConversionText.h"

#include <QRegularExpression>

namespace conversion {

QString notANumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("没有填写数值。");
    return QStringLiteral("“%1”不是有效的数字。").arg(text);
}

QString notAWholeNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("没有填写数值。");
    return QStringLiteral("“%1”不是有效的整数。").arg(text);
}

QString notADate(const QString &text)
{
    // An empty mask edit reads "    -  -  ".
    static const QRegularExpression blank(QStringLiteral("^[\\s_-]*$"));
    if (blank.match(text).hasMatch())
        return QStringLiteral("没有填写日期。");
    return QStringLiteral("“%1”不是有效的日期。").arg(text);
}

QString causeLine(const QString &sentence)
{
    return QStringLiteral("原因：") + sentence;
}

QString boxText(const QString &sentence)
{
    return QStringLiteral("输入的数据有误! \n") + causeLine(sentence);
}

} // namespace conversion
