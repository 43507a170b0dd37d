#pragma once
// A report in memory: the nodes of the report tree (the root, chapter groups, modules, text and picture pages),
// the text lines of a page, the table cell definitions that lines refer to, and the picture primitives.

#include <QImage>
#include <QString>
#include <QVector>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class RpqFile;
class RpqNode;

/// The bits of a node's flags.
namespace RpqFlag {
inline constexpr unsigned active = 0x1;          ///< active in the full tree
inline constexpr unsigned pictureActive = 0x2;   ///< active in the picture tree
inline constexpr unsigned expanded = 0x4;        ///< expanded in the full tree
inline constexpr unsigned chapterGroup = 0x20;   ///< made by a "[CHAPTER]" control record
inline constexpr unsigned module = 0x40;
inline constexpr unsigned page = 0x80;
inline constexpr unsigned picture = 0x200;       ///< has a size in mm
inline constexpr unsigned includedText = 0x400;  ///< an included file that is text, or missing
inline constexpr unsigned image = 0x800;         ///< shows an image file
inline constexpr unsigned contents = 0x1000;     ///< table of contents
inline constexpr unsigned userPicture = 0x2000;
inline constexpr unsigned noFrame = 0x4000;
inline constexpr unsigned warnings = 0x8000;
inline constexpr unsigned errors = 0x10000;
inline constexpr unsigned inputData = 0x20000;
inline constexpr unsigned generated = 0x40000;   ///< "Errors/Warnings", comment, introduction, conclusion
inline constexpr unsigned userText = 0x80000;
inline constexpr unsigned userRotated = 0x100000;
inline constexpr unsigned turnedToFit = 0x200000;
inline constexpr unsigned settingsMarked = 0x400000;
inline constexpr unsigned captioned = 0x800000;  ///< caption set by a caption primitive
inline constexpr unsigned distance = 0x1000000;  ///< "[DISTANCE]"
inline constexpr unsigned fromImageFile = 0x2000000;
inline constexpr unsigned fromClipboard = 0x4000000;
/// What a new node starts with: active in both trees.
inline constexpr unsigned initial = active | pictureActive;
}  // namespace RpqFlag

/// The kinds of the lines of a page.
namespace RpqKind {
inline constexpr int heading = 'o';
inline constexpr int text = 'p';
inline constexpr int lineBreak = 'r';     ///< page break unless so many lines remain
inline constexpr int percentBreak = 's';  ///< page break unless so much of the page remains
inline constexpr int pendingInput = 'u';  ///< name = value
inline constexpr int pendingText = 'v';
inline constexpr int object = 'w';  ///< refers to a node
}  // namespace RpqKind

/// A table cell definition ("[CELLDEF]", "[CELLCAT]").
struct RpqCellDef {
    int control = 0;  ///< 1, 2 (row span) or 3 (category); 5 a category of a spanned cell
    int width = 0;
    int align = 0;
    int column = 0;
    int row = 0;
    int columnSpan = 0;
    int rowSpan = 0;
    int category = 0;
    int categoryRow = 0;
};

/// The cell definitions of one table row, shared by the lines of the row.
struct RpqCellRow {
    int table = 0;  ///< which table of the module the row belongs to
    std::vector<RpqCellDef> cells;

    /// The width of row `row` (99 counts as 1): the sum of the widths of its cells.
    int rowWidth(int row) const;
    /// The widths of the cells of row `row` whose column is at most `column`.
    int widthUpTo(int row, int column) const;
    /// The widths of `count` consecutive cells from cell `first`.
    int spannedWidth(int first, int count) const;
};

/// A word mark on a line.
struct RpqMark {
    int start = 0;
    int length = 0;
};

/// One line of a page.
struct RpqLine;
/// Heading lines ("[KOPF]"), shared by the pages of a module.
using RpqHeading = std::shared_ptr<const QVector<RpqLine>>;

struct RpqLine {
    int kind = RpqKind::text;
    int code = 0;
    int sub = 0;
    int high = 0;  ///< the line's marks: 0x1 bold, 0x4 wrap, 0x8 inserted, 0x10 removed, 0x20 template edit
    int tableRow = 0;
    QString text;
    std::shared_ptr<const RpqCellRow> cells;
    RpqNode* node = nullptr;  ///< the node of an object line
    std::vector<RpqMark> marks;
    /// The heading block that heads the pages from this line on, where the report starts one amid a page's lines.
    RpqHeading headingFrom;

    bool isBreak() const { return kind == RpqKind::lineBreak || kind == RpqKind::percentBreak; }
};

/// The lines of a page, in order.
class RpqLineList {
  public:
    using iterator = std::list<RpqLine>::iterator;

    std::list<RpqLine> lines;
    int firstCount = 0;          ///< the count when the settings were last applied
    int defaultEqualsPos = -1;   ///< where "=" stands in pending input lines that have none
    /// While the list is read: a heading block that the next line appended begins.
    RpqHeading headingFromNext;

    int count() const { return static_cast<int>(lines.size()); }
    bool empty() const { return lines.empty(); }
    /// Appends a line, or inserts it after `after`; the new line.
    iterator appendText(RpqLine line);
    iterator insertAfter(iterator after, RpqLine line);
    /// Appends a page-break control line of `kind` ('r' or 's') with `code`.
    iterator appendControl(int kind, int code);
    /// Appends the object line of `node` with `code`.
    iterator appendObject(RpqNode* node, int code);
    /// Ends the block of lines with a block-end line (code 43) behind the last line that is no page break, when
    /// the list has more than `minLines` lines and does not end with a page-break or block-end text line.
    void closeBlock(int minLines);
    /// Removes the line; its successor.
    iterator remove(iterator line);
    void clear() { lines.clear(); }
};

