#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What a posting checks of a line's money before it writes it: every figure
// is finite, and an amount is what its unit price and quantity make, so a
// line whose amount was lost on the way (0 for a non-zero price and
// quantity) is never posted.
namespace postedamount {

struct Line {
    int number = 0;   // the line's place in the document, from 1
    QString model;
    int quantity = 0;
    // Unit price and the amount it makes with the quantity.
    QList<std::pair<double, double>> priced;
    // Figures of the line that must merely be finite.
    QList<double> figures;
};

// Empty when the line may be posted; otherwise the sentence naming the line
// and what is wrong with it.
QString cause(const Line &line);

// The cause of the first line that may not be posted.
template <typename Rows, typename ToLine>
std::optional<QString> firstCause(const Rows &rows, ToLine toLine)
{
    int number = 0;
    for (const auto &row : rows) {
        Line line = toLine(row);
        line.number = ++number;
        const QString why = cause(line);
        if (!why.isEmpty())
            return why;
    }
    return std::nullopt;
}

} // namespace postedamount
