#pragma once

#include <QList>
#include <QString>

#include <utility>

class QLineEdit;
class QWidget;

// A number typed into a line dialog's field or a line grid's cell. The keys
// let through what a number of the kind is made of, in any order; whether
// the text is a number is decided here, with the cause for the user, so a
// "1.2.3" is refused as it stands and never read as 1.23 or 1.2.
namespace typednumber {

enum class Kind { Whole, Decimal, SignedDecimal };

// The pattern of the keys a field of the kind lets through.
QString keys(Kind kind);
// Lets through only those keys.
void filterKeys(QLineEdit *field, Kind kind);

// Empty when the text, blanks around it aside, is blank or a number of the
// kind; otherwise the sentence naming it (“1.2.3”不是有效的数字。).
QString cause(const QString &text, Kind kind);

// Whether typing may still turn the text into a number of the kind: one
// point at most, a minus sign only in front ("", "-", "." and "3." pass).
bool canBecomeNumber(const QString &text, Kind kind);

// The fields in order: the first one holding text that is no number of its
// kind gets the standard error box with the cause and the focus; false
// then. Blank fields pass (the dialog asks for them itself).
bool check(QWidget *dialog, const QList<std::pair<QLineEdit *, Kind>> &fields);

} // namespace typednumber
