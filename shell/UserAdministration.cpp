/*
 * Keeps the users table for the administrator: lists, adds, changes and removes rows, and converts
 * between ticked codes and the stored rights string. The static methods work on values alone; the
 * others run SQL. rightsString builds the string and codesIn takes it apart, both walking the same
 * checklist. New staff numbers follow the highest one in the table, read in the same transaction
 * as the insert.
 */
#include "UserAdministration.h"

#include "Database.h"
#include "PasswordHash.h"
#include "Rights.h"
#include "Sql.h"
#include "TransactionRunner.h"

namespace {

// staffNumbers spells this prefix out again in its LIKE pattern; change both together.
const QString staffPrefix = QStringLiteral("QV");

// The number part of a "QV" staff number, or -1 when there is none.
int staffNumberValue(const QString &no)
{
    const QString text = no.trimmed();
    if (!text.startsWith(staffPrefix) || text.size() == staffPrefix.size())
        return -1;
    const QStringView digits = QStringView(text).mid(staffPrefix.size());
    // Tested by hand because toInt would accept a sign: QV-5 would pass as -5. A number too large
    // for int still yields -1 below.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : -1;
}

} // namespace

const QStringList &UserAdministration::staffKinds()
{
    static const QStringList kinds = {
        QStringLiteral("业务员"), QStringLiteral("采购员"),   QStringLiteral("副经理"),   QStringLiteral("经理"),
        QStringLiteral("副总经理"), QStringLiteral("总经理"), QStringLiteral("客户代表"), QStringLiteral("其它"),
    };
    return kinds;
}

QString UserAdministration::presetOfKind(const QString &kind)
{
    if (kind == QStringLiteral("业务员"))
        return rights::presetSalesman;
    if (kind == QStringLiteral("采购员"))
        return rights::presetBuyer;
    if (kind == QStringLiteral("副经理") || kind == QStringLiteral("经理") || kind == QStringLiteral("副总经理")
        || kind == QStringLiteral("总经理"))
        return rights::presetAdvanced;
    // Kinds without a preset of their own, such as 客户代表 and 其它, or an unknown text, end as Z.
    return rights::presetCustom;
}

QStringList UserAdministration::presetCodes(const QString &presetLetter)
{
    // Group letters only. A letter does not bring its numbered codes along: BFGHJN grants F but
    // not F1.
    if (presetLetter == rights::presetSalesman)
        return {QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("J"), QStringLiteral("N")};
    if (presetLetter == rights::presetBuyer)
        return {QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("N")};
    if (presetLetter == rights::presetAdvanced)
        return {QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H"),
                QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("N")};
    return {};
}

QString UserAdministration::rightsString(const QString &presetLetter, const QSet<QString> &tickedCodes)
{
    // Without a preset letter there is no rights string, whatever is ticked.
    if (presetLetter.isEmpty())
        return {};
    QString result = presetLetter;
    // Walking the checklist fixes the order and drops unknown codes: C with I3 and F1 ticked gives
    // CF1I3.
    for (const RightCode &r : rights::checklist())
        if (tickedCodes.contains(r.code))
            result += r.code;
    return result;
}

bool UserAdministration::holdsAnyCode(const QString &rights)
{
    // Codes follow the one preset letter.
    return rights.size() > 1;
}

QSet<QString> UserAdministration::codesIn(const QString &rights)
{
    QSet<QString> codes;
    // A substring test, so a numbered code also brings its letter: BF1 yields F and F1.
    for (const RightCode &r : rights::checklist())
        if (rights::grants(rights, r.code))
            codes.insert(r.code);
    return codes;
}

QString UserAdministration::staffNumberAfter(const QStringList &numbers)
{
    // Starting at 0 makes an empty list give QV001, and the -1 of an unusable number never wins.
    // QV007 and QV012 give QV013; QV999 gives QV1000, as the padding only sets a minimum width.
    int highest = 0;
    for (const QString &no : numbers)
        highest = std::max(highest, staffNumberValue(no));
    return staffPrefix + QString::number(highest + 1).rightJustified(3, QLatin1Char('0'));
}

UserAdministration::UserAdministration(Database &db)
    : m_db(db)
{
}

QList<UserRow> UserAdministration::list() const
{
    QList<UserRow> rows;
    QSqlQuery q = sql::exec(m_db, QStringLiteral("SELECT 编号, 姓名, 员工类别, 权限 FROM 权限信息表 ORDER BY 编号"));
    // The password is not read; an empty text holds its place, because the row is filled by
    // position.
    while (q.next())
        rows.append({q.value(QStringLiteral("编号")).toString(), q.value(QStringLiteral("姓名")).toString(),
                     q.value(QStringLiteral("员工类别")).toString(), QString(), q.value(QStringLiteral("权限")).toString()});
    return rows;
}

QStringList UserAdministration::staffNumbers() const
{
    QStringList numbers;
    QSqlQuery q = sql::exec(m_db, QStringLiteral("SELECT 编号 FROM 权限信息表 WHERE 编号 LIKE 'QV%'"));
    while (q.next())
        numbers << q.value(QStringLiteral("编号")).toString();
    return numbers;
}

QString UserAdministration::nextStaffNumber() const
{
    return staffNumberAfter(staffNumbers());
}

QString UserAdministration::add(const QString &name, const QString &kind, const QString &password,
                                const QString &rights)
{
    // Hashed before the transaction begins, so the hashing does not lengthen it.
    const QString hashed = passwordhash::hash(password);
    // Numbering and insert together, so a second workstation waits for ours.
    return dbtx::runTransaction(m_db, [&](DbTransaction &tx) -> QString {
        // If the user with the highest number has been removed, that number is given out again.
        const QString no = nextStaffNumber();
        sql::exec(m_db, QStringLiteral("INSERT INTO 权限信息表 (编号, 姓名, 员工类别, 密码, 权限) VALUES (?, ?, ?, ?, ?)"),
                  QVariantList{no, name, kind, hashed, rights});
        tx.commit();
        return no;
    });
}

int UserAdministration::update(const QString &no, const QString &name, const QString &kind,
                               const QString &password, const QString &rights)
{
    // An empty password means unchanged, so the column is left out of the statement.
    if (password.isEmpty())
        return sql::execCount(m_db, QStringLiteral("UPDATE 权限信息表 SET 姓名 = ?, 员工类别 = ?, 权限 = ? WHERE 编号 = ?"),
                              QVariantList{name, kind, rights, no});
    return sql::execCount(
        m_db, QStringLiteral("UPDATE 权限信息表 SET 姓名 = ?, 员工类别 = ?, 权限 = ?, 密码 = ? WHERE 编号 = ?"),
        QVariantList{name, kind, rights, passwordhash::hash(password), no});
}

int UserAdministration::remove(const QString &no)
{
    return sql::execCount(m_db, QStringLiteral("DELETE FROM 权限信息表 WHERE 编号 = ?"), QVariantList{no});
}
