#pragma once

#include "SchemaCatalogue.h"
#include "Tdm.h"
#include "TestDatabase.h"

// The global data module on a scratch database with the catalogue's tables,
// for the windows that work on dm->Database1. For tests that link the shell.
class ScratchDataModule
{
public:
    ScratchDataModule(const testdb::Scratch &scratch, const SchemaCatalogue &catalogue)
        : m_tdm(StartupPaths{}, catalogue)
    {
        m_tdm.Database1.configure(scratch.params());
        m_ready = m_tdm.Database1.connect();
        if (m_ready)
            ensureSchema(m_tdm.Database1, catalogue);
        dm = &m_tdm;
    }
    ~ScratchDataModule() { dm = nullptr; }

    bool ready() const { return m_ready; }

    Database &db() { return m_tdm.Database1; }

private:
    Tdm m_tdm;
    bool m_ready = false;
};
