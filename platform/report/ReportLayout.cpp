/*
 * Turns the JSON text of a print layout into a checked ReportLayout and answers questions about
 * its geometry. load() finds and reads the file, and parse() checks the JSON syntax and hands the
 * root object to readLayout(). That builds page, default font and bands in this order, because
 * later parts inherit from earlier ones or are checked against them. The small readers stop at the
 * first structural fault by throwing a LayoutFault, which parse() turns into an empty result with
 * a message, so a half-read layout does not reach the caller.
 */
#include "report/ReportLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>

namespace report {
namespace {

// A structural fault of the layout, with the JSON path where it sits.
struct LayoutFault {
    QString text;
};

// Being noreturn lets a reader end in a call to fault() with no return value after it. parse() is
// where the exception is caught, so the readers have to run beneath it.
[[noreturn]] void fault(const QString &where, const QString &what)
{
    throw LayoutFault{where + QStringLiteral("：") + what};
}

// readLayout() refuses a band key that is not listed here, so a new BandKind needs an entry before
// a layout file can use it.
const QList<std::pair<QString, BandKind>> &bandNames()
{
    static const QList<std::pair<QString, BandKind>> names{
        {QStringLiteral("pageHeader"), BandKind::PageHeader},
        {QStringLiteral("title"), BandKind::Title},
        {QStringLiteral("columnHeader"), BandKind::ColumnHeader},
        {QStringLiteral("detail"), BandKind::Detail},
        {QStringLiteral("summary"), BandKind::Summary},
        {QStringLiteral("pageFooter"), BandKind::PageFooter},
    };
    return names;
}

// A missing key takes the fallback, or is a fault when there is none; a JSON null counts as
// present and fails as not a number. Negative values are refused, so coordinates, sizes and
// margins are zero or more.
double number(const QJsonObject &o, const QString &key, const QString &where, std::optional<double> fallback = {})
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined()) {
        if (fallback)
            return *fallback;
        fault(where, QStringLiteral("缺少数值 \"%1\"").arg(key));
    }
    if (!v.isDouble())
        fault(where, QStringLiteral("\"%1\" 应为数值").arg(key));
    const double d = v.toDouble();
    if (d < 0)
        fault(where, QStringLiteral("\"%1\" 不能为负数").arg(key));
    return d;
}

// A missing key and an empty string both come back empty; a caller that must tell them apart asks
// contains() first.
QString text(const QJsonObject &o, const QString &key, const QString &where)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return {};
    if (!v.isString())
        fault(where, QStringLiteral("\"%1\" 应为文字").arg(key));
    return v.toString();
}

bool flag(const QJsonObject &o, const QString &key, const QString &where)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return false;
    if (!v.isBool())
        fault(where, QStringLiteral("\"%1\" 应为 true 或 false").arg(key));
    return v.toBool();
}

// An absent object comes back empty, so whoever reads keys from it finds them missing and uses the
// fallbacks.
QJsonObject object(const QJsonObject &o, const QString &key, const QString &where)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return {};
    if (!v.isObject())
        fault(where, QStringLiteral("\"%1\" 应为对象 {...}").arg(key));
    return v.toObject();
}

// Starts from the base font and replaces just the keys given, so an item with {"bold": true} keeps
// the family and size of the layout's font.
ReportFont readFont(const QJsonObject &o, const ReportFont &base, const QString &where)
{
    ReportFont f = base;
    if (o.isEmpty())
        return f;
    if (o.contains(QStringLiteral("family")))
        f.family = text(o, QStringLiteral("family"), where);
    // Sizes in points, or in screen pixels as the old forms gave them (96 per inch).
    if (o.contains(QStringLiteral("size")))
        f.pointSize = number(o, QStringLiteral("size"), where);
    // Read after "size", so "pixelSize" wins when both are present. 16 pixels become 16 * 72 / 96
    // = 12 points.
    if (o.contains(QStringLiteral("pixelSize")))
        f.pointSize = number(o, QStringLiteral("pixelSize"), where) * 72.0 / 96.0;
    // number() lets 0 through, so a zero size has to be refused here.
    if (f.pointSize <= 0)
        fault(where, QStringLiteral("字号必须大于 0"));
    if (o.contains(QStringLiteral("bold")))
        f.bold = flag(o, QStringLiteral("bold"), where);
    if (o.contains(QStringLiteral("italic")))
        f.italic = flag(o, QStringLiteral("italic"), where);
    return f;
}

