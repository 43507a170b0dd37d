// The item list's names: lists of item names turned into ids and items, and ranges of ids by prefix.

#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>

#include <limits>
#include <optional>

#include "list/item_list_data.h"

namespace {

/// Adds one to the lowest non-zero byte of `word`, the last character of its packed name.
bool raiseLastCharacter(qint64& word) {
    // The sum is done unsigned because a carry into the sign bit would overflow a signed add.
    auto bits = static_cast<std::uint64_t>(word);
    for (int shift = 0; shift < 64; shift += 8) {
        if ((bits >> shift) & 0xffu) {
            // A byte of 0xff carries into the byte above it: 0x4142000000000000 becomes
            // 0x4143000000000000, but 0x41ff000000000000 becomes 0x4200000000000000.
            bits += std::uint64_t{1} << shift;
            word = static_cast<qint64>(bits);
            return true;
        }
    }
    return false;
}

/// The first id after every id whose last name part starts with `id`'s. None when that part's word has no
/// higher value with the prefix's characters raised (0x7f first, 0x7f then 0xff ...): the signed order of
/// the words puts nothing after them.
std::optional<strcItemId> prefixEnd(strcItemId id) {
    const strcItemId start = id;
    if (id.itemHigh != 0) {
        // A zero `itemLow` has no character to raise, so the item name's last character is then in
        // `itemHigh`.
        if (!raiseLastCharacter(id.itemLow)) {
            raiseLastCharacter(id.itemHigh);
        }
    } else {
        raiseLastCharacter(id.recordWord);
    }
    // The comparison fails when the raise turned a positive word negative, and also for an
    // all-zero id, which no raise changes.
    return start < id ? std::optional(id) : std::nullopt;
}

/// The last id that shares the words of `id` above its last name part.
strcItemId prefixLast(strcItemId id) {
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    // Without an item part the record word is itself the last name part, so no word above it has
    // to be kept.
    if (id.itemHigh == 0) {
        return {highest, highest, highest};
    }
    if (id.itemLow == 0) {
        id.itemHigh = highest;
    }
    id.itemLow = highest;
    return id;
}

// The end of a prefix range. The two searches differ because `prefixEnd` gives an id already
// outside the range, whereas `prefixLast` gives one that still belongs to it.
template <class Map>
typename Map::iterator prefixStop(Map& map, const strcItemId& id) {
    const std::optional<strcItemId> end = prefixEnd(id);
    return end ? map.lower_bound(*end) : map.upper_bound(prefixLast(id));
}

constexpr int prefix_bit = 1;

// Finds the half-open range for `id`: at most one entry for an exact search, or all entries under
// the prefix. The result only tells that some key is at or after `id`, so true can come with an
// empty range: with keys 10 and 30, an exact search for 20 sets both iterators to 30.
template <class Map>
bool rangeOf(Map& map, int mode, const strcItemId& id, typename Map::iterator* first, typename Map::iterator* end) {
    const auto start = map.lower_bound(id);
    auto stop = map.end();
    if (start != map.end()) {
        stop = (mode & prefix_bit) ? prefixStop(map, id) : map.upper_bound(id);
    }
    if (first) {
        *first = start;
    }
    if (end) {
        *end = stop;
    }
    return start != map.end();
}

/// The catalogue's columns of record `id`.
int appendColumnsOf(const strcItemId& id, std::list<strcItemId>* ids) {
    // The columns come from the static list, not from the list being asked; a record it does not
    // know adds nothing.
    QVX_DBO_ItemHead* head = QVX_DBO_ItemList::getStaticPtList()->findHead(id.head());
    if (!head) {
        return 0;
    }
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator column;
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator end;
    head->getMapBasicItemIterators(&column, &end);
    int count = 0;
    for (; column != end; ++column) {
        ++count;
        if (ids) {
            ids->push_back(column->first->getItemId());
        }
    }
    return count;
}

}  // namespace

