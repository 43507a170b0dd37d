#include "qvx/q/database.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <set>

#include "qdb_file.h"
#include "qdb_layout.h"
#include "qvx/q/messages.h"
#include "record_batches.h"
#include "sqlite.h"

namespace qvx::q {

using namespace layout;

static_assert(std::endian::native == std::endian::little, "records are stored as the machine's words");

namespace {

/// A number no database of this process has had before.
std::uint64_t next_generation() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

std::span<const std::byte> bytes_of(std::span<const Word> words) {
    return std::as_bytes(words);
}

/// A stored record that is no whole number of words: the file is damaged.
class DamagedRecord : public StorageError {
  public:
    DamagedRecord() : StorageError("a stored record is not a whole number of words") {}
};

struct Cursor {
    std::int64_t current = 0;  // the number of the record read last; 0 before the first
};

/// The cursors of the keys in the middle of a read. The one used last is found without a search, as most reads
/// go on with the key read before.
class Cursors {
  public:
    Cursor* find(Key key) {
        if (last_ != nullptr && last_key_ == key) {
            return last_;
        }
        const auto found = cursors_.find(key);
        return found == cursors_.end() ? nullptr : remember(key, found->second);
    }
    /// The cursor of `key`, made where there is none yet, standing at record `current`.
    Cursor& place(Key key, std::int64_t current) {
        Cursor& cursor = cursors_[key];
        cursor.current = current;
        return *remember(key, cursor);
    }
    void erase(Key key) {
        if (last_key_ == key) {
            last_ = nullptr;
        }
        cursors_.erase(key);
    }
    void clear() {
        last_ = nullptr;
        cursors_.clear();
    }

  private:
    Cursor* remember(Key key, Cursor& cursor) {
        last_key_ = key;
        last_ = &cursor;
        return last_;
    }

    std::map<Key, Cursor> cursors_;
    Key last_key_;
    Cursor* last_ = nullptr;  // the cursor of `last_key_`; the map's nodes stay where they are
};

/// A statement stepping through the records of one key, so that reading on costs no new search.
struct Walk {
    std::unique_ptr<sqlite::Statement> statement;
    Key key;
    std::int64_t position = -1;  // the number of the record it gave last; -1 when it gives nothing more
    std::uint64_t generation = 0;
    std::uint64_t last_use = 0;
};

// Walks kept at once: enough for readers nested a few keys deep; the least recently used one moves on.
constexpr std::size_t walk_count = 8;

/// Copies the words of a stored record into the buffer, as many as fit; answers the record's length.
std::size_t deliver(std::span<const std::byte> bytes, std::span<Word> buffer) {
    if (bytes.size() % sizeof(Word) != 0) {
        throw DamagedRecord();
    }
    const std::size_t length = bytes.size() / sizeof(Word);
    const std::size_t count = std::min(length, buffer.size());
    if (count > 0) {
        std::memcpy(buffer.data(), bytes.data(), count * sizeof(Word));
    }
    return length;
}

/// A record a read found: its number under the key and its full length in words.
struct Found {
    std::int64_t number = 0;
    std::size_t length = 0;
};

/// What a read of the record after another found: the record, or the end of the key.
struct Next {
    std::optional<Found> found;
    bool key_holds_records = false;  // at the end: whether the read saw that the key holds records
};

constexpr std::int64_t largest_stamp = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t largest_record_number = std::numeric_limits<std::int64_t>::max();

}  // namespace

struct Database::Impl {
    Impl(std::filesystem::path file, bool reading_only, const std::string& name, int flags)
        : path(std::move(file)), read_only(reading_only), connection(name, flags) {
        connection.execute(connection_sql);
    }

