/*
 * Turns typed text into a double or refuses it with NotANumber. require calls parse and throws
 * when it gets no value; the exception keeps its sentence unwrapped in m_cause, and message wraps
 * it for the box.
 */
#include "NumberText.h"

#include "ConversionText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

NotANumber::NotANumber(const QString &text)
    : std::runtime_error(conversion::notANumber(text).toStdString())
    , m_cause(conversion::notANumber(text))
{
}

NotANumber::NotANumber(const Sentence &sentence)
    : std::runtime_error(sentence.text.toStdString())
    , m_cause(sentence.text)
{
}

NotANumber NotANumber::because(const QString &sentence)
{
    return NotANumber(Sentence{sentence});
}

QString NotANumber::message() const
{
    return conversion::boxText(m_cause);
}

namespace numbertext {

std::optional<double> parse(const QString &text)
{
    // This pattern decides what counts as a number: "1.", ".5" and "1e3" pass, while "1,234",
    // "inf" and "nan" stop here.
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    // An exponent can pass the pattern and still exceed a double, as "1e999" does.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double require(const QString &text)
{
    const std::optional<double> value = parse(text);
    if (!value)
        throw NotANumber(text);
    return *value;
}

} // namespace numbertext