Qt::Alignment readAlign(const QJsonObject &o, const QString &where)
{
    const QString a = text(o, QStringLiteral("align"), where);
    if (a.isEmpty() || a == QLatin1String("left"))
        return Qt::AlignLeft;
    if (a == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (a == QLatin1String("right"))
        return Qt::AlignRight;
    fault(where, QStringLiteral("\"align\" 只能是 left、center 或 right"));
}

SystemValue readSystem(const QString &name, const QString &where)
{
    if (name == QLatin1String("page"))
        return SystemValue::Page;
    if (name == QLatin1String("pageCount"))
        return SystemValue::PageCount;
    if (name == QLatin1String("printDate"))
        return SystemValue::PrintDate;
    fault(where, QStringLiteral("未知的系统变量 \"%1\"（可用 page、pageCount、printDate）").arg(name));
}

// The key that names the kind also carries the content, so it is found first and decides how its
// value is read. layoutFont is the base for the item's own font, and where is the JSON path put in
// front of fault messages.
ReportItem readItem(const QJsonObject &o, const ReportFont &layoutFont, const QString &where)
{
    static const QStringList kinds{QStringLiteral("text"), QStringLiteral("field"), QStringLiteral("value"),
                                   QStringLiteral("system"), QStringLiteral("box"), QStringLiteral("line")};
    QStringList present;
    for (const QString &k : kinds) {
        if (o.contains(k))
            present << k;
    }
    // {"text": "A", "box": true} has two kinds and {"x": 5} has none; both are faults. The check
    // also guarantees that present.first() below has an element.
    if (present.size() != 1)
        fault(where, QStringLiteral("每个项目须恰有 text、field、value、system、box、line 之一"));

    ReportItem item;
    const QString kind = present.first();
    if (kind == QLatin1String("box") || kind == QLatin1String("line")) {
        // {"box": false} is refused rather than skipped, since the item would then have no kind at
        // all.
        if (!flag(o, kind, where))
            fault(where, QStringLiteral("\"%1\" 应为 true").arg(kind));
        item.kind = kind == QLatin1String("box") ? ItemKind::Box : ItemKind::Line;
    } else {
        // A fixed text may be empty. An empty field or value name is refused below, and an empty
        // system name fails in readSystem().
        const QString value = text(o, kind, where);
        if (kind == QLatin1String("text")) {
            item.kind = ItemKind::Text;
        } else if (kind == QLatin1String("system")) {
            item.kind = ItemKind::System;
            item.system = readSystem(value, where);
        } else {
            if (value.isEmpty())
                fault(where, QStringLiteral("\"%1\" 不能为空").arg(kind));
            item.kind = kind == QLatin1String("field") ? ItemKind::Field : ItemKind::Value;
        }
        item.text = value;
    }

    item.x = number(o, QStringLiteral("x"), where, 0.0);
    item.y = number(o, QStringLiteral("y"), where, 0.0);
    // A line may run straight across or straight down, so a missing width or height means 0 for
    // it. The other kinds must state both.
    item.width = number(o, QStringLiteral("width"), where, item.kind == ItemKind::Line ? std::optional(0.0) : std::nullopt);
    item.height = number(o, QStringLiteral("height"), where, item.kind == ItemKind::Line ? std::optional(0.0) : std::nullopt);
    item.font = readFont(object(o, QStringLiteral("font"), where), layoutFont, where + QStringLiteral(".font"));
    item.align = readAlign(o, where);
    item.frame = flag(o, QStringLiteral("frame"), where);
    // The fallback is the value the new item already holds, so the default thickness is kept in
    // one place, in ReportItem.
    item.lineWidth = number(o, QStringLiteral("lineWidth"), where, item.lineWidth);
    item.prefix = text(o, QStringLiteral("prefix"), where);
    item.suffix = text(o, QStringLiteral("suffix"), where);
    // Read only when present, because text() returns an empty string for a missing key and would
    // wipe out the default date format.
    if (o.contains(QStringLiteral("dateFormat")))
        item.dateFormat = text(o, QStringLiteral("dateFormat"), where);
    const QString format = text(o, QStringLiteral("format"), where);
    if (format == QLatin1String("money"))
        item.money = true;
    else if (!format.isEmpty())
        fault(where, QStringLiteral("未知的格式 \"%1\"（可用 money）").arg(format));
    return item;
}

// Without a size the paper is A4. Names match in upper or lower case, and an array gives a custom
// width and height in millimetres, both above 0.
QSizeF readPageSize(const QJsonValue &v, const QString &where)
{
    if (v.isUndefined())
        return QSizeF(210, 297);
    if (v.isString()) {
        static const QList<std::pair<QString, QPageSize::PageSizeId>> named{
            {QStringLiteral("A3"), QPageSize::A3},   {QStringLiteral("A4"), QPageSize::A4},
            {QStringLiteral("A5"), QPageSize::A5},   {QStringLiteral("B5"), QPageSize::B5},
            {QStringLiteral("Letter"), QPageSize::Letter}, {QStringLiteral("Legal"), QPageSize::Legal},
        };
        for (const auto &[name, id] : named) {
            if (name.compare(v.toString(), Qt::CaseInsensitive) == 0)
                return QPageSize::size(id, QPageSize::Millimeter);
        }
        fault(where, QStringLiteral("未知的纸张 \"%1\"（可用 A3、A4、A5、B5、Letter、Legal 或 [宽, 高]）").arg(v.toString()));
    }
    const QJsonArray a = v.toArray();
    // The order of the tests matters: the array must be known to hold two elements before a[0] and
    // a[1] are read. toArray() on a value that is not an array gives an empty one.
    if (!v.isArray() || a.size() != 2 || !a[0].isDouble() || !a[1].isDouble() || a[0].toDouble() <= 0
        || a[1].toDouble() <= 0)
        fault(where, QStringLiteral("纸张应为名称或 [宽, 高]（毫米）"));
    return QSizeF(a[0].toDouble(), a[1].toDouble());
}

ReportLayout readLayout(const QJsonObject &root)
{
    ReportLayout layout;
    const QJsonObject page = object(root, QStringLiteral("page"), QStringLiteral("layout"));
    layout.pageSize = readPageSize(page.value(QStringLiteral("size")), QStringLiteral("page.size"));
    const QString orientation = text(page, QStringLiteral("orientation"), QStringLiteral("page"));
    if (orientation == QLatin1String("landscape"))
        layout.orientation = QPageLayout::Landscape;
    else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
        fault(QStringLiteral("page.orientation"), QStringLiteral("只能是 portrait 或 landscape"));
    const QJsonObject m = object(page, QStringLiteral("margins"), QStringLiteral("page"));
    const QString mw = QStringLiteral("page.margins");
    layout.margins = QMarginsF(number(m, QStringLiteral("left"), mw, 10.0), number(m, QStringLiteral("top"), mw, 10.0),
                               number(m, QStringLiteral("right"), mw, 10.0), number(m, QStringLiteral("bottom"), mw, 10.0));
    // Needs the size, orientation and margins set above. A4 portrait with 10 mm margins leaves 190
    // by 277 mm; left and right margins of 105 mm each leave a width of 0 and are refused.
    const QSizeF content = layout.contentSize();
    if (content.width() <= 0 || content.height() <= 0)
        fault(mw, QStringLiteral("页边距超出了纸张"));

    // Has to be read before the bands, because each item copies this font as its base.
    layout.font = readFont(object(root, QStringLiteral("font"), QStringLiteral("layout")), ReportFont{}, QStringLiteral("font"));

    const QJsonObject bands = object(root, QStringLiteral("bands"), QStringLiteral("layout"));
    // QJsonObject iterates in key order, not in the order of the file, so layout.bands is not in
    // print order and bands are looked up by kind through band(). Keys of an object are unique,
    // which keeps each kind to one band at most.
    for (auto it = bands.begin(); it != bands.end(); ++it) {
        const QString where = QStringLiteral("bands.") + it.key();
        const auto named = std::find_if(bandNames().begin(), bandNames().end(),
                                        [&](const auto &n) { return n.first == it.key(); });
        if (named == bandNames().end())
            fault(where, QStringLiteral("未知的区域（可用 pageHeader、title、columnHeader、detail、summary、pageFooter）"));
        if (!it.value().isObject())
            fault(where, QStringLiteral("应为对象 {...}"));
        const QJsonObject b = it.value().toObject();
        ReportBand band;
        band.kind = named->second;
        band.height = number(b, QStringLiteral("height"), where);
        // A band higher than the printable area would not fit on a page even by itself.
        if (band.height > content.height())
            fault(where, QStringLiteral("高度超过了页面"));
        const QJsonValue items = b.value(QStringLiteral("items"));
        if (!items.isUndefined() && !items.isArray())
            fault(where, QStringLiteral("\"items\" 应为数组 [...]"));
        // toArray() of a missing "items" is empty, so a band without items is blank space of its
        // height.
        const QJsonArray list = items.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString itemWhere = QStringLiteral("%1.items[%2]").arg(where).arg(i);
            if (!list[i].isObject())
                fault(itemWhere, QStringLiteral("应为对象 {...}"));
            band.items << readItem(list[i].toObject(), layout.font, itemWhere);
        }
        layout.bands << band;
    }
    // A column header, a summary or a page footer does not count as printable content by itself.
    if (!layout.band(BandKind::Detail) && !layout.band(BandKind::PageHeader) && !layout.band(BandKind::Title))
        fault(QStringLiteral("bands"), QStringLiteral("没有可打印的区域"));
    // Pagination starts a new page when the summed heights reach the footer, so detail rows of
    // height 0 would all be drawn over each other at one spot.
    const ReportBand *detail = layout.band(BandKind::Detail);
    if (detail && detail->height <= 0)
        fault(QStringLiteral("bands.detail"), QStringLiteral("高度必须大于 0"));
    return layout;
}

