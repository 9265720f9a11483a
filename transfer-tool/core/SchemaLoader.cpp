/*
 * Builds the mapping from the selected source tables to the target: names, field types and sizes,
 * indexes, checks and links. LoadSchema runs load and turns its result or exception into an
 * outcome; load fills the type lists, reads the tables one by one through ReadTableSchema, and
 * then settles what needs all of them together, namely unique table names and links. The results
 * live in TableMappings, whose positions the other methods take as t. That order matters: links
 * are resolved through the final table names, and they are verified before pruning rewrites them.
 */
#include "core/SchemaLoader.h"

#include "core/EngineError.h"
#include "core/TransferEngine.h"
#include "core/VessmarkTexts.h"
#include "desktop/DesktopFormat.h"
#include "desktop/DesktopTableFiles.h"
#include "drivers/NameValidation.h"
#include "drivers/TypeMapping.h"
#include "engines/SqlEngine.h"
#include "engines/SqlIdentifiers.h"
#include "move/DecimalText.h"
#include "move/SourceRows.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vess {

namespace {

// A null list and an unknown code both give an empty name.
QString typeNameIn(const QList<FieldTypeDesc> *list, int code)
{
    if (list)
        for (const FieldTypeDesc &t : *list)
            if (t.code == code)
                return t.name;
    return {};
}

QList<FieldTypeDesc> typesOf(const QString &driver, bool creatableOnly)
{
    const DriverDesc *d = drivers::find(driver);
    if (!d)
        return {};
    return creatableOnly ? d->creatableTypes() : d->fieldTypes;
}

} // namespace

// A desktop file name loses its folder and its last extension, so "data/a.b.db" becomes "a.b"; a
// name that merely starts with a dot is kept whole. Where names carry an owner, the part up to the
// first dot goes: "SCOTT.EMP" becomes "EMP".
QString TTableMapping::sourceName() const
{
    QString name = SrcProps.name;
    if (drivers::desktopFormat(SrcProps.tableType)) {
        name = QFileInfo(name).fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            name.truncate(dot);
    } else if (sqlident::namesCarryOwner(SrcRow)) {
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            name = name.mid(dot + 1);
    }
    return name;
}

SchemaLoader::SchemaLoader(TransferEngine &engine) : m_engine(engine) {}

// Every ending but success frees the schema, so the caller finds either a complete mapping or
// none. A password question left unanswered ends as cancelled, with nothing to show.
EngineOutcome SchemaLoader::LoadSchema(const QStringList &selected, QStringList *targetTypeItems, const PasswordPrompt &prompt)
{
    try {
        if (load(selected, targetTypeItems, prompt))
            return EngineOutcome::success();
        FreeSchema();
        return EngineOutcome::cancelled();
    } catch (const EngineError &e) {
        FreeSchema();
        return EngineOutcome::warning(e.text());
    } catch (const std::bad_alloc &) {
        FreeSchema();
        return EngineOutcome::warning(QStringLiteral("Out of memory"));
    }
}

