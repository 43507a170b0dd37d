#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "qvx/q/key.h"
#include "qvx/q/status.h"

namespace qvx::q {

/// Thrown by the whole-key operations of `Database` when the file cannot be read or written.
/// The key concerned is left as it was.
class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What a cursor read delivered.
struct ReadResult {
    Status status = Status::no_key;
    std::size_t length = 0;     ///< the record's full length in words (also when it did not fit)
    std::size_t delivered = 0;  ///< the words copied into the buffer: at most its size
};

/// How a cursor write treats the key's records.
enum class WriteMode {
    replace,          ///< the words become the key's only record; no words empty the key. The cursor restarts.
    append,           ///< the words are added behind the key's last record
    replace_current,  ///< the words replace the record the key's cursor read last; the cursor stays there
};

/// Whether a database is opened for writing.
enum class Access { read_write, read_only };

/// Why a file could not be opened. The numbers are those the exported open call answers.
enum class OpenError : int {
    already_open = -2,
    no_free_index = -3,
    out_of_memory = -4,
    path_not_found = -17,
    file_not_found = -27,
    cannot_create = -28,
    no_write_permission = -38,
    wrong_version = -47,
    not_a_qdb = -48,
};

/// The kind of operation a fault hook is asked about.
enum class Operation { read, write };

/// Asked before every storage access; answering true makes that access fail as a storage failure.
/// The test kit uses it to inject read and write failures.
using FaultHook = std::function<bool(Operation)>;

/// A QDB: a map from keys to lists of records.
///
/// A database lives in an SQLite file, or in memory. Writes go into an open transaction that `flush` (and
/// closing) commits, so a program that dies between flushes leaves the file as it was at the last flush.
///
/// Two sets of operations serve two kinds of caller:
/// - whole-key operations (`records`, `replace`, `append`, `erase`) for C++ code; they throw `StorageError`;
/// - cursor operations (`read`, `write`, `rewind`, `release`) for the procedural routines. Each key has one
///   cursor of its own, so a reader may read another key in the middle of its own. They answer a `Status`
///   and never throw `StorageError`.
///
/// Every change of a key, a `touch` and an `erase` give the key a new update stamp. Stamps never repeat
/// within a file, also across closing and reopening; a key without records has a negative stamp.
///
/// A database is used by one thread at a time.
class Database {
  public:
    class Savepoint;

    /// An empty database in memory, such as the work database.
    static std::unique_ptr<Database> create_in_memory();

    /// Opens the QDB file at `path`, creating it when it is missing and `access` allows writing.
    /// A file that exists but is no QDB is refused and left untouched. An empty `path`, or one holding a NUL,
    /// names no file: it fails as a missing file (reading) or a missing folder (writing).
    static std::variant<std::unique_ptr<Database>, OpenError> open(const std::filesystem::path& path, Access access);

    /// Commits what was written and closes the file. A failure here is told as message 10910, and only counted
    /// by `losses_told`; call `flush` first to see it, or `commit_for_close` before the close.
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// The file's path; empty for a database in memory.
    const std::filesystem::path& path() const;
    bool read_only() const;

    /// Commits every write since the last flush. Throws `StorageError` when that fails, and while a `Savepoint`
    /// is open; the writes then stay pending.
    void flush();
    /// Where nothing was written since the last flush and no `Savepoint` is open, ends the reads of the open
    /// transaction, which hold the file against other programs' commits until it ends: they can commit again, and
    /// later reads see what they committed. Answers false, and does nothing, where writes are pending (they hold the
    /// file until the flush, as before) and for a file open for reading, which holds no transaction. Throws
    /// `StorageError` when the transaction cannot be ended.
    bool end_reads();
    /// The close's commit, tried now: a failure is told as message 10910 once, not thrown, and so is a file in WAL
    /// mode moved while open whose earlier flushes cannot be brought into it from the WAL beside its old name.
    /// Nothing is written after it; the destructor then only closes the file.
    void commit_for_close();
    /// Takes back every write since the last flush, so that the database reads as the file holds it: for a caller
    /// whose flush failed and whose writes must not reach the file at a later flush or the close. Nothing is told
    /// as lost. Throws `StorageError` while a `Savepoint` is open.
    void take_back();
    /// How many losses of writes or update stamps this database told as message 10910, at a flush or at the
    /// close's commit: a caller that reads it before and after a call sees whether that call lost anything.
    std::uint64_t losses_told() const;

    // Whole-key operations.

