#include "qvx/q/database.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <system_error>

#include "database_impl.h"
#include "qdb_file.h"
#include "qvx/os/paths.h"
#include "qvx/os/sqlite_file.h"
#include "qvx/os/sqlite_reader.h"
#include "qvx/q/messages.h"
#include "qvx/q/settings.h"

namespace qvx::q {

using namespace layout;

static_assert(std::endian::native == std::endian::little, "records are stored as the machine's words");

std::uint64_t next_generation() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

namespace {

std::span<const std::byte> bytes_of(std::span<const Word> words) {
    return std::as_bytes(words);
}

constexpr std::int64_t largest_stamp = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t largest_record_number = std::numeric_limits<std::int64_t>::max();

/// Whether the file could not be read because a writer stopped in the middle of a change and left its journal,
/// which only a connection that may write can roll back.
bool left_half_changed(const StorageError& error) {
    const auto* failure = dynamic_cast<const sqlite::Failure*>(&error);
    return failure && failure->code() == SQLITE_READONLY_ROLLBACK;
}

void tell_how_to_recover(const std::filesystem::path& path) {
    if (settings().message_level() >= Settings::quiet_open_level) {
        return;
    }
    report_message(make_message(message_number::open_failed, "QDB open",
                                path.string() +
                                    ": a program that was writing it stopped and left a journal behind; the file "
                                    "cannot be read until it is opened for writing, which recovers it",
                                MessageKind::error));
}

void tell_wal_left(const std::filesystem::path& path) {
    if (settings().message_level() >= Settings::quiet_open_level) {
        return;
    }
    report_message(make_message(message_number::open_failed, "QDB open",
                                path.string() + " cannot be made: " + path.string() +
                                    "-wal beside it holds the commits of another file",
                                MessageKind::error));
}

/// A file beside `path` under a name where SQLite keeps its journal that is none: SQLite would delete or write over a
/// database lying there at the first read, and wait for good at a named pipe. Told as the reason of the refusal.
bool impostor_at_journal_names(const std::filesystem::path& path, bool exists) {
    std::optional<qvx::os::JournalImpostor> impostor;
    try {
        impostor = qvx::os::sqlite_journal_impostor(qvx::os::linked_file(path).string());
    } catch (const std::system_error&) {
        return false;  // links naming each other, which SQLite refuses itself
    }
    if (impostor && settings().message_level() < Settings::quiet_open_level) {
        report_message(make_message(message_number::open_failed, "QDB open",
                                    path.string() + (exists ? " cannot be opened: " : " cannot be made: ") +
                                        impostor->name + " beside it is a " + impostor->kind +
                                        ", which SQLite would take for its journal",
                                    MessageKind::error));
    }
    return impostor.has_value();
}

/// A journal beside `path` naming another file as its super-journal, which SQLite would delete as it plays the journal
/// back. Told as the reason of the refusal.
bool journal_deletes_named_file(const std::filesystem::path& path) {
    std::optional<std::string> named;
    try {
        named = qvx::os::super_journal_deleted_by_playback(qvx::os::linked_file(path).string());
    } catch (const std::system_error&) {
        return false;  // links naming each other, which SQLite refuses itself
    }
    if (named && settings().message_level() < Settings::quiet_open_level) {
        report_message(make_message(message_number::open_failed, "QDB open",
                                    path.string() + " cannot be opened: its journal names " + *named +
                                        " as its super-journal, which SQLite would delete as it plays the journal back",
                                    MessageKind::error));
    }
    return named.has_value();
}

}  // namespace

void Database::Impl::begin_transaction() {
    if (!read_only) {
        connection.execute("BEGIN");
        ++transaction_number;
    }
}

std::optional<std::int64_t> Database::Impl::ask_outside_version() noexcept {
    try {
        auto query = connection.query(layout::sql_data_version);
        if (query.step()) {
            return query.integer(0);
        }
    } catch (...) {  // answered as a change: a cache then reads again
    }
    return std::nullopt;
}

void Database::Impl::take_outside_changes() noexcept {
    const std::optional<std::int64_t> version = ask_outside_version();
    if (!version || version != outside_version) {
        generation = next_generation();
        outside_version = version;
    }
}

void Database::Impl::check(Operation operation) const {
    if (fault_hook && fault_hook(operation)) {
        throw StorageError("injected storage failure");
    }
}

void Database::Impl::check_writable() const {
    if (read_only) {
        throw StorageError("the database is open for reading only");
    }
    check(Operation::write);
}

Record Database::Impl::to_record(std::span<const std::byte> bytes) {
    if (bytes.size() % sizeof(Word) != 0) {
        throw DamagedRecord();
    }
    Record record(bytes.size() / sizeof(Word));
    if (!bytes.empty()) {
        std::memcpy(record.data(), bytes.data(), bytes.size());
    }
    return record;
}

bool Database::Impl::contains(Key key) {
    auto query = connection.query(sql_any);
    query.bind(1, key.high).bind(2, key.low);
    return query.step();
}

std::int64_t Database::Impl::last_number(Key key) {
    if (const auto found = last_numbers.find(key); found != last_numbers.end()) {
        return found->second;
    }
    auto query = connection.query(sql_last_number);
    query.bind(1, key.high).bind(2, key.low);
    query.step();
    return query.integer(0);
}

void Database::Impl::insert(Key key, std::int64_t number, std::span<const Word> words) {
    auto query = connection.query(sql_insert);
    query.bind(1, key.high).bind(2, key.low).bind(3, number).bind_blob(4, bytes_of(words));
    query.run();
}

void Database::Impl::remove_records(Key key) {
    auto query = connection.query(sql_delete);
    query.bind(1, key.high).bind(2, key.low);
    query.run();
}

void Database::Impl::check_stamp_left() const {
    if (next_stamp == largest_stamp) {
        throw StorageError("the database has handed out its last update stamp");
    }
}

void Database::Impl::restamp(Key key, bool has_records) {
    if (update_depths.contains(key)) {
        if (updated_keys.insert(key).second && !savepoints.empty()) {
            savepoints.back().updated_keys.insert(key);
        }
        if (unflushed_updated_keys.insert(key).second && !savepoints.empty()) {
            savepoints.back().unflushed_updated_keys.insert(key);
        }
        return;
    }
    check_stamp_left();
    if (!savepoints.empty()) {
        const auto pending = pending_stamps.find(key);
        savepoints.back().stamps_before.try_emplace(
            key, pending == pending_stamps.end() ? std::nullopt : std::optional(pending->second));
    }
    const std::int64_t stamp = next_stamp++;
    pending_stamps[key] = has_records ? stamp : -stamp;
}

void Database::Impl::stamp_ended_update(Key key, bool has_records) {
    restamp(key, has_records);
    if (!update_depths.contains(key) && !savepoints.empty() && !savepoints.back().updated_keys.contains(key)) {
        savepoints.back().ended_keys.insert(key);
    }
}

template <class Change>
void Database::Impl::change_key(Key key, bool has_records_after, bool several_statements, Change&& change) {
    check_writable();
    check_stamp_left();
    generation = next_generation();
    const bool written_before = written;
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
        // The failed change wrote nothing, so a transaction lost with it takes only the writes made before it.
        written = written_before;
        undo_failed_change(several_statements);
        throw;
    }
    restamp(key, has_records_after);
    if (!savepoints.empty()) {
        savepoints.back().changed_keys.insert(key);
    }
}

