// The cross-section scan: one result line per position of a section walk, for a list of cross-section items.

#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/iter_cros.h>
#include <qvx/dbo/read_cur_val.h>
#include <qvx/dbo/result_read.h>
#include <qvx/dbo/result_values.h>

#include <algorithm>
#include <array>

#include "sections/section_detail.h"

namespace {

namespace sections = qvx::dbo::sections;

// Only item heads whose getKwh() equals this value contribute their selector as a section kind in
// getModePolyDefault.
constexpr int section_key_high = 9;
constexpr int reinforcement_classes = 0x38F000;
constexpr int default_kind_bits = 0x3FBFBFE;
constexpr int polygon_point_bits = 0x7000000;
constexpr int negative_polygon_bit = 0x40000;
constexpr int circle_bit = 4;
constexpr int point_flag = 1;
constexpr int mode_bit_8 = 8;
/// An item whose value, when read, drops its line; and one whose line goes when it has no value.
constexpr int drop_line_bit = 0x4000;
constexpr int required_bit = 0x8000;

/// Whether a value code's base reads the reinforcement of the member.
bool reads_reinforcement(int v) {
    constexpr std::array codes{17, 30, 31, 32, 35, 36, 37, 39, 40};
    return std::find(codes.begin(), codes.end(), v) != codes.end();
}

int selector_of(QVX_DBO_ItemBasic& item) {
    QVX_DBO_ItemHead* head = item.getHead();
    return head ? head->getSel(1) : 0;
}

}  // namespace

// Merges what a list of items asks of the scan into a kind mask, one common kind and a mode word.
// Each output pointer may be null. The result is the list's size, skipped items included, so 0
// means an empty list.
int QVX_DBO_IterCros::getModePolyDefault(const std::list<QVX_DBO_ItemBasic*>& items, int* bits, int* kind,
                                         int* mode) {
    int collected = 0;
    int common = 0;
    bool commonSeen = false;
    int polygonMode = 0;
    int flags = 0;
    for (QVX_DBO_ItemBasic* basic : items) {
        QVX_DBO_ItemElem* item = basic ? basic->getClass_ItemElem() : nullptr;
        // Codes from -399 up add nothing to the mask, kind or mode. readValues still reads such
        // items on each line.
        if (!item || item->getPos() >= -399) {
            continue;
        }
        int m2 = 0;
        item->getMode(nullptr, &m2, nullptr);
        if (m2 > 0) {
            collected |= m2;
        }
        QVX_DBO_ItemHead* head = item->getHead();
        if (head && head->getKwh() == section_key_high) {
            const int e = head->getSel(1);
            if (m2 <= 0) {
                collected |= sections::group_class(sections::kind_bit(e, 0, 0));
            }
            // The kind survives only while the heads agree: 5 and 5 give 5, while 5 and 7 give 0,
            // which stays 0 whatever follows.
            common = !commonSeen ? e : (common == e ? common : 0);
            commonSeen = true;
        }
        // Splits the code as valueFor later does, but drops the multiples of 6400. For -7235 the
        // rest is 835, so v is 35 and m is 2: a reinforcement code with polygon mode 2.
        const int rest = (-item->getPos()) % 6400;
        const int v = rest % 400;
        const int m = rest / 400;
        if (reads_reinforcement(v)) {
            collected |= reinforcement_classes;
        }
        if ((m & 6) == 2) {
            polygonMode = 2;
        }
        if (m & 4) {
            polygonMode = 6;
        }
        flags |= (m & 1 ? point_flag : 0) | (m & 8 ? mode_bit_8 : 0);
    }
    if (bits) {
        *bits = collected != 0 ? collected : default_kind_bits;
    }
    if (kind) {
        *kind = common;
    }
    if (mode) {
        *mode = polygonMode | flags;
    }
    return static_cast<int>(items.size());
}