bool SchemaLoader::load(const QStringList &selected, QStringList *targetTypeItems, const PasswordPrompt &prompt)
{
    FreeSchema();
    if (!m_engine.state().SourceDatabase || !m_engine.state().TargetDatabase)
        throw EngineError(QStringLiteral("No source or target database is open"));
    LoadTargetTableNames();
    // Must run before the tables are read: for an SQL target it also sets TargetTableType, which
    // the list below and ReadTableSchema depend on.
    LoadFieldTypeLists();
    for (const QString &view : m_engine.state().SourceDatabase->viewNames())
        if (!selected.contains(view))
            SourceViews << view;
    if (targetTypeItems) {
        targetTypeItems->clear();
        // For a desktop target the list depends on the chosen table type; it may be null, and then
        // targetTypeItems stays empty.
        const QList<FieldTypeDesc> *items = TargetFieldTypes ? &*TargetFieldTypes
                                                             : desktopFieldTypes(m_engine.state().TargetTableType);
        for (const FieldTypeDesc &t : items ? *items : QList<FieldTypeDesc>())
            *targetTypeItems << t.name;
    }
    // A failed load leaves no mappings.
    try {
        // A folder's file that is no usable table is left out and named;
        // the other tables go on.
        const bool folder = !m_engine.state().SourceDatabase->directory().isEmpty();
        // The guard calls endReadingTables however this block is left, be it the early return
        // after a cancelled password or an exception.
        struct ReadingTables {
            EngineDatabase &source;
            explicit ReadingTables(EngineDatabase &db) : source(db) { source.beginReadingTables(); }
            ~ReadingTables() { source.endReadingTables(); }
        } reading(*m_engine.state().SourceDatabase);
        QStringList usable;
        // Sized for the whole selection, then filled at usable.size(). If B of A, B and C is
        // unusable, C is read into slot 1, and the resize after the loop leaves two mappings.
        TableMappings.resize(selected.size());
        for (int t = 0; t < selected.size(); ++t) {
            TableMappings[usable.size()] = TTableMapping();
            try {
                // names is the usable tables plus the candidate, so that the position passed on
                // fits both names and TableMappings.
                QStringList names = usable;
                names << selected.at(t);
                if (!ReadTableSchema(names, int(usable.size()), prompt)) {
                    FreeSchema();
                    return false;
                }
                usable << selected.at(t);
            } catch (const EngineError &e) {
                // A wrong password ends the load even for a folder, and for any other source every
                // engine error does.
                if (!folder || e.code() == EngineError::PasswordRequired)
                    throw;
                UnusableTables << qMakePair(selected.at(t), e.text());
            }
        }
        // The empty slots must go before the link steps, which search the whole of TableMappings.
        TableMappings.resize(usable.size());
        TableCount = int(usable.size());
        // LinkedTableName answers with target display names, so these have to be final before any
        // link is looked at.
        SeparateDesktopTableNames();
        // All tables are verified before the first is pruned, because pruning removes links and
        // changes their fields and paths, while verifying one table reads the links of others.
        for (int t = 0; t < TableCount; ++t)
            VerifyLinks(t);
        for (int t = 0; t < TableCount; ++t)
            PruneLinks(t, usable);
    } catch (...) {
        FreeSchema();
        throw;
    }
    return true;
}

// The optional type lists are reset rather than emptied: unset is what makes the later code turn
// to the desktop lists.
void SchemaLoader::FreeSchema()
{
    TableMappings.clear();
    TableCount = 0;
    SourceFieldTypes.reset();
    TargetFieldTypes.reset();
    DesktopFieldTypes.clear();
    TargetTableNames.clear();
    SourceViews.clear();
    UnusableTables.clear();
}

void SchemaLoader::LoadTargetTableNames()
{
    TargetTableNames = m_engine.state().TargetDatabase->tableNames();
}

// Leaves a side's list unset when its driver is a standard one. If that holds for either side, the
// types of all desktop formats are loaded by name, for desktopFieldTypes to search.
void SchemaLoader::LoadFieldTypeLists()
{
    EngineState &s = m_engine.state();
    if (!drivers::isStandard(s.SourceDriver))
        SourceFieldTypes = typesOf(s.SourceDriver, true);
    if (!drivers::isStandard(s.TargetDriver)) {
        TargetFieldTypes = typesOf(s.TargetDriver, true);
        // An SQL driver has one table type, named as the driver.
        s.TargetTableType = s.TargetDriver;
    }
    if (!SourceFieldTypes || !TargetFieldTypes)
        for (const DriverDesc *d : drivers::desktopFormats())
            DesktopFieldTypes.insert(d->name, d->fieldTypes);
}

// The pointer leads into DesktopFieldTypes and is good until that changes, as in FreeSchema. Null
// means that the type has no writer or that no list was loaded for it.
const QList<FieldTypeDesc> *SchemaLoader::desktopFieldTypes(const QString &tableType) const
{
    const DriverDesc *writer = drivers::writerOf(tableType);
    const auto found = writer ? DesktopFieldTypes.constFind(writer->name) : DesktopFieldTypes.constEnd();
    return found == DesktopFieldTypes.constEnd() ? nullptr : &*found;
}

const DriverDesc *SchemaLoader::targetDriverDesc() const
{
    return m_engine.state().targetTableDriver();
}

