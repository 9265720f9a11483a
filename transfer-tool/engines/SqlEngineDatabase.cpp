/*
 * Presents an open SQL connection as an EngineDatabase, turning what the engine's catalogue tells
 * into fields, indexes, checks and links. readTable leads to read(), which draws on one catalogue
 * of the whole schema between beginReadingTables and endReadingTables, where the engine offers it,
 * or else on queries for the table. For a read at one moment, beginReadMoment comes first, reopen
 * then gives further connections that join it, readersJoined shuts it to more, and endReadMoment
 * ends this connection's transaction. The connections share the ReadMoment, whose mutex keeps
 * joining and closing apart.
 */
#include "engines/EngineDatabase.h"

#include "Database.h"
#include "Sql.h"
#include "core/EngineError.h"
#include "drivers/Drivers.h"
#include "engines/SqlEngine.h"

#include <QAtomicInt>
#include <QHash>

namespace vess {

void TablePasswords::add(const QString &password)
{
    if (!m_passwords.contains(password))
        m_passwords.append(password);
}

namespace {

class SqlEngineDatabase : public EngineDatabase
{
public:
    // The order of the members matters here: m_engineRow reads the dialect through m_db, since the
    // parameter db is already moved from, m_engine needs m_engineRow, and m_row looks up m_driver.
    // m_engineRow goes by the connection's dialect and m_row by the driver's name, so the two may
    // differ.
    SqlEngineDatabase(std::unique_ptr<Database> db, QString driver, QString defaultDriver, QString langDriver)
        : m_db(std::move(db)), m_engineRow(drivers::ofDialect(m_db->dialect().name())),
          m_engine(m_engineRow ? m_engineRow->sqlEngine() : standardSqlEngine()), m_driver(std::move(driver)),
          m_row(drivers::find(m_driver)), m_defaultDriver(std::move(defaultDriver)), m_langDriver(std::move(langDriver))
    {
    }

    QString databaseType() const override { return m_driver; }
    QString defaultDriverProperty() const override { return m_defaultDriver; }
    QString langDriverName() const override { return m_langDriver; }
    Database *sqlDatabase() override { return m_db.get(); }
    const DriverDesc *engineRow() const override { return m_engineRow; }

