#pragma once

// The plan by which an item list reads or scans: the asked items grouped by database key and head, and the
// reading list of one key, the heads in the order records are offered to them, each with the columns it
// reads. Heads and columns are ordered by item id, so that cell positions repeat from run to run.

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head.h"

class QVX_DBO_ResultRead;

/// A key of the plan: key high, key-word-list id, the head's selected key lows (not owned; null in plans
/// for scanning). Heads keep selections of their own, so selections are told apart by their key lows: the
/// heads of one key read with the same selection share one walk over its records.
struct ReadingPlanKey {
    int kwh = 0;
    int kwlId = 0;
    const std::vector<int>* selectedKwls = nullptr;
    friend bool operator<(const ReadingPlanKey& a, const ReadingPlanKey& b) {
        if (a.kwh != b.kwh) {
            return a.kwh < b.kwh;
        }
        if (a.kwlId != b.kwlId) {
            return a.kwlId < b.kwlId;
        }
        if (!a.selectedKwls || !b.selectedKwls) {
            return !a.selectedKwls && b.selectedKwls;
        }
        return *a.selectedKwls < *b.selectedKwls;
    }
};

/// Orders items by item id; null (a head asked for itself) first.
struct ItemIdOrder {
    bool operator()(const QVX_DBO_Item* a, const QVX_DBO_Item* b) const {
        if (!a || !b) {
            return !a && b;
        }
        return a->getItemId() < b->getItemId();
    }
};

using PlanItems = std::set<QVX_DBO_ItemBasic*, ItemIdOrder>;
/// The heads of one key, each with the columns asked of it.
using PlanHeads = std::map<QVX_DBO_ItemHead*, PlanItems, ItemIdOrder>;
using ReadingPlan = std::map<ReadingPlanKey, PlanHeads>;
/// The heads of one key in the order records are offered to them, each with the columns it reads.
using ReadingList = std::vector<std::pair<QVX_DBO_ItemHead*, std::vector<QVX_DBO_ItemBasic*>>>;

/// One head of a reading, its columns and its view.
struct ReadEntry {
    QVX_DBO_ItemHead* head = nullptr;
    const std::vector<QVX_DBO_ItemBasic*>* basics = nullptr;
    QVX_DBO_ResultRead* view = nullptr;
};

/// What a reading list is made for.
enum class ListPurpose : int { read = 0, scan = 1, kwl_scan = 2 };

/// Whether an item kind is that of an element item (values from an element reader).
constexpr bool isElementItemKind(int classId) {
    return classId >= 10 && classId <= 109;
}
