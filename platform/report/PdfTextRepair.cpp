/*
 * Finds radicals that share a glyph with an ideograph in the given fonts, then overwrites their
 * codes in the character maps of a PDF held in memory. radicalIdeographs builds the table from the
 * fonts' glyph numbers; repairToUnicode walks the bfchar and bfrange sections, splits them into
 * lines and hands each destination code to replaceCode. Four hex digits are always replaced by
 * four, so positions found before a replacement stay valid after it. repairFile joins the two
 * steps and writes the file only when something changed.
 */
#include "report/PdfTextRepair.h"

#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QSaveFile>

namespace pdfrepair {
namespace {

// Kangxi radicals and the CJK radicals supplement.
constexpr char32_t kRadicalsFirst = 0x2E80;
constexpr char32_t kRadicalsLast = 0x2FDF;

// The ranges asked for here lie in the BMP, so each code point takes one QChar and index i of the
// result stands for first + i. radicalIdeographs relies on that to get from a glyph's index back
// to its character.
QString codePoints(char32_t first, char32_t last)
{
    QString s;
    for (char32_t c = first; c <= last; ++c)
        s.append(QString::fromUcs4(&c, 1));
    return s;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Replaces the four-digit code in pdf[at+1 .. at+4] (after '<') when mapped.
bool replaceCode(QByteArray &pdf, qsizetype at, const QHash<char32_t, char32_t> &map)
{
    if (at + 5 >= pdf.size() || pdf[at + 5] != '>')
        return false; // not a single BMP code: leave it
    char32_t code = 0;
    for (int i = 1; i <= 4; ++i) {
        const int h = hexValue(pdf[at + i]);
        if (h < 0)
            return false;
        code = code * 16 + char32_t(h);
    }
    const auto found = map.constFind(code);
    if (found == map.constEnd())
        return false;
    // Padded to four digits to keep the length: 0x65E5 gives "65E5". A code above 0xFFFF needs
    // five digits and is refused by the size check.
    const QByteArray replacement = QByteArray::number(uint(found.value()), 16).toUpper().rightJustified(4, '0');
    if (replacement.size() != 4)
        return false;
    pdf.replace(at + 1, 4, replacement);
    return true;
}

// Rewrites the destination codes of one bfchar or bfrange section.
int repairSection(QByteArray &pdf, qsizetype begin, qsizetype end, bool ranges,
                  const QHash<char32_t, char32_t> &map)
{
    int changed = 0;
    qsizetype lineStart = begin;
    while (lineStart < end) {
        qsizetype lineEnd = pdf.indexOf('\n', lineStart);
        if (lineEnd < 0 || lineEnd > end)
            lineEnd = end;
        // The two lists keep glyph numbers apart from text codes. Entries inside an array are all
        // destination codes, while those before it start with glyph numbers, which must not
        // change.
        QList<qsizetype> tokens;     // positions of '<' before any '['
        QList<qsizetype> arrayCodes; // positions of '<' inside [...]
        bool inArray = false;
        for (qsizetype i = lineStart; i < lineEnd; ++i) {
            if (pdf[i] == '[')
                inArray = true;
            else if (pdf[i] == '<')
                (inArray ? arrayCodes : tokens).append(i);
        }
        for (qsizetype at : arrayCodes)
            changed += replaceCode(pdf, at, map) ? 1 : 0;
        // In "<0003> <2F47>" only the second token is text; with 2F47 mapped to 65E5 the line
        // becomes "<0003> <65E5>".
        if (!ranges && tokens.size() == 2)
            changed += replaceCode(pdf, tokens[1], map) ? 1 : 0;
        // A range mapped to one starting code counts upwards from it: only a
        // range of one glyph can be rewritten.
        if (ranges && tokens.size() == 3 && pdf.mid(tokens[0], tokens[1] - tokens[0]).trimmed()
                                                == pdf.mid(tokens[1], tokens[2] - tokens[1]).trimmed())
            changed += replaceCode(pdf, tokens[2], map) ? 1 : 0;
        lineStart = lineEnd + 1;
    }
    return changed;
}

int repairSections(QByteArray &pdf, const QByteArray &open, const QByteArray &close, bool ranges,
                   const QHash<char32_t, char32_t> &map)
{
    int changed = 0;
    qsizetype from = 0;
    while ((from = pdf.indexOf(open, from)) >= 0) {
        // This end position is still right after repairSection has run, since no replacement moves
        // a byte. A section without its closing word ends the search.
        const qsizetype end = pdf.indexOf(close, from);
        if (end < 0)
            break;
        changed += repairSection(pdf, from + open.size(), end, ranges, map);
        from = end + close.size();
    }
    return changed;
}

} // namespace

QHash<char32_t, char32_t> radicalIdeographs(const QStringList &fontFamilies)
{
    QHash<char32_t, char32_t> map;
    const QString radicals = codePoints(kRadicalsFirst, kRadicalsLast);
    // Extension A and the unified ideographs, all in the BMP.
    const QString ideographs = codePoints(0x3400, 0x4DBF) + codePoints(0x4E00, 0x9FFF);
    for (const QString &family : fontFamilies) {
        const QRawFont font = QRawFont::fromFont(QFont(family));
        if (!font.isValid())
            continue;
        const QList<quint32> radicalGlyphs = font.glyphIndexesForString(radicals);
        const QList<quint32> ideographGlyphs = font.glyphIndexesForString(ideographs);
        // The lists are read by index below, so a font that does not give one glyph per character
        // is skipped.
        if (radicalGlyphs.size() != radicals.size() || ideographGlyphs.size() != ideographs.size())
            continue;
        QHash<quint32, char32_t> ideographOfGlyph;
        // Runs from the highest code point down, because insert overwrites: when two ideographs
        // share a glyph, the lower one is written last and stays.
        for (qsizetype i = ideographGlyphs.size() - 1; i >= 0; --i) {
            if (ideographGlyphs[i] != 0)
                ideographOfGlyph.insert(ideographGlyphs[i], ideographs[i].unicode()); // lowest wins
        }
        for (qsizetype i = 0; i < radicalGlyphs.size(); ++i) {
            const char32_t radical = kRadicalsFirst + char32_t(i);
            // Glyph 0 means that the font lacks the character, so it must not count as a shared
            // glyph. An earlier family's entry is kept over a later one's.
            const auto found = ideographOfGlyph.constFind(radicalGlyphs[i]);
            if (radicalGlyphs[i] != 0 && found != ideographOfGlyph.constEnd() && !map.contains(radical))
                map.insert(radical, found.value());
        }
    }
    return map;
}

int repairToUnicode(QByteArray &pdf, const QHash<char32_t, char32_t> &map)
{
    if (map.isEmpty())
        return 0;
    // bfchar lines are "<glyph> <code>", bfrange lines "<first> <last> <code>"
    // or "<first> <last> [<code> ...]".
    return repairSections(pdf, "beginbfchar", "endbfchar", false, map)
           + repairSections(pdf, "beginbfrange", "endbfrange", true, map);
}

bool repairFile(const QString &path, const QStringList &fontFamilies)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = in.readAll();
    in.close();
    // Nothing to change counts as success, and the file is not rewritten.
    if (repairToUnicode(pdf, radicalIdeographs(fontFamilies)) == 0)
        return true;
    // QSaveFile replaces the file only in commit(), so a failed or short write leaves the old PDF
    // in place.
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size() && out.commit();
}

} // namespace pdfrepair