// False means one thing, that the password question was not answered; other failures throw. Names,
// fields, indexes, checks and links of the table are stored in slot t, the source as read and the
// target as adapted.
bool SchemaLoader::ReadTableSchema(const QStringList &names, int t, const PasswordPrompt &prompt)
{
    EngineState &s = m_engine.state();
    TTableMapping &m = TableMappings[t];
    const QString name = names.at(t);
    TableSchema schema;
    try {
        schema = s.SourceDatabase->readTable(name, m_engine.passwords());
    } catch (const EngineError &e) {
        if (e.code() != EngineError::PasswordRequired)
            throw;
        // Without a prompt there is nobody to ask, which counts as a cancelled question.
        const std::optional<QString> password = prompt ? prompt(name) : std::nullopt;
        if (!password)
            return false;
        // The password joins the engine's collection, which is passed along for the tables read
        // later too.
        m_engine.passwords().add(*password);
        // A wrong password fails here with the engine's error.
        try {
            schema = s.SourceDatabase->readTable(name, m_engine.passwords());
        } catch (const EngineError &again) {
            if (again.code() == EngineError::PasswordRequired)
                throw EngineError(QStringLiteral("Invalid password for table %1").arg(name), EngineError::PasswordRequired);
            throw;
        }
    }
    m.SrcProps = schema.props;
    m.SrcLangDriver = LanguageDriver::load(schema.props.langDriver);
    if (!m.SrcLangDriver)
        m.SrcLangDriver = LanguageDriver::defaultDriver();
    m.Unsupported = schema.unsupported;

    const DriverDesc *target = targetDriverDesc();
    const DriverDesc *source = drivers::find(schema.props.tableType);
    m.SrcRow = source;
    if (!target)
        throw EngineError(QStringLiteral("Unknown target table type: %1").arg(s.TargetTableType));
    if (!source)
        throw EngineError(QStringLiteral("Unknown source table type: %1").arg(schema.props.tableType));
    const LanguageDriver targetLanguage = s.TargetLangDriver.value_or(LanguageDriver::defaultDriver());

    // A folder's table takes back the names of the database it came from.
    const QString own = m.SrcProps.originalName.isEmpty() ? m.sourceName() : m.SrcProps.originalName;
    const QString display = validName(*target, own, NameKind::Table, targetLanguage);
    // The display name is what the comparisons in this class use; the native name is the same text
    // in the target's language driver and has to change along with it.
    m.TgtName = AnsiToNativeName(targetLanguage, display);
    m.TgtDisplayName = display;
    m.TgtTableType = s.TargetTableType;
    // These start true and are cleared by whatever changes something: the loops below,
    // SeparateFieldNames, SetIndexFields and VerifyLinks.
    m.FieldsUnchanged = m.IndexesUnchanged = m.LinksVerified = true;

    m.SrcFields = schema.fields;
    m.TgtFields = schema.fields;
    for (FieldDesc &f : m.TgtFields) {
        // Field numbers start at 1, so field 1 takes entry 0. A list that is empty or too short
        // leaves the field's own name.
        f.name = m.SrcProps.originalFields.value(f.number - 1, f.name);
        const QString valid = validName(*target, f.name, NameKind::Field, targetLanguage);
        AnsiToNativeName(targetLanguage, valid); // a name the target cannot store is an engine error
        if (valid != f.name)
            m.FieldsUnchanged = false;
        f.name = valid;
        // f still carries the source type and sizes here; translate needs them, so they are
        // overwritten only afterwards.
        const MappedField mapped = typemap::translate(*source, f, *target);
        f.type = mapped.type;
        f.units1 = mapped.units1;
        f.units2 = mapped.units2;
        // FitNumberFields finds a note again by this "name: " beginning, so the two must keep the
        // same form.
        if (!mapped.note.isEmpty())
            m.TypeNotes << QStringLiteral("%1: %2").arg(f.name, mapped.note);
    }
    // Field names must be settled before the indexes below, since ExpressionToFields takes them
    // over and SetIndexFields looks them up by exact name.
    SeparateFieldNames(t);
    FitNumberFields(t);

    m.SrcIndexes = schema.indexes;
    m.TgtIndexes.clear();
    for (int k = 0; k < m.SrcIndexes.size(); ++k) {
        if (!m.SrcIndexes[k].expression)
            m.SrcIndexes[k].keyExpression.clear();
        IndexDesc ix = schema.indexes.at(k);
        for (QString *n : {&ix.name, &ix.tagName})
            if (!n->isEmpty()) {
                const QString valid = validName(*target, *n, NameKind::Index, targetLanguage);
                if (valid != *n)
                    m.IndexesUnchanged = false;
                *n = valid;
            }
        m.TgtIndexes << ix;
        // The index is appended first because ExpressionToFields works on it by its position in
        // TgtIndexes.
        if (ix.expression)
            ExpressionToFields(t, int(m.TgtIndexes.size()) - 1);
        else
            m.TgtIndexes.last().keyExpression.clear();
    }

    m.SrcChecks = schema.checks;
    m.TgtChecks.clear();
    const DesktopFormat *targetFormat = drivers::desktopFormat(s.TargetTableType);
    // Field number 0 marks a check that belongs to no single field. It is kept where the target's
    // desktop format keeps table checks, and dropped for a target without a desktop format.
    for (const CheckDesc &c : schema.checks)
        if (c.fieldNumber != 0 || (targetFormat && targetFormat->keepsTableChecks()))
            m.TgtChecks << c;
    m.Links = schema.links;
    return true;
}

