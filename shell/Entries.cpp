/*
 * Holds the table of what the shell can open: menu items, the button row, navigator items, frame
 * buttons and the launcher's buttons. The add functions append their entries in display order,
 * all() builds the list once, and at() and menu() return filtered copies in that order. An entry
 * pairs a caption with a right code, a target and an open mode, so the same window can occur
 * several times with different values. The last functions describe the navigator groups and work
 * out from the user's rights which of them are enabled.
 */
#include "Entries.h"

#include "Rights.h"

namespace entries {
namespace {

using K = Target::Kind;
// Short names that keep the rows below readable.
constexpr OpenMode Modal = OpenMode::Modal;
constexpr OpenMode Modeless = OpenMode::Modeless;

// Class names are plain ASCII, so Latin-1 is enough here; captions go through s, which reads
// UTF-8.
Target win(const char *className) { return {K::Window, QString::fromLatin1(className)}; }
Target act(const QString &name) { return {K::Action, name}; }
// A default-made target, for captions that name neither a window nor an action.
Target label() { return {}; }

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// owner is the path of menu captions, outermost first: one element for a main menu, two for a
// submenu. The two trailing arguments have defaults because few items need an object name or a
// separator.
Entry menuItem(QStringList owner, const char *caption, const char *code, Target target, OpenMode mode,
               const char *objectName = "", bool separatorBefore = false)
{
    return {Place::Menu, std::move(owner), s(objectName), s(caption), s(code), std::move(target), mode, separatorBefore};
}

// For the places outside the menu, whose owner is a single name. Modeless is the default, so a
// Modal entry has to say so.
Entry placed(Place place, const QString &owner, const char *objectName, const char *caption, const char *code,
             Target target, OpenMode mode = Modeless)
{
    return {place, {owner}, s(objectName), s(caption), s(code), std::move(target), mode, false};
}

// The code and the mode belong to the entry, not to its window. Tloan tests H4 in the sales menu
// and I5 in the purchasing menu; Tcontract is Modal here and Modeless on Tkimage1. Changing one
// entry does not change the others that lead to the same window.
void addMenus(QList<Entry> &t)
{
    const QStringList settings{s("系统设置")};
    // This item and 系统初始化 are the two menu items with an object name; the rest leave it empty, so
    // a lookup by name cannot find them.
    t << menuItem(settings, "本单位信息设置", "E1", win("Tappend_mycompany"), Modeless, "N16")
      << menuItem(settings, "系统权限管理", "E2", win("Tcontroluser"), Modeless)
      << menuItem(settings, "开户银行", "E3", win("Tappend_pay"), Modeless);

    const QStringList stock{s("库存管理")};
    // Tmovesell and Tmovestock are listed again in the sales and purchasing menus with the same
    // codes H6 and I8; a new code has to go into both places.
    t << menuItem(stock, "库存安全设置", "E5", win("Tsetquantity"), Modeless)
      << menuItem(stock, "库存数量警报", "E6", win("Tselectquantity"), Modeless)
      << menuItem(stock, "库存调出管理", "H6", win("Tmovesell"), Modeless)
      << menuItem(stock, "库存调入管理", "I8", win("Tmovestock"), Modeless)
      << menuItem(stock, "库存盘点管理", "E", win("TInventorying"), Modeless)
      << menuItem(stock, "价格调整管理", "E4", win("Tmodifyprice"), Modeless);

    const QStringList basics{s("基础资料")};
    // The nine lookup lists are all Modal, here and where Tkimage3 repeats seven of them.
    t << menuItem(basics, "行业分类", "G1", win("Tappend_calling"), Modal)
      << menuItem(basics, "地区分类", "G2", win("Tappend_address"), Modal)
      << menuItem(basics, "产品分类", "G3", win("Tappend_class"), Modal)
      << menuItem(basics, "品牌管理", "G4", win("Tappend_company"), Modal)
      << menuItem(basics, "包装管理", "G5", win("Tappend_pack"), Modal)
      << menuItem(basics, "库房管理", "G6", win("Tappend_depot"), Modal)
      << menuItem(basics, "单位管理", "G7", win("Tappend_unit"), Modal)
      << menuItem(basics, "币种类型", "G8", win("Tappend_coin"), Modal)
      << menuItem(basics, "发票类型", "G9", win("Tappend_invoice"), Modal);

    const QStringList sales{s("销售单据制作")};
    t << menuItem(sales, "报价管理", "H1", win("Tquote"), Modeless)
      << menuItem(sales, "销售管理", "H2", win("Tsell"), Modeless)
      << menuItem(sales, "销售退货", "H3", win("Treturnsell"), Modeless)
      << menuItem(sales, "借出管理", "H4", win("Tloan"), Modeless)
      << menuItem(sales, "归还管理", "H5", win("Treturnloan"), Modeless)
      << menuItem(sales, "销售合同", "H", win("Tcontract"), Modal)
      << menuItem(sales, "调出管理", "H6", win("Tmovesell"), Modeless);

    const QStringList purchasing{s("进货单据制作")};
    t << menuItem(purchasing, "询价管理", "I1", win("Tinquire"), Modeless)
      << menuItem(purchasing, "订货管理", "I2", win("Torder"), Modeless)
      << menuItem(purchasing, "进货管理", "I3", win("Tstocknew"), Modeless)
      << menuItem(purchasing, "进货退货", "I4", win("TFreturn"), Modeless)
      << menuItem(purchasing, "借出管理", "I5", win("Tloan"), Modeless)
      << menuItem(purchasing, "归还管理", "I6", win("Treturnloan"), Modeless)
      << menuItem(purchasing, "调入管理", "I8", win("Tmovestock"), Modeless);

    const QStringList queries{s("日常查询")};
    // The stock list is Modeless and the history windows are Modal. Codes repeat on purpose of the
    // table's form: J covers two items and J3 two more, so a code does not identify an entry.
    t << menuItem(queries, "（本）现货库存资源", "J2", win("Tlocalstoragedetail"), Modeless)
      << menuItem(queries, "历史记录查询", "J", win("Tindex"), Modal)
      << menuItem(queries, "调出历史查询", "J4", win("Tindex_movesell"), Modal)
      << menuItem(queries, "调入历史查询", "J3", win("Tindex_movestock"), Modal)
      << menuItem(queries, "盘点历史查询", "J3", win("Tindex_inventory"), Modal)
      << menuItem(queries, "合同历史查询", "J", win("Tindex_contract"), Modal)
      << menuItem(queries, "常用型号对照表", "J5", win("TChangeModel_Frm"), Modal);

    // Every statistics entry tests "K" and opens modally.
    const QString stats = s("统计分析");
    // Gives the item a two-level owner such as 统计分析, 按客户统计. at() compares whole paths, so asking
    // for 统计分析 alone does not return these items.
    const auto ranking = [&](const char *submenu, const char *caption, const char *className) {
        t << menuItem({stats, s(submenu)}, caption, "K", win(className), Modal);
    };
    ranking("按客户统计", "客户销售额排行", "Tclient_sum");
    ranking("按客户统计", "客户毛利排行", "Tclient_sell");
    ranking("按客户统计", "客户欠款排行", "Tclient_balance");
    ranking("按供应商统计", "按供应商进货排行", "Tstock_supplier");
    ranking("按供应商统计", "按供应商欠款排行", "Tstock_pay");
    ranking("业务员销售排行", "业务员销售额排行", "Tsell_taskman");
    ranking("业务员销售排行", "业务员毛利排行", "Tsellman_sum");
    ranking("业务员销售排行", "业务员欠款排行", "Tstocksell_pay");
    ranking("业务员销售排行", "业务员回款排行", "Ttaskmansell_pay");
    ranking("按型号统计", "按型号销售排行", "Tmodelsum");
    ranking("按型号统计", "按型号毛利排行", "Tmodelsell");
    ranking("按型号统计", "按型号统计库存资金", "Tstorage_sum");
    ranking("按型号统计", "按型号统计进货排行", "Tstock_sum");
    ranking("按销售统计", "按型号销售排行", "Tsell_model");
    ranking("按销售统计", "按分类销售排行", "Tclass_sum");
    ranking("按销售统计", "按品牌销售排行", "Tcompany_sum");
    ranking("按销售统计", "按行业销售排行", "Tsell_calling");
    ranking("按销售统计", "按地区销售排行", "Tsell_addressing");
    ranking("按销售统计", "按行业毛利排行", "Tcalling_sum");
    ranking("按销售统计", "按地区毛利排行", "Taddressing_sum");
    ranking("按销售统计", "按销售频率排行", "Tmodel_fre");
    ranking("按销售统计", "按用户数量排行", "Tmodel_cl");
    ranking("按资金占用统计", "按库房统计库存资金", "Tstoragedetail_sum");
    ranking("按资金占用统计", "按品牌统计库房资金", "Tstoragedetail_company");
    ranking("按资金占用统计", "按分类统计库房资金", "Tstoragedetail_class");
    // These five sit directly in the statistics menu. The empty object name is passed just to
    // reach the last argument, which puts a separator before the first of them.
    t << menuItem({stats}, "销售收款管理", "K", win("Tsellpayment"), Modal, "", true)
      << menuItem({stats}, "进货付款管理", "K", win("Tstockfinance"), Modal)
      << menuItem({stats}, "销售收款日报", "K", win("Tsellpaydate"), Modal)
      << menuItem({stats}, "销售日报管理", "K", win("Tselldate"), Modal)
      << menuItem({stats}, "入库日报管理", "K", win("Tstockdate"), Modal);

    const QStringList maintenance{s("系统维护")};
    // Backup and restore start the same action; the caption is the sole difference between the two
    // entries.
    t << menuItem(maintenance, "数据备份", "E", act(dataTransferTool), Modeless)
      << menuItem(maintenance, "数据恢复", "E", act(dataTransferTool), Modeless)
      << menuItem(maintenance, "系统初始化", "M3", act(systemInit), Modeless, "N24")
      << menuItem(maintenance, "软件升级", "M5", win("Tsofeupdate"), Modal);

    const QStringList help{s("使用帮助")};
    t << menuItem(help, "使用手册", "N1", act(userManual), Modeless)
      << menuItem(help, "关于我们", "N2", win("Tabout"), Modal)
      << menuItem(help, "日志文件", "N3", win("Ttips_time"), Modeless)
      << menuItem(help, "修改用户口令", "N4", win("Tpwd_modify"), Modal);
}

// The owner is the fixed name main, which a caller has to pass to at() to get this row. The two
// history queries are Modal, the two stock lists take the default Modeless.
void addButtonRow(QList<Entry> &t)
{
    const QString main = QStringLiteral("main");
    t << placed(Place::ButtonRow, main, "RzToolButton1", "现货资源(总)", "J1", win("Tstoragedetail_inquire"))
      << placed(Place::ButtonRow, main, "RzToolButton2", "现货资源(本)", "J2", win("Tlocalstoragedetail"))
      << placed(Place::ButtonRow, main, "RzToolButton3", "销售历史查询", "J3", win("Tindex_sell"), Modal)
      << placed(Place::ButtonRow, main, "RzToolButton4", "进货历史查询", "J3", win("Tindex_stock"), Modal);
}

void addNavigator(QList<Entry> &t)
{
    // Adds captions without object name, code or target. Since these entries share an empty object
    // name, they can be told apart by group and caption alone.
    const auto labels = [&](const char *group, std::initializer_list<const char *> captions) {
        for (const char *caption : captions)
            t << placed(Place::Navigator, s(group), "", caption, "", label());
    };
    // Has no mode argument, so the navigator's items are Modeless.
    const auto item = [&](const char *group, const char *objectName, const char *caption, const char *code,
                          Target target) { t << placed(Place::Navigator, s(group), objectName, caption, code, target); };

    labels("RzGroup1", {"进货付款", "销售收款表", "销售日报", "收款日报"});
    item("RzGroup2", "RzGroup2Items0", "供应商管理", "F1", win("Tsupplier"));
    item("RzGroup2", "RzGroup2Items1", "客户管理", "F2", win("Tclient"));
    labels("RzGroup3", {"订货单", "询价单", "进货单", "进货退货", "型号查询", "库存明细", "库存资源", "进货合同"});
    labels("RzGroup4", {"报价单", "销售单", "销售退货", "借出单", "归还单", "销售合同", "型号查询", "库存明细", "现货资源"});
    labels("RzGroup5", {"按客户统计", "按供应商统计", "按业务员统计", "按型号统计", "按销售统计", "按资金占用统计"});
    // RzGroup6 is filled in three calls to keep its order: two labels, the item for 系统初始化, then
    // one more label. Items2 fits this, as the numbers count from 0 and include the labels.
    labels("RzGroup6", {"数据备份", "数据恢复"});
    item("RzGroup6", "RzGroup6Items2", "系统初始化", "M3", act(systemInitFlags));
    labels("RzGroup6", {"软件升级"});
    labels("RzGroup7", {"行业分类", "地区分类", "轴承分类", "轴承单位", "轴承包装", "轴承库房", "轴承品牌", "本单位信息",
                        "权限设置", "主营产品"});
    item("RzGroup8", "RzGroup8Items0", "系统退出", "", act(quickExit));
}

// TDashboardFrame joins these entries to its spots by object name, so a name changed here must be
// changed in the frame's picture as well, or the button is left out. Names repeat from frame to
// frame and are unique just within one. The frame creates its buttons in this order, which Qt also
// takes as the default tab order.
void addFrames(QList<Entry> &t)
{
    const auto button = [&](const char *frame, const char *objectName, const char *caption, const char *code,
                            Target target, OpenMode mode = Modeless) {
        t << placed(Place::Frame, s(frame), objectName, caption, code, std::move(target), mode);
    };

    button("Tkimage1", "RzToolButton1", "客户名录", "F2", win("Tclient"));
    button("Tkimage1", "RzToolButton2", "报价单", "H1", win("Tquote"));
    button("Tkimage1", "RzToolButton3", "借出库存", "H4", win("Tloan"));
    button("Tkimage1", "RzToolButton4", "归还库存", "H5", win("Treturnloan"));
    button("Tkimage1", "RzToolButton5", "销售合同", "H", win("Tcontract"));
    button("Tkimage1", "RzToolButton6", "销售单", "H2", win("Tsell"));
    button("Tkimage1", "RzToolButton7", "销售退货", "H3", win("Treturnsell"));

    button("Tkimage2", "RzToolButton1", "供应商名录", "F1", win("Tsupplier"));
    button("Tkimage2", "RzToolButton2", "进货订货", "I2", win("Torder"));
    button("Tkimage2", "RzToolButton3", "询价单", "I1", win("Tinquire"));
    button("Tkimage2", "RzToolButton4", "进货入库", "I3", win("Tstocknew"));
    button("Tkimage2", "RzToolButton5", "进货退货", "I4", win("TFreturn"));
    // Object names need not be consecutive: this frame goes from 5 to 8.
    button("Tkimage2", "RzToolButton8", "库存明细", "J2", win("Tlocalstoragedetail"));

    button("Tkimage3", "RzToolButton1", "本单位信息", "E1", win("Tappend_mycompany"));
    // A caption with neither code nor window; it keeps its place on the picture.
    button("Tkimage3", "RzToolButton2", "主营产品", "", label());
    button("Tkimage3", "RzToolButton3", "产品分类", "G3", win("Tappend_class"), Modal);
    button("Tkimage3", "RzToolButton5", "计量单位", "G7", win("Tappend_unit"), Modal);
    button("Tkimage3", "RzToolButton6", "包装", "G5", win("Tappend_pack"), Modal);
    button("Tkimage3", "RzToolButton7", "生产厂", "G4", win("Tappend_company"), Modal);
    button("Tkimage3", "RzToolButton8", "库房", "G6", win("Tappend_depot"), Modal);
    button("Tkimage3", "RzToolButton9", "行业分类", "G1", win("Tappend_calling"), Modal);
    button("Tkimage3", "RzToolButton10", "地区分类", "G2", win("Tappend_address"), Modal);
    button("Tkimage3", "RzToolButton4", "权限设置", "E2", win("Tcontroluser"));

    // The rankings of Tkimage5 share the code K and open Modal, like their menu items. Some
    // windows appear under two captions: buttons 11 and 12 both open Tstoragedetail_class, 24 and
    // 26 both Tclass_sum.
    const auto ranking = [&](const char *objectName, const char *caption, const char *className) {
        button("Tkimage5", objectName, caption, "K", win(className), Modal);
    };
    ranking("RzToolButton1", "客户销售额排行", "Tclient_sum");
    ranking("RzToolButton2", "客户毛利排行", "Tclient_sell");
    ranking("RzToolButton3", "客户欠款排行", "Tclient_balance");
    ranking("RzToolButton4", "客户回款排行", "Tclient_pay");
    ranking("RzToolButton5", "按型号销售排行", "Tmodelsum");
    ranking("RzToolButton6", "按型号毛利排行", "Tmodelsell");
    ranking("RzToolButton7", "按型号统计库存资金", "Tstorage_sum");
    ranking("RzToolButton8", "按型号进货排行", "Tstock_sum");
    ranking("RzToolButton9", "按库房统计库存资金", "Tstoragedetail_sum");
    ranking("RzToolButton10", "按品牌统计库存资金", "Tstoragedetail_company");
    ranking("RzToolButton11", "按分类统计库存资金", "Tstoragedetail_class");
    ranking("RzToolButton12", "按产品统计库存资金", "Tstoragedetail_class");
    ranking("RzToolButton13", "业务员销售额排行", "Tsell_taskman");
    ranking("RzToolButton14", "业务员毛利排行", "Tsellman_sum");
    ranking("RzToolButton15", "业务员欠款排行", "Tstocksell_pay");
    ranking("RzToolButton16", "业务员回款排行", "Ttaskmansell_pay");
    ranking("RzToolButton17", "按供应商进货排行", "Tstock_supplier");
    ranking("RzToolButton18", "按供应商欠款排行", "Tstock_pay");
    ranking("RzToolButton19", "按供应商回款排行", "Tsupplier_pay");
    ranking("RzToolButton20", "按行业销售额排行", "Tsell_calling");
    ranking("RzToolButton21", "按地区销售额排行", "Tsell_addressing");
    ranking("RzToolButton22", "按行业毛利排行", "Tcalling_sum");
    ranking("RzToolButton23", "按地区毛利排行", "Taddressing_sum");
    ranking("RzToolButton24", "按分类销售排行", "Tclass_sum");
    ranking("RzToolButton25", "按品牌销售排行", "Tcompany_sum");
    ranking("RzToolButton26", "按产品销售排行", "Tclass_sum");
    ranking("RzToolButton27", "按型号销售排行", "Tsell_model");
    ranking("RzToolButton28", "按销售频率排行", "Tmodel_fre");
    ranking("RzToolButton29", "按用户数量排行", "Tmodel_cl");

    button("Tkimage6", "RzToolButton1", "数据备份", "E", act(dataTransferTool));
    button("Tkimage6", "RzToolButton2", "数据恢复", "E", act(dataTransferTool));
    // The three entries for 系统初始化 test M3 but name different actions: systemInit in the menu,
    // systemInitFlags in the navigator and systemInitQuiet here. Keep them apart when editing one.
    button("Tkimage6", "RzToolButton3", "系统初始化", "M3", act(systemInitQuiet));
    button("Tkimage6", "RzToolButton5", "软件升级", "M5", win("Tsofeupdate"));

    // The two daily reports ask for Modal; the four entries after them fall back to Modeless,
    // although their menu items include Modal ones.
    button("Tkimage8", "RzToolButton2", "销售日报", "K", win("Tselldate"), Modal);
    button("Tkimage8", "RzToolButton3", "入库日报", "K", win("Tstockdate"), Modal);
    button("Tkimage8", "RzToolButton5", "进货付款表", "K", win("Tstockfinance"));
    button("Tkimage8", "RzToolButton6", "销售付款表", "K", win("Tsellpayment"));
    button("Tkimage8", "RzToolButton1", "开户银行", "K", win("Tappend_pay"));
    button("Tkimage8", "RzToolButton4", "收款日报", "K", win("Tsellpaydate"));
}

// Buttons of the window Tindex, all Modal. The codes are those of the matching document or history
// entries: the quotation list tests H1 like Tquote, the sales and purchase lists J3 like the
// button row.
void addLauncher(QList<Entry> &t)
{
    const auto button = [&](const char *objectName, const char *caption, const char *code, Target target) {
        t << placed(Place::Launcher, QStringLiteral("Tindex"), objectName, caption, code, std::move(target), Modal);
    };
    button("RzToolButton1", "询价单", "I1", win("Tindex_inquire"));
    button("RzToolButton2", "报价单", "H1", win("Tindex_quote"));
    button("RzToolButton3", "订货单", "I2", win("Tindex_order"));
    button("RzToolButton4", "销售单", "J3", win("Tindex_sell"));
    button("RzToolButton5", "进货单", "J3", win("Tindex_stock"));
    button("RzToolButton6", "销售退货", "H3", win("Tindex_returnsell"));
    button("RzToolButton7", "进货退货", "I4", win("Tindex_return"));
    button("RzToolButton8", "借出单", "I5", win("Tindex_loan"));
    button("RzToolButton9", "归还单", "I6", win("Tindex_returnloan"));
    // Closes the launcher instead of opening a window, and carries an empty code.
    button("RzToolButton10", "退出", "", act(closeLauncher));
}

} // namespace

const QList<Entry> &all()
{
    // Built on the first call and then kept, so references to the list stay valid for the rest of
    // the run. C++ makes this initialisation happen once even if several threads call.
    static const QList<Entry> table = [] {
        QList<Entry> t;
        addMenus(t);
        addButtonRow(t);
        addNavigator(t);
        addFrames(t);
        addLauncher(t);
        return t;
    }();
    return table;
}

// The owner has to match as a whole, element by element. For Place::Frame and Tkimage1 this gives
// seven entries; an unknown owner gives an empty list. The result is a copy, so changing it leaves
// the table alone.
QList<Entry> at(Place place, const QStringList &owner)
{
    QList<Entry> list;
    for (const Entry &e : all())
        if (e.place == place && e.owner == owner)
            list << e;
    return list;
}

// Returns the items of all menus and submenus in one flat list; the caller rebuilds the levels
// from each entry's owner path.
QList<Entry> menu()
{
    QList<Entry> list;
    for (const Entry &e : all())
        if (e.place == Place::Menu)
            list << e;
    return list;
}

// Each group has its object name, its caption and the name of a frame. The object names must equal
// the owners used in addNavigator and the names in groupRightSteps. RzGroup2 and RzGroup8 have no
// frame of their own and name homeFrame.
const QList<NavigatorGroup> &navigatorGroups()
{
    static const QList<NavigatorGroup> groups = {
        {QStringLiteral("RzGroup1"), s("财务处理"), QStringLiteral("Tkimage8")},
        {QStringLiteral("RzGroup2"), s("客户管理"), homeFrame},
        {QStringLiteral("RzGroup3"), s("进货管理"), QStringLiteral("Tkimage2")},
        {QStringLiteral("RzGroup4"), s("销售管理"), QStringLiteral("Tkimage1")},
        {QStringLiteral("RzGroup5"), s("统计分析"), QStringLiteral("Tkimage5")},
        {QStringLiteral("RzGroup6"), s("系统维护"), QStringLiteral("Tkimage6")},
        {QStringLiteral("RzGroup7"), s("系统设置"), QStringLiteral("Tkimage3")},
        {QStringLiteral("RzGroup8"), s("系统退出"), homeFrame},
    };
    return groups;
}

// Contains each frame that navigatorGroups names; a frame added there needs a place here too.
// homeFrame stands fourth, between Tkimage3 and Tkimage5.
QStringList frameCreationOrder()
{
    return {QStringLiteral("Tkimage1"), QStringLiteral("Tkimage2"), QStringLiteral("Tkimage3"), homeFrame,
            QStringLiteral("Tkimage5"), QStringLiteral("Tkimage6"), QStringLiteral("Tkimage8")};
}

// The order counts, because enabledGroups applies the steps one after another and a later step
// overwrites an earlier one. RzGroup5 occurs under E and again under K, so K decides it.
const QList<GroupRightStep> &groupRightSteps()
{
    static const QList<GroupRightStep> steps = {
        {QStringLiteral("E"), {QStringLiteral("RzGroup7"), QStringLiteral("RzGroup5")}},
        {QStringLiteral("H"), {QStringLiteral("RzGroup4")}},
        {QStringLiteral("I"), {QStringLiteral("RzGroup3")}},
        {QStringLiteral("K"), {QStringLiteral("RzGroup5"), QStringLiteral("RzGroup1")}},
        {QStringLiteral("N"), {QStringLiteral("RzGroup6")}},
    };
    return steps;
}

// Asks HasRight anew on each call, so it has to be called again after the rights change. A user
// with E but without K gets RzGroup7 enabled and RzGroup5 and RzGroup1 disabled.
QHash<QString, bool> enabledGroups()
{
    QHash<QString, bool> enabled;
    // All groups start enabled. RzGroup2 and RzGroup8 occur in no step and therefore stay so
    // whatever the rights.
    for (const NavigatorGroup &g : navigatorGroups())
        enabled.insert(g.objectName, true);
    for (const GroupRightStep &step : groupRightSteps()) {
        const bool granted = HasRight(step.code);
        // Assigns the result rather than combining it with the earlier value. A misspelt group
        // name would add a new key here and leave the intended group enabled.
        for (const QString &group : step.groups)
            enabled[group] = granted;
    }
    return enabled;
}

} // namespace entries
