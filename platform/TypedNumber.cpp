/*
 * Judges typed text at two levels of strictness: keys, canBecomeNumber and editFits accept
 * half-finished text, while cause wants a finished number that its column can hold. require and
 * check both go by cause, so they refuse the same text for the same reason, apart from blank text,
 * which check lets pass. Nothing is remembered between calls.
 */
#include "TypedNumber.h"

#include "ConversionText.h"
#include "MessageService.h"
#include "NumberText.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace typednumber {

QString keys(Kind kind)
{
    switch (kind) {
    case Kind::Whole: return QStringLiteral("[0-9]*");
    case Kind::Decimal: return QStringLiteral("[0-9.]*");
    case Kind::SignedDecimal: return QStringLiteral("[-0-9.]*");
    }
    return {};
}

void filterKeys(QLineEdit *field, Kind kind)
{
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(keys(kind)), field));
}

namespace {

// The digits of a plain decimal text from its first non-zero digit to its
// last one, the zeros of the whole part counted.
int significantDigits(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? t : t.left(point);
    QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // "007.50" leaves "7" and "5", so 2 digits; "1000" keeps its zeros and counts 4.
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a whole part, the zeros right behind the point only place the number: "0.0050"
    // counts 1 digit. A zero counts none.
    if (whole.isEmpty()) {
        while (fraction.startsWith(QLatin1Char('0')))
            fraction.remove(0, 1);
    }
    return int(whole.size() + fraction.size());
}

bool wholeFits(const QString &text)
{
    QString t = text.trimmed();
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    // At most ten digits reach the conversion, so the value cannot overflow 64 bits and can be
    // compared with the 32-bit limit.
    if (t.size() > 10)
        return false;
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    // Text that is no whole number counts as fitting, because cause has already refused it by its
    // shape.
    return !ok || value <= kLargestWhole;
}

} // namespace

QString cause(const QString &text, Kind kind)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    // Digits are needed on at least one side of the point: "3." and ".5" match, "." alone does
    // not.
    static const QRegularExpression decimal(QStringLiteral("^(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    static const QRegularExpression signedDecimal(QStringLiteral("^-?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    switch (kind) {
    case Kind::Whole:
        if (!whole.match(t).hasMatch())
            return conversion::notAWholeNumber(t);
        break;
    case Kind::Decimal:
        if (!decimal.match(t).hasMatch() || !numbertext::parse(t))
            return conversion::notANumber(t);
        break;
    case Kind::SignedDecimal:
        if (!signedDecimal.match(t).hasMatch() || !numbertext::parse(t))
            return conversion::notANumber(t);
        break;
    }
    // The size is judged last, since counting digits means something only for text already known
    // to be a number.
    if (fitsColumn(t, kind))
        return {};
    return kind == Kind::Whole ? conversion::beyondWholeRange(t, kLargestWhole)
                               : conversion::beyondPrecision(t, kSignificantDigits);
}

double require(const QString &text, Kind kind)
{
    // cause is empty for blank text too, so that case is left to numbertext::require.
    const QString why = cause(text, kind);
    if (!why.isEmpty())
        throw NotANumber::because(why);
    return numbertext::require(text);
}

bool canBecomeNumber(const QString &text, Kind kind)
{
    // Unlike the patterns in cause, these let every part be missing, so a number can be typed from
    // its first key on.
    static const QRegularExpression whole(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    static const QRegularExpression signedDecimal(QStringLiteral("^-?[0-9]*\\.?[0-9]*$"));
    const QString t = text.trimmed();
    switch (kind) {
    case Kind::Whole: return whole.match(t).hasMatch();
    case Kind::Decimal: return decimal.match(t).hasMatch();
    case Kind::SignedDecimal: return signedDecimal.match(t).hasMatch();
    }
    return true;
}

bool fitsColumn(const QString &text, Kind kind)
{
    if (kind == Kind::Whole)
        return wholeFits(text);
    return significantDigits(text) <= kSignificantDigits;
}

bool editFits(const QString &before, const QString &after, Kind kind)
{
    // With 17 digits in the field, deleting one leaves 16, still too many but accepted; adding an
    // 18th is refused.
    return fitsColumn(after, kind)
           || (!fitsColumn(before, kind) && significantDigits(after) <= significantDigits(before));
}

bool check(QWidget *dialog, const QList<std::pair<QLineEdit *, Kind>> &fields)
{
    for (const auto &[field, kind] : fields) {
        const QString why = cause(field->text(), kind);
        if (why.isEmpty())
            continue;
        msgbox::error(dialog, conversion::boxText(why));
        field->setFocus();
        field->selectAll();
        // Later fields wait until this one is corrected, so the user gets one box at a time.
        return false;
    }
    return true;
}

} // namespace typednumber