    /// A copy of the key's records, in order; empty when the key holds none.
    std::vector<Record> records(Key key) const;
    /// Makes `records` the key's records, all or nothing. No records empty the key.
    void replace(Key key, std::span<const Record> records);
    /// Adds one record behind the key's last.
    void append(Key key, std::span<const Word> record);
    /// Removes the key's records.
    void erase(Key key);
    /// Gives the key a new update stamp without changing its records. Nothing happens to a key without records.
    void touch(Key key);
    /// Whether the key holds at least one record.
    bool contains(Key key) const;
    /// The key lows of all keys of `high` that hold records, ascending.
    std::vector<std::int32_t> keys(std::int32_t high) const;
    /// The number of the key's records.
    std::size_t record_count(Key key) const;
    /// The length in words of the key's longest record; 0 when it holds none.
    std::size_t longest_record(Key key) const;
    /// The key's update stamp: positive while it holds records, negative once it holds none.
    std::int64_t stamp(Key key) const;
    /// The stamp the latest change of any key received: it grows with every change of the database, also
    /// across reopening. 1 while the file has never been changed.
    std::int64_t last_stamp() const;
    /// A number that changes with every write, erase and flush, also inside an update (where stamps wait for
    /// its end or the next flush), when a failed write takes back earlier ones, and when another program changed the file since
    /// the last call. No other database of the process ever answers the same number, so an equal answer means:
    /// this database, unchanged since.
    std::uint64_t generation() const;
    /// A number that no other database of the process ever answers, the same for the database's whole life:
    /// with a key's stamp it tells a cache that it still holds that key's records.
    std::uint64_t identity() const;

    /// The first key after `key` that holds records; `key` need not exist. Keys of a damaged file that are
    /// no pair of 32-bit integers are passed over by every key step, with a warning the first time.
    std::optional<Key> next_key(Key key) const;
    /// The last key before `key` that holds records.
    std::optional<Key> previous_key(Key key) const;
    /// The key with the smallest low of `high`.
    std::optional<Key> first_key(std::int32_t high) const;
    /// As `next_key`, and also giving the keys that held records once and were emptied or erased since (their
    /// stamps are negative), so that a walk can see what was removed.
    std::optional<Key> next_known_key(Key key) const;
    /// As `first_key`, and also giving the keys of `high` that were emptied or erased.
    std::optional<Key> first_known_key(std::int32_t high) const;

    /// Nothing when SQLite's quick check finds the file sound, else the first problem it names: a file can
    /// open with a sound header and damaged record pages.
    std::optional<std::string> damage() const;

    /// Groups the writes to `key` until the matching `end_update`: the key's stamp changes at the end, and at each
    /// flush that stores the update's changes, so that the file never holds them under the stamp from before.
    /// Updates nest.
    void begin_update(Key key);
    void end_update(Key key);

    // Cursor operations.

    /// Reads a record of `key` through its cursor into `buffer`, never past its end, and never touches the
    /// buffer beyond the words delivered.
    /// - position 0: the first record; with an empty buffer the cursor only goes back before the first record.
    /// - position above 0: the record after the one read last (the first after a rewind).
    /// - position -1: the record read last, again; with an empty buffer the cursor steps back one record, so
    ///   that the next read with a positive position gives that record again.
    /// A truncated record counts as read. The full length is reported whatever the buffer's size.
    ReadResult read(Key key, std::span<Word> buffer, int position);
    /// Writes through the key's cursor; see `WriteMode`.
    Status write(Key key, std::span<const Word> record, WriteMode mode);
    /// Puts the cursor before the key's first record: `ok`, or `no_key` when the key holds no records.
    Status rewind(Key key);
    /// Drops the key's cursor. Harmless when there is none.
    void release(Key key);
    /// Drops every cursor.
    void release_all();

    /// Installs (or, with an empty hook, removes) the hook asked before every storage access.
    void set_fault_hook(FaultHook hook);

  private:
    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Writes that are kept or taken back together, among the writes pending since the database's last flush.
///
/// What is written to the database from the savepoint's start until `keep` is taken back when the savepoint
/// ends without `keep`: records, update stamps and the cursors of the keys it changed are as at its start,
/// while the writes made before it stay pending. Savepoints nest; an inner one that is kept becomes part of
/// the outer one. Where SQLite itself had to give up the whole pending transaction (a full disk, an input or
/// output error), the database is at its last flush, as reported then, the writes pending from before the
/// savepoint included; the savepoint goes on from there, and what is written after that is still taken back
/// with it.
/// A savepoint ends before its database is closed.
class Database::Savepoint {
  public:
    explicit Savepoint(Database& database);
    /// Takes back every write since the start, unless `keep` was called.
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    /// Keeps the writes since the start; they stay pending until the next flush.
    void keep();

  private:
    Database& database_;
    bool open_ = true;
};

/// A key's update stamp as the 32-bit number that the record interfaces answer: its sign kept and its magnitude
/// reduced to 1 ... 2^31 - 1, so that no stamp of a change answers 0.
constexpr int stamp_number(std::int64_t stamp) {
    constexpr std::int64_t largest = std::numeric_limits<int>::max();
    // The remainder of the magnitude less one: the least 64-bit stamp has no negation.
    const std::int64_t magnitude = (stamp < 0 ? -(stamp + 1) : stamp - 1) % largest + 1;
    return static_cast<int>(stamp < 0 ? -magnitude : magnitude);
}

}  // namespace qvx::q