// validName treats one name at a time, so two tables can end up with the same one; for a desktop
// target they are told apart here. TableCount must be set already, as it bounds the loop.
void SchemaLoader::SeparateDesktopTableNames()
{
    const EngineState &s = m_engine.state();
    const DriverDesc *target = targetDriverDesc();
    if (s.TargetCategory != DriverCategory::Desktop || !target)
        return;
    QStringList names;
    for (const TTableMapping &m : std::as_const(TableMappings))
        names << m.TgtDisplayName;
    const LanguageDriver language = s.TargetLangDriver.value_or(LanguageDriver::defaultDriver());
    const QStringList unique = uniqueNames(*target, names, NameKind::Table, language);
    for (int t = 0; t < TableCount; ++t) {
        TTableMapping &m = TableMappings[t];
        if (m.TgtDisplayName == unique.at(t))
            continue;
        m.TgtDisplayName = unique.at(t);
        m.TgtName = AnsiToNativeName(language, m.TgtDisplayName);
    }
}

// Does for the fields of one table what SeparateDesktopTableNames does for tables, and a renamed
// field clears FieldsUnchanged.
void SchemaLoader::SeparateFieldNames(int t)
{
    const EngineState &s = m_engine.state();
    const DriverDesc *target = targetDriverDesc();
    if (s.TargetCategory != DriverCategory::Desktop || !target)
        return;
    TTableMapping &m = TableMappings[t];
    QStringList names;
    for (const FieldDesc &f : std::as_const(m.TgtFields))
        names << f.name;
    const QStringList unique = uniqueNames(*target, names, NameKind::Field, s.TargetLangDriver.value_or(LanguageDriver::defaultDriver()));
    for (int i = 0; i < m.TgtFields.size(); ++i)
        if (m.TgtFields.at(i).name != unique.at(i)) {
            m.TgtFields[i].name = unique.at(i);
            m.FieldsUnchanged = false;
        }
}

namespace {

// dBASE number fields: at most 20 characters and 18 decimals.
constexpr int dbaseWidth = 20;
constexpr int dbaseDecimals = 18;

} // namespace

