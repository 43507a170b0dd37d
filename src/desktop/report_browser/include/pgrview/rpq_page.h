#pragma once
// The text pages of a report: the lines of one page-bearing node (a module, a chapter group or the table of
// contents) laid out on printer pages. Formatting counts a node's pages and keeps where each page starts;
// building a page lays out that page's lines alone, from its start. Both run the same walk over the report
// lines, so a page built alone holds what formatting put on it.
//
// Vertical positions are millimetres from the top of the page's usable area.

#include <QString>
#include <QStringList>
#include <vector>

#include "pgrview/rpq_node.h"

class PgrDoc;
class QVX_T_Print;

/// The codes of laid-out lines beside the report codes they keep.
namespace PageLineCode {
inline constexpr int separator = -2;  ///< an inserted page break, shown grey and never printed
inline constexpr int picture = -1;
inline constexpr int caption = 0;
inline constexpr int blank = 1;
inline constexpr int heading = 2;
inline constexpr int lowerHeading = 3;
inline constexpr int bold = 4;
inline constexpr int statistics = 34;
inline constexpr int echo = 36;
inline constexpr int error = 37;
inline constexpr int warning = 38;
inline constexpr int legend = 39;
inline constexpr int legendEnd = 40;
/// A table row below spanned cells: 100 + the number of leading cells left blank.
inline constexpr int spannedRow = 100;
}  // namespace PageLineCode

/// One laid-out line.
struct RpqPageLine {
    int code = 0;
    QString text;
    RpqLine* source = nullptr;  ///< the report line; for a picture the object line of the picture page
    double y = 0;               ///< mm from the top of the usable area
    int column = 0;             ///< the column of the report line, without tags, at which a wrapped piece begins
    /// The nearest report line at or before the source, in its list, that has cell definitions; null for none.
    const RpqLine* cellLine = nullptr;
};

/// A piece of a wrapped line still to be placed, and the column of the line (without tags) where it begins.
struct PendingPiece {
    QString text;
    int column = 0;
};

/// What a page takes from the print object.
struct PageMetrics {
    int columns = 80;
    int linesPerPage = 66;
    double usableTop = 0;
    double usableHeight = 0;
    double usableWidth = 0;
    double lineHeight = 0;
};

/// Whether `c` separates the words of a report line: a blank or a tab, which a page shows as a blank.
bool rpqIsBlank(QChar c);

/// A piece of a wrapped line and where the next piece begins.
struct WrapPiece {
    QString text;
    int next = 0;
};
/// The piece of `text` from `position` that fits `width` columns: up to the last blank or tab within them
/// (which is dropped), the rest of the text when it fits, else exactly `width` characters, one
/// fewer where the cut would fall inside a character written as two UTF-16 units.
WrapPiece wrapText(const QString& text, int position, int width);
/// The page-break marker of a page of `columns`: the translated "New Page" between hyphens.
QString pageBreakSeparator(int columns);

class RpqPage {
  public:
    /// An empty page object; metrics from the print object, which may be null (the metrics are then set).
    RpqPage(PgrDoc* document, QVX_T_Print* print);

    /// Page 0 formats `chapter` and answers its last page number; page n > 0 lays page n out and answers n.
    /// A null chapter, or the page already held, answers 0 and changes nothing. With `processEvents` the
    /// application handles its pending events before each report line.
    int layout(RpqNode* chapter, int page, int displayFlags, bool processEvents);
    /// The page head of the chapter's page that `pageNode` begins (the contents' head without one). A `block`
    /// that the report started amid the page node's lines before the page heads it in place of the node's own.
    void setHeader(RpqNode* chapter, RpqNode* pageNode, const RpqHeading& block = {});
    /// Gives the head lines, program line and date to the shared print object again.
    void applyHeader();
    /// Whether a block of `count` lines from `y` must go to a new page; a block of more than 20 never moves.
    bool breaksBlock(double y, int count) const;
    /// Whether a picture of `height`, with a caption line below it when `captioned`, fits at `y`; anything fits at
    /// the top, a page without frame only there.
    bool fits(const RpqNode& picturePage, double y, double height, bool captioned) const;
    /// Adds a report line of `code` at `y` (its first piece when it wraps), or a piece of one that begins at
    /// `column`; the next position.
    double addLine(double y, const QString& text, int code, int sub, int high, RpqLineRef source, int column = 0);
    double addPictureLine(double y, double height, RpqLineRef source);
    /// Adds up to `count` blank lines that fit, none on a page without lines; the next position.
    double addBlankLines(int count, double y, RpqLineRef source);

    const std::vector<RpqPageLine>& lines() const { return lines_; }
    int pageNumber() const { return pageNumber_; }
    /// Marks the page object as holding no page.
    void invalidate() { pageNumber_ = 0; }
    int useCount() const { return useCount_; }
    void countUse() { ++useCount_; }
    const PageMetrics& metrics() const { return metrics_; }
    /// Metrics for a page object without print object.
    void setMetrics(const PageMetrics& metrics) { metrics_ = metrics; }
    const std::vector<PendingPiece>& continuation() const { return continuation_; }
    const QStringList& headingLines() const { return headingLines_; }
    const QString& dateText() const { return dateText_; }
    const QString& programLine() const { return programLine_; }

  private:
    class Walk;
    friend class Walk;

    void readMetrics();
    /// A laid-out line from the report line `source`.
    RpqPageLine pageLine(int code, const QString& text, RpqLineRef source, double y, int column = 0);
    /// The nearest line at or before `at`, in its list, that has cell definitions; null for none.
    const RpqLine* nearestWithCells(RpqLineRef at);
    void setHeaderLines(RpqNode* chapter, RpqNode* pageNode, const RpqHeading& block);
    void addHeaderLine(const QString& text);
    /// The table of contents' lines, made anew, and their page numbers brought up to date.
    void buildContents(RpqNode* contents);
    void updateContentsPageNumbers(RpqNode* contents);
    bool contentsHavePageNumbers() const;
    int contentsDotWidth() const;
    /// The page layout's printed number of page `index`.
    int printedPage(int index) const;

    PgrDoc* document_;
    QVX_T_Print* print_;
    std::vector<RpqPageLine> lines_;
    /// The last line asked about and its nearest line with cell definitions, while a layout runs.
    RpqLineRef cellsKnownAt_;
    const RpqLine* cellsKnown_ = nullptr;
    int useCount_ = 0;
    int pageNumber_ = 0;
    PageMetrics metrics_;
    std::vector<PendingPiece> continuation_;
    QStringList headingLines_;
    QString dateText_;
    QString programLine_;
};
