/*
 * Builds the rows that describe a document's header fields. A maker in headerfield creates a field
 * with its kind and that kind's defaults, and the chained setters then change it in place. Each
 * setter returns the same object, so a chain begun on a maker's result must be copied into a
 * HeaderField before the statement ends. Pickers hand back texts by object name, and HeaderMember
 * checks the header type before it touches a member.
 */
#include "HeaderFields.h"

#include "Frm_selectname.h"

#include <QtGlobal>

void HeaderMember::expect(const std::type_info &header) const
{
    // The accessors cast an untyped pointer to the header they were made for, so another type must
    // stop here, before the cast. A default-made member has no header and stops here as well.
    if (!m_header || *m_header != header)
        qFatal("A header field maps to a member of %s, not of %s", m_header ? m_header->name() : "no header",
               header.name());
}

QString HeaderPick::textFor(const QString &objectName) const
{
    // The first fill for a name wins. A field filled with an empty text and one not filled at all
    // look the same to the caller.
    for (const auto &[field, text] : fills) {
        if (field == objectName)
            return text;
    }
    return {};
}

namespace fieldpicker {

HeaderPicker staffName()
{
    return [](Database &, QWidget *parent) -> std::optional<HeaderPick> {
        const std::optional<QString> picked = Tselectname::pick(parent);
        if (!picked)
            return std::nullopt;
        HeaderPick pick;
        pick.record = *picked;
        // The empty name stands for the field picked from. The fill is trimmed, while the record
        // above keeps the name as it was picked.
        pick.fills.append({QString(), picked->trimmed()});
        return pick;
    };
}

} // namespace fieldpicker

HeaderField &HeaderField::at(int row, int column, int span)
{
    place = {row, column, span};
    return *this;
}

HeaderField &HeaderField::followedBy(const QString &label)
{
    suffix = label;
    return *this;
}

HeaderField &HeaderField::openWhileEditing()
{
    open = FieldOpen::WhileEditing;
    return *this;
}

HeaderField &HeaderField::openOnceShown()
{
    open = FieldOpen::OnceShown;
    return *this;
}

HeaderField &HeaderField::neverOpen()
{
    open = FieldOpen::Never;
    return *this;
}

HeaderField &HeaderField::mustBeFilled()
{
    required = true;
    return *this;
}

HeaderField &HeaderField::clearedWith(std::initializer_list<DocumentCleared> why)
{
    // Replaces the whole list rather than adding to it, so the last call in a chain decides.
    clearedOn = why;
    return *this;
}

HeaderField &HeaderField::clearedWithDocument()
{
    return clearedWith(
        {DocumentCleared::New, DocumentCleared::Removed, DocumentCleared::Abandoned, DocumentCleared::Posted});
}

HeaderField &HeaderField::startsWithUser()
{
    start = Start::CurrentUser;
    return *this;
}

HeaderField &HeaderField::startsWith(const QString &text)
{
    start = Start::Text;
    startText = text;
    return *this;
}

HeaderField &HeaderField::newDocumentShows(const QString &text)
{
    newText = text;
    return *this;
}

HeaderField &HeaderField::pickedBy(HeaderPicker p)
{
    picker = std::move(p);
    return *this;
}

HeaderField &HeaderField::pickedByWindow()
{
    ownPicker = true;
    return *this;
}

HeaderField &HeaderField::passedAsTyped()
{
    asTyped = true;
    return *this;
}

HeaderField &HeaderField::notCounted()
{
    counted = false;
    return *this;
}

namespace headerfield {

namespace {

HeaderField make(const char *objectName, const QString &caption, FieldKind kind)
{
    HeaderField f;
    f.objectName = QLatin1String(objectName);
    f.caption = caption;
    f.kind = kind;
    return f;
}

} // namespace

HeaderField text(const char *objectName, const QString &caption)
{
    return make(objectName, caption, FieldKind::Text);
}

HeaderField date(const char *objectName, const QString &caption)
{
    HeaderField f = make(objectName, caption, FieldKind::Date);
    // Set after make, so a later startsWith or startsWithUser in the chain still replaces today's
    // date.
    f.start = HeaderField::Start::Today;
    f.asTyped = true;
    return f;
}

HeaderField number(const char *objectName, const QString &caption)
{
    return make(objectName, caption, FieldKind::Number);
}

HeaderField picked(const char *objectName, const QString &caption)
{
    return make(objectName, caption, FieldKind::Picked);
}

HeaderField choice(const char *objectName, const QString &caption, const QStringList &choices)
{
    HeaderField f = make(objectName, caption, FieldKind::Choice);
    f.choices = choices;
    return f;
}

HeaderField hidden(const char *objectName)
{
    // No place is set, so the row stays -1, which marks the field as hidden; calling at() with a
    // row would end that.
    return make(objectName, {}, FieldKind::Text);
}

} // namespace headerfield
