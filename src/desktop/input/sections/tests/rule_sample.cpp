// Applies every rule kind, with each choice of direction, to references moved by seeded random similarities,
// and prints each case for a check of the placed point from outside: one line of the rule code, the base and
// current points of A, B and C, the entry's base point, the base and current angles and the placed point.

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "qvx/h/sections/reference_loading.h"
#include "qvx/h/sections/rule_evaluation.h"
#include "qvx/q/testkit/fresh_process.h"

namespace {

using namespace qvx::h::sections;

struct Similarity {
    float angle = 0;
    float scale = 1;
    float dy = 0;
    float dz = 0;

    // Base and moved must be two different objects: y is written before z is computed from the
    // base's y. The angle is left alone, so the caller has to turn it.
    void apply(const EntryGeometry& base, EntryGeometry& moved) const {
        const float c = std::cos(angle) * scale;
        const float s = std::sin(angle) * scale;
        moved.y = c * base.y - s * base.z + dy;
        moved.z = s * base.y + c * base.z + dz;
    }
};

// Returns the index of the entry in the table, while the references are given by entry number.
int add(ReferenceState& state, Word number, float y, float z, int rule_code = 0, std::array<Word, 3> references = {}) {
    const Word list[] = {references[0], references[1], references[2], 0, 0, 0, 0};
    return OND_REF_PUT(state, 100, number, 0, &y, &z, list, &rule_code);
}

// Nine significant digits are enough to read a real back exactly, so an outside check works on the
// same values.
void print_point(const EntryGeometry& point) {
    std::printf(" %.9g %.9g", point.y, point.z);
}

}  // namespace

// Prints 3 directions * 8 kinds * 25 trials = 600 lines of 20 fields. The evaluation's result is
// the second field; a refused case is printed like the others and does not change the exit code.
int main() {
    qvx::q::testkit::FreshProcess process;
    std::mt19937 random(4036);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (const int direction : {0, int{rule_bit::direction_from_second}, int{rule_bit::direction_from_angle}}) {
        for (int kind = 0; kind <= 7; ++kind) {
            for (int trial = 0; trial < 25; ++trial) {
                auto state = std::make_unique<ReferenceState>();
                add(*state, 1, 10 * unit(random), 10 * unit(random));
                add(*state, 2, 10 * unit(random) + 15, 10 * unit(random));
                const int rule_code = kind | direction;
                const int point = add(*state, 3, 10 * unit(random), 10 * unit(random), rule_code, {1, 2, 4});
                add(*state, 4, 10 * unit(random), 10 * unit(random));
                ReferenceEntry& entry = state->entry(point);
                entry.base.angle = 3.14f * unit(random);
                // The scale of 0.5 to 2.5 is used for all kinds, also those that keep lengths, so
                // a check cannot expect each placed point to be the similarity of its base.
                const Similarity similarity{3.14f * unit(random), 1.5f + unit(random), 20 * unit(random),
                                            20 * unit(random)};
                // The entry's own angle turns with the references, for the direction choice that
                // reads it.
                entry.current.angle = entry.base.angle + similarity.angle;
                for (const int reference : {1, 2, 4}) {
                    similarity.apply(state->entry(reference).base, state->entry(reference).current);
                }
                // The point starts at its base, so its rule alone accounts for the printed change.
                entry.current.y = entry.base.y;
                entry.current.z = entry.base.z;
                const int options = rule_option::messages;
                const int result = OND_REF_INTR(*state, 0, 1.0f, nullptr, &options);
                std::printf("%d %d", rule_code, result);
                for (const int reference : {1, 2, 4}) {
                    print_point(state->entry(reference).base);
                    print_point(state->entry(reference).current);
                }
                print_point(entry.base);
                std::printf(" %.9g %.9g", entry.base.angle, entry.current.angle);
                print_point(entry.current);
                std::printf("\n");
            }
        }
    }
    return 0;
}
