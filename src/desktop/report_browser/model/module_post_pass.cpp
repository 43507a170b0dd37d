// The pass over a module's pages once its records are read: marks, joined and merged lines, headings and
// picture names.

#include <QRegularExpression>
#include <algorithm>

#include "module_reader.h"
#include "qvx/t/markup.h"

namespace {

/// The longest text a joined or indented line may have.
constexpr int longest_joined_text = 4096;
/// The longest name a picture takes from its heading.
constexpr int longest_picture_name = 120;

using Lines = std::list<RpqLine>;

/// The entries of a module in depth-first order.
std::vector<RpqNode*> pagesOf(RpqNode* module) {
    return rpqFlatten(module);
}

bool isText(const RpqLine& line, int code) {
    return line.kind == RpqKind::text && line.code == code;
}

// Two neighbouring lines with cells of different tables get an empty line of code 0 between them.
// The iterator is set on the new line, so the next round goes on with the second table's first
// line and a table of a single row is parted on both sides.
void separateTables(Lines& lines) {
    for (auto at = lines.begin(); at != lines.end(); ++at) {
        const auto next = std::next(at);
        if (next == lines.end() || !at->cells || !next->cells || at->cells->table == next->cells->table) continue;
        RpqLine empty;
        empty.code = 0;
        at = lines.insert(next, std::move(empty));
    }
}

// Goes by the first three lines: the generated object, a blank conclusion and a block end, in this
// order.
bool isEmptyGeneratedPage(const RpqNode* page) {
    if (!page->is(RpqFlag::generated) || !page->lines || page->lines->count() < 3) return false;
    auto at = page->lines->lines.begin();
    const RpqLine& object = *at++;
    const RpqLine& empty = *at++;
    return object.kind == RpqKind::object && object.code == RpqPageCode::generated &&
           isText(empty, RpqCode::conclusion) && empty.text.trimmed().isEmpty() && isText(*at, RpqCode::blockEnd);
}

/// Where the last "$" of a text stands when it directly follows another "$"; -1 otherwise.
int joinMark(const QString& text) {
    const int last = text.lastIndexOf(QLatin1Char('$'));
    // The position is that of the first of the two signs, so that cutting there drops both: "ab
    // $$" gives 3 and leaves "ab ". Text behind the signs is lost with them.
    return last > 0 && text[last - 1] == QLatin1Char('$') ? last - 1 : -1;
}

// A conclusion with a "$$" mark takes in the conclusion after it, again and again while the joined
// text still holds a mark: "A $$", "  B $$" and "C" become "A B $$", then "A B C". Each round
// erases a line or leaves the loop, so it ends.
void joinContinuedConclusions(Lines& lines) {
    for (auto at = lines.begin(); at != lines.end(); ++at) {
        if (!isText(*at, RpqCode::conclusion) || at->high != 0) continue;
        for (int mark = joinMark(at->text); mark >= 0; mark = joinMark(at->text)) {
            const auto next = std::next(at);
            if (next == lines.end() || !isText(*next, RpqCode::conclusion)) break;
            const QString head = at->text.left(mark);
            const QString tail = next->text.mid(next->text.indexOf(QRegularExpression(QStringLiteral("\\S"))));
            if (at->text.size() + next->text.size() >= longest_joined_text) break;
            // In a blank line the search finds nothing and gives -1, for which mid returns the
            // whole text; the test keeps those blanks out.
            at->text = head + (next->text.trimmed().isEmpty() ? QString() : tail);
            // With row 0, indentAfterEmptyCells goes by the length of the empty cells' text
            // instead of by column widths.
            at->tableRow = 0;
            lines.erase(next);
        }
    }
}

// A line of code 0 is unfinished: it takes in the text lines after it up to the first with another
// code, and ends as a line of that code. Codes 0, 0, 5 give one line of code 5. If the run of text
// lines ends first, the code stays 0.
void mergeContinuationLines(Lines& lines) {
    for (auto at = lines.begin(); at != lines.end(); ++at) {
        if (!isText(*at, 0)) continue;
        auto next = std::next(at);
        if (next == lines.end() || next->kind != RpqKind::text) {
            // With no text line to follow, the line becomes a plain one only directly behind an
            // empty cell or a message; elsewhere it keeps code 0.
            if (at != lines.begin()) {
                const RpqLine& before = *std::prev(at);
                if (isText(before, RpqCode::emptyCell) || isText(before, RpqCode::message)) at->code = RpqCode::plain;
            }
            continue;
        }
        while (next != lines.end() && next->kind == RpqKind::text) {
            const bool last = next->code != 0;
            // A full line ends as a plain one, and the rest of its text follows on lines of its own.
            if (at->text.size() + next->text.size() >= longest_joined_text) {
                at->code = RpqCode::plain;
                break;
            }
            at->text += next->text;
            // The highest value of the joined lines is kept, while code and sub are those of the
            // last one; cells and table row stay those of the first.
            at->high = std::max(at->high, next->high);
            at->code = next->code;
            at->sub = next->sub;
            next = lines.erase(next);
            if (last) break;
        }
        if (at->code == RpqCode::pageBreak && next != lines.end() && isText(*next, RpqCode::plain) &&
            next->text.isEmpty())
            lines.erase(next);
    }
}

// A run of empty cells is replaced by blanks in front of the text line behind it. This has to
// follow the merging, as an unfinished line has its final code only then.
void indentAfterEmptyCells(Lines& lines) {
    for (auto at = lines.begin(); at != lines.end();) {
        if (!isText(*at, RpqCode::emptyCell)) {
            ++at;
            continue;
        }
        auto end = at;
        int count = 0;
        int textLength = 0;
        while (end != lines.end() && isText(*end, RpqCode::emptyCell)) {
            textLength += end->text.size();
            ++count;
            ++end;
        }
        // Without a text line of code 3 to 31 behind it, the run stays as it is. The code 0 line
        // from separateTables also stops it here, so that no blanks pass on to the next table.
        if (end == lines.end() || end->kind != RpqKind::text || end->code < 3 || end->code > 31) {
            at = end;
            continue;
        }
        // The first `count` cells give the width if the line has cells and a table row; otherwise
        // the texts count, so empty cells of 4 and 6 characters give 10 blanks.
        const int width =
            end->cells && end->tableRow >= 1 ? end->cells->widthUpTo(end->tableRow, count) : textLength;
        if (width > 0) end->text = QString(std::min(width, longest_joined_text), QLatin1Char(' ')) + end->text;
        at = lines.erase(at, end);
    }
}

// Sub 0 is an error and sub 1 a warning, each flagged on the reading state, the module and the
// page; other values flag nothing. The page must have lines.
void markMessages(RpqModel& model, RpqNode* module, RpqNode* page) {
    for (const RpqLine& line : page->lines->lines) {
        if (!isText(line, RpqCode::messageLine)) continue;
        if (line.sub == 0) {
            model.reading.flags |= RpqReadState::ErrorsPresent;
            module->flags |= RpqFlag::errors;
            page->flags |= RpqFlag::errors;
        } else if (line.sub == 1) {
            model.reading.flags |= RpqReadState::WarningsPresent;
            module->flags |= RpqFlag::warnings;
            page->flags |= RpqFlag::warnings;
        }
    }
}

// Copies the lines into a new block, so the module's own blocks stay unchanged.
RpqHeading wholeChain(const RpqNode* module) {
    auto chain = std::make_shared<QVector<RpqLine>>();
    for (const RpqHeading& block : module->ownHeadings) *chain += *block;
    return chain;
}

// A first page without a heading gets the module's whole chain, but counts as title lines only as
// many as the next page with a heading does: of a chain of 5 lines, perhaps 2. Other pages without
// one share the module's current heading, which may be null.
void assignHeadings(RpqNode* module, const std::vector<RpqNode*>& pages) {
    if (pages.empty() || module->ownHeadings.empty()) return;
    RpqNode* first = pages.front();
    if (!first->heading) {
        first->heading = wholeChain(module);
        first->titleLineCount = first->heading->size();
        const auto later = std::find_if(pages.begin() + 1, pages.end(), [](RpqNode* page) { return page->heading; });
        if (later != pages.end()) first->titleLineCount = (*later)->titleLineCount;
    }
    for (RpqNode* page : pages) {
        // A block that no line followed heads nothing more.
        if (page->lines) page->lines->headingFromNext.reset();
        if (page->heading) continue;
        page->heading = module->currentHeading;
        page->titleLineCount = page->heading ? page->heading->size() : 0;
    }
}

// Bounded by the heading's size too, since assignHeadings may have taken the title line count from
// another page.
QString headingText(const RpqNode* page) {
    QStringList parts;
    if (page->heading)
        for (int at = 0; at < page->titleLineCount && at < page->heading->size(); ++at)
            parts << page->heading->at(at).text;
    return parts.join(QStringLiteral("  "));
}

}  // namespace