    bool storesAnyCharacter() override
    {
        try {
            return m_engine.storesAnyCharacter(*m_db);
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
    }

    std::unique_ptr<EngineDatabase> reopen() const override
    {
        // Connects with the same parameters under a name of its own, then joins the moment this
        // connection reads at, if there is one. After readersJoined the join throws, and the new
        // connection goes with the copy.
        auto db = std::make_unique<Database>(nextConnectionName());
        db->configure(m_db->params());
        if (!db->connect())
            throw EngineError(db->lastError());
        auto copy = std::make_unique<SqlEngineDatabase>(std::move(db), m_driver, m_defaultDriver, m_langDriver);
        copy->setPassThruMode(passThruMode());
        if (m_moment)
            copy->joinReadMoment(m_moment);
        return copy;
    }

    void beginReadMoment(bool othersJoin) override
    {
        if (!m_engine.readsAtOneMoment())
            return;
        auto moment = std::make_shared<ReadMoment>();
        try {
            m_engine.beginReadMoment(*m_db, *moment, othersJoin);
        } catch (const DbError &e) {
            // Clears the connection's transaction mark, whatever the engine had set before it
            // failed. m_moment stays unset, and the local moment closes itself on the way out.
            m_db->setInTransaction(false);
            throw EngineError(e.text());
        }
        m_moment = std::move(moment);
    }

    void readersJoined() override
    {
        if (!m_moment)
            return;
        // Waits for a connection that is in the middle of joining, so that the moment is not
        // closed under it.
        const std::lock_guard lock(m_moment->joining);
        m_moment->close();
    }

    void endReadMoment() override
    {
        if (!m_moment)
            return;
        // Closing comes first for the sake of connections still holding the moment: the reset
        // below gives up only this one's share.
        readersJoined();
        m_moment.reset();
        // Nothing was written: the end of the read loses nothing, even where it fails.
        try {
            sql::exec(*m_db, QStringLiteral("COMMIT"));
        } catch (const DbError &) {
        }
        m_db->setInTransaction(false);
    }

    QStringList tableNames() override
    {
        try {
            return m_engine.tableNames(*m_db);
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
    }

    QStringList viewNames() override
    {
        try {
            return m_engine.viewNames(*m_db);
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
    }

    void beginReadingTables() override { m_readingTables = true; }

    void endReadingTables() override
    {
        m_readingTables = false;
        // The catalogue shows the schema as it was when fetched, so it is dropped here and a later
        // round of reading fetches a fresh one.
        m_catalogue.reset();
    }

    TableSchema readTable(const QString &name, const TablePasswords &) override
    {
        try {
            return read(name);
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
    }

private:
    // The whole catalogue while many tables are read, where the engine reads it at once.
    const RawCatalogue *catalogue()
    {
        // Fetched at the first use and kept until endReadingTables. An engine without a whole
        // catalogue leaves it empty, so callers get null and ask table by table.
        if (m_readingTables && !m_catalogue)
            m_catalogue = m_engine.wholeCatalogue(*m_db);
        return m_catalogue ? &*m_catalogue : nullptr;
    }

    QList<RawColumn> columnsOf(const QString &table)
    {
        const RawCatalogue *all = catalogue();
        // The catalogue is keyed by stored names, so the name is translated first; a table it
        // lacks gives an empty list, which read() reports as missing.
        return all ? all->columns.value(m_engine.storedName(*m_db, table)) : m_engine.columns(*m_db, table, m_row);
    }

    QList<RawIndex> indexesOf(const QString &table)
    {
        const RawCatalogue *all = catalogue();
        return all ? all->indexes.value(m_engine.storedName(*m_db, table)) : m_engine.indexes(*m_db, table);
    }

    QList<RawForeignKey> foreignKeysOf(const QString &table)
    {
        const RawCatalogue *all = catalogue();
        if (!all)
            return m_engine.foreignKeys(*m_db, table);
        const QString stored = m_engine.storedName(*m_db, table);
        QList<RawForeignKey> keys;
        for (const RawForeignKey &fk : all->foreignKeys)
            if (fk.fromTable == stored || fk.toTable == stored)
                keys << fk;
        return keys;
    }

    void joinReadMoment(const std::shared_ptr<ReadMoment> &moment)
    {
        // The lock is held until the engine has joined, so readersJoined on another thread cannot
        // close the moment between the check and the join.
        const std::lock_guard lock(moment->joining);
        if (!moment->joinable)
            throw EngineError(QStringLiteral("The source cannot be read at the same moment on another connection"));
        try {
            m_engine.joinReadMoment(*m_db, *moment);
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
        m_moment = moment;
    }

    QList<FieldDesc> fieldsOf(const QString &table)
    {
        const DriverDesc *driver = m_row;
        QList<FieldDesc> fields;
        for (const RawColumn &c : columnsOf(table)) {
            FieldDesc f;
            f.number = int(fields.size()) + 1;
            f.name = c.name;
            f.type = driver ? m_engine.typeCode(*driver, c) : 0;
            const FieldTypeDesc *t = driver ? driver->type(f.type) : nullptr;
            // A declared length is kept even where the type takes none (SQLite's TEXT).
            if (t && (t->maxSize > 0 || c.size > 0)) {
                f.units1 = c.size;
                if (t->maxDecimals > 0)
                    f.units2 = c.decimals;
            }
            fields << f;
        }
        return fields;
    }

    TableSchema read(const QString &name)
    {
        TableSchema s;
        // The rows are read by this name, quoted as the database spells it.
        s.props.name = m_engine.storedName(*m_db, name);
        s.props.tableType = m_driver;
        s.props.langDriver = m_langDriver;
        if (const RawCatalogue *all = catalogue())
            s.props.bytes = all->bytes.value(s.props.name);
        const QList<RawColumn> raw = columnsOf(name);
        if (raw.isEmpty())
            throw EngineError(QStringLiteral("Table does not exist: %1").arg(name));
        s.fields = fieldsOf(name);
        // Gives a field's number, counted from 1, by its name in any letter case; 0 means no such
        // field.
        const auto numberOf = [](const QList<FieldDesc> &fields, const QString &column) {
            for (const FieldDesc &f : fields)
                if (f.name.compare(column, Qt::CaseInsensitive) == 0)
                    return f.number;
            return 0;
        };
        for (const RawIndex &r : indexesOf(name)) {
            IndexDesc ix;
            ix.name = r.name;
            ix.id = int(s.indexes.size()) + 1;
            ix.primary = r.primary;
            ix.unique = r.unique;
            ix.keyCondition = r.condition;
            ix.subset = !r.condition.isEmpty();
            ix.expression = r.columns.contains(QString());
            ix.keyExpression = r.expression;
            ix.accessMethod = r.accessMethod;
            // An index on (a, an expression, b), with a and b as fields 1 and 2, gets keyFields 1
            // and 2 and the expression flag. Columns past maxKeyFields are left out.
            for (const QString &column : r.columns)
                if (!column.isEmpty() && ix.keyFields.size() < maxKeyFields)
                    ix.keyFields << numberOf(s.fields, column);
            s.indexes << ix;
        }
        for (int i = 0; i < raw.size(); ++i) {
            const RawColumn &c = raw.at(i);
            // A generated serial default belongs to the type, not to a check.
            const bool hasDefault = !c.defaultValue.isEmpty() && !c.defaultValue.startsWith(QLatin1String("nextval("));
            // A NOT NULL column with a nextval default still gets a check, with required set and
            // no default; a nullable one gets none.
            if (!c.notNull && !hasDefault)
                continue;
            CheckDesc check;
            check.fieldNumber = i + 1;
            check.required = c.notNull;
            check.hasDefault = hasDefault;
            if (hasDefault)
                check.defaultValue = c.defaultValue;
            s.checks << check;
        }
        // Fields of the other tables, read once per table while the links are built, however many
        // keys lead there.
        QHash<QString, QList<FieldDesc>> otherFields;
        const auto fieldsOfOther = [&](const QString &table) -> const QList<FieldDesc> & {
            if (!otherFields.contains(table.toLower()))
                otherFields.insert(table.toLower(), fieldsOf(table));
            return otherFields[table.toLower()];
        };
        const auto primaryColumns = [&](const QString &table) {
            QStringList cols;
            for (const RawIndex &r : indexesOf(table))
                if (r.primary)
                    cols = r.columns;
            return cols;
        };
        for (RawForeignKey fk : foreignKeysOf(name)) {
            // One empty entry is enough: the whole list is then replaced by the primary key of the
            // table referred to. fk is a copy, so the list walked here stays as it was.
            if (fk.toColumns.contains(QString()))
                fk.toColumns = primaryColumns(fk.toTable);
            // A table that refers to itself has both a master and a dependent link.
            for (const LinkType type : {LinkType::Dependent, LinkType::Master}) {
                const bool dependent = type == LinkType::Dependent;
                if (dependent && fk.fromTable.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                if (!dependent && fk.toTable.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                // For orders.customer_id referring to customers.id, reading orders gives a
                // dependent link to customers, and reading customers a master link to orders.
                // thisFields holds the number of customer_id in the first case and of id in the
                // second.
                LinkDesc link;
                link.number = int(s.links.size()) + 1;
                link.name = fk.name;
                link.type = type;
                link.otherTable = dependent ? fk.toTable : fk.fromTable;
                link.updateRule = fk.onUpdate;
                link.deleteRule = fk.onDelete;
                const QStringList &mine = dependent ? fk.fromColumns : fk.toColumns;
                const QStringList &theirs = dependent ? fk.toColumns : fk.fromColumns;
                const QList<FieldDesc> &other = fieldsOfOther(link.otherTable);
                for (int i = 0; i < mine.size() && i < maxKeyFields; ++i) {
                    link.thisFields << numberOf(s.fields, mine.at(i));
                    link.otherFields << numberOf(other, theirs.value(i));
                }
                s.links << link;
            }
        }
        return s;
    }

    std::unique_ptr<Database> m_db;
    const DriverDesc *m_engineRow;
    const SqlEngine &m_engine;
    QString m_driver;
    const DriverDesc *m_row;
    QString m_defaultDriver;
    QString m_langDriver;
    bool m_readingTables = false;
    std::optional<RawCatalogue> m_catalogue;
    // The moment this connection reads at, while it does.
    std::shared_ptr<ReadMoment> m_moment;
};

} // namespace

QString nextConnectionName()
{
    static QAtomicInt counter;
    // The atomic step gives each caller its own number, from vessmark-0 on, even on several
    // threads; relaxed order is enough because nothing but uniqueness hangs on it.
    return QStringLiteral("vessmark-%1").arg(counter.fetchAndAddRelaxed(1));
}

std::unique_ptr<EngineDatabase> openSqlDatabase(std::unique_ptr<Database> db, const QString &driverName,
                                                const QString &defaultDriver, const QString &langDriver)
{
    return std::make_unique<SqlEngineDatabase>(std::move(db), driverName, defaultDriver, langDriver);
}

} // namespace vess
