/*
 * Turns a table mapping into CREATE TABLE and ALTER TABLE statements in the target driver's
 * dialect and runs them on the open target database. The builders take field numbers and links
 * from the mapping, resolve them to written column names, and leave quoting to the identifier
 * helpers and dialect choices to the driver's forms. CreateSqlTable comes first for a table.
 * Foreign keys follow once the tables they refer to exist, and ContinueNumbering comes after the
 * rows are in. Building has no effect on the server; execution is gathered in two helpers and the
 * numbering query, which turn a DbError into an EngineError.
 */
#include "engines/SqlTableCreation.h"

#include "Database.h"
#include "DbTransaction.h"
#include "Sql.h"
#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "desktop/DesktopFormat.h"
#include "engines/SqlEngine.h"
#include "engines/SqlIdentifiers.h"

#include <QSqlDatabase>

#include <algorithm>

namespace vess {

namespace {

// Decides whether a check limit is written bare or quoted. Types outside this list, such as texts
// and Bool, get quoted literals.
bool numeric(Logical logical)
{
    switch (logical) {
    case Logical::Int16: case Logical::Int32: case Logical::Int64: case Logical::AutoInc:
    case Logical::Float: case Logical::Money: case Logical::Bcd:
        return true;
    default:
        return false;
    }
}

// A check value as an SQL literal: a number only when it reads as one, any
// other value a quoted string, so no value changes what the statement does.
QString literal(Logical logical, const QString &value, const QString &fieldName)
{
    // The trimmed text serves numbers only; a quoted value keeps its own spaces.
    const QString text = value.trimmed();
    if (numeric(logical)) {
        bool ok = false;
        text.toDouble(&ok);
        if (!ok)
            throw EngineError(QStringLiteral("The check value \"%1\" of field %2 is not a number").arg(value, fieldName));
        return text;
    }
    // Doubling each apostrophe keeps the value inside its quotes: O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

SqlTableCreator::SqlTableCreator(const EngineState &state, SchemaLoader &schema)
    : m_state(state), m_schema(schema)
{
}

// The index must lie within TableMappings, since QList::at does not extend the list or give a
// default.
const TTableMapping &SqlTableCreator::table(int t) const
{
    return m_schema.TableMappings.at(t);
}

// The gate for SQL work: a missing driver row or one of another category throws here. Since
// forms() goes through it, the statement builders get the same check without making it themselves.
const DriverDesc &SqlTableCreator::targetDriver() const
{
    const DriverDesc *d = m_state.TargetRow;
    if (!d || d->category != DriverCategory::SqlServer)
        throw EngineError(QStringLiteral("%1 is not an SQL target driver").arg(m_state.TargetDriver));
    return *d;
}

bool SqlTableCreator::quotesAlways() const
{
    return sqlident::quotesAlways(m_state);
}

QString SqlTableCreator::writtenName(const QString &name) const
{
    return sqlident::targetName(m_state, name);
}

Database &SqlTableCreator::targetDatabase() const
{
    Database *db = m_state.TargetDatabase ? m_state.TargetDatabase->sqlDatabase() : nullptr;
    if (!db)
        throw EngineError(QStringLiteral("No SQL target database is open"));
    return *db;
}

// Writes a column's type from the driver's pattern and the field's size. The size markers are cut
// from the pattern first and the size is put back only where it applies, so "DECIMAL(%1,%2)" with
// units 10 and 2 gives DECIMAL(10,2), and "VARCHAR(%1)" with 20 and no decimals allowed gives
// VARCHAR(20).
QString SqlTableCreator::typeText(const FieldTypeDesc &type, const FieldDesc &field) const
{
    const bool bytes = type.logical == Logical::Bytes || type.logical == Logical::VarBytes;
    // DB2 writes the size of its byte types inside the name ("VARCHAR(n) FOR BIT DATA").
    if (forms().sizeInByteTypes && bytes && type.ddl.contains(QLatin1String("(%1)")))
        return QString(type.ddl).replace(QLatin1String("%1"), QString::number(field.units1));
    QString native = QString(type.ddl).remove(QLatin1String("(%1,%2)")).remove(QLatin1String("(%1)"));
    if (forms().lowerCaseTypes)
        native = native.toLower();
    // Compared in upper case because the name may just have been lowered for the target.
    const QString upper = native.toUpper();
    const bool sized = type.logical == Logical::String || bytes || upper == QLatin1String("DECIMAL")
                       || upper == QLatin1String("NUMERIC") || upper == QLatin1String("NUMBER");
    // A size of 0, or a type whose driver entry states no maximum, leaves the bare type name.
    if (sized && field.units1 != 0 && type.maxSize > 0)
        native += type.maxDecimals == 0 ? QStringLiteral("(%1)").arg(field.units1)
                                        : QStringLiteral("(%1,%2)").arg(field.units1).arg(field.units2);
    return native;
}

// Gives the constraints that follow a column's type, with a leading space each. For limits 18 and
// 65 on a numeric AGE the result is " CHECK(AGE>=18) CHECK(AGE<=65)". The caller must set *notNull
// to false beforehand: it is raised here but not cleared, and it keeps the caller from writing NOT
// NULL twice or adding a contradicting NULL.
QString SqlTableCreator::checkText(const TTableMapping &m, const FieldDesc &field, const FieldTypeDesc &type,
                                   bool *notNull) const
{
    QString text;
    if (!forms().columnChecks)
        return text;
    const QString column = writtenName(field.name);
    for (const CheckDesc &check : m.TgtChecks) {
        if (check.fieldNumber != field.number)
            continue;
        if (check.required && !check.hasDefault) {
            text += QStringLiteral(" NOT NULL");
            *notNull = true;
        }
        if (check.hasMinimum)
            text += QStringLiteral(" CHECK(%1>=%2)").arg(column, literal(type.logical, check.minimum, field.name));
        if (check.hasMaximum)
            text += QStringLiteral(" CHECK(%1<=%2)").arg(column, literal(type.logical, check.maximum, field.name));
        // The first check found for a field is the one that counts; later entries for it are not
        // read.
        break;
    }
    return text;
}

// dBASE source tables: a link's key is the first key field of the first index.
bool SqlTableCreator::linksNameIndexes(const TTableMapping &m)
{
    const DesktopFormat *format = drivers::desktopFormat(m.SrcProps.tableType);
    return format && format->linksNameIndexes();
}

// An empty answer means that the link-naming source has no index, or a first index without key
// fields, to take the field from.
QList<int> SqlTableCreator::linkFields(const TTableMapping &m, const LinkDesc &link) const
{
    if (!linksNameIndexes(m))
        return link.thisFields;
    if (m.SrcIndexes.isEmpty() || m.SrcIndexes.first().keyFields.isEmpty())
        return {};
    return {m.SrcIndexes.first().keyFields.first()};
}

QString SqlTableCreator::columnList(const TTableMapping &m, const QList<int> &fields) const
{
    QStringList names;
    for (int number : fields) {
        // Field numbers count from 1, so number 3 is read at position 2. The range test comes
        // before at() so that a bad number gives a readable error.
        if (number < 1 || number > m.TgtFields.size())
            throw EngineError(QStringLiteral("A key of table %1 names field %2, which it does not have")
                                  .arg(m.TgtDisplayName).arg(number));
        names << writtenName(m.TgtFields.at(number - 1).name);
    }
    return names.join(QLatin1Char(','));
}

int SqlTableCreator::declaredPrimaryIndex(const TTableMapping &m)
{
    if (drivers::categoryOf(m.SrcProps.tableType) != DriverCategory::SqlServer)
        return -1;
    // An index with field number 0 among its keys is passed over, because 0 names no column and
    // columnList would throw on it.
    for (int k = 0; k < m.TgtIndexes.size(); ++k)
        if (m.TgtIndexes.at(k).primary && !m.TgtIndexes.at(k).keyFields.isEmpty() && !m.TgtIndexes.at(k).keyFields.contains(0))
            return k;
    return -1;
}

// Picks the key in order of preference: the index declared primary by an SQL source, then the
// fields of the first master link, else none. An empty list means that the table is made without a
// primary key.
QList<int> SqlTableCreator::primaryKey(const TTableMapping &m) const
{
    // Between SQL engines a declared primary key stays the table's key.
    if (const int k = declaredPrimaryIndex(m); k >= 0)
        return m.TgtIndexes.at(k).keyFields;
    for (const LinkDesc &link : m.Links) {
        if (link.type != LinkType::Master)
            continue;
        // For these sources the key would come from the first index; when that is missing or
        // computed from an expression, there is no plain column to use.
        if (linksNameIndexes(m) && (m.SrcIndexes.isEmpty() || m.SrcIndexes.first().expression))
            return {};
        return linkFields(m, link);
    }
    return {};
}

// Field numbers start at 1, so the answer 0 can match no field in BuildCreateTableSql. With a key
// of fields 1 and 2, a self-numbering field 1 is not chosen, because the column's own PRIMARY KEY
// would leave field 2 out.
int SqlTableCreator::sqliteNumberedField(const TTableMapping &m, const QList<int> &key) const
{
    if (!targetDriver().sqlEngine().keysInCreate())
        return 0;
    const DriverDesc &target = targetDriver();
    for (const FieldDesc &field : m.TgtFields) {
        const FieldTypeDesc *type = target.type(field.type);
        if (type && type->logical == Logical::AutoInc && (key.isEmpty() || key == QList<int>{field.number}))
            return field.number;
    }
    return 0;
}

QString SqlTableCreator::masterName(const LinkDesc &link) const
{
    const QString name = m_schema.LinkedTableName(link.otherTable);
    // The master under the name the target gave it, where it could not take the source's.
    const QList<TTableMapping> &tables = m_schema.TableMappings;
    // A target name that matches is taken as it stands. Only when none does is the name looked up
    // among the source names, so a master renamed on the target is still found. If neither search
    // succeeds, the linked name itself is written.
    if (std::none_of(tables.begin(), tables.end(), [&](const TTableMapping &m) { return m.TgtDisplayName == name; }))
        for (const TTableMapping &m : tables)
            if (m.sourceName() == name)
                return writtenName(m.TgtDisplayName);
    return writtenName(name);
}

bool SqlTableCreator::keepsAction(const QString &action) const
{
    return action.isEmpty() || action == QLatin1String("NO ACTION") || forms().referentialActions.contains(action);
}

// The text starts inside the parenthesis that the caller has opened with "FOREIGN KEY(". A link on
// CUST_ID to CUSTOMER that cascades deletes gives "CUST_ID) REFERENCES CUSTOMER ON DELETE
// CASCADE".
QString SqlTableCreator::referenceText(const TTableMapping &m, const LinkDesc &link) const
{
    QString text = columnList(m, linkFields(m, link)) + QStringLiteral(") REFERENCES ") + masterName(link);
    const std::pair<const char *, QString> actions[] = {{" ON DELETE ", link.deleteRule}, {" ON UPDATE ", link.updateRule}};
    // The default action is left unwritten, whether it is empty or spelled NO ACTION, and so is
    // one the driver does not list; ChangedForeignKeys reports the latter.
    for (const auto &[clause, action] : actions)
        if (!action.isEmpty() && action != QLatin1String("NO ACTION") && keepsAction(action))
            text += QLatin1String(clause) + action;
    return text;
}

QStringList SqlTableCreator::ChangedForeignKeys(int t) const
{
    QStringList changed;
    for (const LinkDesc &link : table(t).Links) {
        if (link.type != LinkType::Dependent)
            continue;
        const std::pair<const char *, QString> actions[] = {{"ON DELETE ", link.deleteRule}, {"ON UPDATE ", link.updateRule}};
        for (const auto &[clause, action] : actions)
            if (!keepsAction(action))
                changed << QStringLiteral("%1 %2%3 not kept").arg(link.name, QLatin1String(clause), action);
    }
    return changed;
}

QString SqlTableCreator::BuildCreateTableSql(int t) const
{
    const TTableMapping &m = table(t);
    const DriverDesc &target = targetDriver();
    // Collects the columns of all master links, not just the one that became the primary key, so
    // that each of them is declared NOT NULL below.
    QList<int> masterFields;
    for (const LinkDesc &link : m.Links)
        if (link.type == LinkType::Master)
            masterFields << linkFields(m, link);

    const QList<int> key = primaryKey(m);
    // When a field numbers itself, its type text already holds PRIMARY KEY. The separate key
    // clause further down is then skipped, as a table can have only one primary key.
    const int numbered = sqliteNumberedField(m, key);
    QStringList columns;
    for (const FieldDesc &field : m.TgtFields) {
        const FieldTypeDesc *type = target.type(field.type);
        if (!type)
            throw EngineError(QStringLiteral("Field %1 of table %2 has no type of the %3 driver")
                                  .arg(field.name, m.TgtDisplayName, target.name));
        bool notNull = false;
        const QString typeName = field.number == numbered ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                                          : typeText(*type, field);
        QString column = writtenName(field.name) + QLatin1Char(' ') + typeName + checkText(m, field, *type, &notNull);
        if (!notNull && masterFields.contains(field.number)) {
            column += QStringLiteral(" NOT NULL");
            notNull = true;
        }
        // Targets that want nullability spelled out get NULL on the columns still open; Bool
        // columns are excepted.
        if (!notNull && type->logical != Logical::Bool && forms().nullMarker)
            column += QStringLiteral(" NULL");
        columns << column;
    }
    if (columns.isEmpty())
        throw EngineError(QStringLiteral("Table %1 has no fields").arg(m.TgtDisplayName));

    QString sql = QStringLiteral("CREATE TABLE %1 (").arg(writtenName(m.TgtDisplayName)) + columns.join(QLatin1Char(','));
    if (!key.isEmpty() && numbered == 0) {
        // Named targets get a constraint named after the table with "P0" added, so ORDERS gets
        // ORDERSP0. The suffix goes on before writtenName, so any quotes enclose the whole name.
        sql += forms().namedConstraints
                   ? QStringLiteral(",CONSTRAINT %1 PRIMARY KEY(").arg(writtenName(m.TgtDisplayName + QStringLiteral("P0")))
                   : QStringLiteral(",PRIMARY KEY(");
        sql += columnList(m, key) + QLatin1Char(')');
    }
    // SQLite adds no constraint to an existing table: its foreign keys are made here.
    if (targetDriver().sqlEngine().keysInCreate())
        for (const LinkDesc &link : m.Links)
            if (link.type == LinkType::Dependent)
                sql += QStringLiteral(",FOREIGN KEY(") + referenceText(m, link);
    return sql + QLatin1Char(')');
}

// Builds either one ALTER TABLE per key or a single one with all keys in a row, depending on
// whether the driver names its constraints.
QStringList SqlTableCreator::BuildForeignKeySql(int t) const
{
    const TTableMapping &m = table(t);
    if (targetDriver().sqlEngine().keysInCreate())
        return {};
    const QString head = QStringLiteral("ALTER TABLE %1 ").arg(writtenName(m.TgtDisplayName));
    QStringList statements;
    QString clauses;
    // Counts dependent links only, so the names run F0, F1 and so on without gaps when master
    // links lie between them. It also tells the first clause from later ones, which may need a
    // different lead-in.
    int written = 0;
    for (const LinkDesc &link : m.Links) {
        if (link.type != LinkType::Dependent)
            continue;
        const QString tail = referenceText(m, link);
        if (forms().namedConstraints) {
            // One constraint per statement, each with a name of its own.
            const QString name = writtenName(m.TgtDisplayName + QStringLiteral("F%1").arg(written));
            statements << head + QStringLiteral("ADD CONSTRAINT %1 FOREIGN KEY(").arg(name) + tail;
        } else {
            clauses += (written > 0 ? forms().laterForeignKey : QStringLiteral("ADD FOREIGN KEY(")) + tail;
        }
        ++written;
    }
    if (!clauses.isEmpty())
        statements << head + clauses + forms().statementEnd;
    return statements;
}

// Runs the statements in order under the transaction rule that the driver's forms state. A failure
// stops the list at that statement; whether the earlier ones last depends on the case taken.
void SqlTableCreator::execute(const QStringList &statements) const
{
    Database &db = targetDatabase();
    try {
        using Atomicity = SqlForms::Atomicity;
        switch (forms().ddl) {
        case Atomicity::AllOrNothing: {
            // Leaving the block by an exception skips commit(), and the transaction object undoes
            // what ran.
            DbTransaction transaction(db);
            for (const QString &statement : statements)
                sql::exec(db, statement);
            transaction.commit();
            break;
        }
        case Atomicity::CommitAlways: {
            // The server keeps what ran before a failure.
            QSqlDatabase handle = db.handle();
            handle.transaction();
            try {
                for (const QString &statement : statements)
                    sql::exec(db, statement);
            } catch (...) {
                // Commits before passing the error on, so the connection is not left inside an
                // open transaction.
                handle.commit();
                throw;
            }
            if (!handle.commit())
                throw sql::errorOf(db, handle.lastError());
            break;
        }
        case Atomicity::None:
            for (const QString &statement : statements)
                sql::exec(db, statement);
            break;
        }
    } catch (const DbError &e) {
        throw EngineError(e.text());
    }
}

void SqlTableCreator::tryOut(const QStringList &statements) const
{
    Database &db = targetDatabase();
    try {
        // commit() is deliberately absent: the statements run so that the server can refuse them,
        // and the destructor then undoes them.
        DbTransaction transaction(db);
        for (const QString &statement : statements)
            sql::exec(db, statement);
    } catch (const DbError &e) {
        throw EngineError(e.text());
    }
}

bool SqlTableCreator::CreateSqlTable(int t, const OverwritePrompt &ask, QStringList *replacement)
{
    const TTableMapping &m = table(t);
    const QString name = writtenName(m.TgtDisplayName);
    QStringList statements;
    for (const QString &existing : m_schema.TargetTableNames) {
        if (!sqlident::sameTable(m_state.TargetRow, m.TgtDisplayName, existing, quotesAlways()))
            continue;
        // Without a prompt to ask, an existing table counts as a refusal, so nothing is dropped
        // unasked.
        const OverwriteAnswer answer = ask ? ask(m.TgtDisplayName) : OverwriteAnswer::Cancel;
        if (answer == OverwriteAnswer::Cancel)
            return false;
        if (answer == OverwriteAnswer::Append)
            return true;
        statements << QStringLiteral("DROP TABLE %1").arg(name);
        break;
    }
    statements << BuildCreateTableSql(t);
    // Two statements mean that a DROP precedes the CREATE. The trial is possible only where the
    // server can undo both; elsewhere the replacement runs at once and *replacement stays
    // untouched.
    if (replacement && statements.size() > 1 && forms().ddl == SqlForms::Atomicity::AllOrNothing) {
        QStringList trial;
        for (const KeyDefinition &key : KeysReferringTo(t))
            trial << DropKeySql(key);
        // The key drops belong to the trial alone. The caller gets just the DROP and CREATE and
        // must deal with the referring keys itself when it runs them.
        tryOut(trial + statements);
        *replacement = statements;
        return true;
    }
    execute(statements);
    // Only a new table is added to the list; an overwritten one is there already. A later mapping
    // of the same name then meets the overwrite question.
    if (statements.size() == 1)
        m_schema.TargetTableNames << m.TgtDisplayName;
    return true;
}

QList<KeyDefinition> SqlTableCreator::KeysReferringTo(int t) const
{
    QList<KeyDefinition> keys;
    try {
        // The table's own keys are filtered out because they vanish with it; those of other tables
        // would stand in the way of its DROP.
        for (const KeyDefinition &key : targetDriver().sqlEngine().keysAround(targetDatabase(), writtenName(table(t).TgtDisplayName)))
            if (!key.ownKey)
                keys << key;
    } catch (const DbError &e) {
        throw EngineError(e.text());
    }
    return keys;
}

// The table goes in as the key definition holds it, so it must already be in statement form, while
// the constraint name is quoted here.
QString SqlTableCreator::DropKeySql(const KeyDefinition &key)
{
    return QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(key.table, sqlident::quoted(nullptr, key.name));
}

QString SqlTableCreator::AddKeySql(const KeyDefinition &key)
{
    // The several-argument arg() fills all markers in one pass, so a percent sign and digit inside
    // a name or definition is not taken for a marker.
    return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(key.table, sqlident::quoted(nullptr, key.name), key.definition);
}

void SqlTableCreator::ContinueNumbering(int t)
{
    // Tested on the raw row rather than through targetDriver(), so a missing driver ends quietly
    // here instead of throwing.
    const DriverDesc *driver = m_state.TargetRow;
    if (!driver || !driver->sqlEngine().serialSequences())
        return;
    const TTableMapping &m = table(t);
    const DriverDesc &target = targetDriver();
    Database &db = targetDatabase();
    for (const FieldDesc &field : m.TgtFields) {
        const FieldTypeDesc *type = target.type(field.type);
        if (!type || type->logical != Logical::AutoInc)
            continue;
        const QString column = writtenName(field.name);
        // The sequence function takes the column as stored: folded unless quoted.
        const QString stored = column.startsWith(QLatin1Char('"')) ? field.name : field.name.toLower();
        // An appended table whose column has no sequence gives NULL: nothing changes.
        try {
            // With false as its last argument, setval makes the given number the next one handed
            // out: a highest value of 41 gives 42, and an empty table starts at 1. The table name
            // is passed in written form because pg_get_serial_sequence parses it as an identifier,
            // unlike the column name.
            sql::exec(db, QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%1), 0) + 1, false) FROM %2")
                              .arg(column, writtenName(m.TgtDisplayName)),
                      {writtenName(m.TgtDisplayName), stored});
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
    }
}

// The referred tables must exist by now, or the server refuses the ALTER TABLE. The list of
// dropped actions is returned even when no statement ran, since keys made within CREATE TABLE lose
// the same actions.
QStringList SqlTableCreator::CreateForeignKeys(int t)
{
    const QStringList statements = BuildForeignKeySql(t);
    if (!statements.isEmpty())
        execute(statements);
    return ChangedForeignKeys(t);
}

} // namespace vess
