#pragma once

// The state of a cross-section iterator: where it stands on each of the five levels, and its filters.

#include <cstdint>

#include "elements/iter_data.h"
#include "sections/section_detail.h"

class QVX_DBO_ElemCrosData;

class QVX_DBO_IterCrosData : public QVX_DBO_IterData {
  public:
    using Details = std::map<int, std::unique_ptr<qvx::dbo::sections::SectionDetail>>;
    using Stages = std::map<qvx::dbo::sections::StageKey, qvx::dbo::sections::StageEntry>;
    using Groups = std::map<qvx::dbo::sections::GroupKey, std::vector<qvx::dbo::sections::ElementGroup*>>;

    // Level flags; every level step rewrites the whole word.
    static constexpr int section_placed = 0x10;
    static constexpr int stage_placed = 0x30;
    static constexpr int stage_exhausted = 0x12;
    static constexpr int material_placed = 0x70;
    static constexpr int material_exhausted = 0x1030;
    static constexpr int group_placed = 0xF0;
    static constexpr int group_exhausted = 0x2070;
    static constexpr int member_placed = 0x1F0;
    static constexpr int all_kinds = 0x3FFFFFFF;

    int init(QVX_DBO_ElemData* table, int mode) override;
    /// Also forgets the table's sections when bound to none.
    void bind(QVX_DBO_ElemData* bound) override;
    int begin(int a) override;
    int next() override;
    int setIter(int a) override;
    int getNr() override;

    int nextCS();
    int nextMat();
    int nextElem();
    int nextPoint();
    int increasePoint();
    int decreasePoint();

    /// Whether the flags under `mask` are `placed`, on sections that are still there as they were placed.
    bool at(int mask, int placed) const { return (flags & mask) == placed && onPlacedSections(); }
    /// Whether the sections the iterator was placed on are still there, neither gone nor read again.
    bool onPlacedSections() const;
    bool stageReady() const { return at(0x30, 0x30) && record != nullptr; }
    bool materialReady() const { return at(0x1072, 0x70); }
    bool groupReady() const { return at(0x30F2, 0xF0); }
    bool memberReady() const { return at(0x31F2, 0x1F0) && member() != nullptr; }
    const qvx::dbo::sections::ElementGroup* group() const;
    /// The member at the point index, null outside the group or for a negative kind.
    const qvx::dbo::sections::ElementEntry* member() const;
    const qvx::dbo::sections::SectionDetail* detail() const;

    /// Numbers the elements of every section; the OR of their kind bits.
    int numberAll();

    Details* details = nullptr;
    /// The model version of the table's sections when the iterator was placed on one of them.
    std::uint64_t placedVersion = 0;
    int stageSelector = 0;
    int kindMask = all_kinds;
    int kindFilter = 0;
    int polygonMode = 8;
    Details::const_iterator section;
    Stages::const_iterator stage;
    const qvx::dbo::sections::StageRecord* record = nullptr;
    const qvx::dbo::sections::StageHeader* header = nullptr;
    Groups::const_iterator material;
    std::size_t groupIndex = 0;
    std::int64_t point = 0;
    std::int64_t subId = 0;
    std::int64_t subIdMax = 0;
    int fromStage = 0;
    int toStage = 0;

  private:
    /// Places the section: 0, or -1 when there is no such detail.
    int placeSection(int a);
    /// The stage entry the selector names, none when it names none (the from/to stage recorded).
    std::optional<Stages::const_iterator> selectStage();
    /// Places the selected stage with its own or borrowed record: true when one was found.
    bool placeStage();
    void takeStage(Stages::const_iterator entry);
    const qvx::dbo::sections::StageRecord* recordOf(Stages::const_iterator entry) const;
    /// The first matching member of the current material and element groups from the stage on.
    int descend();
    bool matches(const qvx::dbo::sections::ElementEntry& element) const;
    /// The first matching member of group `g` from `from` on, -1 none.
    std::int64_t firstMatch(const qvx::dbo::sections::ElementGroup& g, std::int64_t from) const;
    bool placeRunning(int running);
};