bool Database::Impl::transaction_lost() const {
    return !read_only && sqlite3_get_autocommit(connection.handle());
}

void Database::Impl::resume_after_lost_transaction(const char* routine, const std::string& cause) {
    // The file holds what the updates still open changed up to the last flush, under the stamp that flush gave; their
    // ends stamp those changes again. An update that ended since lost only the stamp its end gave, over a change the
    // file holds under a stamp of its own.
    updated_keys.clear();
    unflushed_updated_keys.clear();
    for (const Key& key : flushed_updated_keys) {
        if (update_depths.contains(key)) {
            updated_keys.insert(key);
        }
    }
    if (written || !pending_stamps.empty()) {
        ++told_losses;
        const std::string lost = "the writes since the last flush are lost";
        report_message(make_message(message_number::storage_failed, routine, cause.empty() ? lost : lost + ": " + cause,
                                    MessageKind::error));
    }
    last_numbers.clear();
    pending_stamps.clear();
    written = false;
    generation = next_generation();
    stop_walks();
    begin_transaction();
    restart_savepoints();
}

void Database::Impl::stamp_unflushed_updates() {
    for (const Key& key : unflushed_updated_keys) {
        check_stamp_left();
        const bool has_records = contains(key);
        const std::int64_t stamp = next_stamp++;
        pending_stamps[key] = has_records ? stamp : -stamp;
    }
    unflushed_updated_keys.clear();
}

