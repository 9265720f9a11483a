// pelodrin-bench-windows: opens the list windows and pickers that grow with
// the history offscreen on each database named and clicks their search as a
// user does, with the event loop running: how long until the first rows are
// painted, until the totals are shown, and the longest the event loop stood
// still in between. The databases take turns, run by run. Prints the medians
// per window and database and the ratio of the first rows painted to the
// first database named.

#include "BenchArguments.h"
#include "DailyReportWindow.h"
#include "Database.h"
#include "Frm_client.h"
#include "Frm_loan_select.h"
#include "Frm_loanstoragedetail.h"
#include "Frm_quotestoragedetail.h"
#include "Frm_sell_select.h"
#include "Frm_stock_select.h"
#include "HistoryQuery.h"
#include "HistoryQueryWindow.h"
#include "LineTarget.h"
#include "MessageService.h"
#include "OpenDocumentPicker.h"
#include "PagedQueryModel.h"
#include "PaintWatch.h"
#include "Percentiles.h"
#include "PurchasingHistoryMembers.h"
#include "SalesHistoryMembers.h"
#include "Sql.h"
#include "StockHistoryMembers.h"
#include "StockOnHandWindow.h"
#include "TotalsRunner.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>

#include <functional>
#include <memory>

using bencharguments::out;

namespace {

// A window opened, before its search: the list a user watches, the click,
// and the rows the list shows after it.
struct Opened {
    std::unique_ptr<QWidget> window;
    QAbstractItemView *list = nullptr;
    std::function<void()> click;
    std::function<qint64()> rows; // default: the list model's rows
};

struct WindowAction {
    QString name;
    std::function<Opened(Database &)> open;
    // The window lists its rows as it opens (no click): timed from its opening.
    bool listsOnOpening = false;
};

struct Seen {
    qint64 rows = 0;
    double painted = -1; // ms from the click
    double totals = -1;  // ms from the click; -1: the window showed none
    double longestGap = 0; // ms the event loop stood still after the click returned
};

// A window that lists its rows as it opens, from its opening until they are
// painted.
Seen openAndWatch(Database &db, const WindowAction &action)
{
    QElapsedTimer clock;
    clock.start();
    Opened o = action.open(db);
    PaintWatch rowsPainted(o.list->viewport(), clock);
    rowsPainted.arm();
    o.window->show();
    spinUntil([&] { return rowsPainted.painted() >= 0; });
    Seen seen;
    seen.longestGap = -1; // nothing returned before the paint
    seen.painted = rowsPainted.painted();
    seen.rows = o.rows ? o.rows() : o.list->model()->rowCount();
    return seen;
}

Seen clickAndWatch(Database &db, const WindowAction &action)
{
    if (action.listsOnOpening)
        return openAndWatch(db, action);
    Opened o = action.open(db);
    QElapsedTimer clock;
    clock.start();
    PaintWatch opening(o.list->viewport(), clock);
    opening.arm();
    o.window->show();
    spinUntil([&] { return opening.painted() >= 0; });

    const QList<TotalsRunner *> runners = o.window->findChildren<TotalsRunner *>();
    PaintWatch rowsPainted(o.list->viewport(), clock);
    Seen seen;
    for (TotalsRunner *runner : runners)
        QObject::connect(runner, &TotalsRunner::shown, runner, [&] { seen.totals = clock.nsecsElapsed() / 1e6; });
    clock.restart();
    o.click();
    // The rows are read when the click returns; a paint before that (the
    // busy panel's) shows none of them.
    rowsPainted.arm();
    // From here the event loop must keep turning: a timer firing on every
    // pass shows the longest stand-still.
    double last = clock.nsecsElapsed() / 1e6;
    QTimer pass;
    pass.setInterval(0);
    QObject::connect(&pass, &QTimer::timeout, &pass, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        seen.longestGap = std::max(seen.longestGap, now - last);
        last = now;
    });
    pass.start();
    const auto totalsPending = [&runners] {
        return std::any_of(runners.begin(), runners.end(), [](const TotalsRunner *r) { return r->pending(); });
    };
    spinUntil([&] { return rowsPainted.painted() >= 0 && !totalsPending(); });
    pass.stop();
    seen.painted = rowsPainted.painted();
    seen.rows = o.rows ? o.rows() : o.list->model()->rowCount();
    return seen;
}

