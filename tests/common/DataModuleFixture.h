#pragma once

#include "PelodrinSchema.h"
#include "SchemaCatalogue.h"
#include "Tdm.h"
#include "TestDatabase.h"

// The global data module on a scratch database with every table, for the
// windows that work on dm->Database1.
class ScratchDataModule
{
public:
    explicit ScratchDataModule(const testdb::Scratch &scratch)
        : m_tdm(StartupPaths{}, pelodrinSchema())
    {
        m_tdm.Database1.configure(scratch.params());
        m_ready = m_tdm.Database1.connect();
        if (m_ready)
            ensureSchema(m_tdm.Database1, pelodrinSchema());
        dm = &m_tdm;
    }
    ~ScratchDataModule() { dm = nullptr; }

    bool ready() const { return m_ready; }

    Database &db() { return m_tdm.Database1; }

private:
    Tdm m_tdm;
    bool m_ready = false;
};
