// Copying the selected text of the text pages, and the ready-made selections: all, a page, a caption's or a
// module's section, a column of a table.

#include <algorithm>

#include "pgrview/item_reading.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_view.h"
#include "pgrview/text_copy.h"
#include "qvx/qt/table_widget.h"
#include "qvx/t/markup.h"
#include "qvx/t/print.h"

namespace {

/// The code of the line that ends a table block.
constexpr int block_end_code = 43;
/// A selection that is being dragged, finished or a word.
constexpr int selecting = 2;
constexpr int finished_selection = 3;

}  // namespace

int RpqView::pageLineCount() const { return print_ ? print_->linesPerPage(true) : 0; }

std::optional<QString> RpqView::selectedText(bool spreadsheet) const {
    // The test lets through a drag, a finished selection and a selected word, whose mode is higher
    // still in rpq_interaction.cpp.
    if (selectionMode_ < selecting || !selectionStart_.valid || !selectionEnd_.valid) return std::nullopt;
    const int width = print_ ? print_->columnsPerPage(true) : 80;
    const ColumnRange columns = copiedColumns(selectionStart_.column, selectionEnd_.column, width);
    QStringList lines;
    for (int number = selectionStart_.page; number <= selectionEnd_.page; ++number) {
        RpqNode* chapter = chapterOfPage(number);
        if (!chapter) break;
        // A selection holds only pages, lines and columns, so each of its pages is laid out again
        // here to get at the text.
        RpqPage page(document_, print_);
        page.layout(chapter, number, displayFlags_, false);
        const auto& laidOut = page.lines();
        const int first = number == selectionStart_.page ? std::max(selectionStart_.line, 0) : 0;
        const int last = number == selectionEnd_.page ? selectionEnd_.line : static_cast<int>(laidOut.size()) - 1;
        // The second bound matters because the ready-made selections end at `pageLineCount()`,
        // which may lie past the last line of a page.
        for (int at = first; at <= last && at < static_cast<int>(laidOut.size()); ++at) {
            const RpqPageLine& line = laidOut[at];
            if (line.code == PageLineCode::picture) continue;
            if (line.code == PageLineCode::separator) {
                if (!spreadsheet) lines << QStringLiteral("\f");
                continue;
            }
            // Tags go before the cut, since the columns count the characters that are seen.
            const QString text = qvx_t_removeTags(line.text);
            lines << (columns.whole ? text : rpqMidWhole(text, columns.first, columns.end));
        }
    }
    if (lines.isEmpty()) return std::nullopt;
    if (spreadsheet) lines = spreadsheetLines(lines, qvx_qt_decimalPoint().at(0));
    QString text;
    for (const QString& line : lines) text += line + QLatin1Char('\n');
    // Removes the line feed after the last line; the list is not empty here, so there is one.
    text.chop(1);
    return text;
}

void RpqView::selectRange(const TextPosition& start, const TextPosition& end) {
    setSelection(start, end, finished_selection);
    viewport()->update();
    emit signalUpdateGUI();
}

void RpqView::selectAll() {
    selectRange({1, 0, -1, true}, {std::max(pageCount_, 1), pageLineCount(), -1, true});
}

// A page number of zero or less stands for the current page.
void RpqView::selectPage(int page) {
    const int number = page > 0 ? page : currentPage_;
    selectRange({number, 0, -1, true}, {number, pageLineCount(), -1, true});
}

// Selects from the start of the entry under the cursor to the line before the next active entry,
// passing over inactive ones. If none follows, the selection runs to the end of the report.
void RpqView::selectSection(bool module) {
    RpqNode* entry = nodeAt(cursor_);
    if (entry && module) entry = entry->module();
    if (!entry || !document_ || !document_->rpqModel()) return;
    const RpqModel& model = *document_->rpqModel();
    const std::vector<RpqNode*>& order = !module && entry->is(RpqFlag::page) ? model.flatNodes() : model.moduleList();
    auto at = std::find(order.begin(), order.end(), entry);
    RpqNode* next = nullptr;
    if (at != order.end())
        for (++at; at != order.end() && *at && !next; ++at)
            if ((*at)->is(RpqFlag::active)) next = *at;
    TextPosition end{std::max(pageCount_, 1), pageLineCount(), -1, true};
    if (next)
        end = next->startLine - 1 >= 0 ? TextPosition{next->startPage, next->startLine - 1, -1, true}
                                      : TextPosition{next->startPage - 1, pageLineCount(), -1, true};
    selectRange({entry->startPage, entry->startLine, -1, true}, end);
}

// Takes the columns of the word under the cursor and runs down, over page ends if need be, to the
// line before the next end of a table block. A word of five characters at column 12 gives the
// columns 12 to 17.
void RpqView::selectColumn() {
    if (!cursor_.valid || cursor_.page < 1 || cursor_.line < 0 || cursor_.column < 0 || !chapterOfPage(cursor_.page))
        return;
    const RpqPageLine* line = lineRecord(cursor_.page, cursor_.line);
    if (!line || line->code <= 0) return;
    QString word;
    const int column = wordAt(word, qvx_t_removeTags(line->text));
    if (column < 0 || word.isEmpty()) return;
    // This end past the last page stands when no block end follows the cursor.
    TextPosition end{pageCount_ + 1, 0, column + static_cast<int>(word.size()), true};
    for (int page = cursor_.page; page <= pageCount_; ++page) {
        const auto& lines = pageLines(page);
        const int from = page == cursor_.page ? cursor_.line + 1 : 0;
        // The start is held within the list, as the cursor may be on the last line and the search
        // begins one below it.
        const auto stop = std::find_if(lines.begin() + std::min(from, static_cast<int>(lines.size())), lines.end(),
                                       [](const RpqPageLine& each) { return each.code == block_end_code; });
        if (stop == lines.end()) continue;
        const int index = static_cast<int>(stop - lines.begin());
        // A block end on the first line of page 4 puts the end of the selection at the bottom of
        // page 3.
        end.page = index > 0 ? page : page - 1;
        end.line = index > 0 ? index - 1 : pageLineCount();
        break;
    }
    selectRange({cursor_.page, cursor_.line, column, true}, end);
}