QAbstractItemView *listOf(QWidget *window)
{
    if (auto *list = window->findChild<QAbstractItemView *>(QStringLiteral("DBGridEh1")))
        return list;
    return window->findChild<QAbstractItemView *>();
}

template <class Window>
Opened opened(Window *window, std::function<void()> click, std::function<qint64()> rows = {})
{
    Opened o;
    o.list = listOf(window);
    o.window.reset(window);
    o.click = std::move(click);
    o.rows = std::move(rows);
    return o;
}

// A document the look-ups hand their lots to; the bench never picks one.
class NoDocument : public LineTarget
{
public:
    int targetRow() const override { return 1; }
    bool holdsLine(int) const override { return false; }
    void writeLine(const QStringList &) override {}
};

NoDocument noDocument;

Opened lookup(Database &db, const StockLookupMember &member, const QString &text)
{
    auto *window = new StockBatchLookupWindow(member, noDocument, db, nullptr);
    return opened(window, [window, text] {
        window->findChild<QLineEdit *>(QStringLiteral("bsSkinEdit1"))->setText(text);
        window->bsSkinButton2Click();
    });
}

template <class Report>
Opened dailyReport(Database &db, int days)
{
    auto *window = new Report(db);
    return opened(
        window,
        [window, days] {
            const QDate today = QDate::currentDate();
            window->template findChild<QLineEdit *>(QStringLiteral("bsSkinMaskEdit1"))
                ->setText(sql::dateText(today.addDays(-days)));
            window->template findChild<QLineEdit *>(QStringLiteral("bsSkinMaskEdit2"))->setText(sql::dateText(today));
            window->bsSkinButton1Click();
        },
        [window] { return qint64(window->listedRows()); });
}

// The model with the most lots holding stock, where a search has the most
// to list.
QString busiestModel(Database &db)
{
    QSqlQuery q = sql::exec(db, db.dialect().limitRows(QStringLiteral("SELECT model, COUNT(*) AS n FROM storagedetail "
                                                                      "WHERE quantity > 0 GROUP BY model "
                                                                      "ORDER BY n DESC, model"),
                                                       1));
    return q.next() ? q.value(0).toString() : QString();
}

