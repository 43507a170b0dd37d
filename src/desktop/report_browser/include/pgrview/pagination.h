#pragma once
// Re-pagination of a report's text pages: every page-bearing node gets its first page and page count anew,
// formatting only the nodes from `from` to `to` and moving the pages of the others.

#include <vector>

class RpqNode;
class RpqPage;
struct RpqLine;

struct Pagination {
    int pageCount = 0;
    /// The page that now shows the anchor line; the old current page without an anchor.
    int currentPage = 0;
};

/// Formats the page-bearing `nodes` (in document order) with `page`, from `from` (all when null or a chapter
/// group) up to and including `to` (to the end when null); the others keep their page counts and are moved.
/// `anchor`, a line of the current page, picks the page that shows it afterwards.
Pagination repaginate(const std::vector<RpqNode*>& nodes, RpqPage& page, RpqNode* from, RpqNode* to,
                      int displayFlags, bool processEvents, int currentPage, const RpqLine* anchor);
