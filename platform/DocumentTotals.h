#pragma once

#include "DocumentOutcome.h"

#include <QString>
#include <QtGlobal>

#include <initializer_list>

// The quantities and amounts a document saves: each line's amounts and the
// document's totals beside them. Quantities are summed in 64 bits and
// amounts as doubles, so no sum wraps; what a stored column cannot hold (a
// quantity total past the 32-bit integer, an amount past 15 significant
// digits) is named before anything is written.
class DocumentTotals
{
public:
    // Which totals the document stores beside its lines; a total it does
    // not store is summed but never refused.
    enum class Stored { QuantityAndAmount, Amount, None };

    // Amounts are kept to that many decimals in their columns.
    explicit DocumentTotals(int decimals = 2, Stored stored = Stored::QuantityAndAmount);

    // The next line: its quantity, the amount summed into the document's
    // total, and any further amounts the line stores.
    void addLine(qint64 quantity, double amount = 0, std::initializer_list<double> alsoStored = {});

    qint64 quantity() const { return m_quantity; }
    double amount() const { return m_amount; }

    // Empty when every line amount and both totals fit their columns;
    // otherwise the sentence naming the first that does not.
    QString cause() const;
    // Passes when the cause is empty; otherwise the standard refusal of a
    // number ("输入的数据有误! " with the cause below it).
    DocumentOutcome check() const;

    // Whether an amount kept to the decimals has at most 15 significant digits.
    static bool amountFits(double amount, int decimals = 2);
    static bool quantityFits(qint64 quantity);

private:
    QString amountText(double amount) const;

    int m_decimals;
    Stored m_stored;
    int m_lines = 0;
    qint64 m_quantity = 0;
    double m_amount = 0;
    QString m_lineCause; // the first line amount that does not fit
};
