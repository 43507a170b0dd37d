#pragma once
// What a database holds behind its interface, for the files that implement it: the records, stamps and cursors
// in database.cpp, the savepoints in database_savepoints.cpp and the walks that read a key's records ahead in
// database_walks.cpp.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "qdb_layout.h"
#include "qvx/os/sqlite_file.h"
#include "qvx/q/database.h"
#include "record_batches.h"
#include "record_words.h"
#include "sqlite.h"

namespace qvx::q {

/// A number no database of this process has had before.
std::uint64_t next_generation();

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

/// A statement stepping through the records of one key, so that reading on costs no new search. Only a file open
/// for writing keeps its walks standing; a file open for reading, which another program may write, reads its walks
/// ahead through `RecordBatches` instead.
struct Walk {
    std::unique_ptr<sqlite::Statement> statement;
    Key key;
    std::int64_t position = -1;  // the number of the record it gave last; -1 when it gives nothing more
    std::uint64_t generation = 0;
    std::uint64_t last_use = 0;
};

// Walks kept at once: enough for readers nested a few keys deep; the least recently used one moves on.
constexpr std::size_t walk_count = 8;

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

struct Database::Impl {
    Impl(std::filesystem::path file, bool reading_only, const std::string& name, int flags)
        : path(std::move(file)), read_only(reading_only), connection(name, flags),
          opened_file(qvx::os::sqlite_main_file(connection.handle())) {
        connection.execute(layout::connection_sql);
    }

    std::filesystem::path path;
    bool read_only;
    sqlite::Connection connection;
    qvx::os::SqliteFile opened_file;  // by which a close tells the file once it was moved
    std::int64_t next_stamp = layout::first_stamp;
    std::int64_t stored_next_stamp = layout::first_stamp;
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
    // SQLite's count of what other connections committed to the file, when last asked; none when it could not
    // be asked. A file open for reading holds no transaction, so another program's changes show there.
    std::optional<std::int64_t> outside_version = ask_outside_version();
    std::map<Key, int> update_depths;
    std::set<Key> updated_keys;  // keys changed inside an update, stamped when it ends
    // Of those, the keys changed since the last flush: the next flush stamps them with their change, so that a file
    // never holds an update's change under the stamp from before it, also where the update never ends.
    std::set<Key> unflushed_updated_keys;
    // The keys changed inside an update whose change reached the file by a flush: after a lost transaction the
    // update's end still stamps them.
    std::set<Key> flushed_updated_keys;
    bool written = false;            // whether anything was written since the last flush
    std::uint64_t told_losses = 0;   // counts the losses told, as they happened or at the close
    bool closing_committed = false;  // whether the close's commit was tried already
    bool told_unrepresentable = false;
    FaultHook fault_hook;
    // Counts the transactions begun, so that a savepoint can tell whether the one it lies in still runs.
    std::uint64_t transaction_number = 0;

    /// What a savepoint puts back besides the records, which SQLite takes back itself.
    struct SavedState {
        // The pending stamp that each key restamped since the savepoint began had then (none where it had
        // none): a savepoint costs no more where many stamps wait for a flush.
        std::map<Key, std::optional<std::int64_t>> stamps_before;
        bool written = false;
        std::uint64_t transaction_number = 0;
        std::set<Key> changed_keys;            // the keys written since the savepoint began
        std::set<Key> updated_keys;            // the keys that became updated keys since the savepoint began
        std::set<Key> unflushed_updated_keys;  // and those that became unflushed updated keys
        // The keys whose update ended since the savepoint began, with a change from before it: taking the
        // savepoint back takes back the stamp the end gave, but not that change.
        std::set<Key> ended_keys;
    };
    std::vector<SavedState> savepoints;  // the open ones, the innermost last

    void begin_transaction();
    /// SQLite's `data_version` of the connection; none when it cannot be asked.
    std::optional<std::int64_t> ask_outside_version() noexcept;
    /// Gives the database a new generation when another connection committed to the file since last asked, or
    /// when that cannot be told.
    void take_outside_changes() noexcept;

