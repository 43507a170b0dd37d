// The undoable change of a range of QDB records: copies of the records before and after, kept in the core
// library's work database under identifiers of the library's pool, which come back to it for reuse.

#include <algorithm>

#include "qdb/qdb_keys.h"
#include "qvx/h/identifier_pool.h"
#include "qvx/h/undo_commands.h"

using namespace qvx::h::qdb;

namespace {

// The low keys of the guarded range that hold records. A range whose last low key is below its first guards
// none (a key range would read it as every low key of the high key).
std::vector<std::int32_t> guardedLowKeys(const Database& guarded, const QVX_H_UndoRedoCmdQdbData& data) {
    if (data.last_kwl < data.first_kwl)
        return {};
    return lowKeys(guarded, {data.kwh, data.first_kwl, data.last_kwl}).value_or(std::vector<std::int32_t>{});
}

// Copies every key of the range into the store, each under a new store number.
QVX_H_UndoRedoCmdQdbData::Saved takeRecords(const QVX_H_UndoRedoCmdQdbData& data) {
    QVX_H_UndoRedoCmdQdbData::Saved saved;
    const Database* guarded = openDatabase(data.index);
    Database* store = openDatabase(data.store_index);
    if (guarded == nullptr || store == nullptr)
        return saved;
    for (const std::int32_t low : guardedLowKeys(*guarded, data)) {
        const int number = qvx::h::identifierPool().take();
        saved.emplace_back(low, number);
        replaceKey(*store, {data.store_kwh, number}, readKey(*guarded, {data.kwh, low}));
    }
    return saved;
}

// Empties the range, then puts the saved records back.
void restoreRecords(const QVX_H_UndoRedoCmdQdbData& data, const QVX_H_UndoRedoCmdQdbData::Saved& saved) {
    Database* guarded = openDatabase(data.index);
    const Database* store = openDatabase(data.store_index);
    if (guarded == nullptr || store == nullptr)
        return;
    for (const std::int32_t low : guardedLowKeys(*guarded, data))
        replaceKey(*guarded, {data.kwh, low}, {});
    for (const auto& [low, number] : saved)
        replaceKey(*guarded, {data.kwh, low}, readKey(*store, {data.store_kwh, number}));
}

}  // namespace

QVX_H_UndoRedoCmdQdbData::~QVX_H_UndoRedoCmdQdbData() {
    for (const Saved* list : {&before, &after})
        for (const auto& entry : *list)
            qvx::h::identifierPool().giveBack(entry.second);
}

QVX_H_UndoRedoCmdQdb::QVX_H_UndoRedoCmdQdb(int index, int kwh, int kwl) : QVX_H_UndoRedoCmdQdb(index, kwh, kwl, kwl) {}

QVX_H_UndoRedoCmdQdb::QVX_H_UndoRedoCmdQdb(int index, int kwh, int first_kwl, int last_kwl)
    : QVX_H_UndoRedoCmd(std::make_shared<QVX_H_UndoRedoCmdQdbData>()) {
    QVX_H_UndoRedoCmdQdbData& data = record();
    data.index = index;
    data.kwh = kwh;
    data.first_kwl = first_kwl;
    data.last_kwl = last_kwl;
    data.before = takeRecords(data);
}

void QVX_H_UndoRedoCmdQdb::undo() {
    QVX_H_UndoRedoCmdQdbData& data = record();
    if (data.after_missing) {
        data.after = takeRecords(data);
        data.after_missing = false;
    }
    restoreRecords(data, data.before);
}

void QVX_H_UndoRedoCmdQdb::redo() {
    restoreRecords(record(), record().after);
}

bool QVX_H_UndoRedoCmdQdb::join(QVX_H_UndoRedoCommand* previous) {
    const auto* other = dynamic_cast<QVX_H_UndoRedoCmdQdb*>(previous);
    if (other == nullptr)
        return false;
    const QVX_H_UndoRedoCmdQdbData& mine = record();
    const QVX_H_UndoRedoCmdQdbData& theirs = other->record();
    return mine.index == theirs.index && mine.kwh == theirs.kwh && mine.first_kwl == theirs.first_kwl &&
           mine.last_kwl == theirs.last_kwl;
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
