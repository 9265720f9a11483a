#pragma once

#include "Database.h"
#include "SchemaCatalogue.h"

#include <QString>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <utility>

// Fresh, empty databases for tests: SQLite always, PostgreSQL when the test
// run started a server (scripts/run-tests.sh). Under CI a PostgreSQL test
// that cannot reach its server fails instead of skipping.
namespace testdb {

// Adds the column "engine" with one row per engine to a data-driven test.
void addEngineRows();
bool postgresRequired();

// The tables the registrations add, in their order: a test gathers those of
// the subsystems it links.
using TableRegistration = void (*)(SchemaCatalogue &);
SchemaCatalogue catalogueOf(std::initializer_list<TableRegistration> registrations);

// The columns of a table in physical order, lower case.
QStringList physicalColumns(Database &db, const QString &table);

// The rows of a test that pins the column order of tables: the columns
// "engine", "table" and "columns" (lower case, as physicalColumns reads
// them), one row per engine and table.
void addColumnOrderRows(const QList<std::pair<QString, QStringList>> &tables);

// The rows of a query, values joined by "|", alike on every engine: numbers
// in their shortest form, dates as yyyy-MM-dd, NULL as nullText.
QStringList rowTexts(Database &db, const QString &select, const QVariantList &values = {},
                     const QString &nullText = QString());

class Scratch
{
public:
    explicit Scratch(const QString &engine);
    ~Scratch();

    bool ready() const { return m_ready; }
    QString problem() const { return m_problem; }
    Database &db() { return *m_db; }
    const ConnectionParams &params() const { return m_params; }
    QString engine() const { return m_engine; }

    // An aliases.ini with the alias "Pelodrin" pointing here.
    void writeAliasesFile(const QString &path) const;

    // A second workstation on the same database with its own time limits
    // (none unless given); when it cannot connect, lastError() says why.
    std::unique_ptr<Database> connectAgain(const QString &connectionName, const SessionLimits &limits = {}) const;

private:
    QString m_engine;
    QString m_pgName;
    QString m_tempDir;
    ConnectionParams m_params;
    std::unique_ptr<Database> m_db;
    bool m_ready = false;
    QString m_problem;
};

} // namespace testdb

// Opens a scratch database for the current row's engine, or fails/skips.
#define TESTDB_OPEN(var)                                                                           \
    QFETCH(QString, engine);                                                                       \
    testdb::Scratch var(engine);                                                                   \
    if (!var.ready()) {                                                                            \
        if (engine == QLatin1String("sqlite") || testdb::postgresRequired())                      \
            QFAIL(qPrintable(var.problem()));                                                      \
        QSKIP(qPrintable(var.problem()));                                                          \
    }

// Opens a scratch PostgreSQL database, for a test of the server alone.
#define TESTDB_OPEN_POSTGRES(var)                                                                  \
    testdb::Scratch var(QStringLiteral("postgres"));                                               \
    if (!var.ready()) {                                                                            \
        if (testdb::postgresRequired())                                                            \
            QFAIL(qPrintable(var.problem()));                                                      \
        QSKIP(qPrintable(var.problem()));                                                          \
    }

// Opens a scratch SQLite database, for a test that does not run per engine.
#define TESTDB_OPEN_SQLITE(var)                                                                    \
    testdb::Scratch var(QStringLiteral("sqlite"));                                                 \
    QVERIFY2(var.ready(), qPrintable(var.problem()))

// Either of the above with the catalogue's tables created; db names the
// database.
#define TESTDB_OPEN_SCHEMA(var, catalogue)                                                         \
    TESTDB_OPEN(var);                                                                              \
    [[maybe_unused]] Database &db = var.db();                                                      \
    ensureSchema(db, catalogue)

#define TESTDB_OPEN_SQLITE_SCHEMA(var, catalogue)                                                  \
    TESTDB_OPEN_SQLITE(var);                                                                       \
    [[maybe_unused]] Database &db = var.db();                                                      \
    ensureSchema(db, catalogue)
