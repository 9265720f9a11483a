#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// The columns of BearingChinaType in their fixed order.
enum class ModelColumn { XH, PP, NJ, WJ, K, QT, ZL, JG, BHSJG, ZLBH, BZ, ID, WB };
inline constexpr int modelColumnCount = 13;

const QStringList &modelColumnNames();
QString modelColumnName(ModelColumn column);
// The six dimensions, weights and prices, typed as numbers.
bool isNumberColumn(ModelColumn column);

// One model as the windows hold it: every column as text, numbers in their
// shortest form, NULL as the empty text.
struct ModelRow {
    QStringList values = QStringList(modelColumnCount, QString());

    QString value(ModelColumn column) const { return values.value(int(column)); }
    void set(ModelColumn column, const QString &text) { values[int(column)] = text; }
    bool isEmpty() const;
    bool operator==(const ModelRow &) const = default;
};

struct ModelSearch {
    bool exact = false; // 精确查询; otherwise every text is looked for inside its column
    QString model;
    QString brand;
    QString inner;
    QString outer;
    QString width;
    QString remark;
};

// The model catalogue: bearing models with their interchange group number
// (ID). Database failures throw DbError; a number edit that is no number
// throws NotANumber before anything is written.
class ModelCatalogue
{
public:
    explicit ModelCatalogue(Database &db);

    // Rows with a model, ordered by model and brand.
    QList<ModelRow> search(const ModelSearch &criteria) const;
    // The same rows, count of them after skipping the first `skip`: a page of
    // the list that reads as it scrolls.
    QList<ModelRow> searchPage(const ModelSearch &criteria, int skip, int count) const;
    // The interchange group, ordered by model and brand; none for an empty id.
    QList<ModelRow> group(const QString &groupId) const;

    // The largest group number plus one; 1 for an empty catalogue.
    int nextGroupId() const;

    // Each takes the typed texts (ID ignored) and returns the row as stored.
    ModelRow addModel(const ModelRow &typed);
    ModelRow addToGroup(const QString &groupId, const ModelRow &typed);
    // Replaces the remembered model, keeping its group, in one transaction:
    // the old row goes, the edited row comes. Throws DbError, and writes
    // nothing, when the remembered model is no longer there.
    ModelRow replace(const ModelRow &remembered, const ModelRow &typed);

    // The picture of a drawing number, relative to the working directory;
    // empty for the numbers that have none.
    static QString picturePath(const QString &drawingNo);

private:
    QString searchStatement(const ModelSearch &criteria, QVariantList *values) const;
    ModelRow insert(const ModelRow &typed, const QVariant &groupId);

    Database &m_db;
};
