#pragma once

#include "DocumentOutcome.h"
#include "DraftStore.h"

#include <QString>
#include <QStringList>

class Database;

// 归档 of the documents that move neither stock nor money: the saved draft
// of a number goes into the document's ledger, in one transaction that takes
// the draft first, so a draft is filed once and a failure leaves it whole.
class DraftFiling
{
public:
    struct Texts {
        QString success;
        QString failure; // a database failure; nothing filed
        QString missing; // no draft of the number (never saved, filed or deleted)
        bool plain = false; // shown without a title
    };

    // The ledger columns are read from the draft's rows by name.
    DraftFiling(Database &db, DraftTable draft, QString ledger, QStringList ledgerColumns, Texts texts);

    DocumentOutcome file(const QString &number);

private:
    Database &m_db;
    DraftTable m_draft;
    QString m_ledger;
    QStringList m_ledgerColumns;
    Texts m_texts;
};
