/*
 * Describes the dashboard pages as data: each constructor hands TDashboardFrame a title, the
 * button spots with their glyphs, the connecting lines and the group rectangles, and has no body
 * of its own. Lines and rectangles repeat the coordinates of the spots and are not derived from
 * them. In Tkimage1, across(170, 110, 250) joins RzToolButton1 at x 110 to RzToolButton2 at x 250,
 * both at y 170. Moving a spot therefore means changing the lines and the rectangle around it too.
 */
#include "Frm_kimage.h"

using pictures::Glyph;

namespace {

// Horizontal line between two spots in one row, shortened by 38 at each end to stay clear of the
// glyphs: from 110 to 250 it runs from 148 to 212. toX must exceed fromX by more than 76, or the
// line shrinks to nothing or turns round.
QLineF across(qreal y, qreal fromX, qreal toX)
{
    return QLineF(fromX + 38, y, toX - 38, y);
}

// Vertical line from an upper spot to a lower one. The gap is larger below the upper spot, 60
// against 30: from 170 to 350 it runs from 230 to 320. The spots must be more than 90 apart for it
// to point down.
QLineF down(qreal x, qreal fromY, qreal toY)
{
    return QLineF(x, fromY + 60, x, toY - 30);
}

} // namespace

// Upper row 客户名录 → 报价单, 借出库存 → 归还库存; down from 报价单 to
// 销售合同 → 销售单; 销售退货 apart.
Tkimage1::Tkimage1(QWidget *parent)
    : TDashboardFrame(QStringLiteral("Tkimage1"),
                      {QStringLiteral("销售管理"),
                       {{"RzToolButton1", {110, 170}, Glyph::People},
                        {"RzToolButton2", {250, 170}, Glyph::Document},
                        {"RzToolButton3", {390, 170}, Glyph::Lend},
                        {"RzToolButton4", {530, 170}, Glyph::Receive},
                        {"RzToolButton5", {250, 350}, Glyph::Contract},
                        {"RzToolButton6", {390, 350}, Glyph::Document},
                        {"RzToolButton7", {530, 350}, Glyph::Return}},
                       {across(170, 110, 250), across(170, 390, 530), down(250, 170, 350), across(350, 250, 390)},
                       {QRectF(30, 110, 580, 130), QRectF(170, 290, 300, 130), QRectF(480, 290, 100, 130)}},
                      parent)
{
}

// Upper row 供应商名录 → 进货订货, 询价单 apart; down from 进货订货 to
// 库存明细 → 进货入库; 进货退货 apart.
Tkimage2::Tkimage2(QWidget *parent)
    : TDashboardFrame(QStringLiteral("Tkimage2"),
                      {QStringLiteral("进货管理"),
                       {{"RzToolButton1", {130, 170}, Glyph::People},
                        {"RzToolButton2", {290, 170}, Glyph::Document},
                        {"RzToolButton3", {500, 170}, Glyph::Document},
                        {"RzToolButton8", {130, 350}, Glyph::Stock},
                        {"RzToolButton4", {290, 350}, Glyph::Receive},
                        {"RzToolButton5", {500, 350}, Glyph::Return}},
                       {across(170, 130, 290), down(290, 170, 350), across(350, 130, 290)},
                       {QRectF(50, 110, 320, 130), QRectF(50, 290, 320, 130), QRectF(440, 110, 120, 130),
                        QRectF(440, 290, 120, 130)}},
                      parent)
{
}

// Four columns: 本单位信息; 主营产品, 计量单位, 生产厂, 行业分类; 产品分类,
// 包装, 库房, 地区分类; 权限设置.
Tkimage3::Tkimage3(QWidget *parent)
    : TDashboardFrame(QStringLiteral("Tkimage3"),
                      {QStringLiteral("系统设置"),
                       {{"RzToolButton1", {95, 270}, Glyph::Company},
                        {"RzToolButton2", {245, 130}, Glyph::Stock},
                        {"RzToolButton5", {245, 225}, Glyph::Settings},
                        {"RzToolButton7", {245, 320}, Glyph::Company},
                        {"RzToolButton9", {245, 415}, Glyph::Settings},
                        {"RzToolButton3", {395, 130}, Glyph::Settings},
                        {"RzToolButton6", {395, 225}, Glyph::Stock},
                        {"RzToolButton8", {395, 320}, Glyph::Stock},
                        {"RzToolButton10", {395, 415}, Glyph::Settings},
                        {"RzToolButton4", {545, 270}, Glyph::People}},
                       {},
                       {QRectF(175, 96, 290, 384)}},
                      parent)
{
}

// A page with a title alone: the lists of spots, lines and rectangles are empty. It is also the
// one page here that passes a fifth value to the picture.
Tkimage4::Tkimage4(QWidget *parent)
    : TDashboardFrame(QStringLiteral("Tkimage4"), {QStringLiteral("Zelmora通用轴承管理软件"), {}, {}, {}, true},
                      parent)
{
}

