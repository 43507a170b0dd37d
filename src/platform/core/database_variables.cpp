#include "qvx/q/database_variables.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "qvx/q/databases.h"
#include "qvx/q/messages.h"

namespace qvx::q {
namespace {

/// A file's variables as last read or written, and the database's generation then: an equal generation
/// means nothing else has changed the file since.
struct LoadedVariables {
    std::optional<std::uint64_t> generation;
    VariableStore store;
    bool whole = true;  ///< the key was read whole, so writing the store back loses nothing
};

/// A scope of the work database saved into a section's records that wait for their database's flush.
struct PendingSectionSave {
    std::uint64_t database;  ///< the database's identity
    int scope;
    Key key;
    bool unread = false;  ///< a failed flush left the records unreadable: the scope may not be what the file holds
};

struct DatabaseVariables {
    std::map<int, LoadedVariables> loaded;
    /// The databases whose variables are held in memory, with the number of holds on each, and those of them whose
    /// store has changed since it was last written.
    std::map<int, int> held;
    std::set<int> unwritten;
    int attached = Databases::work_index;
    std::vector<PendingSectionSave> pending_section_saves;
};

DatabaseVariables& state() {
    static DatabaseVariables instance;
    return instance;
}

}  // namespace

VariableStore* database_variables(int index) {
    if (index == Databases::work_index) {
        return &variables();
    }
    const Database* database = databases().find(index);
    if (!database) {
        state().loaded.erase(index);
        state().unwritten.erase(index);
        return nullptr;
    }
    auto& loaded = state().loaded[index];
    // A held store is ahead of its file, which changes then only by the same writes (a section saved into it).
    if (loaded.generation != database->generation() && !state().unwritten.contains(index)) {
        const auto records = database->records(variables_key);
        DecodedVariables decoded = records.empty() ? DecodedVariables() : decode_variables(RecordView(records.front()));
        loaded.store = std::move(decoded.store);
        loaded.whole = decoded.whole && records.size() <= 1;
        loaded.generation = database->generation();
    }
    return &loaded.store;
}

bool variables_whole(int index) {
    return index == Databases::work_index || !database_variables(index) || state().loaded.at(index).whole;
}

bool variables_writable(int index) {
    if (variables_whole(index)) {
        return true;
    }
    report_message(make_message(message_number::variables_unreadable, "QDB variables",
                                databases().find(index)->path().string() +
                                    ": the variables record (0, 100) is not one this library reads whole; it is "
                                    "kept as it is and no variable is written",
                                MessageKind::error));
    return false;
}

void report_section_variables_unreadable(const Database& database, Key key) {
    report_message(make_message(message_number::variables_unreadable, "QDB variables",
                                database.path().string() + ": the variables records of the section (" +
                                    std::to_string(key.high) + ", " + std::to_string(key.low) +
                                    ") are not ones this library reads whole; they are kept as they are and no "
                                    "variable is read or written",
                                MessageKind::error));
}

void note_section_saved(const Database& database, int scope, Key key) {
    auto& pending = state().pending_section_saves;
    const PendingSectionSave save{database.identity(), scope, key};
    const bool noted = std::ranges::any_of(pending, [&](const PendingSectionSave& each) {
        return each.database == save.database && each.scope == save.scope && each.key == save.key;
    });
    if (!noted)
        pending.push_back(save);
}

void section_saves_flushed(const Database& database, bool flushed) {
    auto& pending = state().pending_section_saves;
    const auto of_database = [&](const PendingSectionSave& save) { return save.database == database.identity(); };
    // A failed flush may have lost the writes, or left them waiting for a later one: the scopes stay noted until
    // one succeeds, and those that could not be read again then are read once it has.
    for (PendingSectionSave& save : pending) {
        if (!of_database(save) || (flushed && !save.unread))
            continue;
        try {
            load_section_variables(variables(), save.scope, database, save.key);
            save.unread = false;
        } catch (const StorageError&) {
            save.unread = true;
        }
    }
    if (flushed)
        std::erase_if(pending, of_database);
}

namespace {

void write_variables_record(int index) {
    Database* database = databases().find(index);
    const auto loaded = state().loaded.find(index);
    state().unwritten.erase(index);
    if (!database || loaded == state().loaded.end() || !loaded->second.whole) {
        return;
    }
    try {
        const VariableStore& store = loaded->second.store;
        const Record record = encode_variables(store);
        const bool empty = store.entries(0).empty() && store.scope_names().empty();
        database->replace(variables_key, empty ? std::span<const Record>() : std::span(&record, 1));
        loaded->second.generation = database->generation();
    } catch (...) {
        state().loaded.erase(loaded);
        throw;
    }
}

}  // namespace

void store_database_variables(int index) {
    if (state().held.contains(index) && state().loaded.contains(index)) {
        state().unwritten.insert(index);
        return;
    }
    write_variables_record(index);
}

HeldVariables::HeldVariables(int index) : index_(index) {
    ++state().held[index_];
}

HeldVariables::~HeldVariables() {
    auto& held = state().held;
    if (const auto found = held.find(index_); found != held.end() && --found->second == 0) {
        held.erase(found);
        // Changes never written are not the file's: the next access reads the file again.
        if (state().unwritten.erase(index_) != 0)
            state().loaded.erase(index_);
    }
}

void HeldVariables::write() {
    if (state().unwritten.contains(index_))
        write_variables_record(index_);
}

bool attach_variables(int index) {
    if (index == -1) {
        index = Databases::work_index;
    }
    if (!databases().find(index)) {
        return false;
    }
    state().attached = index;
    return true;
}

int attached_database() {
    return state().attached;
}

VariableStore& attached_variables() {
    if (VariableStore* store = database_variables(state().attached)) {
        return *store;
    }
    // The attached file was closed: a file opened later under its index is not attached by that.
    state().attached = Databases::work_index;
    return variables();
}

void forget_database_variables() {
    state() = DatabaseVariables{};
}

}  // namespace qvx::q