    /// The SQLite savepoint of the open savepoint at `depth` (the outermost is 1).
    static std::string savepoint_name(std::size_t depth);
    void begin_savepoint();
    void keep_savepoint();
    void roll_back_savepoint() noexcept;
    void check(Operation operation) const;
    void check_writable() const;
    static Record to_record(std::span<const std::byte> bytes);
    bool contains(Key key);
    std::int64_t last_number(Key key);
    void insert(Key key, std::int64_t number, std::span<const Word> words);
    void remove_records(Key key);
    void check_stamp_left() const;
    void restamp(Key key, bool has_records);
    /// Stamps `key`, whose update ended with a change; the innermost savepoint keeps it among its ended keys when
    /// the change came before it.
    void stamp_ended_update(Key key, bool has_records);

    /// Runs `change` on `key`, all or nothing: on failure the records, the cache and the stamp are as before.
    /// A change of several statements runs in a savepoint; a single statement is atomic by itself.
    template <class Change>
    void change_key(Key key, bool has_records_after, bool several_statements, Change&& change);

    /// After SQLite gave up the transaction, the open savepoints begin again in the new one, at the last flush:
    /// nothing from before the loss is left for them to take back, and what is written from now on still is.
    void restart_savepoints();

    /// Whether SQLite gave up the open transaction (a full disk, an input or output error): the file is at its
    /// last flush, and a write now would reach it at once.
    bool transaction_lost() const;
    /// After a lost transaction: the writes since the last flush are gone, which is reported (message 10910,
    /// naming `routine` and the `cause` when one is given) when there were any, and writing goes on in a new
    /// transaction, in the savepoints that were open.
    void resume_after_lost_transaction(const char* routine, const std::string& cause = {});
    /// Gives each key changed inside an open update since the last flush a new stamp, which goes with the commit.
    void stamp_unflushed_updates();
    /// Takes back what a failed change wrote; after a lost transaction, resumes.
    void undo_failed_change(bool in_savepoint) noexcept;
    /// Runs a read; when it fails because SQLite gave up the transaction, resumes as after a failed change, so
    /// that later writes wait for a flush as before. The failure goes on to the caller.
    template <class Read>
    auto reading(Read&& read) -> decltype(read());
    void drop_cursor(Key key) { cursors.erase(key); }

    /// The walk that stands at record `after` of `key`, or the least recently used one, positioned there anew.
    Walk& walk_at(Key key, std::int64_t after);

    /// Ends every walk, so that none holds the file open for reading.
    void stop_walks();

    /// The record after record `after` of `key`, copied into the buffer as far as it fits. A damaged page can
    /// give a record that does not come after it, and a reader would then never reach the end: that fails.
    Next record_after(Key key, std::int64_t after, std::span<Word> buffer);
    Next unchecked_record_after(Key key, std::int64_t after, std::span<Word> buffer);

    /// Record `number` of `key`, copied into the buffer as far as it fits.
    std::optional<Found> record_at(Key key, std::int64_t number, std::span<Word> buffer);
    void replace_all(Key key, std::span<const Record> records);
    void append(Key key, std::span<const Word> record);
    /// Moves the stamps handed out since the last flush behind those another program stored since, so that none
    /// repeats in the file.
    void follow_outside_stamps();
    /// For a file open for reading: takes up the counter a writing program committed since, never going back.
    void follow_writers_counter() noexcept;
    void write_stamps();
    /// Whether a commit now would store nothing: no write, stamp or stamp counter waits for it.
    bool nothing_to_store() const;
    void flush();
    bool end_reads();
    void take_back();

    /// The key the query found, if any. A stored key that is no pair of 32-bit integers is passed over, with
    /// a message the first time: `representable` is the same step limited to keys that are.
    /// `in_order` tells whether a key found lies where the step looks: a damaged page can give another, and a
    /// walk over the keys would then never end.
    template <class InOrder>
    std::optional<Key> key_found(const char* plain, const char* representable, Key from, InOrder&& in_order);

    /// The first stamped key that `sql` finds from `from`, the stamps not yet flushed included.
    std::optional<Key> stamped_key(const char* sql, Key from, std::optional<Key> found);
    static bool holds_key(const sqlite::Query& query);
    static Key key_of(const sqlite::Query& query);
    ReadResult read(Key key, std::span<Word> buffer, int position);
    Status write(Key key, std::span<const Word> record, WriteMode mode);
    ReadResult step_back(Key key);
};

}  // namespace qvx::q
