#pragma once

// The result layer's calls into the databases of the core library, answering the codes its callers know.
//
// - A database is named by its index in the core library's table (0 the work database).
// - Record reads answer 0 (read) or 1 (read, the record longer than the buffer), 2 (no further record), 3 (the
//   key holds none), above 3 a failure (5: no database under the index); 128 when memory ran out.
// - Nothing here throws.

#include <qvx/q/key.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qvx::dbo::qdb {

using q::Key;
using q::Record;
using q::Word;

/// The magnitude of a stored integer; the lowest integer, whose magnitude no int holds, gives the highest.
constexpr Word word_magnitude(Word w) {
    return w == std::numeric_limits<Word>::min() ? std::numeric_limits<Word>::max() : (w < 0 ? -w : w);
}

/// Whether a read's code tells of a failure, rather than of a record delivered (0, 1), no further record (2)
/// or a key that holds none (3).
constexpr bool read_failed(int code) {
    constexpr int last_code_without_failure = 3;
    return code > last_code_without_failure;
}

/// What a record read delivered.
struct Fetch {
    int code = 3;
    std::size_t length = 0;     ///< the record's full length in words, also when it did not fit
    std::size_t delivered = 0;  ///< the words copied into the buffer
    /// Whether a record was delivered (code 0 or 1).
    bool read() const { return code <= 1; }
    /// Whether the read failed (see `read_failed`).
    bool failed() const { return read_failed(code); }
    /// Whether a record without a single word was delivered: it holds none of the fields of any layout, which
    /// read as zeros would pass for values.
    bool empty() const { return read() && length == 0; }
    /// The record's full length in bytes.
    int bytes() const { return static_cast<int>(length * sizeof(Word)); }
};

/// Reads a record of `key` through the key's cursor: position 0 the first, any positive one the next, -1 the
/// one read last again. The words of `buffer` behind those delivered are set to 0, so a short record never
/// shows what an earlier read left there.
Fetch get(int db, Key key, std::span<Word> buffer, int position);
/// The same on the current database.
Fetch get_current(Key key, std::span<Word> buffer, int position);

/// Drops the key's cursor; harmless when there is none.
void release(int db, Key key);
void release_current(Key key);

/// 2 when the key holds records, 0 when not, -1 when the database cannot be asked.
int exists(int db, Key key);

/// The number of records under the key: 0 when it holds none, -1 when the database cannot be asked.
long long record_count(int db, Key key);

/// What tells the database open under `db` from every other the process opened, also under the same index;
/// 0 when none is open there.
std::uint64_t identity(int db);

/// The key's update number: it changes with every write; negative once the key holds no records, -1 when the
/// database cannot be asked (`failure`, when given, then receives the code, else 0).
int update_number(int db, Key key, int* failure = nullptr);
/// The update number of a key that holds records, such as one a key walk met: `update_number`, where a stamp that
/// says the key holds none is damaged, answered as -1 with the code of a damaged record in `failure`.
int held_update_number(int db, Key key, int* failure = nullptr);

/// A key's update number, as `update_number` gives it, where the key holds records.
struct KeyUpdate {
    std::optional<int> number;  ///< none when the key holds no records
    int code = 0;               ///< 0, or the code of a database that could not be asked (see `read_failed`)
};

/// Whether the key holds records and, if so, its update number, asked at once.
KeyUpdate key_update(int db, Key key);

/// One step of a key walk.
struct KeyStep {
    std::optional<Key> key;  ///< the key found; none past the last key
    int failure = 0;         ///< 0, or the code (5 and up; 10 the file could not be read) of a step that failed
};

/// The first key after `from` that holds records (`from` need not exist).
KeyStep next_key(int db, Key from);
/// The key of `high` with the smallest key low.
KeyStep first_key(int db, std::int32_t high);

/// How `put` writes.
enum class Put {
    replace,  ///< the record becomes the key's only one; an empty record empties the key
    append,   ///< behind the key's last record
};

/// Writes through the key's cursor; answers 0 when written, else the failure code.
int put(int db, Key key, std::span<const Word> record, Put how);