// The node must have a parent. The reader's pointers into the subtree and the picture entries are
// cleared before it is taken out, so that none of them is left pointing to a removed page.
void RpqModuleReader::removeQuietly(RpqNode* node) {
    RpqNode* top = node->topLevel();
    std::vector<RpqNode*> gone = rpqFlatten(node);
    gone.push_back(node);
    for (RpqNode* each : gone) {
        std::erase(top->pictures, each);
        if (each == page) page = nullptr;
        if (each->lines && each->lines.get() == list) list = nullptr;
        if (each->lines && each->lines.get() == inputList) inputList = nullptr;
    }
    node->parent->takeChild(node->row());
    model.dropCaches();
}

void RpqModuleReader::finishPages() {
    std::vector<RpqNode*> pages = pagesOf(module);
    if (!pages.empty() && pages.back()->lines && !pages.back()->lines->empty() &&
        pages.back()->lines->lines.back().kind == RpqKind::lineBreak)
        pages.back()->lines->lines.pop_back();
    if (module->is(RpqFlag::distance))
        for (RpqNode* each : pages) each->flags |= RpqFlag::distance;
    // Pages with children stay, as removing one would take its subtree along.
    for (RpqNode* each : pages)
        if (isEmptyGeneratedPage(each) && each->children.empty()) removeQuietly(each);
    // Collected anew, because the first list still holds the removed pages.
    pages = pagesOf(module);
    for (RpqNode* each : pages) {
        if (!each->lines) continue;
        markMessages(model, module, each);
        joinContinuedConclusions(each->lines->lines);
        mergeContinuationLines(each->lines->lines);
        // After the merging, which would join the empty line between two tables to the next table's first row.
        separateTables(each->lines->lines);
        indentAfterEmptyCells(each->lines->lines);
    }
    // The table's lines come in after the passes above, which therefore neither join nor indent
    // them, but before the line counts are stored.
    flushInputTable();
    // The settings file's line edits refer to the pages as read.
    for (RpqNode* each : pages)
        if (each->lines) each->lines->firstCount = each->lines->count();
    assignHeadings(module, pages);
    // Needs the headings just assigned, and may remove pages, so `pages` must not be used after
    // it.
    namePictures(pages);
}

