#pragma once

#include "DocumentEditor.h"
#include "DocumentSteps.h"
#include "MessageService.h"
#include "NumberText.h"

#include <functional>
#include <memory>
#include <variant>

// What the editor's save, load and print steps call of a document's lines
// (documentparts::lines makes one from the document's types): reading lines
// 1 to count and checking them with the header (a refusal without text was
// shown already), saving what was read (*number the number saved under),
// showing the lines as saved or as picked (quietly), and the print preview
// of its own (false: none).
class DocumentLines
{
public:
    virtual ~DocumentLines() = default;
    virtual GridLines::RowTest completeLine() const = 0;
    virtual DocumentOutcome read(DocumentEditor &editor, int count) = 0;
    virtual DocumentOutcome store(DocumentEditor &editor, QString *number) = 0;
    virtual void showSaved(DocumentEditor &editor) = 0;
    virtual void showPicked(DocumentEditor &editor, const PickedDraft &picked) = 0;
    virtual bool preview(int item, const report::ReportData &data, QWidget *parent) const = 0;
};

// How a document reads, checks, saves, shows and prints its lines, for the
// editor's save, load and print steps, written with the document's own
// types: the header struct, the line, what the draft's save returns and what
// its picker loads. The window gives only what is its own: the header's
// members no field holds (fillHeader), the options of a save
// (fillSaveOptions) and what it keeps of a save (draftSaved).
template <class Header, class Line, class Saved, class Content, class Options = std::monostate>
struct LinesSetup {
    using Cells = std::function<QStringList(const Line &)>;
    // What the grid shows of the lines as saved: them alone (with at least
    // savedRows rows, or the rows the grid has), their cells written over
    // the rows they came from, or the grid as it is (also when the save
    // hands back no lines).
    enum class AfterSave { Shown, WrittenInPlace, Kept };

    // A line the save keeps.
    GridLines::RowTest complete;
    // One grid row as a line; throws NotANumber for a cell that is no number.
    std::function<Line(const GridLines &grid, int row, const LineTarget &window)> read;
    // Why the lines cannot be saved with the header; none: nothing checked.
    std::function<DocumentOutcome(const Header &, const QList<Line> &)> refusal;
    // The save itself (documentparts::savedBy<Draft>() the usual one) and the
    // member of its result holding the number saved under.
    std::function<Saved(Database &, const Header &, const QList<Line> &, const Options &)> save;
    QString Saved::*number = nullptr;
    // A line's cells as the grid shows it.
    Cells cells;
    AfterSave afterSave = AfterSave::Shown;
    int savedRows = 0;
    Cells savedCells; // none: cells
    // The rows a picked draft's lines are shown in, at least.
    int pickedRows = 50;
    // Shows print item (of the kind's print menu); none: the kind's layout
    // under its print caption.
    std::function<void(int item, const report::ReportData &, QWidget *parent)> preview;
};

template <class Header, class Line, class Saved, class Content, class Options>
class LinesOf final : public DocumentLines
{
public:
    using Setup = LinesSetup<Header, Line, Saved, Content, Options>;

    explicit LinesOf(const Setup &setup)
        : m_setup(setup)
    {
    }

    GridLines::RowTest completeLine() const override { return m_setup.complete; }

    DocumentOutcome read(DocumentEditor &editor, int count) override
    {
        m_lines.clear();
        StringGrid *grid = editor.StringGrid1;
        if (!docwindow::readLines(&editor, grid, count,
                                  [&](int row) { m_lines << m_setup.read(grid->lines(), row, editor); }))
            return DocumentOutcome::refusal({});
        if (!m_setup.refusal)
            return {true, {}};
        return m_setup.refusal(header(editor), m_lines);
    }

    DocumentOutcome store(DocumentEditor &editor, QString *number) override
    {
        Options options;
        editor.fillSaveOptions(TypedRef(options));
        try {
            m_saved = m_setup.save(editor.m_db, header(editor), m_lines, options);
        } catch (const NotANumber &e) {
            msgbox::error(&editor, e.message());
            return DocumentOutcome::refusal({});
        }
        *number = m_saved.*m_setup.number;
        return m_saved.outcome;
    }

    void showSaved(DocumentEditor &editor) override
    {
        // A save that hands back no lines leaves the grid as it is.
        if constexpr (requires(const Saved &saved) { saved.lines; }) {
            const typename Setup::Cells &cells = m_setup.savedCells ? m_setup.savedCells : m_setup.cells;
            switch (m_setup.afterSave) {
            case Setup::AfterSave::Shown: editor.showLines(m_saved.lines, cells, m_setup.savedRows); break;
            case Setup::AfterSave::WrittenInPlace:
                editor.StringGrid1->changeLines([&](GridLines &grid) {
                    for (int i = 0; i < m_saved.lines.size(); ++i)
                        grid.writeRow(i + 1, cells(m_saved.lines[i]));
                });
                break;
            case Setup::AfterSave::Kept: break;
            }
        }
        editor.draftSaved(TypedRef(m_saved));
    }

    void showPicked(DocumentEditor &editor, const PickedDraft &picked) override
    {
        editor.showLines(picked.content<Content>().lines, m_setup.cells, m_setup.pickedRows);
    }

    bool preview(int item, const report::ReportData &data, QWidget *parent) const override
    {
        if (!m_setup.preview)
            return false;
        m_setup.preview(item, data, parent);
        return true;
    }

private:
    // The window's own members first, then the kind's fields.
    Header header(const DocumentEditor &editor) const
    {
        Header h;
        editor.fillHeader(TypedRef(h));
        editor.readHeader(h);
        return h;
    }

    Setup m_setup;
    QList<Line> m_lines; // read for the save
    Saved m_saved;       // what the last save stored
};

namespace documentparts {

// The kind's lines part, one for each window that opens.
template <class Header, class Line, class Saved, class Content, class Options>
DocumentParts::Lines lines(LinesSetup<Header, Line, Saved, Content, Options> setup)
{
    return [setup = std::move(setup)]() -> std::unique_ptr<DocumentLines> {
        return std::make_unique<LinesOf<Header, Line, Saved, Content, Options>>(setup);
    };
}

// Draft(db).save(header, lines), the usual save.
template <class Draft>
auto savedBy()
{
    return [](Database &db, const auto &header, const auto &lines, const auto &) {
        return Draft(db).save(header, lines);
    };
}

// Print(data).preview(parent), for a print of one layout.
template <class Print>
auto previewedBy()
{
    return [](int, const report::ReportData &data, QWidget *parent) { Print(data).preview(parent); };
}

} // namespace documentparts