// Fills one row buffer per visited position and commits those that every item lets through. It
// answers 1, 3 or 4 when the context, view or items are lacking, 5 when no row buffer comes, and 0
// at the end of the walk, also when no position was found.
int QVX_DBO_ElemCros::readValues(int language, void*) {
    strcReadCurVal* context = getCurValues();
    if (!context) {
        return 1;
    }
    if (!context->view) {
        return 3;
    }
    int bits = 0;
    int kind = 0;
    int mode = 0;
    if (!context->items ||
        QVX_DBO_IterCros::getModePolyDefault(*context->items, &bits, &kind, &mode) == 0) {
        return 4;
    }
    const bool points = mode & point_flag;
    const int polygonMode = mode & 6;
    // Without a mode the walk is not filtered and ends after its first position.
    const bool filtered = polygonMode != 0 || points || (mode & mode_bit_8);
    if (mode & mode_bit_8) {
        const int q = context->sectionMode & 3;
        // Mode 3 keeps both polygon groups, mode 2 prefers the negative polygon to the polygon
        // points, and modes 0 and 1 drop the negative polygon.
        if ((bits & negative_polygon_bit) && q == 2) {
            bits &= ~polygon_point_bits;
        } else if (q != 3) {
            bits &= ~negative_polygon_bit;
        }
        int number = context->sectionNumber;
        const int sectionBits = getSumMrf(&number);
        if ((bits & negative_polygon_bit) && (bits & circle_bit) && sectionBits > 0 &&
            (sectionBits & negative_polygon_bit) && (sectionBits & circle_bit)) {
            bits &= ~circle_bit;
        }
    }
    QVX_DBO_IterCros iterator;
    initIterator(&iterator, points ? 1 : 0);
    iterator.setCS(context->stageSelector);
    if (filtered) {
        // Clearing bits above can leave 0, for example when only 0x40000 was collected. The mask
        // then opens to 30 set bits instead of selecting nothing.
        iterator.setMrf(bits > 0 ? bits : 0x3FFFFFFF);
        iterator.setEId(kind >= 1 ? kind : 0);
    }
    if (iterator.begin(context->beginArgument) <= 0) {
        return 0;
    }
    for (;;) {
        if (filtered && iterator.getEId() < 0) {
            if (iterator.next() < 0) {
                return 0;
            }
            continue;
        }
        do {
            dboReadVal* line = context->view->nextRowBuffer();
            if (!line) {
                return 5;
            }
            const int row = getInr(iterator.getNr(), nullptr);
            bool keep = true;
            for (QVX_DBO_ItemBasic* basic : *context->items) {
                QVX_DBO_ItemElem* item = basic ? basic->getClass_ItemElem() : nullptr;
                if (!item) {
                    continue;
                }
                int m2 = 0;
                item->getMode(nullptr, &m2, nullptr);
                const int code = item->getPos();
                const int a = code < -6399 ? selector_of(*item) : 0;
                const int slot = item->getCurResultPos();
                // m2 is the item's property mask and, for an item that reads a value of the section, its channel.
                const int answer = valueFor(item, &iterator, row, a, code, m2, nullptr, 0, line, slot,
                                            item->getLenVal(), language);
                // After keep turns false the remaining items are still read into the buffer, but
                // the line is not committed.
                if (item->checkIsToRead(answer)) {
                    keep = keep && !(item->getBits() & drop_line_bit);
                } else if (item->getBits() & required_bit) {
                    keep = false;
                } else {
                    line[slot] = dboReadVal::undefined();
                }
            }
            if (keep) {
                context->view->commitRow();
            }
        } while (points && iterator.setNextPointSubId(-1));
        if (!filtered) {
            return 0;
        }
        const int step = polygonMode ? iterator.nextPoint() : iterator.next();
        // In polygon mode a nonzero nextPoint() moves on to the next member, and only a negative
        // next() ends the walk.
        if (polygonMode ? step != 0 && iterator.next() < 0 : step < 0) {
            return 0;
        }
    }
}
