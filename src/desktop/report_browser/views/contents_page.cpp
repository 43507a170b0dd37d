// The table of contents: its lines are made from the active chapter groups and modules when the contents
// are formatted, and their page numbers are brought up to date whenever a contents page is built.

#include "pgrview/item_reading.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_page.h"
#include "qvx/t/markup.h"
#include "qvx/t/page_layout.h"
#include "qvx/t/print.h"

namespace {

/// Page flag of the page layout: the contents show page numbers.
constexpr int contents_page_numbers = 0x4;
/// Frame flag of the page layout whose frame takes a further column.
constexpr int wide_frame = 0x2;
/// A contents line shorter than this carries no page number.
constexpr int shortest_numbered_line = 20;
// Width of the " %5d" format: one blank and five digits. contentsDotWidth leaves this room at the
// line end and withPageNumber cuts the same width off, so the three must change together.
constexpr int number_width = 6;
const QString level_indent = QStringLiteral("   ");

/// An entry of the contents: a chapter group or a module, with its active pages in tree order.
struct ContentsEntry {
    RpqNode* node = nullptr;
    // Filled for modules only; a chapter group keeps it empty.
    std::vector<RpqNode*> pages;
};

// Counts the steps up from the page to its entry: a direct child gives 1, the entry itself 0. If
// the entry is not above the page, the count runs to the root.
int depthBelow(const RpqNode* page, const RpqNode* entry) {
    int depth = 0;
    for (const RpqNode* node = page; node && node != entry; node = node->parent) ++depth;
    return depth;
}

// Building the lines and renumbering them both walk this list, so its order and its filters decide
// which line belongs to which page. Without a document it is empty.
std::vector<ContentsEntry> contentsEntries(const PgrDoc* document) {
    std::vector<ContentsEntry> entries;
    if (!document) return entries;
    for (RpqNode* node : document->rpqModel()->flatNodes()) {
        // The contents node is left out, so the contents do not list themselves.
        if (!node->is(RpqFlag::chapterGroup | RpqFlag::module) || node->is(RpqFlag::contents)) continue;
        if (!node->is(RpqFlag::active) || !node->firstEntry()) continue;
        ContentsEntry entry{node, {}};
        if (node->is(RpqFlag::module))
            for (RpqNode* page = node->firstEntry(); page; page = page->nextEntry())
                if (page->is(RpqFlag::active)) entry.pages.push_back(page);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Takes what follows the first " : " of the displayed text: "2 : Results" has it at position 1, so
// the title starts at position 4 and is "Results". Without it, or with nothing before it, the
// module's name is used.
QString moduleTitle(const RpqNode& module) {
    const int separator = module.displayText().indexOf(QStringLiteral(" : "));
    return separator > 0 ? module.displayText().mid(separator + 3) : module.name;
}

RpqLine contentsLine(int code, const QString& text) {
    RpqLine line;
    line.kind = RpqKind::text;
    line.code = code;
    line.text = text;
    return line;
}

// Overwrites the last six characters, so the title and its dots stay and the length is kept for
// numbers of up to five digits.
QString withPageNumber(const QString& text, int number) {
    return text.left(text.size() - number_width) + QString::asprintf(" %5d", number);
}

}  // namespace

bool RpqPage::contentsHavePageNumbers() const {
    return print_ && print_->pageLayout() && (print_->pageLayout()->getPageFlag() & contents_page_numbers);
}

// With 80 columns the title and dots fill 74, and the number brings the line to 80; a wide frame
// gives 73 and 79.
int RpqPage::contentsDotWidth() const {
    const bool wide = print_ && print_->pageLayout() && (print_->pageLayout()->getFrameFlag() & wide_frame);
    return metrics_.columns - (wide ? 7 : 6);
}

void RpqPage::buildContents(RpqNode* contents) {
    if (contents->lines) {
        // The cached pages are dropped while the old lines still exist; a first build has no lines
        // and skips this.
        if (document_) document_->clearAllCachedPages();
        contents->lines->clear();
    } else {
        contents->lines = std::make_unique<RpqLineList>();
    }
    RpqLineList& list = *contents->lines;
    // These two opening lines are the ones updateContentsPageNumbers skips first.
    list.appendText(contentsLine(PageLineCode::heading, contents->displayText()));
    list.appendText(contentsLine(PageLineCode::blank, QString()));
    setHeader(contents, nullptr);
    const bool numbered = contentsHavePageNumbers();
    const int dotted = contentsDotWidth();
    QString indent;
    for (const ContentsEntry& entry : contentsEntries(document_)) {
        // A blank line and a heading open the block of a group or a module alike; the renumbering
        // counts on these two lines.
        list.appendText(contentsLine(PageLineCode::blank, QString()));
        if (entry.node->is(RpqFlag::chapterGroup)) {
            list.appendText(contentsLine(PageLineCode::heading, entry.node->displayText()));
            // The indent stays for the modules that follow; those listed before the first chapter
            // group start at the left margin.
            indent = level_indent;
            continue;
        }
        list.appendText(contentsLine(PageLineCode::heading, indent + moduleTitle(*entry.node)));
        for (RpqNode* page : entry.pages) {
            QString text = indent + level_indent.repeated(depthBelow(page, entry.node)) + page->displayText();
            if (numbered) {
                text += QLatin1Char(' ');
                // The cut keeps a long title within the dotted width, and the dots fill what a
                // short one leaves: with 74 columns, 11 characters of indent, title and blank get
                // 63 dots.
                text = text.left(qvx_t_wholeCharacterCut(text, dotted)).leftJustified(dotted, QLatin1Char('.'));
                text += QString::asprintf(" %5d", printedPage(page->startPage));
            }
            list.appendText(contentsLine(PageLineCode::blank, text));
        }
    }
}

void RpqPage::updateContentsPageNumbers(RpqNode* contents) {
    if (!contentsHavePageNumbers() || !contents->lines) return;
    setHeader(contents, nullptr);
    auto& lines = contents->lines->lines;
    auto line = lines.begin();
    // Stops at the end of the list, so a list with fewer lines than expected is not overrun.
    const auto skip = [&](int count) {
        for (; count > 0 && line != lines.end(); --count) ++line;
    };
    skip(2);
    for (const ContentsEntry& entry : contentsEntries(document_)) {
        skip(2);
        if (entry.node->is(RpqFlag::chapterGroup)) continue;
        for (RpqNode* page : entry.pages) {
            // The tree may by now have more active pages than the list has lines; the rest then go
            // without an update.
            if (line == lines.end()) return;
            const int length = line->text.size();
            if (length > shortest_numbered_line && length <= metrics_.columns) {
                line->text = withPageNumber(line->text, printedPage(page->startPage));
                ++line;
            }
        }
    }
}