/// A line of a page node's list; empty without a node.
struct RpqLineRef {
    RpqNode* node = nullptr;
    RpqLineList::iterator line;

    bool valid() const { return node != nullptr; }
    RpqLine& operator*() const { return *line; }
    RpqLine* operator->() const { return &*line; }
    bool operator==(const RpqLineRef& other) const {
        return node == other.node && (!node || line == other.line);
    }
};

/// Where a laid-out page of a page-bearing node begins.
struct RpqPageStart {
    RpqLineRef firstLine;
    RpqLineRef lastHeading;  ///< the heading line before the first line, repeated at the page's top
    RpqNode* pageNode = nullptr;
    int continuation = -1;  ///< the wrapped piece of the first line the page resumes with; -1 a fresh line
    RpqHeading heading;     ///< a block begun amid the page node's lines that heads the page; null for the node's own
};

/// One picture primitive as the reader delivers it.
struct RpqPrimitive {
    int kind = 0;
    int value = 0;
    std::vector<int> integers;
    std::vector<float> points;  ///< x, y, z for each point

    /// Its bytes in a picture's primitive buffer.
    int bytes() const;
};

/// A number of the report files and nodes that no other made in this run has, by which one is told apart from
/// another made later in its place in memory.
std::uint64_t rpqNextSerial();

/// A node of the report tree.
class RpqNode {
  public:
    RpqNode() = default;
    RpqNode(const RpqNode&) = delete;
    RpqNode& operator=(const RpqNode&) = delete;
    ~RpqNode();

    const std::uint64_t serial = rpqNextSerial();
    int position = 0;  ///< reader position of the first record
    int sequence = 0;  ///< module: directory entry; picture: module's + clears before it
    unsigned flags = RpqFlag::initial;
    int titleLineCount = 0;
    int textRotation = 0;
    int graphicRotation = 0;
    int pictureAlign = 16;
    // Layout: a page-bearing node's first page, page count and page starts; a page node's page and line.
    int startLine = 0;
    int startPage = 0;
    int pageSpan = 0;
    /// A picture page's place in a row of side-by-side pictures: 0 alone, 1 the first, 2, 3 ... the others.
    int rowColumn = 0;
    std::vector<RpqPageStart> pageStarts;
    int pageOffset = -99999;
    int pageLayout = -99999;
    int scale = -1;  ///< per mille; 0 or less unscaled
    int pictureNumber = 0;
    int pageStyle = 94;
    int fontState = 0;
    int version[3] = {};  ///< suite year, major, minor
    int programValue = 0;
    int width = 0;  ///< picture size in mm
    int height = 0;
    int pageWidth = 210;  ///< paper size in mm
    int pageHeight = 297;
    std::vector<RpqPrimitive> primitives;
    std::unique_ptr<QImage> image;
    RpqHeading heading;                ///< the heading block shown above this node's pages
    std::vector<RpqHeading> ownHeadings;  ///< a module's heading blocks in order
    RpqHeading currentHeading;         ///< a module's latest block
    std::unique_ptr<RpqLineList> lines;
    RpqFile* file = nullptr;
    QString moduleName;  ///< "[MODUL]"
    QString secondText;  ///< "[PROG]"
    QString name;
    QString date;
    QString pageString;  ///< "[PAGESTR]"
    std::vector<std::unique_ptr<RpqNode>> children;
    std::vector<RpqNode*> pictures;  ///< not owned
    RpqNode* parent = nullptr;

    const QString& displayText() const { return display_; }
    /// Sets the text shown in the tree, white space simplified and markup tags removed.
    void setDisplayText(const QString& text);
    /// The tree text of a module: its program word, with " : " and the simplified second text when given.
    void setModuleText(const QString& title, const QString& second = QString());

    /// The node's position among its parent's children; -1 without parent.
    int row() const;
    /// The child's position; -1 when it is none.
    int rowOf(const RpqNode* child) const;
    /// Takes the child out of the tree; its owner.
    std::unique_ptr<RpqNode> takeChild(int index);
    /// A new child at `index` (appended when negative).
    RpqNode* newChild(int index = -1);
    /// Adopts the node at `index` (appended when negative).
    RpqNode* insertChild(std::unique_ptr<RpqNode> child, int index = -1);

    /// The nearest module among the node and its ancestors.
    RpqNode* module();
    /// The first entry of a module, or of the first module of a chapter group.
    RpqNode* firstEntry();
    /// The next node depth first within the same module; null at its end.
    RpqNode* nextEntry();
    /// The next node at module level in document order.
    RpqNode* nextModule();
    /// The sibling before this one, or that sibling's last child when it has children; for a first child its
    /// parent when that is a page, else null.
    RpqNode* previousNode();
    /// The ancestor directly below the root; the node itself when its parent is the root.
    RpqNode* topLevel();
    /// The last node of the subtree in depth-first order.
    RpqNode* lastDescendant();

    bool is(unsigned flag) const { return (flags & flag) != 0; }

  private:
    QString display_;
};

/// Every node below `root`, depth first.
std::vector<RpqNode*> rpqFlatten(RpqNode* root);
