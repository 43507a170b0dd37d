// The result layer's database calls over the typed interface of the core library.

#include "database/qdb_calls.h"

#include <qvx/q/database.h>
#include <qvx/q/databases.h>
#include <qvx/q/messages.h>
#include <qvx/q/run_data.h>
#include <qvx/q/settings.h>
#include <qvx/q/status.h>

#include <algorithm>
#include <new>
#include <variant>

namespace qvx::dbo::qdb {
namespace {

using q::Status;
using q::to_int;

// The codes travel as plain ints, because a Fetch, a KeyStep and most return values here carry an
// int rather than a Status.
constexpr int no_database = to_int(Status::no_database);
constexpr int storage_failed = to_int(Status::storage_failed);
constexpr int bad_argument = to_int(Status::bad_argument);

// The answer is null when the table has no database under the index, so a caller must test it
// before use.
q::Database* database_at(int db) {
    return q::databases().find(db);
}

/// Runs `call`, which answers a code, and turns what it throws into a code: `failure` when the storage failed.
template <class Call>
int guarded(Call&& call, int failure = storage_failed) noexcept {
    // The function is noexcept, so an exception leaving it would end the process; the last handler
    // takes whatever the first two do not. Both forms of memory shortage get one code, whatever
    // `failure` the caller passed.
    try {
        return call();
    } catch (const q::AllocationFailed&) {
        return q::allocation_failed_status;
    } catch (const std::bad_alloc&) {
        return q::allocation_failed_status;
    } catch (...) {
        return failure;
    }
}

// Shared by `get` and `get_current`. A null database becomes a code here, and the buffer is still
// cleared in that case.
Fetch read_from(q::Database* database, Key key, std::span<Word> buffer, int position) {
    Fetch fetch;
    if (!database) {
        fetch.code = no_database;
    } else {
        // Length and delivered are set only after the read has returned, so a read that throws
        // leaves both at 0.
        fetch.code = guarded([&] {
            const q::ReadResult result = database->read(key, buffer, position);
            fetch.length = result.length;
            fetch.delivered = result.delivered;
            return to_int(result.status);
        });
    }
    // Without a delivered record no word of the buffer counts as valid, so the fill below clears
    // the whole buffer.
    if (!fetch.read()) {
        fetch.delivered = 0;
    }
    // With a buffer of 10 words and 4 delivered, words 4 to 9 become 0; after code 2 or 3 all ten
    // do. The minimum keeps the start of the fill within the buffer even if the count were larger
    // than the buffer.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(std::min(fetch.delivered, buffer.size())), buffer.end(),
              0);
    return fetch;
}

KeyStep step(int db, auto&& find) {
    const q::Database* database = database_at(db);
    if (!database) {
        return {std::nullopt, no_database};
    }
    KeyStep result;
    // If `find` throws, the key stays empty and the failure is set. An empty key with failure 0
    // therefore means that there was no further key.
    result.failure = guarded(
        [&] {
            result.key = find(*database);
            return 0;
        },
        q::key_step_failed_status);
    return result;
}

}  // namespace

Fetch get(int db, Key key, std::span<Word> buffer, int position) {
    return read_from(database_at(db), key, buffer, position);
}

Fetch get_current(Key key, std::span<Word> buffer, int position) {
    return read_from(&q::databases().current_database(), key, buffer, position);
}

void release(int db, Key key) {
    if (q::Database* database = database_at(db)) {
        database->release(key);
    }
}

void release_current(Key key) {
    q::databases().current_database().release(key);
}

int exists(int db, Key key) {
    const q::Database* database = database_at(db);
    if (!database) {
        return -1;
    }
    // The call itself yields only 2 or 0, so a higher value is a failure code from `guarded` and
    // is folded into -1 below.
    const int answer = guarded([&] { return database->contains(key) ? 2 : 0; });
    return answer > 2 ? -1 : answer;
}

long long record_count(int db, Key key) {
    const q::Database* database = database_at(db);
    if (!database) {
        return -1;
    }
    // This value survives when the count throws; the code from `guarded` is dropped, so callers
    // learn only that the count is unknown.
    long long count = -1;
    guarded([&] {
        count = static_cast<long long>(database->record_count(key));
        return 0;
    });
    return count;
}

std::uint64_t identity(int db) {
    const q::Database* database = database_at(db);
    return database ? database->identity() : 0;
}

