// The packer as a loop over sheets: one tree of free areas for each sheet.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "free_area_tree.h"
#include "qvx/bin_packing/bin_packing.h"
#include "remaining_pieces.h"

namespace qvx::bin_packing {
namespace {

using free_areas::is_ancestor_or_self;
using free_areas::Node;
using free_areas::precedes;

bool fits(const ReferenceRectangle& area, const Rectangle& piece) {
    return area.width >= piece.width && area.height >= piece.height && !area.used;
}

/// The areas of one sheet and the pieces placed on it so far.
class Sheet {
    /// A free area that may still take a piece, and the node it is beside or beyond.
    struct OpenArea {
        ReferenceRectangle* area;
        Node* node;
    };

  public:
    Sheet(std::int32_t number, const ReferenceRectangle& area) : number_(number) {
        root_.beside = area;
        open_areas_ = {{&root_.beside, &root_}, {&root_.beyond, &root_}};
    }

    /// The first remaining piece from `from` on that some free area of the sheet takes, beside or beyond the
    /// piece placed there: the one the pass places next.
    std::optional<std::size_t> first_fitting(const RemainingPieces& remaining, std::size_t from) {
        drop_closed_areas(remaining);
        // With sizes that are not negative, the rounded product of larger sizes is no smaller.
        return remaining.first_taken(from, [this](double width, double height, double area) {
            return std::any_of(open_areas_.begin(), open_areas_.end(), [&](const OpenArea& open) {
                return open.area->width >= width && open.area->height >= height &&
                       open.area->width * open.area->height >= area;
            });
        });
    }

    /// The first remaining piece that the newest piece's node takes beside or beyond it, for place_at_newest.
    std::optional<std::size_t> first_fitting_newest(const RemainingPieces& remaining) const {
        std::optional<std::size_t> first;
        for (const ReferenceRectangle* area : {&newest_->beside_full, &newest_->beyond_narrow}) {
            const auto found = area->used ? std::nullopt : remaining.first_fitting(0, area->width, area->height);
            if (found && (!first || *found < *first))
                first = found;
        }
        return first;
    }

    /// Places `piece` into the last free area, in pre-order, whose node takes it beside or beyond the piece
    /// placed there. False when none does.
    bool place_in_pass(Rectangle& piece, std::vector<RectsOutput>& placed) {
        Node* fit = last_node_taking(piece);
        if (fit == nullptr) {
            return false;
        }
        const bool into_beside = fits(fit->beside, piece);
        place(piece, *fit, into_beside ? fit->beside : fit->beyond, into_beside ? fit->beside : fit->beyond, placed);
        return true;
    }

    /// Places `piece` beside the newest piece over its full height, or beyond it as wide as it is. False when
    /// neither takes it.
    bool place_at_newest(Rectangle& piece, std::vector<RectsOutput>& placed) {
        Node& node = *newest_;
        if (fits(node.beside_full, piece)) {
            place(piece, node, node.beside_full, node.beside, placed);
        } else if (fits(node.beyond_narrow, piece)) {
            place(piece, node, node.beyond_narrow, node.beyond, placed);
        } else {
            return false;
        }
        return true;
    }

    bool has_pieces() const { return newest_ != nullptr; }

  private:
    // An area that has taken a piece, or is narrower or lower than every remaining piece, takes none again.
    void drop_closed_areas(const RemainingPieces& remaining) {
        std::erase_if(open_areas_, [&](const OpenArea& open) {
            return open.area->used || open.area->width < remaining.smallest_width() ||
                   open.area->height < remaining.smallest_height();
        });
    }

    // The node that a walk of the tree in pre-order, which does not go below a node whose beside or beyond area
    // takes `piece`, meets last among those that take it: the highest of them above the last one in pre-order.
    // Null where none does.
    Node* last_node_taking(const Rectangle& piece) const {
        std::vector<Node*> taking;
        for (const OpenArea& open : open_areas_) {
            if (fits(*open.area, piece) && (taking.empty() || taking.back() != open.node))
                taking.push_back(open.node);
        }
        if (taking.empty())
            return nullptr;
        Node* const last = *std::max_element(taking.begin(), taking.end(), precedes);
        Node* highest = last;
        for (Node* node : taking) {
            if (node->depth < highest->depth && is_ancestor_or_self(node, last))
                highest = node;
        }
        return highest;
    }

