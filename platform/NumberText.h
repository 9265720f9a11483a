#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

// A typed text that had to be a number and is not; nothing was written.
class NotANumber : public std::runtime_error
{
public:
    explicit NotANumber(const QString &text);
    // The conversion's standard text, for the standard error box.
    QString message() const { return m_message; }

private:
    QString m_message;
};

namespace numbertext {

// The text, blanks around it aside, as a decimal number whatever the locale:
// an optional sign, digits with an optional point, an optional exponent.
// Anything else, the empty text included, is no number.
std::optional<double> parse(const QString &text);

// As parse; throws NotANumber.
double require(const QString &text);

} // namespace numbertext
