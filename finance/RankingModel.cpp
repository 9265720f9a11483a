/*
 * Serves the ranking grid as a table model in which row 0 is an ordinary row holding the titles,
 * so grid row n shows m_cells[n - 1]. showRows() swaps the cells inside a model reset, which makes
 * attached views ask for sizes and texts again. The setup is kept by reference and must outlive
 * the model.
 */
#include "RankingModel.h"

#include "RankingSetup.h"

#include <QColor>

namespace {

// The header row's ground, money green.
const QColor kHeaderColour(192, 220, 192);

} // namespace

RankingModel::RankingModel(const RankingSetup &setup, QObject *parent)
    : QAbstractTableModel(parent)
    , m_setup(setup)
    , m_titles(setup.titles())
{
}

void RankingModel::showRows(const QList<QStringList> &cells)
{
    beginResetModel();
    m_cells = cells;
    endResetModel();
}

QString RankingModel::cell(int col, int row) const
{
    if (row == 0)
        return m_titles.value(col);
    return m_cells.value(row - 1).value(col);
}

int RankingModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Three rows of cells give 4 grid rows. Without cells the count comes from the setup, and
    // cell() yields empty texts below the titles because value() returns a default for an index
    // out of range.
    return m_cells.isEmpty() ? m_setup.rowCount : int(m_cells.size()) + 1;
}

int RankingModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_setup.columns.size());
}

QVariant RankingModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const bool header = index.row() == 0;
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.column(), index.row());
    case Qt::BackgroundRole:
        return header ? QVariant(kHeaderColour) : QVariant();
    case Qt::TextAlignmentRole:
        if (!header)
            return {};
        return int(m_setup.centredHeader ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    default:
        return {};
    }
}