    std::filesystem::path path;
    bool read_only;
    sqlite::Connection connection;
    std::int64_t next_stamp = first_stamp;
    std::int64_t stored_next_stamp = first_stamp;
    std::map<Key, std::int64_t> pending_stamps;
    std::map<Key, std::int64_t> last_numbers;  // the highest record number of keys written lately
    Cursors cursors;                           // only keys in the middle of a read
    std::array<Walk, walk_count> walks;        // the cursors' reading while the file is open for writing
    std::uint64_t walk_uses = 0;
    RecordBatches batches{connection};  // and while it is open for reading
    // Changes with every write and commit, to a number no database of the process had before. A walk positioned
    // in an older generation seeks again, so that no read depends on how SQLite steps a statement across changes
    // of its table.
    std::uint64_t generation = next_generation();
    const std::uint64_t identity = next_generation();
    std::map<Key, int> update_depths;
    std::set<Key> updated_keys;  // keys changed inside an update, stamped when it ends
    bool written = false;        // whether anything was written since the last flush
    bool told_unrepresentable = false;
    FaultHook fault_hook;
    // Counts the transactions begun, so that a savepoint can tell whether the one it lies in still runs.
    std::uint64_t transaction_number = 0;

    /// What a savepoint puts back besides the records, which SQLite takes back itself.
    struct SavedState {
        std::map<Key, std::int64_t> pending_stamps;
        bool written = false;
        std::uint64_t transaction_number = 0;
        std::set<Key> changed_keys;  // the keys written since the savepoint began
    };
    std::vector<SavedState> savepoints;  // the open ones, the innermost last

    void begin_transaction() {
        if (!read_only) {
            connection.execute("BEGIN");
            ++transaction_number;
        }
    }

    /// The SQLite savepoint of the open savepoint at `depth` (the outermost is 1).
    static std::string savepoint_name(std::size_t depth) { return "qvx_savepoint_" + std::to_string(depth); }

    void begin_savepoint() {
        if (read_only) {
            throw StorageError("the database is open for reading only");
        }
        SavedState saved{pending_stamps, written, transaction_number, {}};
        savepoints.push_back(std::move(saved));
        try {
            connection.execute(("SAVEPOINT " + savepoint_name(savepoints.size())).c_str());
        } catch (...) {
            savepoints.pop_back();
            throw;
        }
    }

    void keep_savepoint() {
        if (savepoints.back().transaction_number == transaction_number) {
            connection.execute(("RELEASE " + savepoint_name(savepoints.size())).c_str());
        }
        SavedState kept = std::move(savepoints.back());
        savepoints.pop_back();
        if (!savepoints.empty()) {
            savepoints.back().changed_keys.merge(kept.changed_keys);
        }
    }

    void roll_back_savepoint() noexcept {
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
        pending_stamps = std::move(saved.pending_stamps);
        written = saved.written;
    }

    void check(Operation operation) const {
        if (fault_hook && fault_hook(operation)) {
            throw StorageError("injected storage failure");
        }
    }

    void check_writable() const {
        if (read_only) {
            throw StorageError("the database is open for reading only");
        }
        check(Operation::write);
    }

    static Record to_record(std::span<const std::byte> bytes) {
        if (bytes.size() % sizeof(Word) != 0) {
            throw DamagedRecord();
        }
        Record record(bytes.size() / sizeof(Word));
        if (!bytes.empty()) {
            std::memcpy(record.data(), bytes.data(), bytes.size());
        }
        return record;
    }

    bool contains(Key key) {
        auto query = connection.query(sql_any);
        query.bind(1, key.high).bind(2, key.low);
        return query.step();
    }

    std::int64_t last_number(Key key) {
        if (const auto found = last_numbers.find(key); found != last_numbers.end()) {
            return found->second;
        }
        auto query = connection.query(sql_last_number);
        query.bind(1, key.high).bind(2, key.low);
        query.step();
        return query.integer(0);
    }

    void insert(Key key, std::int64_t number, std::span<const Word> words) {
        auto query = connection.query(sql_insert);
        query.bind(1, key.high).bind(2, key.low).bind(3, number).bind_blob(4, bytes_of(words));
        query.run();
    }

    void remove_records(Key key) {
        auto query = connection.query(sql_delete);
        query.bind(1, key.high).bind(2, key.low);
        query.run();
    }

    void check_stamp_left() const {
        if (next_stamp == largest_stamp) {
            throw StorageError("the database has handed out its last update stamp");
        }
    }

    void restamp(Key key, bool has_records) {
        if (update_depths.contains(key)) {
            updated_keys.insert(key);
            return;
        }
        check_stamp_left();
        const std::int64_t stamp = next_stamp++;
        pending_stamps[key] = has_records ? stamp : -stamp;
    }

