// Feeds arbitrary bytes to the QDB reader as a file: it may refuse the file or a record, but only with its own
// errors, and every walk over keys and records must end. The file is opened for reading and then for writing,
// so that an append and a flush meet whatever numbers and stamps the file holds.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <variant>

#include "qvx/q/database.h"
#include "qvx/q/messages.h"

namespace {

using namespace qvx::q;

// More steps than any seed holds keys or records: a walk that goes on longer is looping.
constexpr int most_steps = 100000;

void fail(const char* what) {
    std::fprintf(stderr, "QDB fuzz: %s\n", what);
    std::abort();
}

void read_key(Database& database, Key key) {
    try {
        database.records(key);
    } catch (const StorageError&) {
    }
    Record buffer(4);
    int steps = 0;
    for (ReadResult read = database.read(key, buffer, 0); read.status == Status::ok || read.status == Status::truncated;
         read = database.read(key, buffer, 1)) {
        if (++steps > most_steps) {
            fail("a cursor walk does not end");
        }
    }
    database.stamp(key);
    database.record_count(key);
    database.longest_record(key);
}

void walk(Database& database) {
    database.damage();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    int steps = 0;
    for (auto key = database.next_key({least, least}); key; key = database.next_key(*key)) {
        if (++steps > most_steps) {
            fail("stepping forward through the keys does not end");
        }
        read_key(database, *key);
        if (steps == 1) {
            database.keys(key->high);
        }
    }
    steps = 0;
    for (auto key = database.previous_key({most, most}); key; key = database.previous_key(*key)) {
        if (++steps > most_steps) {
            fail("stepping back through the keys does not end");
        }
    }
}

void append_to_first_key(Database& database) {
    const auto key = database.next_key({std::numeric_limits<std::int32_t>::min(), 0});
    database.write(key.value_or(Key{1, 1}), Record{1, 2, 3}, WriteMode::append);
    database.flush();
}

template <class Use>
void with_file(const std::filesystem::path& path, Access access, Use&& use) {
    auto opened = Database::open(path, access);
    if (auto* database = std::get_if<std::unique_ptr<Database>>(&opened)) {
        try {
            use(**database);
        } catch (const StorageError&) {
        } catch (const std::bad_alloc&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = [] {
        set_message_sink([](const Message&) {});
        return true;
    }();
    static_cast<void>(silenced);
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qvx-qdb-fuzz-" + std::to_string(::getpid()) + ".qdb");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    with_file(path, Access::read_only, walk);
    with_file(path, Access::read_write, [](Database& database) {
        walk(database);
        append_to_first_key(database);
    });
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::filesystem::remove(path.string() + suffix, ignored);
    }
    return 0;
}