// Reads the source rows of the table and measures the decimals in the given columns. The result is
// parallel to fields, not to the table's columns.
QList<DecimalRoom> SchemaLoader::numberRoom(const TTableMapping &m, const QList<int> &fields)
{
    // An SQL source reads only these columns; a desktop table gives whole records.
    TTableMapping read = m;
    // at gives the column of the row that belongs to entry k. For fields 2 and 5 an SQL source is
    // read with two columns and at holds 0 and 1; for a desktop table it stays 2 and 5.
    QList<int> at = fields;
    if (m_engine.state().SourceDatabase->sqlDatabase()) {
        read.SrcFields.clear();
        at.clear();
        for (int i : fields) {
            at << int(read.SrcFields.size());
            read.SrcFields << m.SrcFields.at(i);
        }
    }
    QList<DecimalRoom> rooms(fields.size());
    SourceRows rows(m_engine, read);
    QVariantList row;
    const auto take = [&](int k, const QVariant &v) {
        if (const std::optional<DecimalText> d = DecimalText::of(v))
            rooms[k].take(*d);
    };
    if (rows.givesCells() && rows.cellSource() == CellSource::Sqlite) {
        // SQLite's numbers as stored, without a QVariant each.
        while (const Cell *cells = rows.nextCells())
            for (int k = 0; k < at.size(); ++k) {
                const Cell &cell = cells[at.at(k)];
                if (const std::optional<DecimalText::Shape> d = DecimalText::shape(cell))
                    rooms[k].take(d->negative, d->integerDigits, d->decimals);
                else if (!cell.isNull() && cell.kind != Cell::Kind::Real) {
                    // The slower way, for a cell that shape could not measure: the row is
                    // converted and this column tried again. Nulls, and reals that shape rejects,
                    // are passed over and claim no room.
                    rows.variants(cells, &row);
                    take(k, row.at(at.at(k)));
                }
            }
        return rooms;
    }
    while (rows.next(&row))
        for (int k = 0; k < at.size(); ++k)
            take(k, row.value(at.at(k)));
    return rooms;
}

// Sizes target number fields by the values the source really holds, where its declaration says too
// little or the target stores numbers by width. Needs the translated types in TgtFields.
void SchemaLoader::FitNumberFields(int t)
{
    TTableMapping &m = TableMappings[t];
    const DriverDesc *source = m.SrcRow;
    const DriverDesc *target = targetDriverDesc();
    if (!source || !target)
        return;
    const bool byWidth = target->desktop && target->desktop->numbersByWidth();
    // SQLite keeps any number in a decimal column, whatever its declared digits.
    const bool looseSource = source->sqlEngine().looseDecimals();
    QList<int> fields;
    for (int i = 0; i < m.SrcFields.size(); ++i) {
        const Logical from = typemap::logicalOf(*source, m.SrcFields.at(i));
        const FieldTypeDesc *type = target->type(m.TgtFields.at(i).type);
        // A field qualifies when the target type is a decimal, or a float if the target stores
        // numbers by width.
        if (!type || (type->logical != Logical::Bcd && !(byWidth && type->logical == Logical::Float)))
            continue;
        // A decimal declared without digits into a field that needs them.
        const bool unsized = m.SrcFields.at(i).units1 <= 0 && m.TgtFields.at(i).units1 > 0;
        if (byWidth ? (from == Logical::Float || from == Logical::Money || from == Logical::Bcd)
                     : (from == Logical::Bcd && (looseSource || unsized)))
            fields << i;
    }
    // Measuring means reading the rows of the table, so it is skipped when no field asks for it.
    if (fields.isEmpty())
        return;
    const QList<DecimalRoom> rooms = numberRoom(m, fields);
    for (int k = 0; k < fields.size(); ++k) {
        const DecimalRoom &room = rooms.at(k);
        FieldDesc &f = m.TgtFields[fields.at(k)];
        const FieldDesc &src = m.SrcFields.at(fields.at(k));
        // Without a measured value, as in an empty table, the field keeps its translated size and
        // its note.
        if (!room.any)
            continue;
        // The source's own decimals stay where the field has room for them.
        const int declared = typemap::logicalOf(*source, src) == Logical::Bcd ? src.units2 : 0;
        // Values with at most 2 decimals in a column declared with 4 give 4.
        const int decimals = qMax(room.decimals, declared);
        if (byWidth) {
            // Where no one field holds every value, the one that holds the most;
            // the move leaves the others out and reports them.
            const DecimalRoom::Field fittest = room.fittest(dbaseWidth, dbaseDecimals, declared);
            f.units1 = fittest.width;
            f.units2 = fittest.decimals;
        } else {
            f.units2 = decimals;
            // Seven integer digits and 4 decimals widen a field of 10 to 11. A field with no
            // declared width stays without one.
            if (f.units1 > 0)
                f.units1 = qMax(f.units1, room.integerDigits + decimals);
            const FieldTypeDesc *type = target->type(f.type);
            // The type's limits have the last word: with a maxSize of 10 the 11 from above returns
            // to 10. They do not apply to a target with loose decimals or a type that states no
            // size.
            if (!target->sqlEngine().looseDecimals() && type && type->maxSize > 0) {
                f.units1 = qMin(f.units1, type->maxSize);
                f.units2 = qMin(f.units2, type->maxDecimals);
            }
        }
        // What the field now holds is every value of the source.
        m.TypeNotes.removeIf([&](const QString &note) { return note.startsWith(f.name + QStringLiteral(": ")); });
    }
}

