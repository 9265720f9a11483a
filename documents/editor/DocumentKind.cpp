/*
 * Answers for a document's row whether a number text means a new document and whether a state
 * enables an action, supplies a ready-made button row and state table, and guards TypedRef's
 * casts.
 */
#include "DocumentKind.h"

bool DocumentKind::isNew(const QString &number) const
{
    // Only the number is trimmed, so a newDocumentText with outer spaces would never match; a
    // number of blanks counts as new.
    const QString n = number.trimmed();
    return n.isEmpty() || n == newDocumentText;
}

bool DocumentKind::enables(DocumentState state, DocumentAction action) const
{
    // The enum's value is the index: Saved is 2 and reads the third list, so reordering
    // DocumentState means reordering every table.
    return enabled[std::size_t(state)].contains(action);
}

namespace documentkind {

QList<DocumentButton> buttonsWithRemarks(const QString &postCaption)
{
    using Action = DocumentAction;
    return {
        {Action::New, 1, QStringLiteral("新增")},      {Action::Edit, 2, QStringLiteral("编辑")},
        {Action::Remove, 3, QStringLiteral("删除")},   {Action::Save, 4, QStringLiteral("保存")},
        {Action::Abandon, 5, QStringLiteral("放弃")},  {Action::Post, 6, postCaption},
        {Action::Remarks, 7, QStringLiteral("备注信息")}, {Action::Print, 8, QStringLiteral("打印")},
        {Action::Query, 9, QStringLiteral("查询")},    {Action::Close, 10, QStringLiteral("退出")},
    };
}

std::array<QList<DocumentAction>, 4> usualStates()
{
    using Action = DocumentAction;
    const QList<Action> shown{Action::New,  Action::Edit,  Action::Remove, Action::Post,
                              Action::Print, Action::Query, Action::Close};
    // Own is in no list, so enables() refuses it unless a kind adds it.
    return {{
        {Action::New, Action::Edit, Action::Remove, Action::Query, Action::Close},         // Idle
        {Action::Save, Action::Abandon, Action::Remarks, Action::Query, Action::Close}, // Editing
        shown,                                                                             // Saved
        shown,                                                                             // Loaded
    }};
}

} // namespace documentkind

void TypedRef::expect(const std::type_info &type) const
{
    // Types must match exactly, even a derived struct fails, because as() then casts from void*
    // unchecked.
    if (*m_type != type)
        qFatal("A document's struct is a %s, not a %s", m_type->name(), type.name());
}
