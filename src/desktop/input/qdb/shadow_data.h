#pragma once
// What a shadow database keeps beside its file: the databases, the registered syncers and the update stamp of
// each key as last copied.

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "qdb/qdb_keys.h"
#include "qvx/h/shadow_database.h"

struct QVX_H_ShadowDatabaseData {
    int qdb_index = 0;
    int shadow_index = 0;
    QString shadow_file_name;
    /// The stamp of each key of the QDB as last taken into the shadow (or written back from it).
    std::map<qvx::q::Key, std::int64_t> update_counters;
    /// The file name of the QDB whose stamps `update_counters` holds.
    QString counters_qdb_name;
    /// In the order of registration, which is the order of every walk.
    std::vector<std::unique_ptr<QVX_H_ShadowSyncer>> syncers;

    /// Keeps `syncer` unless the first syncer of its high key covers every low key or has its range; answers
    /// the syncer kept for the range.
    QVX_H_ShadowSyncer* registerSyncer(std::unique_ptr<QVX_H_ShadowSyncer> syncer);
};
