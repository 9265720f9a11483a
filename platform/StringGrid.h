#pragma once

#include "GridLines.h"

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QTableView>

#include <functional>

class QAction;
class QKeyEvent;
class QMenu;
class StringGridModel;

// The line grid of the document windows. The cells live in a GridLines
// table; this widget shows row 0 as the centred title row above the lines,
// column 0 as line numbers, and adds the keys, the popup commands and the
// double-click pickers. Everything that differs between windows comes in
// through Setup and the setters; the grid itself knows nothing of what its
// columns hold.
//
// Rows and columns in this interface are those of the table: row 1 is the
// first line.
class StringGrid : public QTableView
{
    Q_OBJECT
public:
    enum class Mode { View, SizedView, Edit };
    // Printable keys a column lets through; Backspace and the moving keys
    // always pass. The same filter screens whatever else enters the column's
    // cells (see GridLines).
    using KeyFilter = GridLines::Filter;
    // The popup items N1 to N5.
    enum class Command { DiscardRow, InsertRow, KeepOnlyRow, DiscardAbove, DiscardBelow };

    struct Setup {
        QStringList titles;     // columns 0 to the last real column
        QList<int> widths;      // per title; missing ones get 64
        int spareWidth = 3;     // the empty last column; 0 for none
        int rowCount = 100;     // the title row included
        int keyColumn = 1;      // a row holds a line when this cell has text
        int modelColumn = 1;    // names the line in the popup questions
        QList<Command> popupItems{Command::DiscardRow, Command::InsertRow, Command::KeepOnlyRow,
                                  Command::DiscardAbove, Command::DiscardBelow};
        // Gap test of each compacting command (F8 uses DiscardRow's); a
        // command without one closes the rows without a key.
        QMap<Command, GridLines::RowTest> gapTests;
        QMap<int, KeyFilter> keyFilters;
        // Columns whose keys are filtered but whose cells hold picked text
        // (a unit, a class): there the filter screens typing only.
        QList<int> keysOnlyColumns;
        // Picker columns, each with the column that takes the focus after
        // its pick.
        QMap<int, int> pickers;
        // Copied from the row above when an edited row without a key is
        // selected.
        QList<int> copyDownColumns;
        QMap<int, QColor> columnColours;
        QColor titleColour;     // invalid: the button face
        // Whether selecting another column keeps the model text that F8
        // needs, and the armed picker.
        bool modelTextSurvivesOtherColumns = false;
        bool armedSurvivesOtherColumns = false;
        // Enter in the column before the last one appends a row and goes to
        // column 1 of the same row, or of the next one.
        bool enterWrapsToNextRow = false;
        QString accessibleName; // empty: the column titles
        QString questionTitle = QStringLiteral("Information");
    };

    explicit StringGrid(const Setup &setup, QWidget *parent = nullptr);
    ~StringGrid() override;

    const GridLines &lines() const;
    QString cell(int col, int row) const;
    // False when the column's filter refused the text; the cell is unchanged.
    bool setCell(int col, int row, const QString &text);
    // Any larger change of the table, shown at once afterwards.
    void changeLines(const std::function<void(GridLines &)> &change);
    void appendRow();
    // One whole line into a row, as GridLines::writeRow.
    bool writeLine(int row, const QStringList &cells);

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    void setPopupEnabled(bool on) { m_popupEnabled = on; }
    bool popupEnabled() const { return m_popupEnabled; }
    void setF8Enabled(bool on) { m_f8Enabled = on; }
    void setColumnReadOnly(int col, bool readOnly);
    bool isColumnEditable(int col) const;
    KeyFilter keyFilter(int col) const { return m_setup.keyFilters.value(col, KeyFilter::None); }
    QColor columnColour(int col) const { return m_setup.columnColours.value(col); }

    void setCurrentCell(int col, int row);
    int currentColumn() const;
    int currentRow() const;

    QMenu *popupMenu() const { return m_popup; }
    // Runs a popup command on the current row, questions included.
    void runCommand(Command command);

    // The question texts of the popup items, naming the line by its model.
    static QString questionText(Command command, const QString &model);

    // Ground colours of the document windows (info-tip, sky blue, cream).
    static QColor clInfoBk();
    static QColor clSkyBlue() { return QColor(166, 202, 240); }
    static QColor clCream() { return QColor(255, 251, 240); }
    static QColor borderColour() { return QColor(0, 128, 255); }

Q_SIGNALS:
    void cellSelected(int col, int row);
    // A double-click in edit mode while a picker column is armed: the armed
    // column and the row it was armed on.
    void pickRequested(int col, int row);
    // The user typed into the cell; sent with every key.
    void cellEdited(int col, int row);
    // Any change of the cells, by the user or the program.
    void linesChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class StringGridDelegate;

    bool handleGridKey(QKeyEvent *event);
    bool keyAllowed(int col, const QString &text) const;
    void pasteIntoCurrentCell();
    void showRefusal(int col, int row);
    void refuseLater(const QString &cause);
    void showPendingRefusal();
    void selectCell(int col, int row);
    void pressEnter();
    void pressDown();
    void pressF8();
    void editorTyped(int col, int row, const QString &text);
    void editorOpened(QWidget *editor) { m_editor = editor; }
    void refreshEditor();
    GridLines::RowTest gapTest(Command command) const;
    QString modelOf(int row) const;
    bool ask(const QString &text, const QString &title);

    Setup m_setup;
    StringGridModel *m_model;
    Mode m_mode = Mode::View;
    bool m_popupEnabled = true;
    bool m_f8Enabled = true;
    QMap<int, bool> m_readOnly;
    QString m_modelText;
    int m_armedColumn = -1;
    int m_armedRow = -1;
    QMenu *m_popup;
    QMap<Command, QAction *> m_actions;
    QPointer<QWidget> m_editor;
    // The cause of a refused text whose box is still to come.
    QString m_pendingRefusal;
};
