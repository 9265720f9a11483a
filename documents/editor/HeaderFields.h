#pragma once

#include "Document.h"
#include "WindowRegistry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>

class Database;
class QWidget;

// The member of a document's header struct a header field maps to
// (SellHeader::client): the save reads the field into it, a loaded draft
// shows it in the field. Made for one header type and used only with it.
class HeaderMember
{
public:
    HeaderMember() = default;

    // Header is named, never deduced: a member declared in a base (the
    // party of a sale) still belongs to the document's own header.
    template <class Header>
    static HeaderMember of(std::type_identity_t<QString Header::*> member)
    {
        HeaderMember m;
        m.m_header = &typeid(Header);
        m.m_text = [member](const void *header) { return static_cast<const Header *>(header)->*member; };
        m.m_setText = [member](void *header, const QString &text) { static_cast<Header *>(header)->*member = text; };
        return m;
    }

    explicit operator bool() const { return m_header != nullptr; }

    template <class Header>
    QString textIn(const Header &header) const
    {
        expect(typeid(Header));
        return m_text(&header);
    }
    template <class Header>
    void setIn(Header &header, const QString &text) const
    {
        expect(typeid(Header));
        m_setText(&header, text);
    }

private:
    // Stops the program on another header type: a wrong row, never data.
    void expect(const std::type_info &header) const;

    const std::type_info *m_header = nullptr;
    std::function<QString(const void *)> m_text;
    std::function<void(void *, const QString &)> m_setText;
};

// What a header field's picker picked: the texts it fills in, by the
// fields' object names in the order written (no name: the field picked
// from), and the picker's own record (PickedCustomer, the staff name) for
// what the window keeps of its own.
struct HeaderPick {
    QList<std::pair<QString, QString>> fills;
    std::any record;

    // The text picked for the field; empty when the pick does not fill it.
    QString textFor(const QString &objectName) const;
};

// Runs a header field's picker; nothing when the user left without a pick.
using HeaderPicker = std::function<std::optional<HeaderPick>(Database &db, QWidget *parent)>;

namespace fieldpicker {

// One part of a picked record and the field it fills; trimmed unless said.
template <class Record>
struct Fill {
    enum class Text { Trimmed, AsPicked };
    QString Record::*part;
    const char *field;
    Text text = Text::Trimmed;
};

// The record picker registered under pickerName (windows::registerRecordPicker).
template <class Record>
HeaderPicker record(const QString &pickerName, QList<Fill<Record>> fills)
{
    return [pickerName, fills](Database &db, QWidget *parent) -> std::optional<HeaderPick> {
        const std::optional<Record> picked = windows::runRecordPicker<Record>(pickerName, db, parent);
        if (!picked)
            return std::nullopt;
        HeaderPick pick;
        pick.record = *picked;
        for (const Fill<Record> &fill : fills) {
            const QString text = (*picked).*fill.part;
            pick.fills.append({QLatin1String(fill.field),
                               fill.text == Fill<Record>::Text::Trimmed ? text.trimmed() : text});
        }
        return pick;
    };
}

// The staff picker (Tselectname): the name, trimmed, into the field.
HeaderPicker staffName();

} // namespace fieldpicker

// What a header field is typed as.
enum class FieldKind {
    Text,   // typed; a picker may fill it too
    Date,   // typed through the mask 9999-99-99; today's date when the window opens
    Number, // typed, digits and the point only
    Picked, // filled by pickers only
    Choice, // typed or chosen from a list
};

// The states in which a header field is open: always, while editing, once
// a document is shown (editing, saved or loaded), or never.
enum class FieldOpen { Always, WhileEditing, OnceShown, Never };

// One field of a document's header: caption, object name (the designer's,
// which tests and assistive technology find it by), place, kind, picker,
// its member of the header struct, whether printing and posting need it,
// when it is open and emptied and what it starts with. Rows are written
// with the makers below and the chained setters:
//
//     headerfield::picked("bsSkinEdit2", u"客户名称"_s).at(0, 2, 3).openWhileEditing().mustBeFilled()
//         .clearedWithDocument().into<SellHeader>(&SellHeader::client).pickedBy(...)
struct HeaderField {
    // Where the field sits in the header box: the caption at (row, column),
    // the field beside it over span columns. A field without a row is hidden.
    struct Place {
        int row = -1;
        int column = 0;
        int span = 1;
    };
    enum class Start { Empty, Today, CurrentUser, Text };

    QString objectName;
    QString caption;       // the label; none for a hidden field
    QString suffix;        // a label after the field ("％")
    Place place;
    FieldKind kind = FieldKind::Text;
    FieldOpen open = FieldOpen::Always;
    QStringList choices;   // of a Choice
    HeaderMember member;   // none: neither saved nor loaded
    bool loaded = true;    // a loaded draft shows the member in it
    bool asTyped = false;  // its text passes as it is, never trimmed
    bool required = false; // printing and posting need it filled
    QList<DocumentCleared> clearedOn;
    Start start = Start::Empty; // when the window opens
    QString startText;
    QString newText;            // shown when a new document starts
    HeaderPicker picker;        // opened by a double-click
    bool ownPicker = false;     // a double-click opens the window's own picker
    bool counted = true;        // typing into it is a change to save

    HeaderField &at(int row, int column, int span = 1);
    HeaderField &followedBy(const QString &label);
    HeaderField &openWhileEditing();
    HeaderField &openOnceShown();
    HeaderField &neverOpen();
    HeaderField &mustBeFilled();
    HeaderField &clearedWith(std::initializer_list<DocumentCleared> why);
    HeaderField &clearedWithDocument(); // new, deleted, abandoned or posted
    HeaderField &startsWithUser();      // the user logged in
    HeaderField &startsWith(const QString &text);
    HeaderField &newDocumentShows(const QString &text);
    HeaderField &pickedBy(HeaderPicker picker);
    HeaderField &pickedByWindow();
    HeaderField &passedAsTyped();
    HeaderField &notCounted(); // neither saved nor loaded, so typing changes nothing
    template <class Header>
    HeaderField &into(std::type_identity_t<QString Header::*> m)
    {
        member = HeaderMember::of<Header>(m);
        return *this;
    }
    // Saved, but a loaded draft leaves the field as it is.
    template <class Header>
    HeaderField &savedInto(std::type_identity_t<QString Header::*> m)
    {
        into<Header>(m);
        loaded = false;
        return *this;
    }
};

namespace headerfield {

HeaderField text(const char *objectName, const QString &caption);
HeaderField date(const char *objectName, const QString &caption);
HeaderField number(const char *objectName, const QString &caption);
HeaderField picked(const char *objectName, const QString &caption);
HeaderField choice(const char *objectName, const QString &caption, const QStringList &choices);
HeaderField hidden(const char *objectName);

} // namespace headerfield
