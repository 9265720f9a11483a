#pragma once

#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <optional>

// A print layout, read from a JSON file under Report/ at print time so that a
// site can change its printed forms without a new build. All lengths are in
// millimetres; a band's items are placed relative to the band's top-left
// corner inside the page margins.
//
//   { "page": {"size": "A4" | [w, h], "orientation": "portrait" | "landscape",
//              "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
//     "font": {"family": "Noto Sans CJK SC", "size": 10},
//     "bands": {"pageHeader" | "title" | "columnHeader" | "detail" | "summary" | "pageFooter":
//               {"height": 7, "items": [ ... ]}}}
//
// An item is one of {"text": "合计："}, {"field": "<column of the row>"},
// {"value": "<name in the print's values>"}, {"system": "page" | "pageCount" |
// "printDate"}, {"box": true}, {"line": true}, with "x", "y", "width",
// "height" and optionally "align" (left, center, right), "frame": true,
// "font" {"family", "size" in points or "pixelSize", "bold", "italic"},
// "format": "money", "prefix", "suffix", "dateFormat", "lineWidth".
namespace report {

struct ReportFont {
    QString family = QStringLiteral("Noto Sans CJK SC");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
};

enum class ItemKind {
    Text,   // fixed text
    Field,  // a column of the current row
    Value,  // a named value of the whole print (company name, dates, sums)
    System, // page, pageCount, printDate
    Box,    // a frame
    Line,   // from (x, y) to (x + width, y + height)
};

enum class SystemValue { Page, PageCount, PrintDate };

struct ReportItem {
    ItemKind kind = ItemKind::Text;
    QString text;   // Text: the text; Field, Value: the name; System: unused
    SystemValue system = SystemValue::Page;
    double x = 0, y = 0, width = 0, height = 0;
    ReportFont font;
    Qt::Alignment align = Qt::AlignLeft;
    bool frame = false;       // a box around the text
    double lineWidth = 0.2;   // frames, boxes and lines
    bool money = false;       // numbers as ##,###,##0.00
    QString dateFormat = QStringLiteral("yyyy-M-d"); // printDate
    QString prefix, suffix;   // around a field, value or system text
};

enum class BandKind { PageHeader, Title, ColumnHeader, Detail, Summary, PageFooter };

struct ReportBand {
    BandKind kind = BandKind::Detail;
    double height = 0;
    QList<ReportItem> items;
};

struct ReportLayout {
    QSizeF pageSize{210, 297}; // portrait size, millimetres
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    ReportFont font;
    QList<ReportBand> bands; // each kind at most once

    const ReportBand *band(BandKind kind) const;
    QPageLayout pageLayout() const;
    // The printable area inside the margins, in millimetres.
    QSizeF contentSize() const;
    // Every font family the layout names, the layout's own first.
    QStringList fontFamilies() const;

    // Parses layout text; on failure returns nothing and explains in *error
    // (with the line of a JSON syntax error).
    static std::optional<ReportLayout> parse(const QByteArray &text, QString *error);
    // Reads and parses a file; a missing or unreadable file is an error too.
    // A relative path is looked up in the working directory, then beside the
    // executable, so that a program started from another folder still prints.
    static std::optional<ReportLayout> load(const QString &path, QString *error);
    // The file load() reads for the path (the path itself when found nowhere).
    static QString locate(const QString &path);

    // A small valid layout to start a new file from.
    static QByteArray starterText();
};

} // namespace report
