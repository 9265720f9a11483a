#pragma once

#include "PagedQueryModel.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>

class Database;
class QWidget;
class SchemaCatalogue;

// The pickers a filter field of a history query opens on double-click.
enum class HistoryPicker { None, Supplier, Customer, Staff, Brand, Warehouse };

struct HistoryField {
    QString caption;
    QString column;
    HistoryPicker picker = HistoryPicker::None;
};

// A grid column or a field of the detail group. A detail field without a
// column stays empty.
struct HistoryColumn {
    QString title;
    QString column;
    bool money = false; // shown with two decimals
};

// One history-query window: the ledger table it reads and how it shows it.
struct HistoryMember {
    QString name; // the window's class name
    QString rightsCode;
    QString caption;
    QString searchGroup;
    QString table;
    QList<HistoryField> filters; // number, party, staff, model, brand, warehouse (not every member each)
    QString dateCaption;
    QString dateColumn;
    bool positiveOnly = true; // only lines with a quantity above 0
    QString searchButton;
    QString amountColumn;          // empty: the member totals the quantity only
    bool amountPerUnit = false;    // the amount column is a unit price, summed times the quantity
    bool quantityTwoDecimals = false;
    QList<HistoryColumn> columns;
    QString detailGroup;
    QList<HistoryColumn> details;
    bool redNegative = false;   // quantity cells below 0 drawn red
    bool modelFooter = false;   // a footer "合计：" under the model column
    // What a double-click on a listed line opens (the subsystem's own
    // window, modally); throws DbError. None: a double-click does nothing.
    std::function<void(Database &db, const QSqlRecord &line, QWidget *parent)> drillDown;

    // Every column the search selects: the grid's and the detail group's.
    QStringList selectedColumns() const;
};

// Parts that the members' rows of several subsystems share.
namespace historyrows {
inline HistoryColumn money(const QString &title, const QString &column)
{
    return {title, column, true};
}
// The brand's caption in a detail group.
inline QString brandDetail()
{
    return QStringLiteral("品         牌：");
}
} // namespace historyrows

// The members each subsystem registers for its own ledgers
// (historywindows::registerMember).
namespace historymembers {
// The index of each member's table in its list's order: a subsystem adds
// its members' with its tables.
void addListIndexes(SchemaCatalogue &catalogue, const QList<HistoryMember> &members);
// Keeps the member, replacing one of the same name; the member kept stays
// where it is for as long as the program runs.
const HistoryMember &add(const HistoryMember &member);
// Every member, in the order registered.
QList<const HistoryMember *> all();
// Null for a name that is not a member.
const HistoryMember *byName(const QString &name);
} // namespace historymembers

struct HistoryTotals {
    double quantity = 0;
    double amount = 0;
};

// The read-only queries behind a history window. Texts only ever go in as
// bound LIKE patterns; the date range covers the whole last day.
class HistoryQuery
{
public:
    HistoryQuery(Database &db, const HistoryMember &member);

    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
    static QString messageTitle() { return QStringLiteral("系统信息"); }
    static QString footerText() { return QStringLiteral("合计："); }
    // The range a window opens with: a year back to today.
    static QDate defaultFrom(const QDate &today) { return today.addYears(-1); }

    // texts: one per filter field of the member, in order; an empty text
    // matches every line with a value in that column. Ordered by date, then
    // model, then every other listed column, so that pages neither repeat
    // nor skip lines; the member's index on date and model makes the first
    // page a seek.
    PagedStatement listing(const QStringList &texts, const QDate &from, const QDate &to) const;
    // Every line of listing(); executed.
    QSqlQuery search(const QStringList &texts, const QDate &from, const QDate &to) const;
    // The sums of quantity and amount over the lines search() lists.
    HistoryTotals totals(const QStringList &texts, const QDate &from, const QDate &to) const;

    QString quantityText(double quantity) const;
    QString amountText(double amount) const;

private:
    // withFrom false leaves the range's start to the caller (fromBound).
    QString condition(const QStringList &texts, const QDate &from, const QDate &to, QVariantList *values,
                      bool withFrom = true) const;
    QString fromBound() const;

    Database &m_db;
    const HistoryMember &m_member;
};
