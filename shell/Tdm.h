#pragma once

#include "Database.h"

#include <QObject>

class SchemaCatalogue;
#include <QString>

// Where the data module finds its settings.
struct StartupPaths {
    QString configIni;   // config.ini beside the program
    QString aliasesFile; // the aliases file shared with Vessmark

    static StartupPaths standard();
};

// The data module: owns Database1, through which every query and every
// transaction of the program runs.
class Tdm : public QObject
{
    Q_OBJECT
public:
    // The catalogue lists the tables created on connect.
    Tdm(const StartupPaths &paths, const SchemaCatalogue &schema, QObject *parent = nullptr);

    // Reads config.ini and the alias "Pelodrin", connects Database1 and
    // creates the missing tables. Throws DbError with the driver's text.
    void DataModuleCreate();

    // Closes Database1 (the shutdown of the main window).
    void disconnectAll();

    Database Database1;

private:
    StartupPaths m_paths;
    const SchemaCatalogue &m_schema;
};

extern Tdm *dm;