    /// Runs `change` on `key`, all or nothing: on failure the records, the cache and the stamp are as before.
    /// A change of several statements runs in a savepoint; a single statement is atomic by itself.
    template <class Change>
    void change_key(Key key, bool has_records_after, bool several_statements, Change&& change) {
        check_writable();
        check_stamp_left();
        generation = next_generation();
        written = true;
        if (several_statements) {
            connection.query("SAVEPOINT key_change").run();
        }
        try {
            change();
            if (several_statements) {
                connection.query("RELEASE key_change").run();
            }
        } catch (...) {
            last_numbers.erase(key);
            undo_failed_change(several_statements);
            throw;
        }
        restamp(key, has_records_after);
        if (!savepoints.empty()) {
            savepoints.back().changed_keys.insert(key);
        }
    }

    /// After SQLite gave up the transaction, the open savepoints begin again in the new one, at the last flush:
    /// nothing from before the loss is left for them to take back, and what is written from now on still is.
    void restart_savepoints() {
        for (std::size_t depth = 1; depth <= savepoints.size(); ++depth) {
            connection.execute(("SAVEPOINT " + savepoint_name(depth)).c_str());
            SavedState& saved = savepoints[depth - 1];
            saved.pending_stamps.clear();
            saved.written = false;
            saved.transaction_number = transaction_number;
        }
    }

    /// Takes back what a failed change wrote. Where SQLite had to end the whole transaction (a full disk, an
    /// input or output error), the writes since the last flush are gone: that is reported, and writing goes on
    /// in a new transaction, in the savepoints that were open.
    void undo_failed_change(bool in_savepoint) noexcept {
        try {
            if (sqlite3_get_autocommit(connection.handle())) {
                last_numbers.clear();
                pending_stamps.clear();
                report_message(make_message(message_number::storage_failed, "QDB write",
                                            "the writes since the last flush are lost", MessageKind::error));
                begin_transaction();
                restart_savepoints();
            } else if (in_savepoint) {
                connection.execute("ROLLBACK TO key_change; RELEASE key_change");
            }
        } catch (...) {
            // The database cannot even be rolled back; the next write will fail as well.
        }
    }

    void drop_cursor(Key key) { cursors.erase(key); }

    /// The walk that stands at record `after` of `key`, or the least recently used one, positioned there anew.
    Walk& walk_at(Key key, std::int64_t after) {
        Walk* chosen = &walks.front();
        for (auto& walk : walks) {
            if (walk.statement && walk.key == key && walk.position == after && walk.generation == generation) {
                walk.last_use = ++walk_uses;
                return walk;
            }
            if (walk.last_use < chosen->last_use) {
                chosen = &walk;
            }
        }
        if (!chosen->statement) {
            chosen->statement = std::make_unique<sqlite::Statement>(connection.handle(), sql_records_after);
        }
        sqlite3_stmt* statement = chosen->statement->handle();
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, key.high);
        sqlite3_bind_int64(statement, 2, key.low);
        sqlite3_bind_int64(statement, 3, after);
        chosen->key = key;
        chosen->position = after;
        chosen->generation = generation;
        chosen->last_use = ++walk_uses;
        return *chosen;
    }

    /// Ends every walk, so that none holds the file open for reading.
    void stop_walks() {
        for (auto& walk : walks) {
            if (walk.statement) {
                sqlite3_reset(walk.statement->handle());
            }
            walk.position = -1;
        }
    }

    /// The record after record `after` of `key`, copied into the buffer as far as it fits. A damaged page can
    /// give a record that does not come after it, and a reader would then never reach the end: that fails.
    Next record_after(Key key, std::int64_t after, std::span<Word> buffer) {
        Next next = unchecked_record_after(key, after, buffer);
        if (next.found && next.found->number <= after) {
            throw StorageError("the records of a key are out of order: the file is damaged");
        }
        return next;
    }

