#pragma once

// What the structural-system tests share: a fresh process with an empty system table, and test QDB files
// opened under the lowest free index.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <bit>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "qvx/d/structure/groups.h"
#include "qvx/d/structure/system_table.h"
#include "qvx/geo/spatial/octree.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/results/testkit/structure_fixture.h"

namespace qvx::d::structure::test {

using results::testkit::GroupSpec;
using results::testkit::StructureFixture;
using results::testkit::SystemRecord;

/// The word that holds `value`, as records store a real.
inline q::Word real(float value) {
    return std::bit_cast<q::Word>(value);
}

/// The second words (the positions) of the items of `key` that a search of the slot's octree for `query` yields.
inline std::vector<int> octree_positions(const C_SYSTEM& system, const geo::OctCube& query, std::int32_t key) {
    geo::OctIterator iterator;
    geo::OCT_ITERATE_INIT(system.OCT, iterator, query, key);
    std::array<std::int32_t, 2> item{};
    std::vector<int> positions;
    while (geo::OCT_ITERATE(iterator, item)) {
        positions.push_back(item[1]);
    }
    return positions;
}

class StructureTest : public ::testing::Test {
  protected:
    StructureTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-structure.XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        reset_system_table();
    }
    ~StructureTest() override {
        reset_system_table();
        q::databases().reset();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    /// Writes the fixture into a file of its own: its path.
    std::filesystem::path write(const StructureFixture& fixture) {
        const auto path = folder_ / ("system" + std::to_string(++files_) + ".qdb");
        fixture.write(path);
        return path;
    }

    /// Writes the fixture into a file of its own and opens it: the database index.
    int open(const StructureFixture& fixture) { return open(write(fixture)); }

    int open(const std::filesystem::path& path) {
        const auto opened = q::databases().open(path, q::Access::read_write);
        EXPECT_TRUE(std::holds_alternative<int>(opened));
        return std::get<int>(opened);
    }

    /// The numbers of the messages reported so far.
    std::vector<int> message_numbers() const {
        std::vector<int> numbers;
        for (const auto& message : process_.messages()) {
            numbers.push_back(message.number);
        }
        return numbers;
    }

    q::testkit::FreshProcess process_;

  private:
    std::filesystem::path folder_;
    int files_ = 0;
};

}  // namespace qvx::d::structure::test