/// Every record of the key, whole and in order; none when the database cannot be read (`failure` receives the
/// code).
std::optional<std::vector<Record>> records(int db, Key key, int* failure = nullptr);

/// Replaces the key's records by `records` in one step, all or nothing; answers 0 or a failure code.
int replace_all(int db, Key key, std::span<const Record> records);

/// The index of the current database.
int current_database();
/// Makes `db` current; false when no database is open under it.
bool use_database(int db);

/// Makes `db` the current database while it lives, for the design-code calls that read the current one;
/// the database current before is current again afterwards.
class CurrentDatabase {
  public:
    explicit CurrentDatabase(int db) : before_(current_database()) { use_database(db); }
    ~CurrentDatabase() { use_database(before_); }
    CurrentDatabase(const CurrentDatabase&) = delete;
    CurrentDatabase& operator=(const CurrentDatabase&) = delete;

  private:
    int before_;
};
/// Commits what was written to `db`; 0, or a failure code.
int flush(int db);

/// Hands the running program's four-character tag to the core library.
void set_program_tag(const char* tag);
/// Whether any bit of option group `option` is on.
bool option_on(int option);
/// The full path (UTF-8) of the installation's data file `name` ("results/qdbase.qdb"); none when missing.
std::optional<std::string> find_data_file(const std::string& name);

/// Opens a QDB file (UTF-8 name) under the lowest free index: read-only for unit 95, else read-write (a
/// missing file is then created). Answers the index, or the core's negative open code; a failure is reported
/// as a message unless opening was made quiet.
int open(const std::string& utf8_name, int unit);
/// Commits and closes the file under `db` (above 0).
void close(int db);
/// Makes the next openings report no failure.
void open_quietly();
/// Drops every key cursor of `db`.
void release_all(int db);
/// Steps from the key (`high`, `low`), which need not exist: mode 1 the next key holding records, -1 the
/// previous one, -2 and -3 the first key of `high`; mode 2 sets `low` to the smallest positive key low of
/// `high`, or else to its largest negative one, or else 0. Answers 0 when a key was found, 4 when not, 5 and
/// up on failure (5 no database, 6 an unknown mode, 10 the file could not be read, 128 no memory); a key not
/// found is (0, 0), and so is the key after the last two failures. A walk over the keys of one key high is
/// `KeyWalk`, which keeps the end and a failure apart.
int step_key(int db, std::int32_t& high, std::int32_t& low, int mode);

/// Holds the cursor of a key while its records are read, and drops it on every way out.
class KeyReader {
  public:
    KeyReader(int db, Key key) : db_(db), key_(key) {}
    ~KeyReader() { release(db_, key_); }
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    /// The next record (the first at first) into `buffer`; none when the key has no further record or the
    /// read failed (see `last_code`).
    std::optional<Fetch> next(std::span<Word> buffer);
    /// Reads at a position of `get`.
    Fetch read(std::span<Word> buffer, int position);
    /// The code of the last read.
    int last_code() const { return last_code_; }
    /// Whether the last read failed (see `read_failed`).
    bool failed() const { return read_failed(last_code_); }

  private:
    int db_;
    Key key_;
    bool started_ = false;
    int last_code_ = 0;
};

/// The key lows of one key high in ascending order, stepped one by one from after a start key low; the walk
/// ends past the key high's last key, at the end of the database or on a failed step.
class KeyWalk {
  public:
    KeyWalk(int db, std::int32_t high, std::int32_t after_low) : db_(db), high_(high), at_{high, after_low} {}
    /// The walk over the key lows of `high` from `min` on (also from the least integer).
    static KeyWalk from(int db, std::int32_t high, std::int32_t min);

    /// The next key low of the key high; none at the end of the walk.
    std::optional<std::int32_t> next();
    /// 0, or the code (5 and up) of the step that failed.
    int failure() const { return failure_; }

  private:
    int db_;
    std::int32_t high_;
    Key at_;
    bool from_first_ = false;  ///< the first step takes the key high's first key, which no key low precedes
    bool ended_ = false;
    int failure_ = 0;
};

}  // namespace qvx::dbo::qdb