// A negative number can also be a genuine answer, so a caller that must tell it from a failure has
// to pass `failure`.
int update_number(int db, Key key, int* failure) {
    const q::Database* database = database_at(db);
    int number = -1;
    const int code = database ? guarded([&] {
        number = q::stamp_number(database->stamp(key));
        return 0;
    })
                              : no_database;
    if (failure) {
        *failure = code;
    }
    return code == 0 ? number : -1;
}

int held_update_number(int db, Key key, int* failure) {
    // A local code is used so that the number can be judged even when the caller passes no
    // `failure`.
    int code = 0;
    int number = update_number(db, key, &code);
    // A key that holds records has a positive stamp: another one is damaged, and no number of the key.
    if (code == 0 && number <= 0) {
        code = to_int(Status::damaged_record);
        number = -1;
    }
    if (failure) {
        *failure = code;
    }
    return number;
}

KeyUpdate key_update(int db, Key key) {
    const q::Database* database = database_at(db);
    if (!database) {
        return {std::nullopt, no_database};
    }
    KeyUpdate update;
    bool holds = false;
    update.code = guarded([&] {
        holds = database->contains(key);
        return 0;
    });
    // A key without records leaves the number empty and the code 0, which differs from a failure,
    // where the code is set. A damaged stamp puts its code into `update.code` through the pointer.
    if (update.code == 0 && holds) {
        const int number = held_update_number(db, key, &update.code);
        if (update.code == 0) {
            update.number = number;
        }
    }
    return update;
}

KeyStep next_key(int db, Key from) {
    return step(db, [&](const q::Database& database) { return database.next_key(from); });
}

KeyStep first_key(int db, std::int32_t high) {
    return step(db, [&](const q::Database& database) { return database.first_key(high); });
}

int put(int db, Key key, std::span<const Word> record, Put how) {
    q::Database* database = database_at(db);
    if (!database) {
        return no_database;
    }
    // Any value other than `replace` is written as an append.
    const auto mode = how == Put::replace ? q::WriteMode::replace : q::WriteMode::append;
    return guarded([&] { return to_int(database->write(key, record, mode)); });
}

std::optional<std::vector<Record>> records(int db, Key key, int* failure) {
    const q::Database* database = database_at(db);
    std::optional<std::vector<Record>> found;
    const int code = database ? guarded([&] {
        found = database->records(key);
        return 0;
    })
                              : no_database;
    if (failure) {
        *failure = code;
    }
    return code == 0 ? found : std::nullopt;
}

int replace_all(int db, Key key, std::span<const Record> records) {
    q::Database* database = database_at(db);
    if (!database) {
        return no_database;
    }
    // The call below answers 0 whenever `replace` returns, so a read-only database gets its own
    // code before the attempt.
    if (database->read_only()) {
        return to_int(Status::read_only);
    }
    return guarded([&] {
        database->replace(key, records);
        return 0;
    });
}

int current_database() {
    return q::databases().current();
}

bool use_database(int db) {
    return q::databases().use(db);
}

void set_program_tag(const char* tag) {
    q::settings().set_program_tag(tag);
}

bool option_on(int option) {
    // The mask ~0 has every bit set, so no bit of the group is left out.
    return q::settings().option(option, ~0);
}

std::optional<std::string> find_data_file(const std::string& name) {
    const auto path = q::find_data_file(name);
    if (!path) {
        return std::nullopt;
    }
    return path->string();
}

int flush(int db) {
    q::Database* database = database_at(db);
    if (!database) {
        return no_database;
    }
    return guarded([&] {
        database->flush();
        return 0;
    });
}

std::optional<Fetch> KeyReader::next(std::span<Word> buffer) {
    // `started_` is set whatever this read answers, so a later call asks for position 1 even after
    // a failure. A direct call of `read` does not set it, so the first `next` after one still asks
    // for position 0.
    const Fetch fetch = read(buffer, started_ ? 1 : 0);
    started_ = true;
    if (!fetch.read()) {
        return std::nullopt;
    }
    return fetch;
}

Fetch KeyReader::read(std::span<Word> buffer, int position) {
    // A refused position never reaches `get`, so the buffer keeps its old contents here instead of
    // being cleared.
    if (position < -1) {
        last_code_ = bad_argument;
        return Fetch{bad_argument};
    }
    const Fetch fetch = get(db_, key_, buffer, position);
    last_code_ = fetch.code;
    return fetch;
}

KeyWalk KeyWalk::from(int db, std::int32_t high, std::int32_t min) {
    // `next_key` looks strictly after its start, so the walk starts one below `min`: for 5 it
    // starts at 4 and can still find 5. The least integer has no predecessor, and subtracting 1
    // would overflow, so that case begins with `first_key` instead.
    KeyWalk walk(db, high, min > INT32_MIN ? min - 1 : min);
    walk.from_first_ = min == INT32_MIN;
    return walk;
}

