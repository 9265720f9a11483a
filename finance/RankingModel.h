#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

struct RankingSetup;

// What the ranking grid shows: the header row, then the cells of the rows
// the ranking read, each painted only when seen. Before any ranking (and
// after a print that blanks it) the grid holds its blank rows.
class RankingModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    RankingModel(const RankingSetup &setup, QObject *parent = nullptr);

    // The header row and exactly these rows; none: the blank rows.
    void showRows(const QList<QStringList> &cells);
    // The text of grid cell (col, row), row 0 the header.
    QString cell(int col, int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const RankingSetup &m_setup;
    QStringList m_titles;
    QList<QStringList> m_cells;
};
