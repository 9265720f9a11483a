// pelodrin-bench-windows: opens the list windows and pickers that grow with
// the history offscreen on each database named, as a user does, and times
// their first page; the databases take turns, run by run. Prints the median
// per window and database and its ratio to the first database named.

#include "BenchArguments.h"
#include "Database.h"
#include "Frm_client.h"
#include "Frm_sell_select.h"
#include "Frm_stock_select.h"
#include "HistoryQuery.h"
#include "HistoryQueryWindow.h"
#include "MessageService.h"
#include "OpenDocumentPicker.h"
#include "PagedQueryModel.h"
#include "Percentiles.h"
#include "StockKey.h"
#include "StockLots.h"
#include "Sql.h"
#include "StockOnHandWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>

#include <functional>
#include <memory>

using bencharguments::out;

namespace {

// One window as a user opens it: returns the rows its first page shows.
struct WindowAction {
    QString name;
    std::function<qint64(Database &)> firstPage;
    // Waits for totals that follow the list (none: nothing to wait for).
    bool totalsFollow = false;
};

template <class Window>
void waitForTotals(Window &window)
{
    while (window.totalsPending())
        QCoreApplication::processEvents();
}

QList<WindowAction> actions()
{
    QList<WindowAction> list{
        {QStringLiteral("Tclient (customer list), 确定"),
         [](Database &db) {
             Tclient list(db);
             list.searchClick();
             // The rows the grid holds; asking which are filled would read them all.
             return qint64(list.gridRowCount() - 1);
         }},
        {QStringLiteral("Tstock_select (purchase-return picker), 查询"),
         [](Database &db) {
             Tstock_select picker(db, QStringLiteral("bench"));
             picker.bsSkinButton1Click();
             return qint64(picker.rows().rowCount());
         }},
        {QStringLiteral("Tsell_select (sales-return picker), 查询"),
         [](Database &db) {
             Tsell_select picker(db);
             picker.bsSkinButton2Click();
             return qint64(picker.rows().rowCount());
         }},
        {QStringLiteral("Tsell_client (receipt picker)"),
         [](Database &db) {
             Tsell_client picker(db);
             return qint64(picker.documents().rowCount());
         }},
        {QStringLiteral("Tfin_client (payment picker)"),
         [](Database &db) {
             Tfin_client picker(db);
             return qint64(picker.documents().rowCount());
         }},
    };
    for (const StockOnHandWindow::Kind kind : {StockOnHandWindow::Kind::Local, StockOnHandWindow::Kind::Total}) {
        const bool local = kind == StockOnHandWindow::Kind::Local;
        list.append({local ? QStringLiteral("Tlocalstoragedetail, 查询") : QStringLiteral("Tstoragedetail_inquire, 查询"),
                     [kind](Database &db) {
                         StockOnHandWindow window(kind, db);
                         window.search();
                         return qint64(window.rows()->rowCount());
                     }});
        if (local)
            list.append({QStringLiteral("Tlocalstoragedetail, 查询 and its totals"),
                         [kind](Database &db) {
                             StockOnHandWindow window(kind, db);
                             window.search();
                             waitForTotals(window);
                             return qint64(window.rows()->rowCount());
                         },
                         true});
    }
    for (const HistoryMember &member : historymembers::all()) {
        list.append({member.name + QStringLiteral(" (") + member.caption + QStringLiteral("), one year"),
                     [&member](Database &db) {
                         HistoryQueryWindow window(member, db);
                         window.search();
                         return qint64(window.rows()->rowCount());
                     }});
        if (member.name == QLatin1String("Tindex_sell") || member.name == QLatin1String("Tindex_stock"))
            list.append({member.name + QStringLiteral(", one year with its totals"),
                         [&member](Database &db) {
                             HistoryQueryWindow window(member, db);
                             window.search();
                             waitForTotals(window);
                             return qint64(window.rows()->rowCount());
                         },
                         true});
    }
    // What the stocktaking of a stock asks first: has it any lot at all.
    list.append({QStringLiteral("StockLots::hasAnyLot, a stock without lots"), [](Database &db) {
                     return qint64(StockLots(db).hasAnyLot(StockKey{QStringLiteral("BENCH-NONE"), QStringLiteral("X"),
                                                                    QStringLiteral("X")})
                                       ? 1
                                       : 0);
                 }});
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the list windows and pickers offscreen on each database, taking turns, and times their first page."));
    parser.addHelpOption();
    bencharguments::addConnectionOptions(parser);
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Timed runs of each window."), QStringLiteral("n"),
                      QStringLiteral("20")});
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
    } catch (const DbError &e) {
        out() << e.text() << Qt::endl;
        return 1;
    }

    QStringList header{QStringLiteral("window")};
    QStringList rule{QStringLiteral("---")};
    for (const QString &name : std::as_const(names)) {
        header << name + QStringLiteral(" rows") << name + QStringLiteral(" median ms");
        rule << QStringLiteral("--:") << QStringLiteral("--:");
        if (header.size() > 3) {
            header << QStringLiteral("ratio");
            rule << QStringLiteral("--:");
        }
    }
    QStringList table{QStringLiteral("| ") + header.join(QStringLiteral(" | ")) + QStringLiteral(" |"),
                      QStringLiteral("|") + rule.join(QLatin1Char('|')) + QStringLiteral("|")};
    const QString only = parser.value(QStringLiteral("only"));
    for (const WindowAction &action : actions()) {
        if (!only.isEmpty() && !action.name.contains(only, Qt::CaseInsensitive))
            continue;
        QList<QList<double>> ms(qsizetype(dbs.size()));
        QList<qint64> shown(qsizetype(dbs.size()));
        try {
            for (int run = 0; run < *warmup + *runs; ++run) {
                // The databases take turns, so that the machine's load falls on all alike.
                for (size_t d = 0; d < dbs.size(); ++d) {
                    QElapsedTimer timer;
                    timer.start();
                    shown[qsizetype(d)] = action.firstPage(*dbs[d]);
                    if (run >= *warmup)
                        ms[qsizetype(d)] << timer.nsecsElapsed() / 1e6;
                }
            }
        } catch (const DbError &e) {
            out() << action.name << QStringLiteral(": ") << e.text() << Qt::endl;
            return 1;
        }
        QStringList cells{action.name};
        const double first = percentiles::median(ms.first());
        for (qsizetype d = 0; d < ms.size(); ++d) {
            const double median = percentiles::median(ms.at(d));
            cells << QString::number(shown.at(d)) << QString::number(median, 'f', 2);
            if (d > 0)
                cells << QString::number(first > 0 ? median / first : 0, 'f', 2);
        }
        table << QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
        out() << table.last() << Qt::endl;
    }
    out() << Qt::endl << table.join(QLatin1Char('\n')) << Qt::endl;
    return 0;
}
