#include "Frm_loan.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_loanstoragedetail.h"
#include "LoanGrid.h"
#include "ModalRunner.h"
#include "Tdm.h"


using namespace loan;

Tloan::Tloan(QWidget *parent)
    : Tloan(dm->Database1, parent)
{
}

Tloan::Tloan(Database &db, QWidget *parent)
    : DocumentEditor(stockdoc::loan(), db, parent)
{
    buildFrame(gridSetup(), Quantity);
    // The lot columns name the lot lent from; only a lot pick fills them.
    for (int col : pickedColumns())
        StringGrid1->setColumnReadOnly(col, true);
    start();
}

GridLines::RowTest Tloan::completeLine() const
{
    return loan::completeLine();
}

LoanHeader Tloan::headerFromFields() const
{
    LoanHeader h;
    readHeader(h);
    return h;
}

DocumentOutcome Tloan::readDocument(int count)
{
    m_lines.clear();
    if (!docwindow::readLines(this, StringGrid1, count,
                              [&](int row) { m_lines << LoanLine::fromCells(rowCells(StringGrid1->lines(), row)); }))
        return DocumentOutcome::refusal({});
    return LoanDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome Tloan::storeDocument(QString *number)
{
    m_saved = LoanDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.loanid;
    return m_saved.outcome;
}

void Tloan::showSavedLines()
{
    showLoanLines(m_saved.lines, 0);
}

void Tloan::showLoanLines(const QList<LoanLine> &lines, int minimumRows)
{
    showLines(lines, [](const LoanLine &line) { return line.toCells(); }, minimumRows);
}

void Tloan::showPickedDraft(const PickedDraft &picked)
{
    showLoanLines(picked.content<LoanDraftContent>().lines, 50);
}

void Tloan::openLinePicker(int col, int)
{
    if (col != Model || !docwindow::confirmReplaceLine(this, *this))
        return;
    Tloanstoragedetail picker(*this, m_db, this);
    modal::exec(picker);
}
