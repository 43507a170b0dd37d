/*
 * Turns structural data into word records and adds them to a held QdbFixture; the builder calls
 * return the object, so they chain. Records enter the held fixture at the call, except node group
 * lists, which wait in node_groups_ until write, because the record ahead of them gives the
 * longest length. write fills a copy, so it can run again, also after further builder calls.
 */
#include "qvx/results/testkit/structure_fixture.h"

#include <algorithm>
#include <bit>

#include "qvx/q/text.h"

namespace qvx::results::testkit {
namespace {

constexpr std::int32_t system_high = 10;
constexpr std::int32_t groups_high = 11;
constexpr std::int32_t nodes_high = 20;
constexpr std::int32_t node_groups_low = 11;
constexpr std::int32_t sgrp_high = 37;
constexpr std::size_t group_name_word = 22;

// Keeps the bits of the float instead of converting its value: 1.0f is stored as 0x3F800000, not
// as 1.
q::Word word_of(float value) {
    return std::bit_cast<q::Word>(value);
}

}  // namespace

StructureFixture& StructureFixture::system(const SystemRecord& record) {
    Words words(system_record_words, 0);
    words[0] = record.code;
    words[1] = record.axis_code;
    words[2] = record.node_count;
    words[3] = record.highest_node;
    words[4] = record.group_divisor;
    words[5] = record.result_bits;
    // The transform does not check its target, so system_record_words must leave room for the
    // whole box behind the six integers.
    std::transform(record.box.begin(), record.box.end(), words.begin() + 6, word_of);
    fixture_.record(system_high, 0, std::move(words));
    return *this;
}

StructureFixture& StructureFixture::group(const GroupSpec& group) {
    Words words(group_name_word, 0);
    words[0] = group.number;
    words[1] = group.kind;
    words[2] = group.count;
    words[3] = group.first;
    words[4] = group.last;
    words[5] = word_of(group.value);
    if (!group.name.empty()) {
        // Rounds up to whole words: a name of 5 characters takes (5 + 3) / 4 = 2 words. An empty
        // name leaves the record at 22 words.
        Words name((group.name.size() + 3) / 4, 0);
        q::pack_text(group.name, name.size() * 4, name);
        words.insert(words.end(), name.begin(), name.end());
    }
    fixture_.record(groups_high, 0, std::move(words));
    return *this;
}

StructureFixture& StructureFixture::node(int number, const std::array<float, 3>& position, int fixity, int flags) {
    fixture_.record(nodes_high, 0, {number, number, fixity, flags, word_of(position[0]), word_of(position[1]),
                                    word_of(position[2])});
    return *this;
}

StructureFixture& StructureFixture::node_groups(int node, const std::vector<int>& groups) {
    Words words{node};
    words.insert(words.end(), groups.begin(), groups.end());
    node_groups_.push_back(std::move(words));
    return *this;
}

StructureFixture& StructureFixture::sgrp(int number, int kind, const std::vector<int>& members) {
    Words words{kind};
    words.insert(words.end(), members.begin(), members.end());
    fixture_.record(sgrp_high, number, std::move(words));
    return *this;
}

StructureFixture& StructureFixture::record(std::int32_t high, std::int32_t low, Words words) {
    fixture_.record(high, low, std::move(words));
    return *this;
}

void StructureFixture::write(const std::filesystem::path& path) const {
    QdbFixture fixture = fixture_;
    if (!node_groups_.empty()) {
        // Lengths include the leading node number: a node with groups 3, 4 and 5 counts 4. The
        // result is never below 2.
        std::size_t longest = 2;
        for (const Words& words : node_groups_) {
            longest = std::max(longest, words.size());
        }
        fixture.record(nodes_high, node_groups_low, {0, static_cast<q::Word>(longest)});
        for (const Words& words : node_groups_) {
            fixture.record(nodes_high, node_groups_low, words);
        }
    }
    fixture.write(path);
}

}  // namespace qvx::results::testkit