int lineOfOffset(const QByteArray &text, int offset)
{
    return int(text.left(offset).count('\n')) + 1;
}

} // namespace

// The pointer leads into bands, so it is valid only while this layout lives and its list is
// unchanged; paginate() keeps such pointers in its pages. A null pointer means the layout has no
// band of that kind.
const ReportBand *ReportLayout::band(BandKind kind) const
{
    for (const ReportBand &b : bands) {
        if (b.kind == kind)
            return &b;
    }
    return nullptr;
}

// ExactMatch keeps a custom size from being swapped for a nearby standard one, which would make
// the printable area differ from contentSize().
QPageLayout ReportLayout::pageLayout() const
{
    return QPageLayout(QPageSize(pageSize, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), orientation,
                       margins, QPageLayout::Millimeter);
}

// pageSize is the portrait size, so landscape swaps its sides before the margins come off: A4 with
// 10 mm margins gives 277 by 190 mm.
QSizeF ReportLayout::contentSize() const
{
    const QSizeF page = orientation == QPageLayout::Landscape ? pageSize.transposed() : pageSize;
    return QSizeF(page.width() - margins.left() - margins.right(), page.height() - margins.top() - margins.bottom());
}

// Families are listed in order of first use, and names that differ only in case count as
// different.
QStringList ReportLayout::fontFamilies() const
{
    QStringList families{font.family};
    for (const ReportBand &b : bands) {
        for (const ReportItem &item : b.items) {
            if (!families.contains(item.font.family))
                families << item.font.family;
        }
    }
    return families;
}

