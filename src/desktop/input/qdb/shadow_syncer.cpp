// The syncers of a shadow database: copying, writing back and reconciling one range of keys.

#include <qvx/h/project_file.h>

#include <algorithm>

#include "qdb/shadow_data.h"

using namespace qvx::h::qdb;

namespace {

KeyRange rangeOf(const QVX_H_ShadowSyncer& syncer) {
    return {syncer.kwh(), syncer.firstKwl(), syncer.lastKwl()};
}

// The low keys of the range that hold records in either database, ascending; nothing when either cannot be read.
std::optional<std::vector<std::int32_t>> lowKeysOfBoth(const Database& one, const Database& other,
                                                       const KeyRange& range) {
    const auto lows = lowKeys(one, range);
    const auto more = lowKeys(other, range);
    if (!lows || !more)
        return std::nullopt;
    std::vector<std::int32_t> both;
    std::set_union(lows->begin(), lows->end(), more->begin(), more->end(), std::back_inserter(both));
    return both;
}

// Whether the QDB's stamp of a key tells of a change since the stamp `seen` was noted. Stamps grow with every
// change; a key without records has the negative of its removal's stamp, which no comparison of size orders
// against the stamps before it, so a removal is new while it is not the one noted.
bool isNewer(std::int64_t stamp, std::int64_t seen) {
    return stamp >= 0 ? seen < stamp : seen != stamp;
}

}  // namespace

QVX_H_ShadowSyncer::QVX_H_ShadowSyncer(int kwh, int first_kwl, int last_kwl, bool single)
    : kwh_(kwh), first_kwl_(first_kwl), last_kwl_(last_kwl), single_(single) {}

QVX_H_ShadowSyncer::~QVX_H_ShadowSyncer() = default;

bool QVX_H_ShadowSyncer::save(int, int) {
    return true;
}

bool QVX_H_ShadowSyncer::save(int, QVX_H_ProjectFile*) {
    return true;
}

QVX_H_ShadowSyncerBasic::QVX_H_ShadowSyncerBasic(QVX_H_ShadowDatabase* shadow, int kwh, int first_kwl, int last_kwl,
                                                 bool single)
    : QVX_H_ShadowSyncerBasic(shadow != nullptr ? shadow->data_.get() : nullptr, kwh, first_kwl, last_kwl, single) {}

QVX_H_ShadowSyncerBasic::QVX_H_ShadowSyncerBasic(QVX_H_ShadowDatabaseData* data, int kwh, int first_kwl, int last_kwl,
                                                 bool single)
    : QVX_H_ShadowSyncer(kwh, first_kwl, last_kwl, single), data_(data) {}

bool QVX_H_ShadowSyncerBasic::qdb2shadow(int source, int target) {
    const Database* from = openDatabase(source);
    if (from == nullptr || openDatabase(target) == nullptr)
        return false;
    const auto lows = lowKeys(*from, rangeOf(*this));
    if (!lows)
        return false;
    bool copied = true;
    for (const std::int32_t low : *lows)
        copied = qdb2shadow(source, kwh(), low, target) && copied;
    return copied;
}

bool QVX_H_ShadowSyncerBasic::qdb2shadow(int source, int kwh, int kwl, int target) {
    const Database* from = openDatabase(source);
    Database* to = openDatabase(target);
    if (from == nullptr || to == nullptr || !copyKey(*from, *to, {kwh, kwl}, single()))
        return false;
    updateUpdateData(source, kwh, kwl);
    return true;
}

bool QVX_H_ShadowSyncerBasic::shadow2qdb(int source, int target) {
    const Database* from = openDatabase(source);
    Database* to = openDatabase(target);
    if (from == nullptr || to == nullptr)
        return false;
    // The stamps compared later are the QDB's: those of the keys just written back, so that only later changes
    // of the QDB count as changes.
    const bool into_the_qdb = data_ != nullptr && target == data_->qdb_index;
    const auto lows = lowKeysOfBoth(*from, *to, rangeOf(*this));
    if (!lows)
        return false;
    bool written = true;
    for (const std::int32_t low : *lows) {
        if (!copyKey(*from, *to, {kwh(), low}, single()))
            written = false;
        else if (into_the_qdb)
            updateUpdateData(target, kwh(), low);
    }
    return written;
}

