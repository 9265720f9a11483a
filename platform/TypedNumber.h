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

// What the stored column holds exactly: a whole number is a 32-bit integer;
// a decimal is a double, exact to 15 significant digits.
inline constexpr int kLargestWhole = 2147483647;
inline constexpr int kSignificantDigits = 15;

// Empty when the text, blanks around it aside, is blank or a number of the
// kind that its column holds exactly; otherwise the sentence naming it
// (“1.2.3”不是有效的数字。, or the limit it passes).
QString cause(const QString &text, Kind kind);

// The number a text of the kind stands for, when it is one its column holds
// exactly; otherwise throws NotANumber with the cause (an empty text too).
double require(const QString &text, Kind kind);

// Whether typing may still turn the text into a number of the kind: one
// point at most, a minus sign only in front ("", "-", "." and "3." pass).
bool canBecomeNumber(const QString &text, Kind kind);

// Whether the column holds the digits of the text exactly: at most 15
// significant digits (zeros in front of them and behind the point's last
// other digit do not count), a whole number at most kLargestWhole.
bool fitsColumn(const QString &text, Kind kind);
// Whether an edit from one text to the next keeps within the column: the
// next text fits, or it has no more digits than a text before it that was
// already past the limit (so such a text can still be shortened).
bool editFits(const QString &before, const QString &after, Kind kind);

// The fields in order: the first one holding text that is no number of its
// kind, or one its column cannot hold, gets the standard error box with the
// cause and the focus; false then. Blank fields pass (the dialog asks for them itself).
bool check(QWidget *dialog, const QList<std::pair<QLineEdit *, Kind>> &fields);

} // namespace typednumber
