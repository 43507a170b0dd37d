// The undoable change of a range of QDB records: copies of the records before and after, kept in the core
// library's work database under identifiers of the library's pool, which come back to it for reuse.

#include <algorithm>
#include <iterator>
#include <optional>

#include "qdb/qdb_keys.h"
#include "qvx/h/identifier_pool.h"
#include "qvx/h/undo_commands.h"

using namespace qvx::h::qdb;

namespace {

// The database the command guards; null where the index holds none now, or another file opened there since.
Database* guardedDatabase(const QVX_H_UndoRedoCmdQdbData& data) {
    Database* open = openDatabase(data.index);
    return open != nullptr && open->identity() == data.database ? open : nullptr;
}

// The low keys of the guarded range that hold records; nothing when they cannot be listed. A range whose last
// low key is below its first guards none (a key range would read it as every low key of the high key).
std::optional<std::vector<std::int32_t>> guardedLowKeys(const Database& guarded,
                                                        const QVX_H_UndoRedoCmdQdbData& data) {
    if (data.last_kwl < data.first_kwl)
        return std::vector<std::int32_t>{};
    return lowKeys(guarded, {data.kwh, data.first_kwl, data.last_kwl});
}

void giveBack(const QVX_H_UndoRedoCmdQdbData::Saved& saved) {
    for (const auto& entry : saved)
        qvx::h::identifierPool().giveBack(entry.second);
}

// Copies every key of the range into the store, each under a new store number; nothing, with the numbers given
// back, when the range or one of its keys cannot be read or a copy cannot be stored.
std::optional<QVX_H_UndoRedoCmdQdbData::Saved> takeRecords(const QVX_H_UndoRedoCmdQdbData& data) {
    const Database* guarded = guardedDatabase(data);
    Database* store = openDatabase(data.store_index);
    if (guarded == nullptr || store == nullptr)
        return std::nullopt;
    const auto lows = guardedLowKeys(*guarded, data);
    if (!lows)
        return std::nullopt;
    QVX_H_UndoRedoCmdQdbData::Saved saved;
    for (const std::int32_t low : *lows) {
        const auto records = keyRecords(*guarded, {data.kwh, low});
        const int number = qvx::h::identifierPool().take();
        saved.emplace_back(low, number);
        if (!records || !replaceKey(*store, {data.store_kwh, number}, *records)) {
            giveBack(saved);
            return std::nullopt;
        }
    }
    return saved;
}

// The low keys of `lows` (ascending) that have no saved copy. Sorted lists, so that a range of many keys is not
// looked through once for each of them.
std::vector<std::int32_t> lowsWithoutSaved(const std::vector<std::int32_t>& lows,
                                           const QVX_H_UndoRedoCmdQdbData::Saved& saved) {
    std::vector<std::int32_t> savedLows;
    savedLows.reserve(saved.size());
    for (const auto& entry : saved)
        savedLows.push_back(entry.first);
    std::ranges::sort(savedLows);
    std::vector<std::int32_t> without;
    std::ranges::set_difference(lows, savedLows, std::back_inserter(without));
    return without;
}

// Puts the saved records back and empties the keys of the range that have none saved; changes nothing when the
// range or a saved copy cannot be read. A saved key is replaced whole, never emptied first, so that a write that
// fails leaves it with the records it held.
void restoreRecords(const QVX_H_UndoRedoCmdQdbData& data, const QVX_H_UndoRedoCmdQdbData::Saved& saved) {
    Database* guarded = guardedDatabase(data);
    const Database* store = openDatabase(data.store_index);
    if (guarded == nullptr || store == nullptr)
        return;
    const auto lows = guardedLowKeys(*guarded, data);
    if (!lows)
        return;
    std::vector<std::pair<std::int32_t, std::vector<Record>>> restored;
    for (const auto& [low, number] : saved) {
        auto records = keyRecords(*store, {data.store_kwh, number});
        if (!records)
            return;
        restored.emplace_back(low, std::move(*records));
    }
    for (const std::int32_t low : lowsWithoutSaved(*lows, saved))
        replaceKey(*guarded, {data.kwh, low}, {});
    for (const auto& [low, records] : restored)
        replaceKey(*guarded, {data.kwh, low}, records);
}

}  // namespace

QVX_H_UndoRedoCmdQdbData::~QVX_H_UndoRedoCmdQdbData() {
    for (const std::optional<Saved>* list : {&before, &after})
        if (*list)
            giveBack(**list);
}

QVX_H_UndoRedoCmdQdb::QVX_H_UndoRedoCmdQdb(int index, int kwh, int kwl) : QVX_H_UndoRedoCmdQdb(index, kwh, kwl, kwl) {}

QVX_H_UndoRedoCmdQdb::QVX_H_UndoRedoCmdQdb(int index, int kwh, int first_kwl, int last_kwl)
    : QVX_H_UndoRedoCmd(std::make_shared<QVX_H_UndoRedoCmdQdbData>()) {
    QVX_H_UndoRedoCmdQdbData& data = record();
    data.index = index;
    if (const Database* open = openDatabase(index))
        data.database = open->identity();
    data.kwh = kwh;
    data.first_kwl = first_kwl;
    data.last_kwl = last_kwl;
    data.before = takeRecords(data);
}

// Records that could not be taken whole cannot be put back: the range then keeps what it holds, as it does when
// the records of the change could not be taken, which a later redo would need.
void QVX_H_UndoRedoCmdQdb::undo() {
    QVX_H_UndoRedoCmdQdbData& data = record();
    if (!data.before)
        return;
    if (!data.after)
        data.after = takeRecords(data);
    if (data.after)
        restoreRecords(data, *data.before);
}

void QVX_H_UndoRedoCmdQdb::redo() {
    if (const QVX_H_UndoRedoCmdQdbData& data = record(); data.after)
        restoreRecords(data, *data.after);
}

// Records not taken at construction are never taken later: such a command can put nothing back.
bool QVX_H_UndoRedoCmdQdb::outlived() const {
    return !record().before || guardedDatabase(record()) == nullptr;
}

bool QVX_H_UndoRedoCmdQdb::join(QVX_H_UndoRedoCommand* previous) {
    const auto* other = dynamic_cast<QVX_H_UndoRedoCmdQdb*>(previous);
    if (other == nullptr)
        return false;
    const QVX_H_UndoRedoCmdQdbData& mine = record();
    const QVX_H_UndoRedoCmdQdbData& theirs = other->record();
    return mine.index == theirs.index && mine.database == theirs.database && mine.kwh == theirs.kwh &&
           mine.first_kwl == theirs.first_kwl && mine.last_kwl == theirs.last_kwl;
}

int QVX_H_UndoRedoCmdQdb::indexFrom() const {
    return record().index;
}

int QVX_H_UndoRedoCmdQdb::kwhFrom() const {
    return record().kwh;
}

int QVX_H_UndoRedoCmdQdb::kwlFrom() const {
    return record().first_kwl;
}
