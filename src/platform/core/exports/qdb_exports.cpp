// The qvx_qdb_* calls: databases by index, record lengths in bytes.

#include <array>
#include <filesystem>
#include <string>

#include "forward.h"
#include "qvx/q/c_api.h"
#include "qvx/q/database_variables.h"
#include "qvx/q/settings.h"

using namespace qvx::q;
using namespace qvx::q::exports;

namespace {

constexpr int read_only_mode = 95;
constexpr int word_bytes = static_cast<int>(sizeof(Word));

void report_open_failure(const char* name, OpenError error) {
    if (settings().message_level() >= Settings::quiet_open_level) {
        return;
    }
    Message message = make_message(message_number::open_failed, "qvx_qdb_init", std::string("cannot open ") + name,
                                   MessageKind::error);
    message.integers = {static_cast<int>(error)};
    report_message(message);
}

int get_bytes(int index, int kwh, int kwl, void* buffer, int* length, int position) {
    if (!length) {
        return to_int(Status::bad_argument);
    }
    const auto read = read_words(index, {kwh, kwl}, static_cast<int*>(buffer), *length / word_bytes, position);
    if (read.status < to_int(Status::storage_failed)) {
        *length = read.length * word_bytes;
    }
    return read.status;
}

/// Commits the database's writes. Where that fails they may be lost, and the work database's section scopes saved
/// into the file are read again from it; the failure is thrown on.
void flush_or_read_back(Database& database) {
    try {
        database.flush();
    } catch (const StorageError&) {
        section_saves_flushed(database, false);
        throw;
    }
    section_saves_flushed(database, true);
}

}  // namespace

extern "C" {

int qvx_qdb_init(const char* utf8_name, int mode) {
    return guarded([&] {
        if (!utf8_name || !*utf8_name) {
            return static_cast<int>(OpenError::file_not_found);
        }
        const auto access = mode == read_only_mode ? Access::read_only : Access::read_write;
        const auto opened = databases().open(utf8_name, access);
        if (const auto* error = std::get_if<OpenError>(&opened)) {
            report_open_failure(utf8_name, *error);
            return static_cast<int>(*error);
        }
        return std::get<int>(opened);
    });
}

int qvx_qdb_close(int index) {
    return guarded([&] {
        Database* database = database_at(index);
        if (!database || index == Databases::work_index) {
            return 1;
        }
        // A commit that fails here is tried once more, which reports it if it fails again: one failure is told
        // once, and a failure that passed meanwhile is not told at all. The close fails where either lost writes.
        const std::uint64_t told_before = database->losses_told();
        try {
            flush_or_read_back(*database);
        } catch (const StorageError&) {
            // tried once more just below
        }
        database->commit_for_close();
        const bool lost = database->losses_told() != told_before;
        databases().close(index);
        return lost ? to_int(Status::storage_failed) : 0;
    });
}

int qvx_qdb_flush(int index) {
    return guarded([&] {
        Database* database = database_at(index);
        if (!database) {
            return to_int(Status::no_database);
        }
        flush_or_read_back(*database);
        return 0;
    });
}

void qvx_qdb_msglevel(int level) {
    settings().set_message_level(level);
}

int qvx_qdb_status(int index) {
    if (index == -1) {
        return databases().current();
    }
    return database_at(index) ? 2 : 0;
}

int qvx_qdb_use(int index, int how) {
    if (how < -1 || how > 1) {
        return 1;
    }
    return databases().use(index) ? 0 : 1;
}

const char* qvx_qdb_getname(int index) {
    static std::array<std::string, Databases::slot_count> names;
    const Database* database = database_at(index);
    if (!database) {
        return "";
    }
    auto& name = names[static_cast<std::size_t>(index)];
    name = database->path().string();
    return name.c_str();
}

int qvx_qdb_isblocked(void) {
    return databases().blocked() ? 1 : 0;
}

int qvx_q_prepare_shadow_file(const char*) {
    return 0;
}

int qvx_q_shadow_file_exists(const char* utf8_name) {
    std::error_code error;
    return utf8_name && *utf8_name && std::filesystem::is_regular_file(utf8_name, error) ? 1 : 0;
}

int qvx_qdb_get(int index, int kwh, int kwl, void* buffer, int* length, int position) {
    return guarded([&] { return get_bytes(index, kwh, kwl, buffer, length, position); });
}

int qvx_qdb_getb(int kwh, int kwl, void* buffer, int* length, int position) {
    return guarded([&] { return get_bytes(databases().current(), kwh, kwl, buffer, length, position); });
}

int qvx_qdb_put(int index, int kwh, int kwl, const void* data, int length, int position) {
    return guarded([&] {
        if (length < 0 || length % word_bytes != 0) {
            return to_int(Status::bad_argument);
        }
        return write_words(index, {kwh, kwl}, static_cast<const int*>(data), length / word_bytes, position);
    });
}

int qvx_qdb_del(int index, int kwh, int kwl) {
    return guarded([&] {
        Database* database = database_at(index);
        if (!database) {
            return to_int(Status::no_database);
        }
        return to_int(database->write({kwh, kwl}, {}, WriteMode::replace));
    });
}

int qvx_qdb_kdel_ex(int index, int kwh, int kwl) {
    return qvx_qdb_del(index, kwh, kwl);
}

int qvx_qdb_rewind_ex(int index, int kwh, int kwl) {
    return guarded([&] {
        Database* database = database_at(index);
        return to_int(database ? database->rewind({kwh, kwl}) : Status::no_database);
    });
}

void qvx_qdb_free_ex(int index, int kwh, int kwl) {
    if (Database* database = database_at(index)) {
        database->release({kwh, kwl});
    }
}

void qvx_qdb_free(int kwh, int kwl) {
    current_database().release({kwh, kwl});
}

int qvx_qdb_kexist_ex(int index, int kwh, int kwl) {
    const int answer = guarded([&] {
        Database* database = database_at(index);
        if (!database) {
            return -1;
        }
        return database->contains({kwh, kwl}) ? 2 : 0;
    });
    return answer > 2 ? -1 : answer;
}

int qvx_qdb_getupdate_ex(int index, int kwh, int kwl) {
    Database* database = database_at(index);
    if (!database) {
        return -1;
    }
    try {
        return stamp_number(database->stamp({kwh, kwl}));
    } catch (...) {
        return -1;
    }
}

int qvx_qdb_kenq_ex(int index, int* kwh, int* kwl, int mode) {
    const Database* database = database_at(index);
    if (!database) {
        return to_int(Status::no_database);
    }
    if (!kwh || !kwl) {
        return to_int(Status::bad_argument);
    }
    const int answer = guarded([&] { return step_key(*database, kwh, kwl, mode); }, key_step_failed_status);
    if (answer == key_step_failed_status || answer == allocation_failed_status) {
        // A walk that looks only at the key ends here rather than stepping from the same key for good.
        *kwh = 0;
        *kwl = 0;
    }
    return answer;
}

int qvx_qdb_enq(int index, int* kwh, int* kwl, int mode) {
    return qvx_qdb_kenq_ex(index, kwh, kwl, mode);
}

}  // extern "C"
