#pragma once

#include <QString>
#include <QStringList>

// Which typed price the other one follows from: 含税价为准 (the gross price
// leads) or 不含税价为准 (the net price leads).
enum class PriceMode { GrossLed, NetLed };

// A document window as its look-ups and line dialogs see it: they write the
// lines they make into the window that opened them, and read from it only
// what pricing a line needs. The window's class stays unknown to them, so one
// look-up or dialog serves every document built the same way.
class LineTarget
{
public:
    virtual ~LineTarget() = default;

    // The grid row the next line goes into.
    virtual int targetRow() const = 0;
    // Whether a grid row already holds a line (its model is filled).
    virtual bool holdsLine(int row) const = 0;
    // Writes one whole line into the target row and moves the target row on
    // by one. The cells are indexed by grid column; a column without a cell
    // is emptied, so nothing of a line that was there before stays.
    virtual void writeLine(const QStringList &cells) = 0;

    // What the document prices its lines by; a document without a tax rate,
    // a price mode or a currency keeps the default.
    virtual double taxRate() const { return 0; }
    virtual PriceMode priceMode() const { return PriceMode::GrossLed; }
    virtual QString exchangeRateText() const { return QStringLiteral("1"); }

protected:
    LineTarget() = default;
    LineTarget(const LineTarget &) = default;
    LineTarget &operator=(const LineTarget &) = default;
};
