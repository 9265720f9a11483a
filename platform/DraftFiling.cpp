/*
 * Moves a saved draft into its ledger table. Taking the draft, copying its rows and committing
 * happen in one transaction, and the result comes back as an outcome carrying the caller's texts.
 * A database error is caught here and becomes a failure outcome.
 */
#include "DraftFiling.h"

#include "RowInsert.h"
#include "Sql.h"
#include "TransactionRunner.h"

#include <QDate>

DraftFiling::DraftFiling(Database &db, DraftTable draft, QString ledger, QStringList ledgerColumns, Texts texts)
    : m_db(db)
    , m_draft(std::move(draft))
    , m_ledger(std::move(ledger))
    , m_ledgerColumns(std::move(ledgerColumns))
    , m_texts(std::move(texts))
{
}

DocumentOutcome DraftFiling::file(const QString &number)
{
    DocumentOutcome outcome;
    try {
        outcome = dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            // Taking deletes the draft rows and hands them over; the deletion counts only once the
            // commit below is reached.
            const QList<QSqlRecord> rows = DraftStore(m_db, m_draft).take(number);
            if (rows.isEmpty())
                return DocumentOutcome::refusal(m_texts.missing);
            for (const QSqlRecord &draft : rows) {
                sql::ColumnValues row;
                for (const QString &column : m_ledgerColumns) {
                    // The lookup is by name, so each ledger column must also be among the draft
                    // table's columns; QSqlRecord gives an invalid value for an unknown name. Only
                    // values read as a plain date are rewritten, others go in as they were read.
                    QVariant value = draft.value(column);
                    // Dates go in as the database stores them, whatever the driver read.
                    if (value.typeId() == QMetaType::QDate)
                        value = sql::dateText(value.toDate());
                    row << std::pair{column, value};
                }
                sql::insertRow(m_db, m_ledger, row);
            }
            transaction.commit();
            return DocumentOutcome::success(m_texts.success);
        });
        if (!outcome.ok)
            return outcome; // a refusal keeps its title
    } catch (const DbError &e) {
        outcome = DocumentOutcome::failure(m_texts.failure, e);
    }
    // Both success and database failure get here, so a plain document loses its title in either
    // case.
    if (m_texts.plain)
        outcome.title.clear();
    return outcome;
}
