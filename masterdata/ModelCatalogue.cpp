/*
 * Reads and writes the bearing models in BearingChinaType, handing them out as rows of text.
 * Searches are assembled by searchStatement and read back through readModels; new rows from
 * addModel, addToGroup and replace all go through insert. Typed numbers are converted before a
 * statement runs, so a bad one leaves the table untouched. Models that can stand in for each other
 * share an ID, which the callers choose and the typed row cannot set.
 */
#include "ModelCatalogue.h"

#include "Database.h"
#include "LookupRows.h"
#include "NumberText.h"
#include "TypedNumber.h"
#include "Sql.h"
#include "TransactionRunner.h"

#include <QSqlQuery>

namespace {

const QString orderByModel = QStringLiteral(" ORDER BY XH, PP");

QString selectModels()
{
    return QStringLiteral("SELECT ") + modelColumnNames().join(QStringLiteral(", ")) + QStringLiteral(" FROM BearingChinaType");
}

// Reads by position, so the query must select the columns in modelColumnNames order, as
// selectModels does.
QList<ModelRow> readModels(QSqlQuery &q)
{
    QList<ModelRow> rows;
    while (q.next()) {
        ModelRow row;
        for (int i = 0; i < modelColumnCount; ++i)
            row.values[i] = lookuprows::displayText(q.value(i));
        rows << row;
    }
    return rows;
}

// The group number as the database takes it: NULL for none.
QVariant groupValue(const QString &groupId)
{
    // A typed null keeps the parameter a 64-bit integer even when there is no group.
    if (groupId.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<qlonglong>());
    bool ok = false;
    const qlonglong n = groupId.trimmed().toLongLong(&ok);
    // Text that is no whole number is passed on unchanged instead of being turned into 0.
    return ok ? QVariant(n) : QVariant(groupId);
}

// The typed values as the database takes them, in column order. Numbers
// are converted first, so that a bad one stops before any statement.
QVariantList storedValues(const ModelRow &typed, const QVariant &groupId)
{
    QVariantList values;
    for (int i = 0; i < modelColumnCount; ++i) {
        const auto column = ModelColumn(i);
        // The ID typed in the row is ignored; the group number given by the caller takes its
        // place.
        if (column == ModelColumn::ID)
            values << groupId;
        else if (isNumberColumn(column))
            values << typednumber::require(typed.value(column), typednumber::Kind::Decimal);
        else
            values << lookuprows::storedText(typed.value(column));
    }
    return values;
}

// Turns bound values back into display text, so a caller gets the row in the same form a search
// would show it.
ModelRow rowOf(const QVariantList &values)
{
    ModelRow row;
    for (int i = 0; i < modelColumnCount; ++i)
        row.values[i] = lookuprows::displayText(values[i]);
    return row;
}

} // namespace

// Must stay in step with the ModelColumn enum, whose values index this list, and with
// modelColumnCount; otherwise values land in the wrong columns.
const QStringList &modelColumnNames()
{
    static const QStringList names = {
        QStringLiteral("XH"), QStringLiteral("PP"), QStringLiteral("NJ"),    QStringLiteral("WJ"),
        QStringLiteral("K"),  QStringLiteral("QT"), QStringLiteral("ZL"),    QStringLiteral("JG"),
        QStringLiteral("BHSJG"), QStringLiteral("ZLBH"), QStringLiteral("BZ"), QStringLiteral("ID"),
        QStringLiteral("WB")};
    return names;
}

QString modelColumnName(ModelColumn column)
{
    return modelColumnNames().at(int(column));
}

// Decides three things at once: which typed texts are parsed, which columns a loose search casts
// to text, and which edits the dialogs treat as numbers. ID is not included because it is handled
// apart.
bool isNumberColumn(ModelColumn column)
{
    switch (column) {
    case ModelColumn::NJ:
    case ModelColumn::WJ:
    case ModelColumn::K:
    case ModelColumn::ZL:
    case ModelColumn::JG:
    case ModelColumn::BHSJG:
        return true;
    default:
        return false;
    }
}

bool ModelRow::isEmpty() const
{
    for (const QString &v : values)
        if (!v.isEmpty())
            return false;
    return true;
}

ModelCatalogue::ModelCatalogue(Database &db)
    : m_db(db)
{
}

QList<ModelRow> ModelCatalogue::search(const ModelSearch &criteria) const
{
    QVariantList values;
    const QString select = searchStatement(criteria, &values);
    QSqlQuery q = sql::exec(m_db, select, values);
    return readModels(q);
}

// Pages the very statement search runs, so its conditions and sort order hold across pages.
QList<ModelRow> ModelCatalogue::searchPage(const ModelSearch &criteria, int skip, int count) const
{
    QVariantList values;
    const QString select = searchStatement(criteria, &values);
    QSqlQuery q = sql::exec(m_db, m_db.dialect().pageRows(select, skip, count), values);
    return readModels(q);
}

