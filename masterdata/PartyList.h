#pragma once

#include "PartyTable.h"

#include <QWidget>

#include <optional>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The customer and supplier list windows: a string grid over the columns of
// the party table in physical order, where parties are searched, added
// through the add dialog, changed through the modify dialog (a double-click
// on the name), saved, deleted and printed. Rows are counted from 1 as the
// users see them; the grid's header is its row 0.
class TPartyList : public QWidget
{
    Q_OBJECT
public:
    TPartyList(PartyKind kind, Database &db, QWidget *parent);

    PartyKind kind() const { return m_kind; }
    const PartyTable &table() const { return partyTable(m_kind); }

    // Rows including the header row.
    int gridRowCount() const;
    QString cellText(int row, int column) const;
    PartyRow gridRow(int row) const;
    // Rows from row 1 whose name is filled, up to the first without one.
    int filledRows() const;

    int pendingAdditions() const { return m_pending; }
    // The trimmed cells of the party last selected by its name.
    const PartyRow &snapshot() const { return m_snapshot; }
    bool isEditing() const { return m_editing; }

    // The buttons of the window.
    void searchClick(); // 确定 (customers) or 查询 (suppliers)
    void editClick();   // 编辑
    void addClick();    // 新增
    void saveClick();   // 保存
    void deleteClick(); // 删除
    void cancelClick(); // 放弃
    void printClick();  // 打印
    void exitClick();   // 退出

    // What selecting a cell and double-clicking the grid do.
    void selectCell(int row, int column);
    void gridDoubleClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    virtual std::optional<PartyRow> runAddDialog() = 0;
    virtual std::optional<PartyRow> runModifyDialog(const PartyRow &snapshot) = 0;

    Database &m_db;

private:
    enum class CellKind { None, Industry, Region, Name };

    // Rows found by the last search and not read yet: the grid reads them a
    // page at a time along the key, as it shows them or anything reads its
    // cells, so a long list opens with its first page.
    struct UnreadRows {
        QString text;
        std::optional<qint64> afterKey;
        int nextRow = 1;
        int lastRow = 0;
    };

    void buildWindow();
    // Reads the rows found up to this grid row into the grid.
    void readUpTo(int row) const;
    void readVisibleRows() const;
    static void putCellText(QTableWidget *grid, int row, int column, const QString &text);
    void setCellText(int row, int column, const QString &text);
    void writeRow(int row, const PartyRow &values, int firstColumn, int lastColumn);
    void clearRow(int row);
    void clearRowsFrom(int row);
    bool rowBlank(int row) const;
    void ensureRows(int rows);
    void closeGaps(bool renumber);
    void setGridEditable(bool editable);
    void setButtons(std::initializer_list<QPushButton *> on, std::initializer_list<QPushButton *> off);
    void clearInfo();
    QList<PartyRow> filledRowList() const;
    void showBadNumber(int rowIndex, const QString &column, const QString &cause);
    QString companyName();
    void installDesigner();

    PartyKind m_kind;
    bool m_loaded = false;
    bool m_editing = false;
    bool m_settled = false;
    int m_pending = 0;
    int m_selectedRow = 0;
    int m_lastRow = 0;
    CellKind m_lastKind = CellKind::None;
    PartyRow m_snapshot;
    mutable std::optional<UnreadRows> m_unread;

    QLineEdit *searchEdit;
    QPushButton *searchButton;
    QLineEdit *industryEdit;
    QLineEdit *regionEdit;
    QLabel *Panel1;
    QTableWidget *StringGrid1;
    QList<QLabel *> m_infoValues;
    QPushButton *deleteButton;
    QPushButton *editButton;
    QPushButton *addButton;
    QPushButton *saveButton;
    QPushButton *cancelButton;
    QPushButton *printButton;
    QPushButton *exitButton;
};
