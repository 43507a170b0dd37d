/*
 * Numbers the pages of a report by walking its nodes in order and starting each where the one
 * before it ended. Nodes from `from` up to and including `to` are laid out again; the other active
 * ones keep their page span and are merely moved, while inactive ones take no page. On the way the
 * current page is found again through the anchor line.
 */
#include "pgrview/pagination.h"

#include <algorithm>

#include "pgrview/rpq_page.h"

namespace {

/// Moves the start pages of the node's active pages so that the first one starts at `start`.
void movePages(RpqNode& node, int start) {
    // The first active page sets the shift for all that follow: pages starting at 4, 4 and 6 moved
    // to 7 become 7, 7 and 9.
    int shift = 0;
    bool first = true;
    for (RpqNode* page = node.firstEntry(); page; page = page->nextEntry()) {
        if (!page->is(RpqFlag::active)) continue;
        if (first) shift = start - page->startPage;
        first = false;
        page->startPage += shift;
    }
}

bool showsLine(const std::vector<RpqPageLine>& lines, const RpqLine* line) {
    return std::any_of(lines.begin(), lines.end(), [line](const RpqPageLine& each) { return each.source == line; });
}

}  // namespace

Pagination repaginate(const std::vector<RpqNode*>& nodes, RpqPage& page, RpqNode* from, RpqNode* to,
                      int displayFlags, bool processEvents, int currentPage, const RpqLine* anchor) {
    Pagination result{0, currentPage};
    const bool fromStart = !from || from->is(RpqFlag::chapterGroup);
    bool formatting = fromStart;
    int start = 1;
    for (RpqNode* node : nodes) {
        const bool reached = !fromStart && node == from;
        if (reached) {
            formatting = true;
            if (node != nodes.front()) start = node->startPage;
        }
        // The old start and span are needed after both are overwritten, since `currentPage` still
        // counts in the old numbering.
        const int oldStart = node->startPage;
        const int oldSpan = node->pageSpan;
        node->startPage = start;
        int end = start;
        if (node->is(RpqFlag::active)) {
            end = start + oldSpan;
            if (formatting) {
                end = page.layout(node, 0, displayFlags, processEvents) + 1;
            } else if (start != oldStart) {
                movePages(*node, start);
            }
        }
        node->pageSpan = end - start;
        // An old start of 5 and span of 3 cover the pages 5 to 7. If the anchor is not found on
        // the new pages, the node's first page is taken.
        if (anchor && currentPage >= oldStart && currentPage < oldStart + oldSpan) {
            result.currentPage = node->startPage;
            for (int number = start; number < end; ++number) {
                page.layout(node, number, displayFlags, false);
                if (showsLine(page.lines(), anchor)) {
                    result.currentPage = number;
                    break;
                }
            }
            anchor = nullptr;
        }
        if (node == to) formatting = false;
        start = end;
    }
    result.pageCount = start - 1;
    result.currentPage = std::min(result.currentPage, result.pageCount);
    return result;
}