// Conditions and bound values are added side by side in one loop, so the marks and the values keep
// the same order. At least one condition on XH is always present, which keeps the WHERE clause
// valid when nothing was typed.
QString ModelCatalogue::searchStatement(const ModelSearch &criteria, QVariantList *values) const
{
    const SqlDialect &dialect = m_db.dialect();
    const QList<std::pair<ModelColumn, QString>> typed = {
        {ModelColumn::XH, criteria.model}, {ModelColumn::PP, criteria.brand}, {ModelColumn::NJ, criteria.inner},
        {ModelColumn::WJ, criteria.outer}, {ModelColumn::K, criteria.width},  {ModelColumn::BZ, criteria.remark}};
    QStringList where;
    if (criteria.exact) {
        where << QStringLiteral("XH IS NOT NULL");
        // Exact search skips empty criteria and compares numbers as numbers: model "6204" with
        // inner "20" gives XH IS NOT NULL AND XH = ? AND NJ = ?, bound to "6204" and 20. An inner
        // value that is no number throws here, before the query.
        for (const auto &[column, text] : typed) {
            if (text.isEmpty())
                continue;
            where << modelColumnName(column) + QStringLiteral(" = ?");
            *values << (isNumberColumn(column) ? QVariant(numbertext::require(text)) : QVariant(text));
        }
    } else {
        for (const auto &[column, text] : typed) {
            // The model is always looked for, so a search without text lists
            // every row that has one.
            if (text.isEmpty() && column != ModelColumn::XH)
                continue;
            const QString name = modelColumnName(column);
            // LIKE works on text, so number columns are cast first; the typed part is not parsed
            // and need not be a number.
            const QString expression =
                isNumberColumn(column) ? QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(name) : name;
            where << dialect.likeInsensitive(expression, QStringLiteral("?"));
            *values << QVariant(QLatin1Char('%') + text + QLatin1Char('%'));
        }
    }
    return selectModels() + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")) + orderByModel;
}

QList<ModelRow> ModelCatalogue::group(const QString &groupId) const
{
    // Without this test an empty id would be bound as NULL, and ID = NULL matches no row anyway;
    // the query is saved.
    if (groupId.trimmed().isEmpty())
        return {};
    QSqlQuery q = sql::exec(m_db, selectModels() + QStringLiteral(" WHERE ID = ?") + orderByModel,
                            QVariantList{groupValue(groupId)});
    return readModels(q);
}

// MAX yields NULL when no row has a group number, which gives 1; with 41 as the largest the result
// is 42.
int ModelCatalogue::nextGroupId() const
{
    const QVariant largest = sql::scalar(m_db, QStringLiteral("SELECT MAX(ID) FROM BearingChinaType"));
    return largest.isNull() ? 1 : largest.toInt() + 1;
}

// The returned row is made from the bound values and not read back from the table. A price typed
// as "6.830" therefore comes back as "6.83", ready to be remembered by a dialog.
ModelRow ModelCatalogue::insert(const ModelRow &typed, const QVariant &groupId)
{
    const QVariantList values = storedValues(typed, groupId);
    QStringList marks;
    for (int i = 0; i < modelColumnCount; ++i)
        marks << QStringLiteral("?");
    sql::exec(m_db,
              QStringLiteral("INSERT INTO BearingChinaType (") + modelColumnNames().join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
              values);
    return rowOf(values);
}

ModelRow ModelCatalogue::addModel(const ModelRow &typed)
{
    storedValues(typed, {}); // a bad number stops before the group number is read
    return insert(typed, nextGroupId());
}

// The group number is taken as given and not checked against the table; an empty one stores the
// model without a group.
ModelRow ModelCatalogue::addToGroup(const QString &groupId, const ModelRow &typed)
{
    return insert(typed, groupValue(groupId));
}

// A row is identified by model, brand and group as they were remembered, not as typed, so all
// three may differ from the edited text without losing the old row.
ModelRow ModelCatalogue::replace(const ModelRow &remembered, const ModelRow &typed)
{
    const QVariant groupId = groupValue(remembered.value(ModelColumn::ID));
    // Called only for its exception: a bad number stops here, before the transaction begins. The
    // insert converts again.
    storedValues(typed, groupId);
    // Rows listed with a NULL text show it as empty; match them the same way.
    QString where = QStringLiteral("COALESCE(XH, '') = ? AND COALESCE(PP, '') = ? AND ");
    auto key = [&remembered](ModelColumn column) {
        const QString text = remembered.value(column);
        return text.isNull() ? QStringLiteral("") : text; // NULL would match nothing
    };
    QVariantList keys{key(ModelColumn::XH), key(ModelColumn::PP)};
    // ID = NULL is never true in SQL, so a model without a group needs its own condition and no
    // bound key.
    if (groupId.isNull()) {
        where += QStringLiteral("ID IS NULL");
    } else {
        where += QStringLiteral("ID = ?");
        keys << groupId;
    }
    // Delete and insert must stand or fall together. Throwing when nothing was deleted skips the
    // commit, so an edit of a row that has since gone does not bring it back as a new one.
    return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> ModelRow {
        if (sql::execCount(m_db, QStringLiteral("DELETE FROM BearingChinaType WHERE ") + where, keys) == 0)
            throw DbError(QStringLiteral("the model is no longer in the catalogue"));
        const ModelRow stored = insert(typed, groupId);
        transaction.commit();
        return stored;
    });
}

// Only listed numbers get a path: "B-1" gives "ModelPictrue/B-1.BMP", while "B-4" gives an empty
// text. The match is exact, including case and blanks.
QString ModelCatalogue::picturePath(const QString &drawingNo)
{
    static const QStringList withPicture = {QStringLiteral("B-0"), QStringLiteral("B-1"), QStringLiteral("B-2"),
                                            QStringLiteral("B-3"), QStringLiteral("B-6"), QStringLiteral("B-7"),
                                            QStringLiteral("B-8"), QStringLiteral("B-9")};
    if (!withPicture.contains(drawingNo))
        return QString();
    return QStringLiteral("ModelPictrue/") + drawingNo + QStringLiteral(".BMP");
}