namespace {

// Columns of list lines, read column by column, starting at the top.
QList<QPointF> listColumn(qreal x, qreal top, int lines)
{
    QList<QPointF> at;
    // Lines are 36 apart: a top of 120 with 4 lines gives y 120, 156, 192 and 228. With 0 lines
    // the list is empty.
    for (int i = 0; i < lines; ++i)
        at << QPointF(x, top + i * 36);
    return at;
}

} // namespace

// Two blocks of four columns: by customer, model, warehouse value and
// salesman; by supplier, industry and region, class and brand, model.
Tkimage5::Tkimage5(QWidget *parent)
    : TDashboardFrame(QStringLiteral("Tkimage5"), [] {
        // The lambda builds the argument for the base constructor, so it runs before the object
        // exists and captures nothing. The picture starts with its title and two block rectangles,
        // and the spots are appended below.
        Picture picture{QStringLiteral("统计分析"), {}, {}, {QRectF(10, 100, 620, 168), QRectF(10, 290, 620, 168)}};
        // Taken in this order by the loop below, so the sequence decides which column and line a
        // button gets. The count must cover the sum of the column lengths: 4 × 4 in the upper
        // block and 3 + 4 + 3 + 3 in the lower make 29, and the loop has no bounds check of its
        // own.
        static const char *const names[] = {
            "RzToolButton1",  "RzToolButton2",  "RzToolButton3",  "RzToolButton4",  "RzToolButton5",
            "RzToolButton6",  "RzToolButton7",  "RzToolButton8",  "RzToolButton9",  "RzToolButton10",
            "RzToolButton11", "RzToolButton12", "RzToolButton13", "RzToolButton14", "RzToolButton15",
            "RzToolButton16", "RzToolButton17", "RzToolButton18", "RzToolButton19", "RzToolButton20",
            "RzToolButton21", "RzToolButton22", "RzToolButton23", "RzToolButton24", "RzToolButton25",
            "RzToolButton26", "RzToolButton27", "RzToolButton28", "RzToolButton29"};
        // Each pair is the y of the first line and the number of lines. The longest columns end at
        // 120 + 3 × 36 = 228 and 310 + 3 × 36 = 418, inside the rectangles that reach down to 268
        // and 458. A fifth line would still fit at 264 and 454, but only just above the edge.
        const QList<QPair<qreal, int>> columns = {{120, 4}, {120, 4}, {120, 4}, {120, 4},
                                                  {310, 3}, {310, 4}, {310, 3}, {310, 3}};
        // Runs on across all columns and is not reset for each one. Changing the length of one
        // column therefore shifts the names of every button after it.
        int next = 0;
        // c % 4 puts columns 4 to 7 under columns 0 to 3, at x 20, 175, 330 and 485. Column 5, for
        // example, stands at x 175 from y 310; 16 + 3 names are used up by then, so it starts with
        // names[19], RzToolButton20, and ends with RzToolButton23.
        for (int c = 0; c < columns.size(); ++c)
            for (const QPointF &at : listColumn(20 + (c % 4) * 155, columns[c].first, columns[c].second))
                picture.spots.append({names[next++], at, Glyph::Chart, true});
        return picture;
    }(), parent)
{
}

// Upper row 数据备份, 数据恢复; lower row 系统初始化, 软件升级 at the right.
Tkimage6::Tkimage6(QWidget *parent)
    : TDashboardFrame(QStringLiteral("Tkimage6"),
                      {QStringLiteral("系统维护"),
                       {{"RzToolButton1", {200, 180}, Glyph::Backup},
                        {"RzToolButton2", {440, 180}, Glyph::Restore},
                        {"RzToolButton3", {200, 350}, Glyph::Reset},
                        {"RzToolButton5", {520, 350}, Glyph::Upgrade}},
                       {},
                       {QRectF(110, 120, 420, 130)}},
                      parent)
{
}

// Two columns of three: 销售日报, 进货付款表, 开户银行; 入库日报, 销售付款表, 收款日报.
Tkimage8::Tkimage8(QWidget *parent)
    : TDashboardFrame(QStringLiteral("Tkimage8"),
                      {QStringLiteral("财务处理"),
                       {{"RzToolButton2", {220, 150}, Glyph::Chart},
                        {"RzToolButton5", {220, 270}, Glyph::Document},
                        {"RzToolButton1", {220, 390}, Glyph::Company},
                        {"RzToolButton3", {420, 150}, Glyph::Chart},
                        {"RzToolButton6", {420, 270}, Glyph::Document},
                        {"RzToolButton4", {420, 390}, Glyph::Chart}},
                       {},
                       {QRectF(140, 100, 360, 380)}},
                      parent)
{
}
