// Which element kinds a database holds, as the item lists ask it of the handle.

#include <qvx/dbo/qdb.h>

#include <qvx/dbo/presence.h>

#include <array>
#include <utility>

namespace {

using Presence = bool (*)(int, int*);

// Finds which element kinds a database holds and whether that answer changed since the last scan.
// scanRecordKinds works on the caller's StrcUpdate: the flags say whether the wanted slots must be
// rebuilt from the listed ids, wanted slots with a presence test are asked in scan_order, a few
// slots are derived from others, and the result replaces `found`. It returns 4 for a change, 0 for
// none, or the negative code of a failed test, in which case `found` stays as it was.
constexpr int undefined = -99999;

/// The presence test of each kind slot that has one.
constexpr std::array<std::pair<int, Presence>, 43> presence_tests = {{
    {0, qvx_dbo_hasPoints},          {1, qvx_dbo_hasLines},
    {2, qvx_dbo_hasAreas},           {3, qvx_dbo_hasVolumes},
    {4, qvx_dbo_hasSgrp},            {5, qvx_dbo_hasSequence},
    {6, qvx_dbo_hasAxes},            {8, qvx_dbo_hasGeoAreas},
    {9, qvx_dbo_hasTirnAxes},        {10, qvx_dbo_hasTirnVertic},
    {11, qvx_dbo_hasTirnSpline},     {12, qvx_dbo_hasNodes},
    {13, qvx_dbo_hasConstraints},    {14, qvx_dbo_hasBeams},
    {15, qvx_dbo_hasTrus},           {16, qvx_dbo_hasCables},
    {17, qvx_dbo_hasSprings},        {18, qvx_dbo_hasBoundaries},
    {19, qvx_dbo_hasPipes},          {20, qvx_dbo_hasDampers},
    {21, qvx_dbo_hasBscts},          {22, qvx_dbo_hasQuads},
    {23, qvx_dbo_hasBrics},          {24, qvx_dbo_hasRset},
    {32, qvx_dbo_hasQuads},          {33, qvx_dbo_hasBrics},
    {40, qvx_dbo_hasBeams},          {64, qvx_dbo_hasMaterials},
    {65, qvx_dbo_hasBoreProfiles},   {66, qvx_dbo_hasPrestressingSchemes},
    {67, qvx_dbo_hasSteelConnections}, {68, qvx_dbo_hasCrossSections},
    {70, qvx_dbo_hasGroups},         {71, qvx_dbo_hasLoadCases},
    {72, qvx_dbo_hasLC0},            {73, qvx_dbo_hasDC},
    {74, qvx_dbo_hasDC0},
    {75, qvx_dbo_hasActions},        {76, qvx_dbo_hasDistributionAreas},
    {77, qvx_dbo_hasSlvl},           {78, qvx_dbo_hasSpringWorklaw},
    {79, qvx_dbo_hasHalfspaces},     {81, qvx_dbo_hasSubdomains},
}};

/// The order in which the kinds are asked.
constexpr std::array<int, 43> scan_order = {0,  1,  2,  3,  4,  77, 24, 5,  6,  8,  9,  10, 11, 12, 13,
                                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 32, 33, 40, 71, 73,
                                            64, 65, 67, 68, 75, 76, 78, 79, 81, 70, 66, 72, 74};

Presence presence_of(int slot) {
    for (const auto& [kind, test] : presence_tests) {
        if (kind == slot) {
            return test;
        }
    }
    return nullptr;
}

void mark_listed(StrcUpdate& record, std::span<const int> listed) {
    // Starting from the defaults drops the slots that only an earlier list had asked for.
    record.wanted = StrcUpdate::defaultWanted();
    for (const int id : listed) {
        // An id without a slot gives a negative number and is skipped, so it never becomes an
        // index.
        if (const int slot = qvx_dbo_kwl_slot(id); slot >= 0 && record.wanted[static_cast<std::size_t>(slot)] == 0) {
            record.wanted[static_cast<std::size_t>(slot)] = 1;
        }
    }
}

}  // namespace

int QVX_DBO_Qdb::scanRecordKinds(StrcUpdate& record, int index, std::span<const int> listed) {
    if (record.flags & (16 | 64)) {
        mark_listed(record, listed);
    }
    const std::uint32_t asked = record.flags;
    // The low seven bits are requests that this scan answers. With them cleared, bit 4 can only
    // come from a difference found below; the initial 71 (64 + 4 + 2 + 1) becomes 0 here.
    record.flags &= ~0x7Fu;
    std::array<std::uint8_t, qvx_dbo_kwl_count> now{};
    for (const int slot : scan_order) {
        const Presence test = presence_of(slot);
        if (!record.wanted[static_cast<std::size_t>(slot)] || !test) {
            continue;
        }
        int code = 0;
        if (test(index, &code)) {
            // A code of `undefined` counts as "no such records" and the scan goes on; other
            // negative codes end it.
            now[static_cast<std::size_t>(slot)] = 1;
        } else if (code < 0 && code != undefined) {
            // A scan that failed answers nothing: the next one asks every kind again.
            record.flags = asked;
            return code;
        }
    }
    const auto present = [&](int slot) {
        return now[static_cast<std::size_t>(slot)] || record.found[static_cast<std::size_t>(slot)];
    };
    const auto derive = [&](int slot, bool holds) {
        if (record.wanted[static_cast<std::size_t>(slot)] && holds) {
            now[static_cast<std::size_t>(slot)] = 1;
        }
    };
    // Slot 27 asks for slot 26, so 26 has to be derived first.
    derive(25, present(1) && present(14));
    derive(26, present(1) && present(6));
    derive(27, present(26) && present(14));
    derive(28, present(6));
    for (std::size_t slot = 0; slot < now.size(); ++slot) {
        // A slot no longer wanted is 0 in `now`, so a kind that was found before and has since
        // left the list also counts as a change.
        if (now[slot] != record.found[slot]) {
            record.found[slot] = now[slot];
            record.flags |= 4;
        }
    }
    return static_cast<int>(record.flags & 4);
}
