#pragma once

// Test QDB files of structural systems: the system record, groups, nodes with their node groups, SGRP member
// lists and any other record, written through `QdbFixture`.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "qvx/results/testkit/qdb_fixture.h"

namespace qvx::results::testkit {

/// The words of the system record (10, 0) that a fixture sets; the rest of its 88 words are 0.
struct SystemRecord {
    int code = 0;                ///< the system code: problem type and system type
    int axis_code = 0;           ///< the signed gravity axis, 0 for the default
    int node_count = 0;          ///< word 2
    int highest_node = 0;        ///< word 3
    int group_divisor = 0;       ///< word 4
    int result_bits = 0;         ///< word 5
    std::array<float, 6> box{};  ///< words 6 to 11: minimum x, y, z, then maximum x, y, z
};

/// One group record (11, 0).
struct GroupSpec {
    int number = 0;
    int kind = 100;  ///< the element kind code
    int count = 0;
    int first = 0;  ///< word 3: the first element number
    int last = 0;   ///< word 4: the last element number, which the group data read as its flag word
    float value = 0.0f;
    std::string name{};  ///< from word 22 on; the record ends after the name's words (22 words without one)
};

class StructureFixture {
  public:
    static constexpr std::size_t system_record_words = 88;

    StructureFixture& system(const SystemRecord& record);
    StructureFixture& group(const GroupSpec& group);
    /// A node record (20, 0) of seven words.
    StructureFixture& node(int number, const std::array<float, 3>& position, int fixity = 0, int flags = 0);
    /// A node-group record (20, 11): the node, then its groups. The first one also writes the header (0, N),
    /// N the longest record of the key, ahead of it.
    StructureFixture& node_groups(int node, const std::vector<int>& groups);
    /// A member record of SGRP `number` (37, number): its first word the element kind, then `members`.
    StructureFixture& sgrp(int number, int kind, const std::vector<int>& members);
    /// Any record, appended under (high, low).
    StructureFixture& record(std::int32_t high, std::int32_t low, Words words);

    /// Writes a new QDB file at `path`; throws std::runtime_error when it cannot.
    void write(const std::filesystem::path& path) const;

  private:
    QdbFixture fixture_;
    std::vector<Words> node_groups_;
};

}  // namespace qvx::results::testkit