// Replaces an expression index by an index on the fields the expression mentions, in their order
// there. UPPER(NAME)+STR(AGE) yields NAME and AGE; UPPER and STR drop out unless fields bear those
// names.
void SchemaLoader::ExpressionToFields(int t, int k)
{
    TTableMapping &m = TableMappings[t];
    static const QRegularExpression identifier(QStringLiteral("[\\p{L}\\p{N}_]+"));
    QStringList list;
    auto it = identifier.globalMatch(m.TgtIndexes.at(k).keyExpression);
    while (it.hasNext()) {
        const QString word = it.next().captured();
        for (int i = 0; i < m.SrcFields.size(); ++i)
            if (m.SrcFields.at(i).name.compare(word, Qt::CaseInsensitive) == 0) {
                list << m.TgtFields.at(i).name;
                break;
            }
    }
    SetIndexFields(t, k, list);
}

// Turns the names into field numbers and makes the index a plain one. Names beyond maxKeyFields
// are cut off, and a name that no target field has is stored as 0.
void SchemaLoader::SetIndexFields(int t, int k, const QStringList &fieldNames)
{
    TTableMapping &m = TableMappings[t];
    IndexDesc &ix = m.TgtIndexes[k];
    ix.expression = false;
    ix.keyFields.clear();
    for (const QString &name : fieldNames.mid(0, maxKeyFields)) {
        int number = 0;
        for (const FieldDesc &f : m.TgtFields)
            if (f.name == name) {
                number = f.number;
                break;
            }
        ix.keyFields << number;
    }
    m.IndexesUnchanged = false;
}

// Brings the other side of a link to a bare table name: C:\DATA\ORDERS.DBF gives ORDERS, in the
// spelling of the target display name if a mapping has it.
QString SchemaLoader::LinkedTableName(const QString &path) const
{
    // An SQL source names the other table as its catalogue does, a dot
    // included; a desktop link names a file.
    const auto named = [&](const TTableMapping &m) {
        return !sqlident::namesCarryOwner(m.SrcRow) && m.SrcProps.name.compare(path, Qt::CaseInsensitive) == 0;
    };
    // Backslashes become slashes so that QFileInfo finds the file name of a Windows path on other
    // systems as well.
    QString name = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (std::any_of(TableMappings.begin(), TableMappings.end(), named)) {
        name = path;
    } else if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0) {
        name.truncate(dot);
    }
    for (const TTableMapping &m : TableMappings)
        if (m.TgtDisplayName.compare(name, Qt::CaseInsensitive) == 0)
            return m.TgtDisplayName;
    return name;
}