void Database::Impl::undo_failed_change(bool in_savepoint) noexcept {
    try {
        if (transaction_lost()) {
            resume_after_lost_transaction("QDB write");
        } else if (in_savepoint) {
            connection.execute("ROLLBACK TO key_change; RELEASE key_change");
        }
    } catch (...) {
        // The database cannot even be rolled back; the next write will fail as well.
    }
}

template <class Read>
auto Database::Impl::reading(Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const StorageError&) {
        try {
            if (transaction_lost()) {
                resume_after_lost_transaction("QDB read");
            }
        } catch (...) {
            // No new transaction could begin; the next write fails, and so does the next flush.
        }
        throw;
    }
}

std::optional<Found> Database::Impl::record_at(Key key, std::int64_t number, std::span<Word> buffer) {
    auto query = connection.query(sql_at);
    query.bind(1, key.high).bind(2, key.low).bind(3, number);
    if (!query.step()) {
        return std::nullopt;
    }
    return Found{number, deliver(query.blob(0), buffer)};
}

void Database::Impl::replace_all(Key key, std::span<const Record> records) {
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

void Database::Impl::append(Key key, std::span<const Word> record) {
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

void Database::Impl::follow_outside_stamps() {
    auto query = connection.query(sql_next_stamp);
    if (!query.step() || !query.is_integer_within(0, first_stamp, largest_stamp)) {
        throw StorageError("the file's next stamp is no longer a stamp: it is damaged");
    }
    const std::int64_t stored = query.integer(0);
    if (stored <= stored_next_stamp) {
        return;
    }
    const std::int64_t shift = stored - stored_next_stamp;
    if (next_stamp > largest_stamp - shift) {
        throw StorageError("the database has handed out its last update stamp");
    }
    for (auto& [key, stamp] : pending_stamps) {
        stamp += stamp < 0 ? -shift : shift;
    }
    next_stamp += shift;
    stored_next_stamp = stored;
}

void Database::Impl::follow_writers_counter() noexcept {
    try {
        // A file open for reading holds no transaction, so the counter read here is the one last committed.
        auto query = connection.query(sql_next_stamp);
        if (query.step() && query.is_integer_within(0, first_stamp, largest_stamp)) {
            next_stamp = std::max(next_stamp, query.integer(0));
        }
    } catch (const StorageError&) {  // the counter known so far stands
    }
}

void Database::Impl::write_stamps() {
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

void Database::Impl::take_back() {
    if (read_only) {
        return;
    }
    if (!savepoints.empty()) {
        throw StorageError("a savepoint is open: the writes stay pending until it ends");
    }
    if (!sqlite3_get_autocommit(connection.handle())) {
        connection.execute("ROLLBACK");
    }
    // Taken back on purpose, so not told as a loss.
    written = false;
    pending_stamps.clear();
    resume_after_lost_transaction("QDB take back");
}

bool Database::Impl::nothing_to_store() const {
    return !written && pending_stamps.empty() && unflushed_updated_keys.empty() && next_stamp == stored_next_stamp;
}

void Database::Impl::flush() {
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
    if (qvx::os::sqlite_file_moved(connection.handle())) {
        if (nothing_to_store()) {
            // Only reads are in the transaction: ending it loses nothing and leaves no journal beside the old name.
            connection.execute("ROLLBACK");
            begin_transaction();
            return;
        }
        // The writes stay pending, as when another program keeps the commit off; the close then tells them lost.
        throw StorageError(path.string() + " was removed or replaced while it was open");
    }
    try {
        stamp_unflushed_updates();
        // Another program that has the file open for writing may have committed since the last flush; the read
        // here and the commit lie in one transaction, so no other commit comes between them.
        follow_outside_stamps();
        write_stamps();
        connection.execute("COMMIT");
        qvx::os::sqlite_note_commit(connection.handle(), opened_file);
    } catch (const StorageError& error) {
        // A failed commit may have ended the transaction and taken its writes with it: their stamps go too, and
        // later writes must still wait for a flush. The message tells why, as no later commit may fail to say it.
        if (sqlite3_get_autocommit(connection.handle())) {
            resume_after_lost_transaction("QDB flush", error.what());
        }
        throw;
    }
    pending_stamps.clear();
    flushed_updated_keys = updated_keys;
    stored_next_stamp = next_stamp;
    written = false;
    begin_transaction();
}

bool Database::Impl::end_reads() {
    if (read_only || !savepoints.empty() || !nothing_to_store()) {
        return false;
    }
    // Later reads may see other programs' commits, and a walk's statement would keep the transaction's lock.
    generation = next_generation();
    stop_walks();
    // Only reads are in the transaction: ending it loses nothing.
    if (!sqlite3_get_autocommit(connection.handle())) {
        connection.execute("ROLLBACK");
    }
    begin_transaction();
    return true;
}

template <class InOrder>
std::optional<Key> Database::Impl::key_found(const char* plain, const char* representable, Key from,
                                             InOrder&& in_order) {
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

std::optional<Key> Database::Impl::stamped_key(const char* sql, Key from, std::optional<Key> found) {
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

bool Database::Impl::holds_key(const sqlite::Query& query) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    return query.is_integer_within(0, low, high) && query.is_integer_within(1, low, high);
}

Key Database::Impl::key_of(const sqlite::Query& query) {
    return Key{static_cast<std::int32_t>(query.integer(0)), static_cast<std::int32_t>(query.integer(1))};
}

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
    if (!impl_->closing_committed) {
        commit_for_close();
    }
}

void Database::commit_for_close() {
    impl_->closing_committed = true;
    const std::uint64_t told_before = impl_->told_losses;
    try {
        impl_->flush();
    } catch (const std::exception& error) {
        // The connection closes with its transaction, which takes the writes and stamps still in it along. With
        // none of these, only the stamp counter was left to store: no stamp handed out since it was stored reached
        // the file, so the file needs it as it stands, and a loss before was told. Where SQLite gave up the commit,
        // the flush told the loss already.
        const bool at_stake = impl_->written || !impl_->pending_stamps.empty();
        if (at_stake && impl_->told_losses == told_before) {
            ++impl_->told_losses;
            report_message(make_message(message_number::storage_failed, "QDB close",
                                        "the writes since the last flush are lost: " + std::string(error.what()),
                                        MessageKind::error));
        }
    }
    sqlite3* handle = impl_->connection.handle();
    if (impl_->read_only || !qvx::os::sqlite_file_moved(handle)) {
        return;
    }
    // SQLite would leave the flushed commits of a moved file in the WAL beside its old name as it closes; the
    // file's last connection brings over those of the others too, which closed trusting it to.
    if (!qvx::os::sqlite_keep_commits_of_moved_file(handle, impl_->opened_file)) {
        ++impl_->told_losses;
        const std::string wal = impl_->path.string() + "-wal";
        report_message(make_message(message_number::storage_failed, "QDB close",
                                    impl_->path.string() + " was moved while it was open, and its flushes since the "
                                                           "last checkpoint cannot follow it: " +
                                        (std::filesystem::exists(wal) ? "they are only in " + wal
                                                                      : wal + ", which held them, is gone"),
                                    MessageKind::error));
    }
}

std::uint64_t Database::losses_told() const {
    return impl_->told_losses;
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
    // SQLite takes an empty name for a private database, gone at the close with everything written into it, and
    // a name holding a NUL for the file named by the part before it.
    if (path.empty() || path.native().find('\0') != std::filesystem::path::string_type::npos) {
        return reading_only ? OpenError::file_not_found : OpenError::path_not_found;
    }
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (exists) {
        if (const auto refused = identify_qdb_file(path)) {
            return *refused;
        }
        if (!reading_only && ::access(path.c_str(), W_OK) != 0) {
            return OpenError::no_write_permission;
        }
        if (impostor_at_journal_names(path, exists) || journal_deletes_named_file(path)) {
            return OpenError::no_write_permission;
        }
    } else if (reading_only) {
        return OpenError::file_not_found;
    } else if (const auto refused = check_creatable(path)) {
        return *refused;
    } else if (impostor_at_journal_names(path, exists)) {
        return OpenError::cannot_create;
    } else if (qvx::os::sqlite_wal_left_beside(path.string())) {
        // SQLite would delete it as the new empty file opens, and with it the only copy of those commits.
        tell_wal_left(path);
        return OpenError::cannot_create;
    } else if (const auto refused = make_qdb_file(path)) {
        return *refused;
    }
    try {
        const int flags = reading_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        auto impl = std::make_unique<Impl>(path, reading_only, qvx::os::sqlite_file_name(path.string()), flags);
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
    } catch (const StorageError& error) {
        if (!exists) {
            return OpenError::cannot_create;
        }
        if (reading_only && left_half_changed(error)) {
            tell_how_to_recover(path);
        }
        return OpenError::not_a_qdb;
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

bool Database::end_reads() {
    return impl_->end_reads();
}

void Database::take_back() {
    impl_->take_back();
}

std::vector<Record> Database::records(Key key) const {
    return impl_->reading([&] {
        impl_->check(Operation::read);
        std::vector<Record> records;
        auto query = impl_->connection.query(sql_all);
        query.bind(1, key.high).bind(2, key.low);
        while (query.step()) {
            records.push_back(Impl::to_record(query.blob(0)));
        }
        return records;
    });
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
    if (impl_->reading([&] { return impl_->contains(key); })) {
        impl_->restamp(key, true);
    }
}

bool Database::contains(Key key) const {
    return impl_->reading([&] {
        impl_->check(Operation::read);
        return impl_->contains(key);
    });
}

std::vector<std::int32_t> Database::keys(std::int32_t high) const {
    std::vector<std::int32_t> lows;
    for (auto key = first_key(high); key && key->high == high; key = next_key(*key)) {
        lows.push_back(key->low);
    }
    return lows;
}

std::size_t Database::record_count(Key key) const {
    return impl_->reading([&] {
        impl_->check(Operation::read);
        auto query = impl_->connection.query(sql_count);
        query.bind(1, key.high).bind(2, key.low);
        query.step();
        return static_cast<std::size_t>(query.integer(0));
    });
}

std::size_t Database::longest_record(Key key) const {
    return impl_->reading([&] {
        impl_->check(Operation::read);
        auto query = impl_->connection.query(sql_longest);
        query.bind(1, key.high).bind(2, key.low);
        query.step();
        return static_cast<std::size_t>(query.integer(0)) / sizeof(Word);
    });
}

std::int64_t Database::last_stamp() const {
    if (impl_->read_only) {
        impl_->follow_writers_counter();
    }
    return impl_->next_stamp - 1;
}

std::uint64_t Database::generation() const {
    impl_->take_outside_changes();
    return impl_->generation;
}

std::uint64_t Database::identity() const {
    return impl_->identity;
}

std::int64_t Database::stamp(Key key) const {
    if (const auto pending = impl_->pending_stamps.find(key); pending != impl_->pending_stamps.end()) {
        return pending->second;
    }
    return impl_->reading([&] {
        impl_->check(Operation::read);
        auto query = impl_->connection.query(sql_stamp);
        query.bind(1, key.high).bind(2, key.low);
        if (query.step()) {
            // A stamp stored as text, a blob or a real is not one a change gave: it would read as a number that
            // another stamp has, so that a change of the key went unseen.
            if (!query.is_integer_within(0, std::numeric_limits<std::int64_t>::min(), largest_stamp)) {
                throw StorageError("the update stamp of a key is not an integer: the file is damaged");
            }
            // The least stamp of a damaged file is taken for the one above it, so that its sign can turn.
            return std::max(query.integer(0), -largest_stamp);
        }
        return impl_->contains(key) ? unstamped_key : unknown_key;
    });
}

std::optional<Key> Database::next_key(Key key) const {
    return impl_->reading([&] {
        impl_->check(Operation::read);
        return impl_->key_found(sql_next_key, sql_next_representable_key, key, [&](Key found) { return found > key; });
    });
}

std::optional<Key> Database::previous_key(Key key) const {
    return impl_->reading([&] {
        impl_->check(Operation::read);
        return impl_->key_found(sql_previous_key, sql_previous_representable_key, key,
                                [&](Key found) { return found < key; });
    });
}

std::optional<Key> Database::first_key(std::int32_t high) const {
    return impl_->reading([&] {
        impl_->check(Operation::read);
        return impl_->key_found(sql_first_of_high, sql_first_representable_of_high,
                                {high, std::numeric_limits<std::int32_t>::min()},
                                [&](Key found) { return found.high == high; });
    });
}

std::optional<Key> Database::next_known_key(Key key) const {
    std::optional<Key> found =
        impl_->reading([&] { return impl_->stamped_key(sql_next_stamped_key, key, next_key(key)); });
    if (const auto pending = impl_->pending_stamps.upper_bound(key);
        pending != impl_->pending_stamps.end() && (!found || pending->first < *found)) {
        found = pending->first;
    }
    return found;
}

std::optional<Key> Database::first_known_key(std::int32_t high) const {
    const Key from{high, std::numeric_limits<std::int32_t>::min()};
    std::optional<Key> found =
        impl_->reading([&] { return impl_->stamped_key(sql_first_stamped_of_high, from, first_key(high)); });
    if (const auto pending = impl_->pending_stamps.lower_bound(from);
        pending != impl_->pending_stamps.end() && pending->first.high == high && (!found || pending->first < *found)) {
        found = pending->first;
    }
    return found;
}

std::optional<std::string> Database::damage() const {
    try {
        return impl_->reading([&]() -> std::optional<std::string> {
            auto query = impl_->connection.query(sql_quick_check);
            if (!query.step()) {
                return "the file could not be checked";
            }
            std::string verdict = query.text(0);
            return verdict == "ok" ? std::nullopt : std::optional<std::string>(std::move(verdict));
        });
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
    impl_->unflushed_updated_keys.erase(key);  // the end's stamp goes with the change instead
    if (impl_->updated_keys.erase(key) > 0) {
        impl_->stamp_ended_update(key, impl_->reading([&] { return impl_->contains(key); }));
    }
}

ReadResult Database::read(Key key, std::span<Word> buffer, int position) {
    return answer_status([&] { return impl_->reading([&] { return impl_->read(key, buffer, position); }); },
                         Status::storage_failed);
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

}  // namespace qvx::q