    Next unchecked_record_after(Key key, std::int64_t after, std::span<Word> buffer) {
        if (read_only) {
            // Another program may be writing the file: no statement is left standing between two batches.
            const BatchAnswer answer = batches.record_after(key, after);
            if (!answer.record) {
                return {std::nullopt, answer.key_holds_records};
            }
            return {Found{answer.record->number, deliver(answer.record->bytes, buffer)}};
        }
        Walk& walk = walk_at(key, after);
        sqlite3_stmt* statement = walk.statement->handle();
        const int result = sqlite3_step(statement);
        if (result == SQLITE_DONE) {
            walk.position = -1;
            return {};
        }
        if (result != SQLITE_ROW) {
            walk.position = -1;
            throw StorageError(std::string("cannot read a record: ") + sqlite3_errmsg(connection.handle()));
        }
        walk.position = sqlite3_column_int64(statement, 0);
        const auto* data = static_cast<const std::byte*>(sqlite3_column_blob(statement, 1));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
        return {Found{walk.position, deliver({data, data ? size : 0}, buffer)}};
    }

    /// Record `number` of `key`, copied into the buffer as far as it fits.
    std::optional<Found> record_at(Key key, std::int64_t number, std::span<Word> buffer) {
        auto query = connection.query(sql_at);
        query.bind(1, key.high).bind(2, key.low).bind(3, number);
        if (!query.step()) {
            return std::nullopt;
        }
        return Found{number, deliver(query.blob(0), buffer)};
    }

    void replace_all(Key key, std::span<const Record> records) {
        change_key(key, !records.empty(), true, [&] {
            remove_records(key);
            std::int64_t number = 0;
            for (const auto& record : records) {
                insert(key, ++number, record);
            }
            last_numbers[key] = number;
        });
        drop_cursor(key);
    }

    void append(Key key, std::span<const Word> record) {
        change_key(key, true, false, [&] {
            const std::int64_t last = last_number(key);
            if (last == largest_record_number) {
                throw StorageError("the key's last record has the largest record number");
            }
            const std::int64_t number = last + 1;
            insert(key, number, record);
            last_numbers[key] = number;
        });
    }

    void write_stamps() {
        for (const auto& [key, stamp] : pending_stamps) {
            auto query = connection.query(sql_store_stamp);
            query.bind(1, key.high).bind(2, key.low).bind(3, stamp);
            query.run();
        }
        if (next_stamp != stored_next_stamp) {
            auto query = connection.query(sql_store_next_stamp);
            query.bind(1, next_stamp);
            query.run();
        }
    }

    void flush() {
        if (read_only) {
            return;
        }
        if (!savepoints.empty()) {
            throw StorageError("a savepoint is open: the writes stay pending until it ends");
        }
        generation = next_generation();
        stop_walks();
        // A read that met a damaged page ends the transaction; with nothing written there is nothing to commit.
        if (!written && pending_stamps.empty() && sqlite3_get_autocommit(connection.handle())) {
            begin_transaction();
            return;
        }
        try {
            write_stamps();
            connection.execute("COMMIT");
        } catch (const StorageError&) {
            // A failed commit may have ended the transaction; later writes must still wait for a flush.
            if (sqlite3_get_autocommit(connection.handle())) {
                begin_transaction();
            }
            throw;
        }
        pending_stamps.clear();
        stored_next_stamp = next_stamp;
        written = false;
        begin_transaction();
    }

    /// The key the query found, if any. A stored key that is no pair of 32-bit integers is passed over, with
    /// a message the first time: `representable` is the same step limited to keys that are.
    /// `in_order` tells whether a key found lies where the step looks: a damaged page can give another, and a
    /// walk over the keys would then never end.
    template <class InOrder>
    std::optional<Key> key_found(const char* plain, const char* representable, Key from, InOrder&& in_order) {
        const auto checked = [&](Key found) {
            if (!in_order(found)) {
                throw StorageError("the keys of the file are out of order: it is damaged");
            }
            return std::optional<Key>(found);
        };
        {
            auto query = connection.query(plain);
            query.bind(1, from.high).bind(2, from.low);
            if (!query.step()) {
                return std::nullopt;
            }
            if (holds_key(query)) {
                return checked(key_of(query));
            }
        }
        if (!told_unrepresentable) {
            told_unrepresentable = true;
            report_message(make_message(message_number::rows_passed_over, "QDB keys",
                                        path.string() + " holds keys that are no 32-bit numbers; they are passed over",
                                        MessageKind::error));
        }
        auto query = connection.query(representable);
        query.bind(1, from.high).bind(2, from.low);
        return query.step() ? checked(key_of(query)) : std::nullopt;
    }