QList<WindowAction> actions(const QString &busiest)
{
    // A part of the model from its second character: found only by a
    // contains-search.
    const QString part = busiest.mid(1, std::max<qsizetype>(3, busiest.size() - 2));
    QList<WindowAction> list{
        {QStringLiteral("Tclient (customer list), 确定"),
         [](Database &db) {
             auto *w = new Tclient(db);
             return opened(w, [w] { w->searchClick(); }, [w] { return qint64(w->gridRowCount() - 1); });
         }},
        {QStringLiteral("Tstock_select (purchase-return picker), 查询"),
         [](Database &db) {
             auto *w = new Tstock_select(db, QStringLiteral("bench"));
             return opened(w, [w] { w->bsSkinButton1Click(); });
         }},
        {QStringLiteral("Tsell_select (sales-return picker), 查询"),
         [](Database &db) {
             auto *w = new Tsell_select(db);
             return opened(w, [w] { w->bsSkinButton2Click(); });
         }},
        {QStringLiteral("Tsell_client (receipt picker), opening"),
         [](Database &db) {
             auto *w = new Tsell_client(db);
             return opened(w, {}, [w] { return qint64(w->documents().rowCount()); });
         },
         true},
        {QStringLiteral("Tfin_client (payment picker), opening"),
         [](Database &db) {
             auto *w = new Tfin_client(db);
             return opened(w, {}, [w] { return qint64(w->documents().rowCount()); });
         },
         true},
        {QStringLiteral("Tloan_select (return-loan picker), 查询"),
         [](Database &db) {
             auto *w = new Tloan_select(db);
             return opened(w, [w] { w->bsSkinButton1Click(); });
         }},
    };
    for (const StockOnHandWindow::Kind kind : {StockOnHandWindow::Kind::Local, StockOnHandWindow::Kind::Total}) {
        const bool local = kind == StockOnHandWindow::Kind::Local;
        list.append({local ? QStringLiteral("Tlocalstoragedetail, 查询") : QStringLiteral("Tstoragedetail_inquire, 查询"),
                     [kind](Database &db) {
                         auto *w = new StockOnHandWindow(kind, db);
                         return opened(w, [w] { w->search(); });
                     }});
    }
    list.append({QStringLiteral("Tquotestoragedetail, 确认"),
                 [](Database &db) { return lookup(db, Tquotestoragedetail::member(), QString()); }});
    list.append({QStringLiteral("Tloanstoragedetail, 确认"),
                 [](Database &db) { return lookup(db, Tloanstoragedetail::member(), QString()); }});
    list.append({QStringLiteral("Tinvstoragedetail, 确认"),
                 [](Database &db) { return lookup(db, Tinvstoragedetail::member(), QString()); }});
    list.append({QStringLiteral("Tquotestoragedetail, busiest model, exact"),
                 [busiest](Database &db) { return lookup(db, Tquotestoragedetail::member(), busiest); }});
    list.append({QStringLiteral("Tquotestoragedetail, busiest model, contains"),
                 [part](Database &db) { return lookup(db, Tquotestoragedetail::member(), part); }});
    // Kept for the program's run: the windows hold references to them.
    static const QList<HistoryMember> members = purchasingHistoryMembers() + salesHistoryMembers() + stockHistoryMembers();
    for (const HistoryMember &member : members) {
        list.append({member.name + QStringLiteral(" (") + member.caption + QStringLiteral("), one year"),
                     [&member](Database &db) {
                         auto *w = new HistoryQueryWindow(member, db);
                         return opened(w, [w] { w->search(); });
                     }});
    }
    list.append({QStringLiteral("Tselldate (销售日报表), 30 days"), [](Database &db) { return dailyReport<Tselldate>(db, 30); }});
    list.append({QStringLiteral("Tstockdate (入库日报表), 30 days"), [](Database &db) { return dailyReport<Tstockdate>(db, 30); }});
    return list;
}

