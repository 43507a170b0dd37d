#pragma once

// What the storage tests share: a fresh core library and store for each test, and records written into the
// work database (index 0, slot 0).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/spatial/octree.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/record_builder.h"

namespace qvx::geo {

/// The records a struct-packing script of this folder prints for `form`: each line of its output is a
/// form, then the words of one record as unsigned hexadecimal numbers. `file`, where given, is handed to the
/// script as its argument.
inline std::vector<q::Record> packed_records(const std::string& script, const std::string& form,
                                             const std::string& file = {}) {
    const char* source = std::getenv("QVX_SOURCE_DIR");  // set by the test runner
    if (!source) {
        ADD_FAILURE() << "QVX_SOURCE_DIR is not set";
        return {};
    }
    std::string command = "/usr/bin/python3 " + std::string(source) + "/src/geo/storage/tests/" + script;
    if (!file.empty()) {
        command += " '" + file + "'";
    }
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<q::Record> found;
    std::array<char, 4096> line{};
    while (pipe && std::fgets(line.data(), static_cast<int>(line.size()), pipe.get())) {
        std::istringstream fields(line.data());
        std::string record_form;
        fields >> record_form;
        q::Record record;
        for (std::uint32_t word = 0; fields >> std::hex >> word;) {
            record.push_back(static_cast<q::Word>(word));
        }
        if (record_form == form) {
            found.push_back(record);
        }
    }
    return found;
}

class StorageTest : public ::testing::Test {
  protected:
    StorageTest() { geometry_store().reset(); }
    ~StorageTest() override { geometry_store().reset(); }

    static q::Database& work() { return q::databases().work(); }

    static void put(std::int32_t kind, std::int32_t number, const std::vector<q::Record>& records) {
        work().replace({kind, number}, records);
    }
    static void put_point(std::int32_t kind, std::int32_t number, const q::Record& main) { put(kind, number, {main}); }

    /// A main point record of the short form at `coordinates`, directions x and y, sizes `a` and `b`.
    static q::Record main_point_record(Vec3f coordinates, float a, float b, q::Word attribute = 0) {
        return q::testkit::RecordBuilder(36)
            .integer(0, 0)
            .real(2, coordinates.x)
            .real(3, coordinates.y)
            .real(4, coordinates.z)
            .real(5, 1)
            .real(9, 1)
            .real(13, 1)
            .real(14, a)
            .real(15, b)
            .integer(16, attribute)
            .record();
    }

    /// The keys of slot `slot`'s octree, as a search of all space finds them.
    static std::vector<std::array<std::int32_t, 2>> octree_keys(int slot) {
        std::vector<std::array<std::int32_t, 2>> keys;
        const Slot& found = *geometry_store().slot(slot);
        if (!found.indexed()) {
            return keys;
        }
        OctIterator iterator;
        OCT_ITERATE_INIT(found.octree, iterator, {1e30f, {0, 0, 0}});
        std::array<std::int32_t, 2> key{};
        while (OCT_ITERATE(iterator, key)) {
            keys.push_back(key);
        }
        return keys;
    }

    /// The lines printed so far.
    const std::vector<std::string>& printed() const { return process_.lines(); }

  private:
    q::testkit::FreshProcess process_;
};

}  // namespace qvx::geo