    /// Puts `piece` at the corner of `area`, a free area of `parent`, and marks `taken` used.
    void place(Rectangle& piece, Node& parent, const ReferenceRectangle area, ReferenceRectangle& taken,
               std::vector<RectsOutput>& placed) {
        auto node = std::make_unique<Node>();
        node->beside = {area.x + piece.width, area.y, 0, area.width - piece.width, piece.height, false};
        node->beyond = {area.x, area.y + piece.height, 0, area.width, area.height - piece.height, false};
        node->beside_full = {area.x + piece.width, area.y, 0, area.width - piece.width, area.height, false};
        node->beyond_narrow = {area.x, area.y + piece.height, 0, piece.width, area.height - piece.height, false};
        std::unique_ptr<Node>& slot = !parent.left ? parent.left : parent.right;
        // A node takes at most two pieces, one for each of its areas; a third has no node of its own.
        if (!slot) {
            node->depth = parent.depth + 1;
            node->is_right = &slot == &parent.right;
            node->ancestors.push_back(&parent);
            for (std::size_t bit = 0; bit < node->ancestors[bit]->ancestors.size(); ++bit)
                node->ancestors.push_back(node->ancestors[bit]->ancestors[bit]);
            newest_ = node.get();
            open_areas_.push_back({&node->beside, node.get()});
            open_areas_.push_back({&node->beyond, node.get()});
            slot = std::move(node);
        }
        placed.push_back({number_, area.x, area.y, area.z, piece.name, piece.width, piece.height});
        piece.placed = true;
        taken.used = true;
    }

    std::int32_t number_;
    Node root_;
    Node* newest_ = nullptr;
    // The beside and beyond areas of the nodes that may still take a piece, in no order; every area that takes
    // the piece being placed is among them.
    std::vector<OpenArea> open_areas_;
};

// One pass over the remaining pieces from `from`: places each that a free area takes at its turn. False when the
// sheet is empty and the first piece fits no free area: the largest remaining piece fits no empty sheet.
bool place_pass(Sheet& sheet, std::vector<Rectangle>& pieces, RemainingPieces& remaining, std::size_t from,
                std::vector<RectsOutput>& placed) {
    if (!sheet.has_pieces()) {
        const std::optional<std::size_t> first = remaining.first(from);
        if (!first)
            return true;
        if (!sheet.place_in_pass(pieces[*first], placed))
            return false;
        remaining.remove(*first);
        from = *first + 1;
    }
    for (auto next = sheet.first_fitting(remaining, from); next; next = sheet.first_fitting(remaining, from)) {
        sheet.place_in_pass(pieces[*next], placed);
        remaining.remove(*next);
        from = *next + 1;
    }
    return true;
}

/// Fills `sheet` from the remaining pieces. False when it took none.
bool fill_sheet(Sheet& sheet, std::vector<Rectangle>& pieces, RemainingPieces& remaining,
                std::vector<RectsOutput>& placed) {
    for (std::size_t pass_start = 0;;) {
        if (!place_pass(sheet, pieces, remaining, pass_start, placed))
            return false;
        const std::optional<std::size_t> at_newest =
            sheet.has_pieces() ? sheet.first_fitting_newest(remaining) : std::nullopt;
        if (!at_newest)
            return true;
        sheet.place_at_newest(pieces[*at_newest], placed);
        remaining.remove(*at_newest);
        pass_start = *at_newest + 1;
    }
}

/// A piece of negative or non-finite size would fit every free area and be listed over its neighbours.
bool has_sound_size(const Rectangle& piece) {
    return std::isfinite(piece.width) && std::isfinite(piece.height) && piece.width >= 0 && piece.height >= 0;
}

}  // namespace

void sort_rectangles_by_area(std::vector<Rectangle>& rectangles) {
    std::stable_sort(rectangles.begin(), rectangles.end(),
                     [](const Rectangle& a, const Rectangle& b) { return a.width * a.height > b.width * b.height; });
}

std::vector<RectsOutput> pack(Width width, Height height, std::vector<Rectangle>& rectangles) {
    sort_rectangles_by_area(rectangles);
    const bool any_placed =
        std::any_of(rectangles.begin(), rectangles.end(), [](const Rectangle& r) { return r.placed; });
    const bool all_sound = std::all_of(rectangles.begin(), rectangles.end(), has_sound_size);
    // An endless sheet would take every piece, so the plan would count one sheet for any number of them.
    const bool sheet_sound = std::isfinite(width.get()) && std::isfinite(height.get());
    if (rectangles.empty() || any_placed || !all_sound || !sheet_sound) {
        return {};
    }
    const ReferenceRectangle area{0, 0, 0, width.get() + sheet_tolerance, height.get() + sheet_tolerance, false};
    std::vector<RectsOutput> placed;
    RemainingPieces remaining(rectangles);
    for (std::int32_t number = 0; remaining.first(0); ++number) {
        Sheet sheet(number, area);
        if (!fill_sheet(sheet, rectangles, remaining, placed)) {
            return {};
        }
    }
    return placed;
}

}  // namespace qvx::bin_packing