QString ms(double value)
{
    return value < 0 ? QStringLiteral("–") : QString::number(value, 'f', 1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the list windows and pickers offscreen on each database, taking turns, clicks their search with the "
        "event loop running, and times the first rows painted and the totals shown."));
    parser.addHelpOption();
    bencharguments::addConnectionOptions(parser);
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Timed runs of each window."), QStringLiteral("n"),
                      QStringLiteral("15")});
    parser.addOption({QStringLiteral("warmup"), QStringLiteral("Runs of each window before timing."),
                      QStringLiteral("n"), QStringLiteral("3")});
    parser.addOption({QStringLiteral("only"), QStringLiteral("Only the windows whose name contains the text."),
                      QStringLiteral("text")});
    parser.process(app);

    const QList<ConnectionParams> targets = bencharguments::databases(parser);
    const std::optional<int> runs = bencharguments::positive(parser, QStringLiteral("runs"));
    const std::optional<int> warmup = bencharguments::positive(parser, QStringLiteral("warmup"));
    if (!runs || !warmup)
        return 2;
    if (targets.isEmpty()) {
        out() << QStringLiteral("Name the databases: --sqlite FILE or --pg-dbname NAME (with --pg-host, --pg-port, "
                                "--pg-user), each as often as needed.")
              << Qt::endl;
        return 2;
    }
    // Boxes (a list that finds nothing) are answered, not shown.
    msgbox::ScriptedResponder boxes;

    std::vector<std::unique_ptr<Database>> dbs;
    QStringList names;
    QString busiest;
    try {
        for (const ConnectionParams &target : targets) {
            dbs.push_back(std::make_unique<Database>(QStringLiteral("bench-windows-%1").arg(dbs.size() + 1)));
            bencharguments::open(*dbs.back(), target);
            const qint64 lots =
                sql::scalar(*dbs.back(), QStringLiteral("SELECT COUNT(*) FROM storagedetail")).toLongLong();
            names << QStringLiteral("%1 %2 lots").arg(dbs.back()->dialect().name()).arg(lots);
            out() << bencharguments::describe(target) << QStringLiteral(": ") << lots << QStringLiteral(" lots")
                  << Qt::endl;
        }
        // The last database named is the largest one by custom; its busiest
        // model is searched on every database.
        busiest = busiestModel(*dbs.back());
        out() << QStringLiteral("busiest model: ") << busiest << Qt::endl;
    } catch (const DbError &e) {
        out() << e.text() << Qt::endl;
        return 1;
    }

    QStringList header{QStringLiteral("window")};
    QStringList rule{QStringLiteral("---")};
    for (const QString &name : std::as_const(names)) {
        header << name + QStringLiteral(" rows") << QStringLiteral("painted ms") << QStringLiteral("totals ms")
               << QStringLiteral("gap ms");
        rule << QStringLiteral("--:") << QStringLiteral("--:") << QStringLiteral("--:") << QStringLiteral("--:");
        if (header.size() > 5) {
            header << QStringLiteral("painted ratio");
            rule << QStringLiteral("--:");
        }
    }
    QStringList table{QStringLiteral("| ") + header.join(QStringLiteral(" | ")) + QStringLiteral(" |"),
                      QStringLiteral("|") + rule.join(QLatin1Char('|')) + QStringLiteral("|")};
    const QString only = parser.value(QStringLiteral("only"));
    for (const WindowAction &action : actions(busiest)) {
        if (!only.isEmpty() && !action.name.contains(only, Qt::CaseInsensitive))
            continue;
        const auto count = qsizetype(dbs.size());
        QList<QList<double>> painted(count), totals(count), gaps(count);
        QList<qint64> shown(count);
        try {
            for (int run = 0; run < *warmup + *runs; ++run) {
                // The databases take turns, so that the machine's load falls on all alike.
                for (qsizetype d = 0; d < count; ++d) {
                    const Seen seen = clickAndWatch(*dbs[size_t(d)], action);
                    shown[d] = seen.rows;
                    if (run < *warmup)
                        continue;
                    painted[d] << seen.painted;
                    gaps[d] << seen.longestGap;
                    if (seen.totals >= 0)
                        totals[d] << seen.totals;
                }
            }
        } catch (const DbError &e) {
            out() << action.name << QStringLiteral(": ") << e.text() << Qt::endl;
            return 1;
        }
        QStringList cells{action.name};
        const double first = percentiles::median(painted.first());
        for (qsizetype d = 0; d < count; ++d) {
            const double median = percentiles::median(painted.at(d));
            cells << QString::number(shown.at(d)) << ms(median)
                  << (totals.at(d).isEmpty() ? ms(-1) : ms(percentiles::median(totals.at(d))))
                  << ms(percentiles::median(gaps.at(d)));
            if (d > 0)
                cells << QString::number(first > 0 ? median / first : 0, 'f', 2);
        }
        table << QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
        out() << table.last() << Qt::endl;
    }
    out() << Qt::endl << table.join(QLatin1Char('\n')) << Qt::endl;
    out() << QStringLiteral("painted: click to the first rows painted; totals: click to the totals shown; gap: the "
                            "longest the event loop stood still after the click returned (medians).")
          << Qt::endl;
    return 0;
}
