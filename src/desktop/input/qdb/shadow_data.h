#pragma once
// What a shadow database keeps beside its file: the databases, the registered syncers and the update stamp of
// each key as last copied.

#include <sys/types.h>

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "qdb/qdb_keys.h"
#include "qvx/h/shadow_database.h"

/// Where a file lies on its device: a file put in the place of another under its name lies elsewhere.
struct QVX_H_FilePlace {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const QVX_H_FilePlace&) const = default;
};

/// The files that update stamps were taken from, and the latest stamp of each then.
struct QVX_H_StampOrigin {
    QVX_H_FilePlace qdb;
    QVX_H_FilePlace shadow;
    std::int64_t qdb_last_stamp = 0;
    std::int64_t shadow_last_stamp = 0;
};

struct QVX_H_ShadowDatabaseData {
    int qdb_index = 0;
    /// The database open under `qdb_index` when the shadow was opened (`qvx::q::Database::identity`): a file opened
    /// there after that one was closed is another QDB.
    std::uint64_t qdb_identity = 0;
    int shadow_index = 0;
    QString shadow_file_name;
    /// The stamp of each key of the QDB as last taken into the shadow (or written back from it).
    std::map<qvx::q::Key, std::int64_t> update_counters;
    /// Where the stamps of `update_counters` were taken; none before the first open.
    std::optional<QVX_H_StampOrigin> counters_origin;
    /// In the order of registration, which is the order of every walk.
    std::vector<std::unique_ptr<QVX_H_ShadowSyncer>> syncers;

    /// Keeps `syncer` unless the first syncer of its high key covers every low key or has its range; answers
    /// the syncer kept for the range.
    QVX_H_ShadowSyncer* registerSyncer(std::unique_ptr<QVX_H_ShadowSyncer> syncer);
};