// On success *error is left untouched; a null error only loses the message.
std::optional<ReportLayout> ReportLayout::parse(const QByteArray &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("第 %1 行：%2").arg(lineOfOffset(text, parseError.offset)).arg(parseError.errorString());
        return std::nullopt;
    }
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("格式文件应为一个对象 {...}");
        return std::nullopt;
    }
    // fault() unwinds to here from whatever depth the readers have reached, and its message
    // already holds the JSON path, such as bands.detail.items[0].
    try {
        return readLayout(doc.object());
    } catch (const LayoutFault &f) {
        if (error)
            *error = f.text;
        return std::nullopt;
    }
}

// A file in the working directory wins over one of the same name beside the program. When neither
// exists, the path comes back unchanged and load() reports it as not found.
QString ReportLayout::locate(const QString &path)
{
    if (QFileInfo(path).isAbsolute() || QFile::exists(path))
        return path;
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(path);
    return QFile::exists(besideProgram) ? besideProgram : path;
}

std::optional<ReportLayout> ReportLayout::load(const QString &path, QString *error)
{
    QFile file(locate(path));
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("找不到报表格式文件 %1").arg(path);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("不能读取报表格式文件 %1。").arg(path);
        // The user's message names the path as it was asked for; the log adds the file really
        // tried and the system's reason.
        qWarning("%s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
        return std::nullopt;
    }
    QString detail;
    std::optional<ReportLayout> layout = parse(file.readAll(), &detail);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not taken
    // for a marker.
    if (!layout && error)
        *error = QStringLiteral("报表格式文件 %1 有误：%2").arg(path, detail);
    return layout;
}

// The widths fit the 190 mm between the margins (210 - 10 - 10), and the page number at x 150 with
// width 40 ends at the same edge. A change of paper or margins here needs new widths too.
QByteArray ReportLayout::starterText()
{
    return QByteArrayLiteral(R"({
  "page": {"size": "A4", "orientation": "portrait",
           "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
  "font": {"family": "Noto Sans CJK SC", "size": 10},
  "bands": {
    "pageHeader": {"height": 20, "items": [
      {"value": "company", "x": 0, "y": 0, "width": 190, "height": 8, "align": "center", "font": {"size": 12}},
      {"system": "page", "prefix": "第", "suffix": "页", "x": 150, "y": 10, "width": 40, "height": 6, "align": "right"}
    ]},
    "detail": {"height": 7, "items": [
      {"field": "name", "x": 0, "y": 0, "width": 190, "height": 7, "frame": true}
    ]}
  }
}
)");
}

} // namespace report
