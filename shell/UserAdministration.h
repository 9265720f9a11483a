#pragma once

#include "UserAccounts.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;

// The users table as the users window keeps it: numbering, rights strings,
// add, edit and delete. Database failures throw DbError.
class UserAdministration
{
public:
    // Staff kinds in the order of the window's list; the first is the default.
    static const QStringList &staffKinds();

    // The preset letter a staff kind selects, and the checklist codes a
    // preset ticks (in checklist order).
    static QString presetOfKind(const QString &kind);
    static QStringList presetCodes(const QString &presetLetter);

    // The preset letter followed by every ticked code in checklist order.
    // Without a preset the string is empty.
    static QString rightsString(const QString &presetLetter, const QSet<QString> &tickedCodes);
    // True when the string grants at least one code beyond its preset letter.
    static bool holdsAnyCode(const QString &rights);
    // The checklist codes that occur in a rights string (one-letter codes by
    // any code of their letter, as the rights test reads them).
    static QSet<QString> codesIn(const QString &rights);

    // The staff number after the given ones: "QV" and the numerically highest
    // "QV" number plus one, at least three digits; QV001 when there is none.
    static QString staffNumberAfter(const QStringList &numbers);

    explicit UserAdministration(Database &db);

    // Every user ordered by 编号, without the stored password.
    QList<UserRow> list() const;

    QString nextStaffNumber() const;

    // Inserts a user under the next staff number and returns that number.
    QString add(const QString &name, const QString &kind, const QString &password, const QString &rights);

    // Rewrites name, kind and rights of one user; an empty password keeps the
    // stored one. Returns the rows changed (0 when the user is gone).
    int update(const QString &no, const QString &name, const QString &kind, const QString &password,
               const QString &rights);

    // Returns the rows deleted (0 when the user is gone).
    int remove(const QString &no);

private:
    QStringList staffNumbers() const;

    Database &m_db;
};
