#include "OpenDocumentPicker.h"

#include "MessageService.h"
#include "NumberFormat.h"
#include "PickList.h"
#include "Sql.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

OpenDocumentPicker::OpenDocumentPicker(Database &db, const SettlementSide &side, const QString &caption,
                                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_side(side)
{
    setWindowTitle(caption);
    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！"), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const bool sales = side.party == PartyKind::Customer;
    // Titled after the fields, in the order each list shows them.
    const QStringList titles = sales ? QStringList{side.docColumn, side.partyColumn, side.dateColumn}
                                     : QStringList{side.docColumn, side.dateColumn, side.partyColumn};
    DBGridEh1 = picklist::makeListGrid(
        this, titles + QStringList{QStringLiteral("quantity"), QStringLiteral("total"), QStringLiteral("alreadytotal")},
        caption, [this] { DBGridEh1DblClick(); });
    auto *exitButton = picklist::makeExitButton(this);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    picklist::layOutPicker(this, hint, nullptr, nullptr, DBGridEh1, exitButton);
    resize(640, 400);

    picklist::read(this, nullptr, [this] { m_documents = OpenLines(m_db, m_side).documents(); });
    picklist::fillGrid(
        DBGridEh1, m_documents,
        [sales](const OpenDocument &d) {
            const QString date = sql::dateText(d.date);
            QStringList cells = sales ? QStringList{d.docNo, d.party, date} : QStringList{d.docNo, date, d.party};
            return cells << QString::number(d.quantity) << numfmt::formatGeneral(d.total)
                         << numfmt::formatGeneral(d.already);
        },
        picklist::CurrentCell::None);
}

void OpenDocumentPicker::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_documents.size())
        return;
    const OpenDocument &d = m_documents.at(row);
    QList<OpenLine> lines;
    if (!picklist::read(this, nullptr, [&] { lines = OpenLines(m_db, m_side).ofDocument(d.docNo); }))
        return;
    if (lines.isEmpty()) {
        // Settled meanwhile: the picker stays open.
        msgbox::info(this, QStringLiteral("系统信息"), m_side.noOpenLinesText, msgbox::Icon::Information);
        return;
    }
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
