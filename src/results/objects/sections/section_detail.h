#pragma once

// The detail model of a cross-section: its construction stages, the section values of each stage, the
// reinforcement layers, and the section's elements (stress points, polygons, circles, panels, welds, bars,
// links, cuts) grouped by material and kind. The cross-section reader builds it from the blocks of a section
// record when it reads the detail bit; the iterator and the contour builder walk it.

#include <qvx/dbo/elem.h>

#include <array>
#include <compare>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "database/qdb_calls.h"

namespace qvx::dbo::sections {

using Word = std::int32_t;
using Block = std::span<const Word>;

/// The value an undefined float takes, as the section records store it.
inline constexpr float undefined_value = -99999.0F;

/// How many words the section value blocks keep.
inline constexpr std::size_t section_value_words = 17;
inline constexpr std::size_t extent_words = 25;
inline constexpr std::size_t higher_value_words = 18;
inline constexpr std::size_t title_words = 17;
inline constexpr std::size_t layer_count = 10;
inline constexpr std::size_t element_value_count = 11;

/// The group class of the placeholder of a section without element blocks.
inline constexpr int placeholder_class = 0x2000000;

struct StageKey {
    int from = 0;
    int to = 0;
    auto operator<=>(const StageKey&) const = default;
};

struct StageHeader {
    /// The block type the header stands for; the iterator reports it as the header's kind.
    static constexpr int type = 18;
    int index = 0;
    int from = 0;
    int to = 0;
    std::array<Word, title_words> title{};
    float highest_temperature = undefined_value;
    float lowest_temperature = undefined_value;
    /// 1: a polygon with a positive number occurs, 2: one with a negative number.
    int polygon_kinds = 0;
    bool shear_resistance = false;
};

struct ReinforcementLayer {
    int code = 0;  ///< kind × 1000000 + the block's word 1
    Word name = 0;
    float total_area = 0;
    float lower_area = 0;
    float upper_area = 0;
};

struct ElementEntry {
    int index = 0;    ///< reading order within the cross-section
    int running = 0;  ///< number within its stage, given once the section is read
    int kind = 0;     ///< the block type
    Word name = 0;
    QVX_Point3d first;
    QVX_Point3d second;
    std::vector<Word> words;  ///< the block as read
    /// V0 the material, V1 the flags word, V2 to V10 the kind's own values (floats unless the kind says not).
    std::array<Word, element_value_count> values{};

    float real(std::size_t v) const;
};

/// One element, or the members of a polygon or cut line in order.
struct ElementGroup {
    std::vector<ElementEntry*> elements;
};

struct GroupKey {
    int material = 0;
    int group_class = 0;
    auto operator<=>(const GroupKey&) const = default;
};

struct StageRecord {
    std::map<GroupKey, std::vector<ElementGroup*>> groups;
    std::array<Word, section_value_words> gross{};
    std::array<Word, section_value_words> effective{};
    std::array<Word, extent_words> extents{};
    std::array<Word, higher_value_words> higher_values{};
    int highest_link_layer = -1;
    std::array<ReinforcementLayer, layer_count> layers{};
};

struct StageEntry {
    std::optional<StageHeader> header;
    std::optional<StageRecord> record;
};

struct SectionDetail {
    int kind_bits = 0;
    std::map<StageKey, StageEntry> stages;
    std::vector<ElementEntry*> elements;
    // Deques keep the addresses that the groups and the element list hold.
    std::deque<ElementEntry> element_store;
    std::deque<ElementGroup> group_store;

    SectionDetail();
    /// The construction stages, without the whole-section entry.
    int stage_count() const { return static_cast<int>(stages.size()) - 1; }
    /// The entry at `position` of the ordered stage map (0 is the whole section); null beyond the map.
    StageEntry* entry_at(int position);
    const StageEntry* entry_at(int position) const;
    /// The highest stage number among the keys, found once.
    int highest_stage() const;

  private:
    mutable int highest_stage_ = -1;
};

/// Every detail the cross-section reader holds, by section number; `read` once the detail bit was read.
struct SectionModel {
    bool read = false;
    std::map<int, std::unique_ptr<SectionDetail>> details;
};

struct StageFound {
    int result = 0;  ///< the from-stage, or -1 to -5 as `find_stage` says
    int to = 0;
    const StageEntry* entry = nullptr;
};

/// The stage entry that answers for stage `k` of section `number`: the whole section for 0, for a section
/// without stages and for k above the highest stage; for -j the j-th stage; for k > 0 the last stage starting
/// at or before k. Results: the from-stage, -3 detail not read, -2 no such section, -1 no detail held,
/// -4 fewer than j stages, -5 k before the first stage.
StageFound find_stage(const SectionModel& model, int number, int k);

/// The kind bit of an element block of type `kind` with material word `number` and flags word `flags`.
int kind_bit(int kind, int number, int flags);
/// The group class that keeps the elements of a kind bit together.
int group_class(int bit);

using qdb::word_magnitude;

/// Limits a viewing box to the section; the reader supplies it for the kinds whose points are corrected.
using PointCorrection = std::function<void(QVX_Point3d& low, QVX_Point3d& high)>;

/// Builds the detail of one cross-section from the blocks of its record, in the reader's order: every block
/// of the general part, then for each stage part its blocks and its end, then `finish`.
class SectionBuilder {
  public:
    SectionBuilder(SectionDetail& detail, PointCorrection correct);

    /// One block of the general part; true when the block ends the general part.
    bool general_block(Block block);
    /// One block of stage part `part`.
    void stage_block(int part, Block block);
    void end_stage_part();
    /// Gives a section without element blocks its placeholder.
    void finish();

  private:
    enum class Open { none, polygon, cut };

    StageEntry& define(StageKey key, int index, const Word* title);
    void fill_stage(int part, Block block);
    void classify(Block block);
    void join_point(Block block, int kind, int id);
    void open_group(GroupKey key);
    ElementEntry& store(Block block, int kind, int flags, ElementGroup& group);
    void note_temperature(float t);
    void note_shear(Block block);
    void close_group();

    SectionDetail& detail_;
    PointCorrection correct_;
    int state_ = 0;
    int running_index_ = -1;
    int section_blocks_ = 0;     // blocks of type 0 or -1 so far, general part and stages apart
    int general_values_ = 0;
    StageEntry* stage_ = nullptr;
    StageRecord* record_ = nullptr;
    ElementGroup* group_ = nullptr;
    Open open_ = Open::none;
    int open_id_ = 0;
    Word remembered_name_ = 0;
};

}  // namespace qvx::dbo::sections

namespace qvx::dbo::sections {

/// A section's range: least y, greatest y, least z, greatest z.
using SectionRange = std::array<float, 4>;

/// Fills the undefined (-99999) coordinates of a viewing box from the range (a defined low coordinate also
/// gives an undefined high one), then keeps each side within half the section's size beyond the range.
void correct_box(QVX_Point3d& low, QVX_Point3d& high, const SectionRange& range);

/// Gives the elements of every stage that has a stage record of its own the running numbers 0, 1, 2, ... in
/// walk order (material groups, element groups, members); answers the OR of the details' kind bits.
int number_elements(std::map<int, std::unique_ptr<SectionDetail>>& details);

}  // namespace qvx::dbo::sections
