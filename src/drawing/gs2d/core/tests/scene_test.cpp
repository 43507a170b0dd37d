/*
 * Checks the value behaviour and small geometry of scenes: copied groups keep their own nested
 * holes, vectors from the smallest to the largest float normalise, and transforms compose and
 * invert. Each test builds its own values, so none depends on another's order. Input with no
 * answer, a zero vector or a singular transform, must throw a Boost QVM error.
 */
#include "qvx/gs/vg/scene.h"

#include <gtest/gtest.h>

#include <boost/qvm/error.hpp>
#include <limits>
#include <numbers>

#include "qvx/gs/vg/xform.h"

namespace qvx::gs::vg {
namespace {

TEST(Scene, CopiesHolesToAnyDepth) {
    Path inner;
    inner.circle = Circle{{1, 1}, 2};
    Path middle;
    middle.polygon = std::vector<Point>{{0, 0}};
    middle.holes.push_back(inner);
    Group group;
    group.paths.emplace_back();
    group.paths[0].holes.push_back(middle);

    Group copy = group;
    // The edit lies two levels of holes down; were holes shared between copies, the group's radius
    // would become 5 too.
    copy.paths[0].holes[0].holes[0].circle->radius = 5;
    EXPECT_EQ(group.paths[0].holes[0].holes[0].circle->radius, 2);
    // The radius is the sole difference, so comparison must descend through the holes to see it.
    EXPECT_NE(copy, group);
}

TEST(Vector, NormalisesAnyLengthButZero) {
    EXPECT_THROW(normalized(Vector{0, 0}), boost::qvm::zero_magnitude_error);
    const float largest = std::numeric_limits<float>::max();
    const float smallest = std::numeric_limits<float>::denorm_min();
    const float diagonal = std::numbers::sqrt2_v<float> / 2;
    // Squares of the components beyond the floats at either end, where a plain normalisation answers (0, 0)
    // or fails.
    const struct {
        Vector given;
        Vector unit;
    } cases[] = {{{1e-10f, 0}, {1, 0}},
                 {{3e38f, 3e38f}, {diagonal, diagonal}},
                 {{-largest, largest}, {-diagonal, diagonal}},
                 {{largest, 0}, {1, 0}},
                 {{1e-20f, -3e38f}, {0, -1}},
                 {{1e-30f, 1e-30f}, {diagonal, diagonal}},
                 {{0, -smallest}, {0, -1}},
                 {{smallest, smallest}, {diagonal, diagonal}}};
    // For (1e-20, -3e38) the unit x is about 3e-59, below the smallest float, hence the expected
    // 0.
    for (const auto& c : cases) {
        const Vector unit = normalized(c.given);
        EXPECT_FLOAT_EQ(unit.x, c.unit.x) << c.given.x << ", " << c.given.y;
        EXPECT_FLOAT_EQ(unit.y, c.unit.y) << c.given.x << ", " << c.given.y;
    }
}

TEST(Xform, AppliesTheRightFactorFirstAndInverts) {
    // Scaling takes (1, 1) to (2, 3), then translation to (12, 3); the other order would give (22,
    // 3).
    const Xform m = translation(10, 0) * scaling(2, 3);
    EXPECT_EQ(apply(m, {1, 1}), (Point{12, 3}));
    const Point back = apply(inverse(m), {12, 3});
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
    // A zero x scale maps all x to 0, so no inverse exists.
    EXPECT_THROW(inverse(scaling(0, 1)), boost::qvm::zero_determinant_error);
}

}  // namespace
}  // namespace qvx::gs::vg
