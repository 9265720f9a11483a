#pragma once

#include "PartyTable.h"

#include <QDialog>
#include <QList>

#include <optional>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// The customer and supplier pickers: a search over name and query code, and
// a double-click that picks the row and closes. The pick belongs to this
// instance; the window that opened it reads it after the modal call, and
// "退出" leaves nothing picked, so the caller's fields stay as they were.
class TPartySelect : public QDialog
{
    Q_OBJECT
public:
    TPartySelect(PartyKind kind, Database &db, QWidget *parent);

    PartyKind kind() const { return m_kind; }
    const QList<PartyRow> &rows() const { return m_rows; }
    const std::optional<PartyRow> &picked() const { return m_picked; }

    void searchButtonClick(); // 查询
    void DBGridEh1DblClick();
    void exitButtonClick();   // 退出

protected:
    // Runs the picker through the modal runner; the row picked, if any.
    static std::optional<PartyRow> run(TPartySelect &picker);
    QString pickedValue(const QString &column) const;

    // Shows a new Picker modally; what its getter reads from the pick, or
    // nothing after 退出.
    template <class Picker, class Picked>
    static std::optional<Picked> pickWith(Database &db, QWidget *parent, Picked (Picker::*getter)() const)
    {
        Picker picker(db, parent);
        if (!run(picker))
            return std::nullopt;
        return (picker.*getter)();
    }

private:
    // The rows below those shown, when the list is scrolled to its end.
    void readNextPage();
    QStringList cellsOf(const PartyRow &row) const;

    PartyKind m_kind;
    Database &m_db;
    QStringList m_columns;
    QList<PartyRow> m_rows;
    QString m_searched;    // the text of the rows shown
    bool m_allRead = true; // no further page
    std::optional<PartyRow> m_picked;

    QLineEdit *searchEdit;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