    /// The first stamped key that `sql` finds from `from`, the stamps not yet flushed included.
    std::optional<Key> stamped_key(const char* sql, Key from, std::optional<Key> found) {
        const auto consider = [&](Key candidate) {
            if (!found || candidate < *found) {
                found = candidate;
            }
        };
        auto query = connection.query(sql);
        query.bind(1, from.high).bind(2, from.low);
        if (query.step()) {
            consider(key_of(query));
        }
        return found;
    }

    static bool holds_key(const sqlite::Query& query) {
        constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
        return query.is_integer_within(0, low, high) && query.is_integer_within(1, low, high);
    }

    static Key key_of(const sqlite::Query& query) {
        return Key{static_cast<std::int32_t>(query.integer(0)), static_cast<std::int32_t>(query.integer(1))};
    }

    ReadResult read(Key key, std::span<Word> buffer, int position);
    Status write(Key key, std::span<const Word> record, WriteMode mode);
    ReadResult step_back(Key key);
};

namespace {

/// Runs a cursor operation and turns its failures into a status.
template <class Operation>
auto answer_status(Operation&& operation, Status failure_status) -> decltype(operation()) {
    try {
        return operation();
    } catch (const DamagedRecord&) {
        return decltype(operation()){Status::damaged_record};
    } catch (const StorageError&) {
        return decltype(operation()){failure_status};
    } catch (const std::bad_alloc&) {
        alloc_failed("QDB record access");
    }
}

}  // namespace

ReadResult Database::Impl::step_back(Key key) {
    Cursor* const cursor = cursors.find(key);
    if (cursor == nullptr) {
        return {contains(key) ? Status::end_of_key : Status::no_key, 0, 0};
    }
    std::size_t length = 0;
    {
        auto query = connection.query(sql_at);
        query.bind(1, key.high).bind(2, key.low).bind(3, cursor->current);
        if (query.step()) {
            length = query.blob(0).size() / sizeof(Word);
        }
    }
    auto query = connection.query(sql_last_before);
    query.bind(1, key.high).bind(2, key.low).bind(3, cursor->current);
    if (query.step()) {
        if (query.integer(0) >= cursor->current) {
            throw StorageError("the records of a key are out of order: the file is damaged");
        }
        cursor->current = query.integer(0);
    } else {
        cursors.erase(key);
    }
    return {Status::ok, length, 0};
}

ReadResult Database::Impl::read(Key key, std::span<Word> buffer, int position) {
    if (position < -1) {
        return {Status::bad_argument, 0, 0};
    }
    check(Operation::read);
    if (position == 0 && buffer.empty()) {
        drop_cursor(key);
        return {contains(key) ? Status::ok : Status::no_key, 0, 0};
    }
    if (position == -1 && buffer.empty()) {
        return step_back(key);
    }
    Cursor* const cursor = cursors.find(key);
    const std::int64_t current = position == 0 || cursor == nullptr ? 0 : cursor->current;
    Next next;
    if (position == -1) {
        next.found = current > 0 ? record_at(key, current, buffer) : std::nullopt;
    } else {
        next = record_after(key, current, buffer);
    }
    if (!next.found) {
        const bool holds_records = next.key_holds_records || contains(key);
        if (current == 0 || !holds_records) {
            drop_cursor(key);
        }
        return {holds_records ? Status::end_of_key : Status::no_key, 0, 0};
    }
    if (cursor != nullptr) {
        cursor->current = next.found->number;
    } else {
        cursors.place(key, next.found->number);
    }
    const std::size_t length = next.found->length;
    const std::size_t delivered = std::min(length, buffer.size());
    return {delivered < length ? Status::truncated : Status::ok, length, delivered};
}

