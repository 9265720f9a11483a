#pragma once

#include <QString>

#include <any>
#include <functional>

class HeaderMember;

// Why a document window emptied its document.
enum class DocumentCleared { New, Removed, Abandoned, Posted };

// A draft a draft picker picked: its content (header and lines) for the
// window, and its header's texts for the fields.
class PickedDraft
{
public:
    template <class Content>
    explicit PickedDraft(const Content &content)
        : m_content(content)
        // HeaderMember is complete (HeaderFields.h) where a draft is picked.
        , m_headerText([](const std::any &c, const auto &member) -> QString {
            return member.textIn(std::any_cast<const Content &>(c).header);
        })
    {
    }

    template <class Content>
    const Content &content() const
    {
        return std::any_cast<const Content &>(m_content);
    }
    QString headerText(const HeaderMember &member) const { return m_headerText(m_content, member); }

private:
    std::any m_content;
    std::function<QString(const std::any &, const HeaderMember &)> m_headerText;
};
