#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>

// Qt's PDF writer maps each glyph back to the lowest code point that shows
// it. CJK fonts draw a radical and its ideograph with one glyph, so copied or
// searched text reads "⽇⽂" for "日文" and "⻚" for "页". This puts the
// ideographs back into the text layer; the drawing is untouched.
namespace pdfrepair {

// Radical code point -> the ideograph the fonts draw with the same glyph.
QHash<char32_t, char32_t> radicalIdeographs(const QStringList &fontFamilies);

// Rewrites the code points of the ToUnicode maps in place. Each value keeps
// its length, so the file's cross-reference offsets stay right. Returns the
// number of values changed.
int repairToUnicode(QByteArray &pdf, const QHash<char32_t, char32_t> &map);

// Both steps on a written file. False when it cannot be read or written.
bool repairFile(const QString &path, const QStringList &fontFamilies);

} // namespace pdfrepair
