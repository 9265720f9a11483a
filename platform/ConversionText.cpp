/*
 * Builds the Chinese sentences for a typed value that cannot be converted or stored, and wraps
 * such a sentence as a cause line or a whole error box. The functions keep no state and do not
 * check the value's validity themselves.
 */
#include "ConversionText.h"

#include <QRegularExpression>

namespace conversion {

QString notANumber(const QString &text)
{
    // Trimming serves this test only; the sentence below quotes the text with its spaces.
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
    // Untouched masks such as "____-__-__" and an empty text count as missing too.
    if (blank.match(text).hasMatch())
        return QStringLiteral("没有填写日期。");
    return QStringLiteral("“%1”不是有效的日期。").arg(text);
}

QString beyondPrecision(const QString &text, int digits)
{
    return QStringLiteral("“%1”超过%2位有效数字，无法准确保存。").arg(text).arg(digits);
}

QString beyondWholeRange(const QString &text, int largest)
{
    return QStringLiteral("“%1”超过了整数的上限%2。").arg(text).arg(largest);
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