// The search starts behind after: -1 begins at the first link, and passing the last result finds
// the next one. Case is ignored, and -1 means there is none.
int SchemaLoader::FindLinkTo(int t, const QString &name, int after) const
{
    const QList<LinkDesc> &links = TableMappings.at(t).Links;
    for (int p = after + 1; p < links.size(); ++p)
        if (LinkedTableName(links.at(p).otherTable).compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return -1;
}

void SchemaLoader::RemoveLink(int t, int position)
{
    TableMappings[t].Links.removeAt(position);
}

// Compares without case and returns the first match, or -1 when the table is not among the
// mappings.
int SchemaLoader::selectedTable(const QString &sourceName) const
{
    for (int j = 0; j < TableMappings.size(); ++j)
        if (TableMappings.at(j).sourceName().compare(sourceName, Qt::CaseInsensitive) == 0)
            return j;
    return -1;
}

// A link holds when the other table is selected, links back, and names the same fields of this
// table. The result goes into LinksVerified; LinkProblem counts only while that is false, since a
// failed try may leave its text behind before a later one succeeds.
void SchemaLoader::VerifyLinks(int t)
{
    TTableMapping &m = TableMappings[t];
    for (const LinkDesc &link : std::as_const(m.Links)) {
        const QString other = LinkedTableName(link.otherTable);
        const int j = selectedTable(other);
        if (j < 0) {
            m.LinksVerified = false;
            m.LinkProblem = textf(link.type == LinkType::Dependent ? txt::MasterNotSelected : txt::DependentNotSelected, other);
            return;
        }
        int c = FindLinkTo(j, m.sourceName(), -1);
        if (c < 0) {
            m.LinksVerified = false;
            m.LinkProblem = textf(txt::NoLinkBack, other);
            return;
        }
        // Any of the other table's links back may be the partner of this one.
        do {
            m.LinksVerified = true;
            const LinkDesc &back = TableMappings.at(j).Links.at(c);
            // The back link's otherFields are the fields of this table as the other one sees them,
            // hence the comparison with thisFields here.
            if (back.otherFields.size() != link.thisFields.size()) {
                m.LinksVerified = false;
                m.LinkProblem = textf(txt::WrongLinkFieldCount, other);
            } else {
                for (int i = 0; i < link.thisFields.size(); ++i)
                    if (link.thisFields.at(i) != back.otherFields.at(i)) {
                        m.LinksVerified = false;
                        m.LinkProblem = textf(txt::WrongLinkFields, other);
                        break;
                    }
            }
            c = FindLinkTo(j, m.sourceName(), c);
        } while (c != -1 && !m.LinksVerified);
        // The first problem found is the one kept.
        if (!m.LinksVerified)
            return;
    }
}

// Drops links to tables that are not selected and fits the rest to the target format. p moves on
// only past a link that is kept, since a removal brings the next link to the same position.
void SchemaLoader::PruneLinks(int t, const QStringList &)
{
    const EngineState &s = m_engine.state();
    TTableMapping &m = TableMappings[t];
    const DesktopFormat *targetFormat = drivers::desktopFormat(s.TargetTableType);
    const DesktopFormat *sourceFormat = drivers::desktopFormat(m.SrcProps.tableType);
    int p = 0;
    while (p < m.Links.size()) {
        const QString other = LinkedTableName(m.Links.at(p).otherTable);
        if (selectedTable(other) < 0) {
            RemoveLink(t, p);
            continue;
        }
        if (drivers::isStandard(s.TargetDriver) && s.TargetDatabase) {
            // The path now points into the target folder. LinkedTableName still gets the table
            // name out of it, which ParadoxLinkToIndexes relies on below.
            m.Links[p].otherTable = s.TargetDatabase->directory() + QLatin1Char('/') + other
                                    + desktopfiles::extensionOf(s.TargetTableType);
        }
        // Links between formats that key them differently: by fields or by an index.
        bool keep = true;
        if (targetFormat && sourceFormat && !targetFormat->linksNameIndexes() && sourceFormat->linksNameIndexes())
            keep = DbaseLinkToFields(t, p);
        else if (targetFormat && sourceFormat && targetFormat->linksNameIndexes() && !sourceFormat->linksNameIndexes())
            keep = ParadoxLinkToIndexes(t, p);
        if (keep)
            ++p;
        else
            RemoveLink(t, p);
    }
}

// Here thisFields holds an index number counted from 1. Number 3 picks SrcIndexes[2], and if its
// key fields are 5 and 2, the link then names field 5. A missing number, an expression index or
// one without key fields gives false, and the caller removes the link.
bool SchemaLoader::DbaseLinkToFields(int t, int p)
{
    TTableMapping &m = TableMappings[t];
    LinkDesc &link = m.Links[p];
    const int index = link.thisFields.value(0) - 1;
    if (index < 0 || index >= m.SrcIndexes.size() || m.SrcIndexes.at(index).expression
        || m.SrcIndexes.at(index).keyFields.isEmpty())
        return false;
    link.thisFields[0] = m.SrcIndexes.at(index).keyFields.first();
    return true;
}

// Returns the number, counted from 1, of an index on just this field, adding one if needed: with
// two indexes present the new one has id 2 and the result is 3. For a master the index must also
// be primary.
int SchemaLoader::ensureSingleFieldIndex(int t, int field, bool master)
{
    TTableMapping &m = TableMappings[t];
    for (int k = 0; k < m.TgtIndexes.size(); ++k) {
        const IndexDesc &ix = m.TgtIndexes.at(k);
        if (ix.keyFields.size() == 1 && ix.keyFields.first() == field && (!master || m.SrcIndexes.value(k).primary))
            return k + 1;
    }
    IndexDesc ix;
    ix.id = int(m.TgtIndexes.size());
    ix.tagName = m.TgtFields.value(field - 1).name;
    ix.primary = master;
    ix.unique = true;
    ix.maintained = true;
    ix.keyFields = {field};
    // Added to both lists so that their positions keep matching; the search above looks up primary
    // in SrcIndexes by the position in TgtIndexes.
    m.SrcIndexes << ix;
    m.TgtIndexes << ix;
    return int(m.TgtIndexes.size());
}

// Replaces the field numbers of a link by index numbers. A link over several fields cannot be
// expressed this way and gives false.
bool SchemaLoader::ParadoxLinkToIndexes(int t, int p)
{
    TTableMapping &m = TableMappings[t];
    if (m.Links.at(p).thisFields.size() != 1)
        return false;
    const bool thisIsMaster = m.Links.at(p).type == LinkType::Master;
    const int j = selectedTable(LinkedTableName(m.Links.at(p).otherTable));
    // dBASE links name index numbers on both sides.
    const int own = ensureSingleFieldIndex(t, m.Links.at(p).thisFields.first(), thisIsMaster);
    if (j >= 0 && !m.Links.at(p).otherFields.isEmpty()) {
        // This may add an index to another table's mapping, in the opposite role. When that
        // table's own link is converted, the search finds this index again instead of adding a
        // second.
        const int theirs = ensureSingleFieldIndex(j, m.Links.at(p).otherFields.first(), !thisIsMaster);
        m.Links[p].otherFields[0] = theirs;
    }
    m.Links[p].thisFields[0] = own;
    return true;
}

// Searches the source's checks, not the target's, and returns the position of the first one for
// the field, or -1.
int SchemaLoader::FindCheck(int t, int fieldNumber) const
{
    const QList<CheckDesc> &checks = TableMappings.at(t).SrcChecks;
    for (int i = 0; i < checks.size(); ++i)
        if (checks.at(i).fieldNumber == fieldNumber)
            return i;
    return -1;
}

// Field numbers count from 1, and one out of range allows no checks. A logical type that is not
// listed in the switch does allow them.
bool SchemaLoader::FieldAllowsChecks(int t, int fieldNumber) const
{
    const TTableMapping &m = TableMappings.at(t);
    const DriverDesc *source = m.SrcRow;
    if (!source || fieldNumber < 1 || fieldNumber > m.SrcFields.size())
        return false;
    switch (typemap::logicalOf(*source, m.SrcFields.at(fieldNumber - 1))) {
    case Logical::Unknown: case Logical::Blob: case Logical::Memo: case Logical::FmtMemo: case Logical::Ole:
    case Logical::Graphic: case Logical::Bytes: case Logical::VarBytes: case Logical::LockInfo:
        return false;
    default:
        return true;
    }
}

// An SQL source has one list for all tables; otherwise the table's own type selects it. The SQL
// list holds creatable types, so a code outside it gives an empty name.
QString SchemaLoader::sourceTypeName(int t, int code) const
{
    if (SourceFieldTypes)
        return typeNameIn(&*SourceFieldTypes, code);
    return typeNameIn(desktopFieldTypes(TableMappings.at(t).SrcProps.tableType), code);
}

// Works like sourceTypeName, with the target type stored in the table's mapping.
QString SchemaLoader::targetTypeName(int t, int code) const
{
    if (TargetFieldTypes)
        return typeNameIn(&*TargetFieldTypes, code);
    return typeNameIn(desktopFieldTypes(TableMappings.at(t).TgtTableType), code);
}

} // namespace vess
