#include "database_impl.h"

namespace qvx::q {

std::string Database::Impl::savepoint_name(std::size_t depth) {
    return "qvx_savepoint_" + std::to_string(depth);
}

void Database::Impl::begin_savepoint() {
    if (read_only) {
        throw StorageError("the database is open for reading only");
    }
    SavedState saved{{}, written, transaction_number, {}, {}, {}, {}};
    savepoints.push_back(std::move(saved));
    try {
        connection.execute(("SAVEPOINT " + savepoint_name(savepoints.size())).c_str());
    } catch (...) {
        savepoints.pop_back();
        throw;
    }
}

void Database::Impl::keep_savepoint() {
    if (savepoints.back().transaction_number == transaction_number) {
        connection.execute(("RELEASE " + savepoint_name(savepoints.size())).c_str());
    }
    SavedState kept = std::move(savepoints.back());
    savepoints.pop_back();
    if (!savepoints.empty()) {
        // An ended key whose change came before the outer savepoint as well stays one, also where it became an
        // updated key again inside the kept one.
        for (const Key& key : kept.ended_keys) {
            if (!savepoints.back().updated_keys.contains(key)) {
                savepoints.back().ended_keys.insert(key);
            }
        }
        savepoints.back().changed_keys.merge(kept.changed_keys);
        savepoints.back().updated_keys.merge(kept.updated_keys);
        savepoints.back().unflushed_updated_keys.merge(kept.unflushed_updated_keys);
        // The outer savepoint keeps the stamps from before it where it has them.
        savepoints.back().stamps_before.merge(kept.stamps_before);
    }
}

void Database::Impl::roll_back_savepoint() noexcept {
    const std::string name = savepoint_name(savepoints.size());
    SavedState saved = std::move(savepoints.back());
    savepoints.pop_back();
    generation = next_generation();
    last_numbers.clear();
    for (const Key& key : saved.changed_keys) {
        drop_cursor(key);
    }
    if (saved.transaction_number != transaction_number) {
        return;  // SQLite gave up the transaction and the savepoint could not begin again in the next one
    }
    stop_walks();
    try {
        connection.execute(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
    } catch (...) {
        // The database cannot even be rolled back; the next write will fail as well.
    }
    for (const auto& [key, stamp] : saved.stamps_before) {
        if (stamp) {
            pending_stamps[key] = *stamp;
        } else {
            pending_stamps.erase(key);
        }
    }
    for (const Key& key : saved.updated_keys) {
        updated_keys.erase(key);
    }
    for (const Key& key : saved.unflushed_updated_keys) {
        unflushed_updated_keys.erase(key);
    }
    written = saved.written;
    for (const Key& key : saved.ended_keys) {
        if (update_depths.contains(key)) {
            // Begun again since: its end stamps the key, and so does the next flush, as the change may not have
            // reached the file yet. The change came before this savepoint, so the one around it keeps the key as
            // updated before it, as it was.
            updated_keys.insert(key);
            unflushed_updated_keys.insert(key);
            continue;
        }
        try {
            stamp_ended_update(key, contains(key));
        } catch (...) {
            // The key cannot even be read; the next write will fail as well.
        }
    }
}

void Database::Impl::restart_savepoints() {
    for (std::size_t depth = 1; depth <= savepoints.size(); ++depth) {
        connection.execute(("SAVEPOINT " + savepoint_name(depth)).c_str());
        SavedState& saved = savepoints[depth - 1];
        saved.stamps_before.clear();
        saved.updated_keys.clear();
        saved.unflushed_updated_keys.clear();
        saved.ended_keys.clear();
        saved.written = false;
        saved.transaction_number = transaction_number;
    }
}

Database::Savepoint::Savepoint(Database& database) : database_(database) {
    database_.impl_->begin_savepoint();
}

Database::Savepoint::~Savepoint() {
    if (open_) {
        database_.impl_->roll_back_savepoint();
    }
}

void Database::Savepoint::keep() {
    if (open_) {
        database_.impl_->keep_savepoint();
        open_ = false;
    }
}

}  // namespace qvx::q
