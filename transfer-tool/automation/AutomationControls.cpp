// The dispatch classes of the list-like controls: what they add to a plain
// control is the item they click and where their items lie.
#include "automation/AutomationDispatch.h"

#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>

namespace vess {

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.left() + r.width()).arg(r.top() + r.height());
}

QString tabRectText(const QTabBar *bar, int index, QPoint offset)
{
    if (index < 0 || index >= bar->count())
        return QString();
    return rectText(bar->tabRect(index).translated(offset));
}

QModelIndex cellOf(const QTableView *grid, int col, int row)
{
    const QAbstractItemModel *model = grid->model();
    if (!model || row < 0 || col < 0 || row >= model->rowCount() || col >= model->columnCount())
        throw DispatchError(DispatchCode::BadIndex, QStringLiteral("Cell %1, %2 is outside the grid").arg(col).arg(row));
    return model->index(row, col);
}

} // namespace

TICustomTabControlDispatch::TICustomTabControlDispatch(QObject *object)
    : TIWinControlDispatch(object)
{
    declare(22, QStringLiteral("ItemRect"), 1, [this](const QVariantList &a) {
        auto *tabs = static_cast<QTabWidget *>(widget());
        return QVariant(tabRectText(tabs->tabBar(), intArg(a, 0), tabs->tabBar()->pos()));
    });
    declare(23, QStringLiteral("Tabs"), 0, [this](const QVariantList &) {
        auto *tabs = static_cast<QTabWidget *>(widget());
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return QVariant(texts);
    });
}

QString TICustomTabControlDispatch::GetClickCode(int button, int flag) const
{
    auto *tabs = static_cast<QTabWidget *>(widget());
    if (tabs->currentIndex() < 0)
        return TIWinControlDispatch::GetClickCode(button, flag);
    return itemClickCode(button, tabs->tabText(tabs->currentIndex()));
}

TITabSetDispatch::TITabSetDispatch(QObject *object)
    : TIWinControlDispatch(object)
{
    declare(22, QStringLiteral("FirstIndex"), 0, [](const QVariantList &) { return QVariant(0); });
    declare(23, QStringLiteral("ItemRect"), 1, [this](const QVariantList &a) {
        return QVariant(tabRectText(static_cast<QTabBar *>(widget()), intArg(a, 0), QPoint()));
    });
}

QString TITabSetDispatch::GetClickCode(int button, int flag) const
{
    auto *bar = static_cast<QTabBar *>(widget());
    if (bar->currentIndex() < 0)
        return TIWinControlDispatch::GetClickCode(button, flag);
    return itemClickCode(button, bar->tabText(bar->currentIndex()));
}

TICustomTreeViewDispatch::TICustomTreeViewDispatch(QObject *object)
    : TIWinControlDispatch(object)
{
    declare(22, QStringLiteral("Selected"), 0, [this](const QVariantList &) {
        const QModelIndex current = static_cast<QTreeView *>(widget())->currentIndex();
        return current.isValid() ? current.data().toString() : QVariant(QString());
    });
}

QString TICustomTreeViewDispatch::GetClickCode(int button, int flag) const
{
    const QModelIndex current = static_cast<QTreeView *>(widget())->currentIndex();
    if (!current.isValid())
        return TIWinControlDispatch::GetClickCode(button, flag);
    return itemClickCode(button, current.data().toString());
}

TICustomListboxDispatch::TICustomListboxDispatch(QObject *object)
    : TIWinControlDispatch(object)
{
}

QString TICustomListboxDispatch::GetClickCode(int button, int flag) const
{
    const QListWidgetItem *item = static_cast<QListWidget *>(widget())->currentItem();
    if (!item)
        return TIWinControlDispatch::GetClickCode(button, flag);
    return itemClickCode(button, item->text());
}

TICustomGridDispatch::TICustomGridDispatch(QObject *object)
    : TIWinControlDispatch(object)
{
    auto grid = [this] { return static_cast<QTableView *>(widget()); };
    auto count = [grid](bool rows) {
        const QAbstractItemModel *model = grid()->model();
        return QVariant(model ? (rows ? model->rowCount() : model->columnCount()) : 0);
    };
    declare(22, QStringLiteral("Row"), 0, [grid](const QVariantList &) { return QVariant(grid()->currentIndex().row()); });
    declare(23, QStringLiteral("Col"), 0,
            [grid](const QVariantList &) { return QVariant(grid()->currentIndex().column()); });
    // The headers are not rows or columns of the model, so nothing is fixed.
    declare(24, QStringLiteral("FixedRows"), 0, [](const QVariantList &) { return QVariant(0); });
    declare(25, QStringLiteral("FixedCols"), 0, [](const QVariantList &) { return QVariant(0); });
    declare(26, QStringLiteral("RowCount"), 0, [count](const QVariantList &) { return count(true); });
    declare(27, QStringLiteral("ColCount"), 0, [count](const QVariantList &) { return count(false); });
    declare(28, QStringLiteral("CellRect"), 2, [grid](const QVariantList &a) {
        const QModelIndex cell = cellOf(grid(), intArg(a, 0), intArg(a, 1));
        return QVariant(rectText(grid()->visualRect(cell).translated(grid()->viewport()->pos())));
    });
}

QString TICustomGridDispatch::GetClickCode(int button, int flag) const
{
    const QModelIndex current = static_cast<QTableView *>(widget())->currentIndex();
    if (!current.isValid())
        return TIWinControlDispatch::GetClickCode(button, flag);
    itemClickCode(button, QString()); // refuses a button that does not exist
    QString name = widget()->objectName();
    return QStringLiteral("CellClick('%1', %2, %3);")
        .arg(name.replace(QLatin1Char('\''), QStringLiteral("''")))
        .arg(current.row())
        .arg(current.column());
}

TIStringGridDispatch::TIStringGridDispatch(QObject *object)
    : TICustomGridDispatch(object)
{
    declare(29, QStringLiteral("Cells"), 2, [this](const QVariantList &a) {
        auto *grid = static_cast<QTableWidget *>(widget());
        const QModelIndex cell = cellOf(grid, intArg(a, 0), intArg(a, 1));
        const QTableWidgetItem *item = grid->item(cell.row(), cell.column());
        return QVariant(item ? item->text() : QString());
    });
}

} // namespace vess
