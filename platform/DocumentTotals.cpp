/*
 * Adds up a document's lines and decides whether their amounts and totals can be stored. Lines are
 * fed in one by one, the first line amount that does not fit is remembered as a sentence, and the
 * totals are judged only when the cause is asked for. The check turns that cause into an outcome
 * for the window.
 */
#include "DocumentTotals.h"

#include "ConversionText.h"
#include "NumberFormat.h"
#include "TypedNumber.h"

#include <QLocale>

#include <cmath>
#include <limits>

DocumentTotals::DocumentTotals(int decimals, Stored stored)
    : m_decimals(decimals)
    , m_stored(stored)
{
}

void DocumentTotals::addLine(qint64 quantity, double amount, std::initializer_list<double> alsoStored)
{
    ++m_lines;
    m_quantity += quantity;
    m_amount += amount;
    // Once a misfit is recorded, later lines still count and add to the sums but are not examined,
    // so the sentence keeps naming the earliest line.
    if (!m_lineCause.isEmpty())
        return;
    // The further amounts come before the summed one, so when both are too long the further one is
    // named.
    for (double value : alsoStored) {
        if (!amountFits(value, m_decimals)) {
            m_lineCause = QStringLiteral("第%1行的金额").arg(m_lines)
                          + conversion::beyondPrecision(amountText(value), typednumber::kSignificantDigits);
            return;
        }
    }
    if (!amountFits(amount, m_decimals))
        m_lineCause = QStringLiteral("第%1行的金额").arg(m_lines)
                      + conversion::beyondPrecision(amountText(amount), typednumber::kSignificantDigits);
}

QString DocumentTotals::cause() const
{
    if (!m_lineCause.isEmpty())
        return m_lineCause;
    // A line misfit outranks the totals, and the quantity total outranks the amount total.
    // Stored::Amount skips this test but not the next.
    if (m_stored == Stored::QuantityAndAmount && !quantityFits(m_quantity))
        return QStringLiteral("数量合计")
               + conversion::beyondWholeRange(QString::number(m_quantity), typednumber::kLargestWhole);
    if (m_stored != Stored::None && !amountFits(m_amount, m_decimals))
        return QStringLiteral("金额合计")
               + conversion::beyondPrecision(amountText(m_amount), typednumber::kSignificantDigits);
    return {};
}

DocumentOutcome DocumentTotals::check() const
{
    const QString why = cause();
    if (why.isEmpty())
        return {true, {}};
    DocumentOutcome refusal = DocumentOutcome::refusal(conversion::boxText(why));
    refusal.warning = true;
    return refusal;
}

namespace {

// The shortest decimal text that reads back as the amount, cut to the
// decimals its column keeps: 9999999999999.99 stays as it is, where the
// exact binary value would show 9999999999999.9902 at four decimals.
QString keptText(double amount, int decimals)
{
    // With 12.345 and 2 decimals the point is at 2 and 3 digits follow it, so the text is cut to 5
    // characters, 12.34, without rounding. With 0 decimals the point goes too, leaving 12.
    QString text = QString::number(amount, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && text.size() - point - 1 > decimals)
        text.truncate(decimals > 0 ? point + 1 + decimals : point);
    return text;
}

} // namespace

bool DocumentTotals::amountFits(double amount, int decimals)
{
    // Infinity and NaN have no decimal digits to count, so they are turned down before the text is
    // made.
    if (!std::isfinite(amount))
        return false;
    // The amount as its column keeps it, its digits counted as a typed one's.
    return typednumber::fitsColumn(keptText(amount, decimals), typednumber::Kind::SignedDecimal);
}

bool DocumentTotals::quantityFits(qint64 quantity)
{
    // Negative totals are accepted down to the 32-bit minimum.
    return quantity >= std::numeric_limits<qint32>::min() && quantity <= typednumber::kLargestWhole;
}

QString DocumentTotals::amountText(double amount) const
{
    return std::isfinite(amount) ? keptText(amount, m_decimals) : numfmt::formatGeneral(amount);
}