Status Database::Impl::write(Key key, std::span<const Word> record, WriteMode mode) {
    if (read_only) {
        return Status::read_only;
    }
    switch (mode) {
        case WriteMode::replace: {
            const Record only(record.begin(), record.end());
            replace_all(key, record.empty() ? std::span<const Record>() : std::span<const Record>(&only, 1));
            return Status::ok;
        }
        case WriteMode::append:
            append(key, record);
            return Status::ok;
        case WriteMode::replace_current: {
            const Cursor* const cursor = cursors.find(key);
            if (cursor == nullptr) {
                return Status::no_current_record;
            }
            change_key(key, true, false, [&] {
                auto query = connection.query(sql_update);
                query.bind(1, key.high).bind(2, key.low).bind(3, cursor->current).bind_blob(4, bytes_of(record));
                query.run();
                if (sqlite3_changes(connection.handle()) == 0) {
                    throw StorageError("the record read last is gone");
                }
            });
            return Status::ok;
        }
    }
    return Status::bad_argument;
}

Database::Database(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Database::~Database() {
    try {
        impl_->flush();
    } catch (const std::exception& error) {
        report_message(make_message(message_number::storage_failed, "QDB close", error.what(), MessageKind::error));
    }
}

std::unique_ptr<Database> Database::create_in_memory() {
    auto impl = std::make_unique<Impl>(std::filesystem::path(), false,
                                       ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
    impl->connection.execute(schema_sql);
    impl->begin_transaction();
    return std::unique_ptr<Database>(new Database(std::move(impl)));
}

std::variant<std::unique_ptr<Database>, OpenError> Database::open(const std::filesystem::path& path, Access access) {
    const bool reading_only = access == Access::read_only;
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (exists) {
        if (const auto refused = identify_qdb_file(path)) {
            return *refused;
        }
        if (!reading_only && ::access(path.c_str(), W_OK) != 0) {
            return OpenError::no_write_permission;
        }
    } else if (reading_only) {
        return OpenError::file_not_found;
    } else if (const auto refused = check_creatable(path)) {
        return *refused;
    }
    try {
        const int flags = reading_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        auto impl = std::make_unique<Impl>(path, reading_only, path.string(), flags);
        if (!exists) {
            impl->connection.execute("BEGIN");
            impl->connection.execute(schema_sql);
            impl->connection.execute("COMMIT");
        }
        {
            // A stamp outside its range would make the next change's stamp overflow or change its sign.
            auto query = impl->connection.query(sql_next_stamp);
            if (!query.step() || !query.is_integer_within(0, first_stamp, largest_stamp)) {
                return OpenError::not_a_qdb;
            }
            impl->next_stamp = impl->stored_next_stamp = query.integer(0);
        }
        impl->begin_transaction();
        return std::unique_ptr<Database>(new Database(std::move(impl)));
    } catch (const StorageError&) {
        return exists ? OpenError::not_a_qdb : OpenError::cannot_create;
    } catch (const std::bad_alloc&) {
        return OpenError::out_of_memory;
    }
}

const std::filesystem::path& Database::path() const {
    return impl_->path;
}

bool Database::read_only() const {
    return impl_->read_only;
}

void Database::flush() {
    impl_->flush();
}

std::vector<Record> Database::records(Key key) const {
    impl_->check(Operation::read);
    std::vector<Record> records;
    auto query = impl_->connection.query(sql_all);
    query.bind(1, key.high).bind(2, key.low);
    while (query.step()) {
        records.push_back(Impl::to_record(query.blob(0)));
    }
    return records;
}

void Database::replace(Key key, std::span<const Record> records) {
    impl_->replace_all(key, records);
}

void Database::append(Key key, std::span<const Word> record) {
    impl_->append(key, record);
}

void Database::erase(Key key) {
    impl_->replace_all(key, {});
}

void Database::touch(Key key) {
    impl_->check_writable();
    impl_->check_stamp_left();
    if (impl_->contains(key)) {
        impl_->restamp(key, true);
    }
}

bool Database::contains(Key key) const {
    impl_->check(Operation::read);
    return impl_->contains(key);
}

std::vector<std::int32_t> Database::keys(std::int32_t high) const {
    std::vector<std::int32_t> lows;
    for (auto key = first_key(high); key && key->high == high; key = next_key(*key)) {
        lows.push_back(key->low);
    }
    return lows;
}

std::size_t Database::record_count(Key key) const {
    impl_->check(Operation::read);
    auto query = impl_->connection.query(sql_count);
    query.bind(1, key.high).bind(2, key.low);
    query.step();
    return static_cast<std::size_t>(query.integer(0));
}

std::size_t Database::longest_record(Key key) const {
    impl_->check(Operation::read);
    auto query = impl_->connection.query(sql_longest);
    query.bind(1, key.high).bind(2, key.low);
    query.step();
    return static_cast<std::size_t>(query.integer(0)) / sizeof(Word);
}

std::int64_t Database::last_stamp() const {
    return impl_->next_stamp - 1;
}

std::uint64_t Database::generation() const {
    return impl_->generation;
}

std::uint64_t Database::identity() const {
    return impl_->identity;
}

std::int64_t Database::stamp(Key key) const {
    if (const auto pending = impl_->pending_stamps.find(key); pending != impl_->pending_stamps.end()) {
        return pending->second;
    }
    impl_->check(Operation::read);
    auto query = impl_->connection.query(sql_stamp);
    query.bind(1, key.high).bind(2, key.low);
    if (query.step()) {
        // The least stamp of a damaged file is taken for the one above it, so that its sign can turn.
        return std::max(query.integer(0), -largest_stamp);
    }
    return impl_->contains(key) ? unstamped_key : unknown_key;
}

std::optional<Key> Database::next_key(Key key) const {
    impl_->check(Operation::read);
    return impl_->key_found(sql_next_key, sql_next_representable_key, key, [&](Key found) { return found > key; });
}

std::optional<Key> Database::previous_key(Key key) const {
    impl_->check(Operation::read);
    return impl_->key_found(sql_previous_key, sql_previous_representable_key, key,
                            [&](Key found) { return found < key; });
}

std::optional<Key> Database::first_key(std::int32_t high) const {
    impl_->check(Operation::read);
    return impl_->key_found(sql_first_of_high, sql_first_representable_of_high,
                            {high, std::numeric_limits<std::int32_t>::min()},
                            [&](Key found) { return found.high == high; });
}

std::optional<Key> Database::next_known_key(Key key) const {
    std::optional<Key> found = impl_->stamped_key(sql_next_stamped_key, key, next_key(key));
    if (const auto pending = impl_->pending_stamps.upper_bound(key);
        pending != impl_->pending_stamps.end() && (!found || pending->first < *found)) {
        found = pending->first;
    }
    return found;
}

std::optional<Key> Database::first_known_key(std::int32_t high) const {
    const Key from{high, std::numeric_limits<std::int32_t>::min()};
    std::optional<Key> found = impl_->stamped_key(sql_first_stamped_of_high, from, first_key(high));
    if (const auto pending = impl_->pending_stamps.lower_bound(from); pending != impl_->pending_stamps.end() &&
                                                                      pending->first.high == high &&
                                                                      (!found || pending->first < *found)) {
        found = pending->first;
    }
    return found;
}

std::optional<std::string> Database::damage() const {
    try {
        auto query = impl_->connection.query(sql_quick_check);
        if (!query.step()) {
            return "the file could not be checked";
        }
        std::string verdict = query.text(0);
        return verdict == "ok" ? std::nullopt : std::optional<std::string>(std::move(verdict));
    } catch (const StorageError& error) {
        return std::string(error.what());
    }
}

void Database::begin_update(Key key) {
    ++impl_->update_depths[key];
}

void Database::end_update(Key key) {
    const auto depth = impl_->update_depths.find(key);
    if (depth == impl_->update_depths.end() || --depth->second > 0) {
        return;
    }
    impl_->update_depths.erase(depth);
    if (impl_->updated_keys.erase(key) > 0) {
        impl_->restamp(key, impl_->contains(key));
    }
}

ReadResult Database::read(Key key, std::span<Word> buffer, int position) {
    return answer_status([&] { return impl_->read(key, buffer, position); }, Status::storage_failed);
}

Status Database::write(Key key, std::span<const Word> record, WriteMode mode) {
    return answer_status([&] { return impl_->write(key, record, mode); }, Status::storage_failed);
}

Status Database::rewind(Key key) {
    return read(key, {}, 0).status;
}

void Database::release(Key key) {
    impl_->drop_cursor(key);
}

void Database::release_all() {
    impl_->cursors.clear();
}

void Database::set_fault_hook(FaultHook hook) {
    impl_->fault_hook = std::move(hook);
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