bool QVX_H_ShadowSyncerBasic::save(int source, int target) {
    const Database* from = openDatabase(source);
    Database* to = openDatabase(target);
    if (from == nullptr || to == nullptr)
        return false;
    const auto lows = lowKeysOfBoth(*from, *to, rangeOf(*this));
    if (!lows)
        return false;
    bool written = true;
    for (const std::int32_t low : *lows)
        written = copyKey(*from, *to, {kwh(), low}, single()) && written;
    return written;
}

bool QVX_H_ShadowSyncerBasic::save(int source, QVX_H_ProjectFile* project) {
    if (project == nullptr)
        return false;
    return allKwh() ? project->qdb2xml(source, kwh()) : project->qdb2xml(source, kwh(), firstKwl(), lastKwl());
}

bool QVX_H_ShadowSyncerBasic::update(int qdb, int shadow) {
    return allKwh() ? CheckForChanged(shadow, qdb, kwh()) : CheckForChanged(shadow, qdb, kwh(), firstKwl(), lastKwl());
}

void QVX_H_ShadowSyncerBasic::remove(int database, int kwh) {
    remove(database, kwh, 0, -1);
}

void QVX_H_ShadowSyncerBasic::remove(int database, int kwh, int first_kwl, int last_kwl) {
    Database* in = openDatabase(database);
    if (in == nullptr)
        return;
    const auto lows = lowKeys(*in, {kwh, first_kwl, last_kwl});
    if (!lows)
        return;
    for (const std::int32_t low : *lows)
        replaceKey(*in, {kwh, low}, {});
}

bool QVX_H_ShadowSyncerBasic::CheckForChanged(int shadow, int qdb, int kwh) {
    return CheckForChanged(shadow, qdb, kwh, 0, -1);
}

bool QVX_H_ShadowSyncerBasic::CheckForChanged(int shadow, int qdb, int kwh, int kwl) {
    return CheckForChanged(shadow, qdb, kwh, kwl, kwl);
}

bool QVX_H_ShadowSyncerBasic::CheckForChanged(int shadow, int qdb, int kwh, int first_kwl, int last_kwl) {
    const Database* from = openDatabase(qdb);
    Database* to = openDatabase(shadow);
    if (from == nullptr || to == nullptr)
        return false;
    // A range that cannot be listed changes nothing now; its keys are taken at the next reconciling.
    const auto lows = lowKeys(*from, {kwh, first_kwl, last_kwl}, true);
    if (!lows)
        return false;
    bool changed = false;
    for (const std::int32_t low : *lows) {
        try {
            changed = takeChangedKey(*from, *to, {kwh, low}) || changed;
        } catch (const qvx::q::StorageError&) {
            // A key that cannot be read is passed over.
        }
    }
    return changed;
}

bool QVX_H_ShadowSyncerBasic::takeChangedKey(const qvx::q::Database& qdb, qvx::q::Database& shadow, qvx::q::Key key) {
    const std::int64_t stamp = qdb.stamp(key);
    if (data_ != nullptr) {
        std::int64_t& seen = data_->update_counters[key];
        if (!isNewer(stamp, seen))
            return false;
        seen = stamp;
        // A removal is taken in once; it changes the shadow only where the shadow still held the key.
        if (stamp < 0 && !shadow.contains(key))
            return false;
    }
    // Copying a key the QDB no longer holds empties it in the shadow.
    return copyKey(qdb, shadow, key, single());
}

void QVX_H_ShadowSyncerBasic::updateUpdateData(int database, int kwh, int kwl) {
    const Database* in = openDatabase(database);
    if (data_ != nullptr && in != nullptr)
        data_->update_counters[{kwh, kwl}] = in->stamp({kwh, kwl});
}
