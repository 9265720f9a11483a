/*
 * Fills a paged list with the documents of one settlement side and, on a double-click, turns the
 * current row into a pick. The list holds grouped sums, so the click runs a second query for the
 * document's open lines. Lines, party and number are stored together just before accept(), so the
 * opener finds either a complete pick or none. The two subclasses supply a side, a caption and an
 * object name.
 */
#include "OpenDocumentPicker.h"

#include "MessageService.h"
#include "NumberFormat.h"
#include "PagedQueryModel.h"
#include "PickList.h"
#include "Sql.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

OpenDocumentPicker::OpenDocumentPicker(Database &db, const SettlementSide &side, const QString &caption,
                                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_side(side)
    , m_documents(new PagedQueryModel(db, this))
{
    setWindowTitle(caption);
    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！"), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    // A customer side lists document, party, date; the other side document, date, party.
    // OpenLines::listing() makes the same choice for its SELECT, so the two have to be changed
    // together.
    const bool sales = side.party == PartyKind::Customer;
    // Titled after the fields, in the order each list shows them.
    const QStringList titles = sales ? QStringList{side.docColumn, side.partyColumn, side.dateColumn}
                                     : QStringList{side.docColumn, side.dateColumn, side.partyColumn};
    const auto trimmed = [](const QVariant &v) { return v.toString().trimmed(); };
    const auto general = [](const QVariant &v) { return numfmt::formatGeneral(v.toDouble()); };
    m_documents->setCellText(side.docColumn, trimmed);
    m_documents->setCellText(side.partyColumn, trimmed);
    m_documents->setCellText(side.dateColumn, [](const QVariant &v) { return sql::dateText(v.toDate()); });
    m_documents->setCellText(QStringLiteral("quantity"), [](const QVariant &v) { return QString::number(v.toInt()); });
    m_documents->setCellText(QStringLiteral("total"), general);
    m_documents->setCellText(QStringLiteral("alreadytotal"), general);
    DBGridEh1 = picklist::makePagedList(
        this, m_documents,
        titles + QStringList{QStringLiteral("quantity"), QStringLiteral("total"), QStringLiteral("alreadytotal")},
        caption, [this] { DBGridEh1DblClick(); });
    auto *exitButton = picklist::makeExitButton(this);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    picklist::layOutPicker(this, hint, nullptr, nullptr, DBGridEh1, exitButton);
    resize(640, 400);

    const PagedStatement listing = OpenLines(m_db, m_side).listing();
    picklist::read(this, nullptr, [&] { m_documents->setStatement(listing); });
}

void OpenDocumentPicker::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentIndex().row();
    // Without a current cell the index is invalid and its row is -1, so this returns before
    // record() is asked for a row that does not exist.
    if (row < 0 || row >= m_documents->rowCount())
        return;
    const OpenDocument d = OpenLines(m_db, m_side).documentOf(m_documents->record(row));
    // Read afresh, because lines can be settled after the list was filled. When the read reports
    // failure the dialog stays open and the pick members keep their values.
    QList<OpenLine> lines;
    if (!picklist::read(this, nullptr, [&] { lines = OpenLines(m_db, m_side).ofDocument(d.docNo); }))
        return;
    if (lines.isEmpty()) {
        // Settled meanwhile: the picker stays open.
        msgbox::info(this, QStringLiteral("系统信息"), m_side.noOpenLinesText, msgbox::Icon::Information);
        return;
    }
    // This is the one place that sets m_lines, and the list is not empty here, which is why
    // hasPick() can stand for a finished pick.
    m_lines = lines;
    m_party = d.party;
    m_docNo = d.docNo;
    accept();
}

Tsell_client::Tsell_client(Database &db, QWidget *parent)
    : OpenDocumentPicker(db, SettlementSide::receivables(), QStringLiteral("请双击选中客户"), parent)
{
    setObjectName(QStringLiteral("sell_client"));
}

Tfin_client::Tfin_client(Database &db, QWidget *parent)
    : OpenDocumentPicker(db, SettlementSide::payables(), QStringLiteral("请双击选中供应商"), parent)
{
    setObjectName(QStringLiteral("fin_client"));
}
