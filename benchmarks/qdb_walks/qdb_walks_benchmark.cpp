// Walks of a QDB file open for reading where the read-ahead batches have the least room to pay for themselves,
// each beside one plain SQLite statement a key stepping over the same rows of the same file: keys of long records,
// which a batch holds only a few of, and keys of a few records, whose end a walk must still look up.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "qvx/bench/plain_sqlite.h"
#include "qvx/bench/scratch_folder.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/q/database.h"
#include "qvx/q/status.h"

namespace {

using qvx::q::Database;
using qvx::q::Key;
using qvx::q::Word;

/// Keys of `key_count` records of `words` words each; every such key lies under key high `high`.
struct Shape {
    const char* name;
    std::int32_t high;
    int key_count;
    int records_per_key;
    std::size_t words;
};

// Each long-record walk reads 16 MiB.
constexpr Shape long_records[] = {
    {"records of 64 KiB", 1, 4, 64, 16 * 1024},
    {"records of 256 KiB", 2, 4, 16, 64 * 1024},
    {"records of 1 MiB", 3, 4, 4, 256 * 1024},
};
// Short keys of records of 32 bytes.
constexpr Shape short_keys[] = {
    {"keys of 1 record", 11, 4000, 1, 8},
    {"keys of 4 records", 12, 2000, 4, 8},
    {"keys of 16 records", 13, 1000, 16, 8},
};

Word word_of(const Shape& shape, int key, int number, std::size_t index) {
    return static_cast<Word>(shape.high * 1000003 + key * 7919 + number * 31 + static_cast<int>(index % 1000));
}

/// What every walk sums: the records read, their words, and their first and last words.
struct Sum {
    long long records = 0;
    long long words = 0;
    long long ends = 0;
    void add(std::span<const Word> record) {
        ++records;
        words += static_cast<long long>(record.size());
        if (!record.empty()) {
            ends += record.front() + record.back();
        }
    }
    bool operator==(const Sum&) const = default;
};

Sum expected_sum(const Shape& shape) {
    Sum sum;
    std::vector<Word> record(shape.words);
    for (int key = 0; key < shape.key_count; ++key) {
        for (int number = 0; number < shape.records_per_key; ++number) {
            record.front() = word_of(shape, key, number, 0);
            record.back() = word_of(shape, key, number, shape.words - 1);
            sum.add(record);
        }
    }
    return sum;
}

void write_shape(Database& database, const Shape& shape) {
    std::vector<Word> record(shape.words);
    for (int key = 0; key < shape.key_count; ++key) {
        for (int number = 0; number < shape.records_per_key; ++number) {
            for (std::size_t index = 0; index < record.size(); ++index) {
                record[index] = word_of(shape, key, number, index);
            }
            database.append({shape.high, key}, record);
        }
    }
}

/// Every record of every key of the shape, through the key cursors, each copied into the buffer.
Sum walk_through_cursors(Database& database, const Shape& shape, std::vector<Word>& buffer) {
    Sum sum;
    for (int key = 0; key < shape.key_count; ++key) {
        const Key walked{shape.high, key};
        for (int position = 0;; position = 1) {
            const auto read = database.read(walked, buffer, position);
            if (!qvx::q::delivered(read.status)) {
                break;
            }
            sum.add(std::span<const Word>(buffer).first(read.delivered));
        }
        database.release(walked);
    }
    return sum;
}

/// The same with one plain SQLite statement a key, each record copied into the buffer as a cursor read does.
Sum walk_through_plain_sqlite(qvx::bench::PlainSqliteFile& file, const Shape& shape, std::vector<Word>& buffer) {
    Sum sum;
    for (int key = 0; key < shape.key_count; ++key) {
        file.read_key(shape.high, key, [&](std::span<const std::byte> bytes) {
            const std::size_t words = std::min(bytes.size() / sizeof(Word), buffer.size());
            std::memcpy(buffer.data(), bytes.data(), words * sizeof(Word));
            sum.add(std::span<const Word>(buffer).first(words));
        });
    }
    return sum;
}

std::unique_ptr<Database> open_or_fail(const std::filesystem::path& path, qvx::q::Access access) {
    auto opened = Database::open(path, access);
    if (auto* database = std::get_if<std::unique_ptr<Database>>(&opened)) {
        return std::move(*database);
    }
    qvx::bench::fail("QDB walks: " + path.string() + " cannot be opened (open error " +
                     std::to_string(static_cast<int>(std::get<qvx::q::OpenError>(opened))) + ")");
}

/// Walks the shape both ways side by side; whether the ratio held and both sides read every record.
bool compare_walks(Database& reader, qvx::bench::PlainSqliteFile& plain, const Shape& shape) {
    std::vector<Word> buffer(shape.words);
    Sum core_sum, plain_sum;
    const std::string name =
        std::string("a QDB open for reading walking ") + shape.name + " beside one plain SQLite statement a key";
    const auto walked = qvx::bench::compare_per_round(
        name, [&] { core_sum = walk_through_cursors(reader, shape, buffer); },
        [&] { plain_sum = walk_through_plain_sqlite(plain, shape, buffer); }, 15, 0.05);
    const Sum expected = expected_sum(shape);
    bool held = qvx::bench::report_check(
        std::string(shape.name) + ": records walked through the core library", std::to_string(core_sum.records),
        "= " + std::to_string(expected.records) + " with their words", core_sum == expected);
    held = qvx::bench::report_check(
               std::string(shape.name) + ": records walked by plain SQLite", std::to_string(plain_sum.records),
               "= " + std::to_string(expected.records) + " with their words", plain_sum == expected) &&
           held;
    return qvx::bench::report(walked, {.at_most = 1.5}) && held;
}

}  // namespace

int main() {
    const qvx::bench::ScratchFolder folder("qvx-qdb-walks-bench");
    if (!folder.made()) {
        qvx::bench::fail("QDB walks: no temporary folder for the benchmark database");
    }
    const auto path = folder.path() / "walks.qdb";
    {
        const auto writer = open_or_fail(path, qvx::q::Access::read_write);
        for (const auto shapes : {std::span<const Shape>(long_records), std::span<const Shape>(short_keys)}) {
            for (const Shape& shape : shapes) {
                write_shape(*writer, shape);
            }
        }
    }
    const auto reader = open_or_fail(path, qvx::q::Access::read_only);
    qvx::bench::PlainSqliteFile plain(path);
    if (!plain.is_open()) {
        qvx::bench::fail("QDB walks: plain SQLite cannot open " + path.string() + " or find its records");
    }
    bool held = true;
    for (const auto shapes : {std::span<const Shape>(long_records), std::span<const Shape>(short_keys)}) {
        for (const Shape& shape : shapes) {
            held = compare_walks(*reader, plain, shape) && held;
        }
    }
    return held ? 0 : 1;
}