void RpqModuleReader::namePictures(const std::vector<RpqNode*>& pages) {
    for (RpqNode* picture : pages) {
        if (!picture->is(RpqFlag::picture) || picture->is(RpqFlag::captioned | RpqFlag::image)) continue;
        const QString heading = headingText(picture);
        // The first word of the display text is dropped: "X1 Plan North" gives "Plan North". With
        // the heading "Plan" the picture is then named " North"; a heading at least as long as the
        // text leaves the text whole.
        const QString text = picture->displayText().section(QLatin1Char(' '), 1);
        QString named;
        if (heading.size() < text.size()) {
            named = text.startsWith(heading) ? text.mid(heading.size()) : text;
            if (named.size() > longest_picture_name) named = named.left(qvx_t_wholeCharacterCut(named, longest_picture_name)) + QStringLiteral(" ...");
            picture->setDisplayText(named);
        } else if (!text.isEmpty()) {
            named = text;
            picture->setDisplayText(named);
        }
        RpqNode* before = picture->previousNode();
        if (!before) continue;
        const int lineCount = before->lines ? before->lines->count() : 0;
        // The page before may be the picture's own parent; it goes only when nothing hangs below it.
        if (lineCount <= 2 && before->displayText().isEmpty() && before->children.empty()) {
            removeQuietly(before);
        } else if (named.isEmpty() && !before->displayText().isEmpty()) {
            picture->setDisplayText(before->displayText());
        }
    }
}