// The sign of the result tells the kind of ids: negative for heads, positive for basic items. One
// call never mixes them, since `dotted` and `expand` hold for the whole list. Without `expand`,
// "A,B" gives -2, while "A.X,Y" gives 2.
int QVX_DBO_ItemList::refineNameList(const QString& names, bool expand, std::list<strcItemId>* ids) {
    if (ids) {
        ids->clear();
    }
    if (names.isEmpty()) {
        return 0;
    }
    const bool dotted = names.contains(QLatin1Char('.'));
    const auto append = [&](const strcItemId& id) {
        if (ids) {
            ids->push_back(id);
        }
    };
    int count = 0;
    // Kept across the loop, because a part without a dot takes its record from the part before: in
    // "A.X,Y" the Y is set as item key on the id of A.X.
    strcItemId running;
    for (const QString& part : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (dotted && !part.contains(QLatin1Char('.'))) {
            running.setItemKey(part);
            ++count;
            append(running);
        } else if (!dotted && !expand) {
            running.setFromString(part);
            --count;
            append(running);
        } else {
            running.setFromString(part);
            if (!running.isHeadId()) {
                ++count;
                append(running);
            } else {
                // A record name stands for its columns here, so one part can add many ids or none.
                count += appendColumnsOf(running, ids);
            }
        }
    }
    return count;
}

// Turns ids into items in the order given, repeating an item whose id is repeated. The count
// covers the items found, even when `items` is null, and can be lower than the number of ids. A
// null `level` leaves the input levels as they are.
int QVX_DBO_ItemList::getItemList(const std::list<strcItemId>* ids, bool heads, std::list<QVX_DBO_Item*>* items,
                                  bool withDirection, const int* level) {
    if (items) {
        items->clear();
    }
    if (!ids) {
        return 0;
    }
    int count = 0;
    const auto append = [&](QVX_DBO_Item* item) {
        ++count;
        if (items) {
            items->push_back(item);
        }
    };
    for (const strcItemId& id : *ids) {
        if (heads) {
            if (QVX_DBO_ItemHead* head = addHead(id, true)) {
                if (level) {
                    head->setNewInputLevel(*level);
                }
                append(head);
            }
            continue;
        }
        QVX_DBO_ItemBasic* item = addBasic(id, true);
        if (!item || !item->getHead()) {
            continue;
        }
        if (level) {
            // The head gets the level too, as it does when heads themselves are asked for.
            item->getHead()->setNewInputLevel(*level);
            item->setNewInputLevel(*level);
        }
        item->setWithDirection(withDirection);
        append(item);
    }
    return count;
}

int QVX_DBO_ItemList::getItemList(const strcItemId& id, std::list<QVX_DBO_Item*>* items, bool withDirection,
                                  const int* level) {
    const std::list<strcItemId> ids{id};
    return getItemList(&ids, id.isHeadId(), items, withDirection, level);
}

int QVX_DBO_ItemList::getItemList(const QString& names, bool expand, std::list<QVX_DBO_Item*>* items,
                                  bool withDirection, const int* level) {
    std::list<strcItemId> ids;
    const int count = refineNameList(names, expand, &ids);
    // The overload below is not reached for an empty result, so the caller's list has to be
    // emptied here.
    if (count == 0) {
        if (items) {
            items->clear();
        }
        return 0;
    }
    return getItemList(&ids, count < 0, items, withDirection, level);
}

QVX_DBO_Item* QVX_DBO_ItemList::getItem(const QString& name) {
    strcItemId id;
    id.setFromString(name);
    return getItem(id);
}

// Looks items up with `findBasic` instead of adding them, and leaves out names without an item.
// When the names give no ids, it returns before the clear and `items` keeps its content.
int QVX_DBO_ItemList::findItemBasicList(const QString& names, std::list<QVX_DBO_ItemBasic*>* items) {
    std::list<strcItemId> ids;
    if (refineNameList(names, true, &ids) <= 0) {
        return 0;
    }
    if (items) {
        items->clear();
    }
    int count = 0;
    for (const strcItemId& id : ids) {
        if (QVX_DBO_ItemBasic* item = findBasic(id)) {
            ++count;
            if (items) {
                items->push_back(item);
            }
        }
    }
    return count;
}

bool QVX_DBO_ItemList::getMapBasicIterators(int mode, const strcItemId& id, BasicMap::iterator* first,
                                            BasicMap::iterator* end) {
    return rangeOf(data().basics, mode, id, first, end);
}

// The id is reduced to its head before the search, as the heads are looked up by head id.
bool QVX_DBO_ItemList::getMapHeadIterators(int mode, const strcItemId& id, HeadMap::iterator* first,
                                           HeadMap::iterator* end) {
    return rangeOf(data().heads, mode, id.head(), first, end);
}
