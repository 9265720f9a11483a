#include "GoodsReceiptDraft.h"

#include "Database.h"
#include "DbTransaction.h"
#include "DocumentNumber.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "RowInsert.h"
#include "Sql.h"

bool GoodsReceiptHeader::isNew() const
{
    const QString number = stockno.trimmed();
    return number.isEmpty() || number == newDocumentText();
}

GoodsReceiptDraft::GoodsReceiptDraft(Database &db)
    : m_db(db)
{
}

DocumentOutcome GoodsReceiptDraft::refusal(const GoodsReceiptHeader &header, const QList<GoodsReceiptLine> &lines)
{
    if (header.supplier.trimmed().isEmpty() || header.type.trimmed().isEmpty() || header.coin.trimmed().isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写完整信息，然后在保存! "));
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    for (const GoodsReceiptLine &line : lines) {
        if (line.model.isEmpty() || line.company.isEmpty() || line.depot.isEmpty()) {
            DocumentOutcome plain = DocumentOutcome::refusal(QStringLiteral("请把信息填写完整,才能进行保存。"));
            plain.title.clear();
            return plain;
        }
    }
    return DocumentOutcome::success({});
}

DraftSaveResult GoodsReceiptDraft::save(const GoodsReceiptHeader &header, const QList<GoodsReceiptLine> &lines,
                                        const DraftSaveOptions &options)
{
    DraftSaveResult result;
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;

    const double rate = numbertext::require(header.rate);
    const double cost = header.cost.trimmed().isEmpty() ? 0.0 : numbertext::require(header.cost);

    // The document sums are taken from the lines as they came.
    double stotal = 0;
    int squantity = 0;
    for (const GoodsReceiptLine &line : lines) {
        stotal += line.total;
        squantity += line.quantity;
    }

    QList<GoodsReceiptLine> saved = lines;
    for (GoodsReceiptLine &line : saved) {
        line.taskman = options.userName;
        line.rate = rate;
        if (!line.stocktime.isValid())
            line.stocktime = options.today;
        line.inprice = numfmt::roundTo(line.price * rate, 2);
        line.total = numfmt::roundTo(line.quantity * line.inprice, 2);
    }
    if (!options.pricesSet) {
        const AllocationResult priced = CostAllocation::recompute(saved, cost, options.factors);
        if (!priced.ok) {
            result.outcome = DocumentOutcome::refusal(priced.message);
            return result;
        }
        saved = priced.lines;
    }

    try {
        DbTransaction transaction(m_db);
        QString stockno;
        if (header.isNew()) {
            stockno = DocumentNumber(m_db, QStringLiteral("stockid"), QStringLiteral("stockno"), prefix())
                          .issue(options.today);
        } else {
            stockno = header.stockno.trimmed();
            const int replaced = sql::execCount(m_db, QStringLiteral("DELETE FROM stocktable WHERE stockno = ?"),
                                                QVariantList{stockno});
            if (replaced == 0) {
                result.outcome = DocumentOutcome::refusal(missingText());
                return result;
            }
        }
        for (int i = 0; i < saved.size(); ++i)
            insertLine(header, stockno, i + 1, saved.at(i), cost, stotal, squantity);
        transaction.commit();
        result.outcome = DocumentOutcome::success(successText());
        result.stockno = stockno;
        result.newNumber = header.isNew();
        result.lines = saved;
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(failureText(), e.text());
    }
    return result;
}

void GoodsReceiptDraft::insertLine(const GoodsReceiptHeader &header, const QString &stockno, int mno,
                                   const GoodsReceiptLine &line, double cost, double stotal, int squantity)
{
    sql::insertRow(m_db, QStringLiteral("stocktable"),
                   {{QStringLiteral("mno"), mno},
                    {QStringLiteral("stockno"), stockno},
                    {QStringLiteral("supplier"), header.supplier.trimmed()},
                    {QStringLiteral("type"), header.type.trimmed()},
                    {QStringLiteral("coin"), header.coin.trimmed()},
                    {QStringLiteral("cost"), cost},
                    {QStringLiteral("telephone"), header.telephone},
                    {QStringLiteral("address"), header.address},
                    {QStringLiteral("fax"), header.fax},
                    {QStringLiteral("model"), line.model},
                    {QStringLiteral("company"), line.company},
                    {QStringLiteral("quantity"), line.quantity},
                    {QStringLiteral("depot"), line.depot},
                    {QStringLiteral("unit"), line.unit},
                    {QStringLiteral("pack"), line.pack},
                    {QStringLiteral("class"), line.bearingClass},
                    {QStringLiteral("price"), line.price},
                    {QStringLiteral("rate"), line.rate},
                    {QStringLiteral("inprice"), line.inprice},
                    {QStringLiteral("pricecost"), line.pricecost},
                    {QStringLiteral("retail"), line.retail},
                    {QStringLiteral("job"), line.job},
                    {QStringLiteral("minprice"), line.minprice},
                    {QStringLiteral("total"), line.total},
                    {QStringLiteral("taskman"), line.taskman},
                    {QStringLiteral("costtotal"), line.costtotal},
                    {QStringLiteral("stocktime"), sql::dateText(line.stocktime)},
                    {QStringLiteral("inquantity"), line.inquantity},
                    {QStringLiteral("stotal"), stotal},
                    {QStringLiteral("squantity"), squantity},
                    {QStringLiteral("remark"), header.remark},
                    {QStringLiteral("ReceType"), header.taxRate.trimmed()},
                    {QStringLiteral("CoinType"), header.rate.trimmed()}});
}
