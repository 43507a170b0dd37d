/*
 * Holds the report tree and the line and cell data that go with it. Each node owns its children
 * and points back to its parent; the root is the node without one, and many walks stop just below
 * it. Navigation steps between entries, modules and pages by flags and sibling rows, with null for
 * no further node. The functions change the tree alone and tell no model, so a caller with a model
 * has to send the row signals itself.
 */
#include "pgrview/rpq_node.h"

#include <algorithm>

#include "qvx/t/markup.h"

namespace {

/// The row that a definition of row 99 counts as.
constexpr int any_row = 99;

// Row 99 is counted as row 1, so cells of both add up: widths 10 in row 1 and 5 in row 99 give 15
// for either.
int countedRow(int row) {
    return row == any_row ? 1 : row;
}

void appendSubtree(RpqNode* node, std::vector<RpqNode*>& list) {
    for (const auto& child : node->children) {
        list.push_back(child.get());
        appendSubtree(child.get(), list);
    }
}

}  // namespace

int RpqCellRow::rowWidth(int row) const {
    int width = 0;
    for (const RpqCellDef& cell : cells)
        if (countedRow(cell.row) == countedRow(row)) width += cell.width;
    return width;
}

// The given column is included in the sum.
int RpqCellRow::widthUpTo(int row, int column) const {
    int width = 0;
    for (const RpqCellDef& cell : cells)
        if (countedRow(cell.row) == countedRow(row) && cell.column <= column) width += cell.width;
    return width;
}

// Here first is an index into cells, not a column. The sum ends early at the end of the list or
// where the row number changes; rows are compared as stored, so 99 and 1 don't run together. A
// start past the end gives 0.
int RpqCellRow::spannedWidth(int first, int count) const {
    int width = 0;
    const int row = first < static_cast<int>(cells.size()) ? cells[first].row : 0;
    for (int at = first; at < static_cast<int>(cells.size()) && at < first + count && cells[at].row == row; ++at)
        width += cells[at].width;
    return width;
}

// A pending heading goes to the first line appended after it was set and is then cleared, so no
// second line receives it.
RpqLineList::iterator RpqLineList::appendText(RpqLine line) {
    if (headingFromNext) line.headingFrom = std::move(headingFromNext);
    headingFromNext.reset();
    return lines.insert(lines.end(), std::move(line));
}

// The iterator must point at a line, not at the end. A pending heading is left for the next
// appended line.
RpqLineList::iterator RpqLineList::insertAfter(iterator after, RpqLine line) {
    return lines.insert(std::next(after), std::move(line));
}

RpqLineList::iterator RpqLineList::appendControl(int kind, int code) {
    RpqLine line;
    line.kind = kind;
    line.code = code;
    return appendText(std::move(line));
}

RpqLineList::iterator RpqLineList::appendObject(RpqNode* node, int code) {
    RpqLine line;
    line.kind = RpqKind::object;
    line.code = code;
    line.node = node;
    return appendText(std::move(line));
}

// Puts a block end behind the last line that isn't a break, so trailing breaks stay after it:
// text, break, break becomes text, end, break, break. Nothing is added if the list is too short,
// already ends in a page break or block end, or if the way back meets a break of code 0 or the
// first line is itself a break.
void RpqLineList::closeBlock(int minLines) {
    constexpr int page_break_code = 2;
    constexpr int block_end_code = 43;
    if (count() <= minLines) return;
    auto at = std::prev(lines.end());
    if (at->kind == RpqKind::text && (at->code == page_break_code || at->code == block_end_code)) return;
    while (at->isBreak()) {
        if (at->code == 0 || at == lines.begin()) return;
        --at;
    }
    if (at->kind == RpqKind::text && at->code == block_end_code) return;
    RpqLine end;
    end.code = block_end_code;
    insertAfter(at, std::move(end));
}

RpqLineList::iterator RpqLineList::remove(iterator line) {
    return lines.erase(line);
}

// Counts 4 bytes per integer, 12 per full group of three point values and 8 for the head: 2
// integers and 9 values give 8 + 36 + 8 = 52. An incomplete group adds nothing.
int RpqPrimitive::bytes() const {
    constexpr int head_bytes = 8;
    return static_cast<int>(integers.size()) * 4 + static_cast<int>(points.size() / 3) * 12 + head_bytes;
}

RpqNode* RpqNode::newChild(int index) {
    return insertChild(std::make_unique<RpqNode>(), index);
}

RpqNode::~RpqNode() = default;

// The first number is 1, which leaves 0 free. The counter isn't synchronized, so calls belong in
// one thread.
std::uint64_t rpqNextSerial() {
    static std::uint64_t counter = 0;
    return ++counter;
}

