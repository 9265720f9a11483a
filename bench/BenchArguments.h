#pragma once

#include "Database.h"

#include <QList>
#include <QString>
#include <QTextStream>

#include <optional>

class QCommandLineParser;

// The command line of the bench programs: the databases they work on (SQLite
// files by path, PostgreSQL databases by name on one server) and their
// numeric options.
namespace bencharguments {

// Adds --sqlite, --pg-host, --pg-port, --pg-user and --pg-dbname.
void addConnectionOptions(QCommandLineParser &parser);

// Every database named, SQLite files first. The PostgreSQL password comes
// from PELODRIN_DB_PASSWORD or libpq's password file, as for the program.
QList<ConnectionParams> databases(const QCommandLineParser &parser);

// "SQLITE /path/file.db" or "POSTGRES dbname", for messages.
QString describe(const ConnectionParams &params);

// Opens the database and creates the missing tables and indexes. Throws
// DbError with the driver's text.
void open(Database &db, const ConnectionParams &params);

// Adds --runs and --warmup: timed runs of each thing timed, and runs before.
void addRunOptions(QCommandLineParser &parser, const QString &what, int runs, int warmup);

// Every database named; none: says how to name them on out().
std::optional<QList<ConnectionParams>> namedDatabases(const QCommandLineParser &parser);

// A whole number of at least 1; without one, says so on out().
std::optional<int> positive(const QCommandLineParser &parser, const QString &option);

QTextStream &out();

} // namespace bencharguments
