/*
 * Copies the records of keys from one database to another and deletes ranges of keys. The public
 * functions collect the key lows of a key high into a set, then hand them one by one to the
 * helpers in detail, which move the records through a buffer and turn a failed write or delete
 * into an Exception. The caller's UpdateNoMap carries what was copied from one call to the next.
 */
#include "qvx/qdb/copy.h"

#include <set>

#include "key_ops.h"
#include "report.h"

namespace qvx::qdb {

namespace {

// The index counts only from 0 up: two unrelated databases without one both answer -1 and would
// otherwise pass for the same file.
bool same_key(const IQdb& source, const IQdb& target, const KeyPair& sourceKey, const KeyPair& targetKey) {
    if (sourceKey != targetKey)
        return false;
    // Two objects of one file share the index under which the core library reaches it.
    return &source == &target || (source.getIndex() >= 0 && source.getIndex() == target.getIndex());
}

}  // namespace

namespace detail {

void write_record(IQdb& target, int kwh, int kwl, const Blob& record, QdbReadWriteMode mode) {
    if (target.write(kwh, kwl, record.data(), record.size(), mode) != 0) {
        throw Exception("qdb::copy(): failed to write.\n");
    }
}

void copy_key(const IQdb& source, IQdb& target, int kwh, int sourceKwl, int targetKwl) {
    // A key copied onto itself holds its records already. Copying would read back each record it appends, for
    // ever, or, for the first record alone, drop the others.
    if (same_key(source, target, {kwh, sourceKwl}, {kwh, targetKwl}))
        return;
    Blob record;
    // One mode drives both the read and the write. With three records it runs First, Next, Next:
    // the first write replaces whatever the target key held, the others append, and the fourth
    // read ends the loop.
    QdbReadWriteMode mode = QdbReadWriteMode::First;
    while (readBlob(record, source, kwh, sourceKwl, mode)) {
        write_record(target, kwh, targetKwl, record, mode);
        mode = QdbReadWriteMode::Next;
    }
}

void copy_first_record(const IQdb& source, IQdb& target, const KeyPair& sourceKey, const KeyPair& targetKey) {
    if (same_key(source, target, sourceKey, targetKey))
        return;
    Blob record;
    // The source is read before the target is touched, so a source key without records leaves the
    // target key alone.
    if (!readBlob(record, source, sourceKey.first, sourceKey.second, QdbReadWriteMode::First)) {
        return;
    }
    if (target.hasKey(targetKey.first, targetKey.second)) {
        // Puts the target key's cursor on its first record before that record is replaced.
        Blob dropped;
        readBlob(dropped, target, targetKey.first, targetKey.second, QdbReadWriteMode::First);
    }
    write_record(target, targetKey.first, targetKey.second, record, QdbReadWriteMode::First);
}

// An engine takes kwl -1 as every key of kwh, so this deletes a single key only for other values.
void delete_key(IQdb& target, int kwh, int kwl) {
    if (target.delKey(kwh, kwl) != 0) {
        throw Exception("qdb::sync(): failed to delete.\n");
    }
}

void check_range(int kwlFrom, int kwlTo, int line) {
    if (!(kwlFrom <= kwlTo)) {
        report::raise(report::AssertionLevel::debug, "kwlFrom <= kwlTo", line, {},
                      {{"kwlFrom", kwlFrom}, {"kwlTo", kwlTo}});
    }
}

// Checks what the engine answered, not what the caller asked for: a key low outside the limits is
// reported before it is copied or deleted.
void check_in_range(int kwl, int kwlFrom, int kwlTo, int line, const char* message) {
    if (!(kwl >= kwlFrom && kwl <= kwlTo)) {
        report::raise(report::AssertionLevel::debug, "*it >= kwlFrom && *it <= kwlTo", line, message,
                      {{"*it", kwl}, {"kwlFrom", kwlFrom}, {"kwlTo", kwlTo}});
    }
}

}  // namespace detail

void copy(const IQdb& source, IQdb& target, int kwh) {
    std::set<int> kwls;
    source.getKwls(kwh, kwls);
    for (const int kwl : kwls) {
        detail::copy_key(source, target, kwh, kwl, kwl);
    }
}

void copy(const IQdb& source, IQdb& target, int kwh, UpdateNoMap& updateNos) {
    std::set<int> kwls;
    source.getKwls(kwh, kwls);
    for (const int kwl : kwls) {
        copy(source, target, kwh, kwl, updateNos);
    }
}

void copy(const IQdb& source, IQdb& target, int kwh, int kwl) {
    detail::copy_key(source, target, kwh, kwl, kwl);
}

void copy(const IQdb& source, IQdb& target, int kwh, int kwl, UpdateNoMap& updateNos) {
    // Taken before the copy, so a source key that changes later differs from the number stored
    // here and is copied again next time.
    const int updateNo = source.getUpdateNo(kwh, kwl);
    const KeyPair key{kwh, kwl};
    // -1: the engine keeps no update number, so an unchanged one proves nothing.
    if (const auto known = updateNos.find(key);
        updateNo == no_update_no || known == updateNos.end() || known->second != updateNo) {
        detail::copy_key(source, target, kwh, kwl, kwl);
    }
    // Not reached when the copy throws, so the key keeps its old entry and the next call tries it
    // again.
    updateNos[key] = updateNo;
}

// Both keys may lie in one database: each key has its own read cursor, so appending to the target
// key does not disturb the walk through the source key.
void copy(const IQdb& source, IQdb& target, int kwh, int sourceKwl, int targetKwl) {
    detail::copy_key(source, target, kwh, sourceKwl, targetKwl);
}

void copyHeader(const IQdb& source, IQdb& target, const KeyPair& sourceKey, const KeyPair& targetKey) {
    detail::copy_first_record(source, target, sourceKey, targetKey);
}

void copyHeader(const IQdb& source, IQdb& target, int kwh, int kwl) {
    detail::copy_first_record(source, target, {kwh, kwl}, {kwh, kwl});
}

void copyRange(const IQdb& source, IQdb& target, int kwh, int kwlFrom, int kwlTo) {
    detail::check_range(kwlFrom, kwlTo, 258);
    std::set<int> kwls;
    source.getKwls(kwh, kwls, kwlFrom, kwlTo);
    for (const int kwl : kwls) {
        detail::check_in_range(kwl, kwlFrom, kwlTo, 264, "");
        detail::copy_key(source, target, kwh, kwl, kwl);
    }
}

void delRange(IQdb& target, int kwh, int kwlFrom, int kwlTo) {
    detail::check_range(kwlFrom, kwlTo, 246);
    std::set<int> kwls;
    // The key lows are gathered before the first delete, so the loop does not depend on a database
    // that changes under it.
    target.getKwls(kwh, kwls, kwlFrom, kwlTo);
    for (const int kwl : kwls) {
        detail::check_in_range(kwl, kwlFrom, kwlTo, 251, "out of range");
        detail::delete_key(target, kwh, kwl);
    }
}

}  // namespace qvx::qdb