void RpqNode::setDisplayText(const QString& text) {
    // Whitespace is collapsed last, so gaps left by removed tags shrink too.
    display_ = qvx_t_removeTags(text).simplified();
}

// Keeps just the first word of the title: "GLM Procedure" with "Type  III" becomes "GLM : Type
// III".
void RpqNode::setModuleText(const QString& title, const QString& second) {
    QString text = title.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!second.isEmpty()) text += QStringLiteral(" : ") + second.simplified();
    setDisplayText(text);
}

int RpqNode::row() const {
    return parent ? parent->rowOf(this) : -1;
}

int RpqNode::rowOf(const RpqNode* child) const {
    const auto found =
        std::find_if(children.begin(), children.end(), [child](const auto& each) { return each.get() == child; });
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

// The index must be valid; it isn't checked. The child moves out before its empty slot is erased,
// and without a parent its row is -1.
std::unique_ptr<RpqNode> RpqNode::takeChild(int index) {
    std::unique_ptr<RpqNode> child = std::move(children[index]);
    children.erase(children.begin() + index);
    child->parent = nullptr;
    return child;
}

// A negative index or one past the end appends. The raw pointer is fetched before the move, which
// empties child.
RpqNode* RpqNode::insertChild(std::unique_ptr<RpqNode> child, int index) {
    child->parent = this;
    RpqNode* node = child.get();
    if (index < 0 || index > static_cast<int>(children.size())) {
        children.push_back(std::move(child));
    } else {
        children.insert(children.begin() + index, std::move(child));
    }
    return node;
}

// The search begins at the node itself and ends before the root, which is never returned.
RpqNode* RpqNode::module() {
    for (RpqNode* node = this; node && node->parent; node = node->parent)
        if (node->is(RpqFlag::module)) return node;
    return nullptr;
}

// Descends through first children only: if the first module is empty, the result is null even when
// a later one has entries.
RpqNode* RpqNode::firstEntry() {
    for (RpqNode* node = this; node && !node->children.empty();) {
        if (node->is(RpqFlag::module)) return node->children.front().get();
        if (!node->is(RpqFlag::chapterGroup)) return nullptr;
        node = node->children.front().get();
    }
    return nullptr;
}

// Steps in reading order within one module. In a module with A, holding A1, and then B, A1 climbs
// to A and leads to B; after B comes null, because the climb stops below the root or a chapter
// group.
RpqNode* RpqNode::nextEntry() {
    if (!children.empty()) return children.front().get();
    for (RpqNode* node = this; node->parent && node->parent->parent && !node->parent->is(RpqFlag::chapterGroup);
         node = node->parent) {
        const int row = node->row();
        if (row + 1 < static_cast<int>(node->parent->children.size())) return node->parent->children[row + 1].get();
    }
    return nullptr;
}

// Crosses from the end of one chapter group into the next: with G1 holding M1 and M2, and G2
// holding M3, M2 leads to M3. If the group's next sibling is an empty group or no group, that
// sibling itself is returned, so the result need not be a module.
RpqNode* RpqNode::nextModule() {
    if (is(RpqFlag::chapterGroup) && !children.empty()) return children.front().get();
    if (!is(RpqFlag::module) || !parent) return nullptr;
    const int row = this->row();
    if (row + 1 < static_cast<int>(parent->children.size())) return parent->children[row + 1].get();
    if (!parent->is(RpqFlag::chapterGroup) || !parent->parent) return nullptr;
    const int groupRow = parent->row();
    if (groupRow + 1 >= static_cast<int>(parent->parent->children.size())) return nullptr;
    RpqNode* sibling = parent->parent->children[groupRow + 1].get();
    return sibling->is(RpqFlag::chapterGroup) && !sibling->children.empty() ? sibling->children.front().get()
                                                                            : sibling;
}

RpqNode* RpqNode::lastDescendant() {
    RpqNode* node = this;
    while (!node->children.empty()) node = node->children.back().get();
    return node;
}

// Goes just one level into the sibling before, to its last child, not to its last descendant. From
// the first row it leads to the parent only if that is a page.
RpqNode* RpqNode::previousNode() {
    if (!parent) return nullptr;
    const int row = this->row();
    if (row == 0) return parent->is(RpqFlag::page) ? parent : nullptr;
    RpqNode* before = parent->children[row - 1].get();
    return before->children.empty() ? before : before->children.back().get();
}

// The ancestor directly below the root, or the node itself if it is there already; the root
// returns itself.
RpqNode* RpqNode::topLevel() {
    RpqNode* node = this;
    while (node->parent && node->parent->parent) node = node->parent;
    return node;
}

// Lists parents before their children and leaves out the root; a null root gives an empty list.
std::vector<RpqNode*> rpqFlatten(RpqNode* root) {
    std::vector<RpqNode*> list;
    if (root) appendSubtree(root, list);
    return list;
}
