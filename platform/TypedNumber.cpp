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

QString cause(const QString &text, Kind kind)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    static const QRegularExpression signedDecimal(QStringLiteral("^-?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    switch (kind) {
    case Kind::Whole:
        return whole.match(t).hasMatch() ? QString() : conversion::notAWholeNumber(t);
    case Kind::Decimal:
        return decimal.match(t).hasMatch() && numbertext::parse(t) ? QString() : conversion::notANumber(t);
    case Kind::SignedDecimal:
        return signedDecimal.match(t).hasMatch() && numbertext::parse(t) ? QString() : conversion::notANumber(t);
    }
    return {};
}

bool canBecomeNumber(const QString &text, Kind kind)
{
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

bool check(QWidget *dialog, const QList<std::pair<QLineEdit *, Kind>> &fields)
{
    for (const auto &[field, kind] : fields) {
        const QString why = cause(field->text(), kind);
        if (why.isEmpty())
            continue;
        msgbox::error(dialog, conversion::boxText(why));
        field->setFocus();
        field->selectAll();
        return false;
    }
    return true;
}

} // namespace typednumber