std::optional<std::int32_t> KeyWalk::next() {
    if (ended_) {
        return std::nullopt;
    }
    const KeyStep found = from_first_ ? first_key(db_, high_) : next_key(db_, at_);
    from_first_ = false;
    failure_ = found.failure;
    // A failed step, the end of the database and a key of another key high all end the walk: with
    // key high 7, finding (8, 1) stops it. Later calls return at once, so `failure_` keeps the
    // code of the last step.
    if (!found.key || found.key->high != high_) {
        ended_ = true;
        return std::nullopt;
    }
    // The next step starts from the key just found, which keeps the key lows ascending without
    // repeats.
    at_ = *found.key;
    return at_.low;
}

}  // namespace qvx::dbo::qdb

namespace qvx::dbo::qdb {
namespace {

/// The unit under which a file is opened read-only.
constexpr int read_only_unit = 95;
constexpr int no_key_found = 4;

void report_open_failure(const std::string& name, q::OpenError error) {
    if (q::settings().message_level() >= q::Settings::quiet_open_level) {
        return;
    }
    q::Message message = q::make_message(q::message_number::open_failed, "qvx_qdb_init", "cannot open " + name,
                                         q::MessageKind::error);
    message.integers = {static_cast<int>(error)};
    q::report_message(message);
}

/// The smallest positive key low of `high`, else its largest negative one, else 0.
std::int32_t probe(const q::Database& database, std::int32_t high) {
    // The search starts at key low 0 and excludes it, so 0 is free to mean that nothing was found.
    // Key lows -8, -3, 5 and 9 give 5; -8 and -3 alone give -3. The neighbour may belong to
    // another key high, hence the comparison.
    if (const auto positive = database.next_key({high, 0}); positive && positive->high == high) {
        return positive->low;
    }
    if (const auto negative = database.previous_key({high, 0}); negative && negative->high == high) {
        return negative->low;
    }
    return 0;
}

}  // namespace

int open(const std::string& utf8_name, int unit) {
    // An empty name is answered without trying to open anything and without a message.
    if (utf8_name.empty()) {
        return static_cast<int>(q::OpenError::file_not_found);
    }
    return guarded([&] {
        const auto access = unit == read_only_unit ? q::Access::read_only : q::Access::read_write;
        const auto opened = q::databases().open(utf8_name, access);
        // The result holds either an open error or the index of the opened database, and both
        // leave as one int.
        if (const auto* error = std::get_if<q::OpenError>(&opened)) {
            report_open_failure(utf8_name, *error);
            return static_cast<int>(*error);
        }
        return std::get<int>(opened);
    });
}

void close(int db) {
    // The function returns nothing, so the 0 or 1 is dropped; `guarded` serves only to keep
    // exceptions from the caller.
    guarded([&] { return q::databases().close(db) ? 0 : 1; });
}

void open_quietly() {
    // This changes the shared message level that `report_open_failure` compares against, and the
    // former level is not kept here.
    q::settings().set_message_level(q::Settings::quiet_open_level);
}

void release_all(int db) {
    if (q::Database* database = database_at(db)) {
        database->release_all();
    }
}

int step_key(int db, std::int32_t& high, std::int32_t& low, int mode) {
    const q::Database* database = database_at(db);
    if (!database) {
        return no_database;
    }
    const int answer = guarded(
        [&] {
            std::optional<Key> found;
            switch (mode) {
                case 1: found = database->next_key({high, low}); break;
                case -1: found = database->previous_key({high, low}); break;
                case -2:
                // Both modes look only at `high`; the incoming `low` plays no part.
                case -3: found = database->first_key(high); break;
                case 2:
                    // This mode returns before the shared assignments below, so `high` keeps its
                    // value.
                    low = probe(*database, high);
                    return low != 0 ? 0 : no_key_found;
                default: return bad_argument;
            }
            // The key found may lie under another key high: mode 1 from (7, 20) can answer 0 with
            // (8, 1), so a caller staying within one key high must compare.
            high = found ? found->high : 0;
            low = found ? found->low : 0;
            return found ? 0 : no_key_found;
        },
        q::key_step_failed_status);
    // An exception skips the assignments above and would leave the caller's old key in place, so
    // it is cleared here. An unknown mode leaves both values as they came.
    if (answer == q::key_step_failed_status || answer == q::allocation_failed_status) {
        high = 0;
        low = 0;
    }
    return answer;
}

}  // namespace qvx::dbo::qdb
