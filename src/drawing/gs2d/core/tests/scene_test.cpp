#include "qvx/gs/vg/scene.h"

#include <gtest/gtest.h>

#include <boost/qvm/error.hpp>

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
    copy.paths[0].holes[0].holes[0].circle->radius = 5;
    EXPECT_EQ(group.paths[0].holes[0].holes[0].circle->radius, 2);
    EXPECT_NE(copy, group);
}

TEST(Vector, NormalisesAnyLengthButZero) {
    EXPECT_THROW(normalized(Vector{0, 0}), boost::qvm::zero_magnitude_error);
    const Vector tiny = normalized(Vector{1e-10f, 0});
    EXPECT_FLOAT_EQ(tiny.x, 1);
    EXPECT_FLOAT_EQ(tiny.y, 0);
}

TEST(Xform, AppliesTheRightFactorFirstAndInverts) {
    const Xform m = translation(10, 0) * scaling(2, 3);
    EXPECT_EQ(apply(m, {1, 1}), (Point{12, 3}));
    const Point back = apply(inverse(m), {12, 3});
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
    EXPECT_THROW(inverse(scaling(0, 1)), boost::qvm::zero_determinant_error);
}

}  // namespace
}  // namespace qvx::gs::vg
