#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

// A typed text that had to be a number and is not; nothing was written.
class NotANumber : public std::runtime_error
{
public:
    explicit NotANumber(const QString &text);
    // A number refused for the cause given (a limit it passes, say).
    static NotANumber because(const QString &sentence);
    // For the standard error box: what was wrong below "输入的数据有误! ".
    QString message() const;
    // The sentence that names the value ("“abc”不是有效的数字。").
    QString cause() const { return m_cause; }

private:
    struct Sentence {
        QString text;
    };
    explicit NotANumber(const Sentence &sentence);

    QString m_cause;
};

namespace numbertext {

// The text, blanks around it aside, as a decimal number whatever the locale:
// an optional sign, digits with an optional point, an optional exponent.
// Anything else, the empty text included, is no number.
std::optional<double> parse(const QString &text);

// As parse; throws NotANumber.
double require(const QString &text);

} // namespace numbertext
