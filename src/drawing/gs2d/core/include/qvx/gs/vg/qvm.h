#pragma once
// Vector and Xform as Boost.QVM types, so that its operations apply to them directly: `normalized`
// (throws boost::qvm::zero_magnitude_error for a vector of length 0), `mag`, `A * B` and `inverse` (throws
// boost::qvm::zero_determinant_error for a singular matrix). Products and inverses stay Xform. Where the squared
// length of a vector is beyond the floats (components past about 1.8e19 or below 1e-19), Boost.QVM's own
// normalisation answers (0, 0) or throws; `normalized` and `length_in_range` of xform.h answer for any length.

#include <boost/qvm/mat_traits_defaults.hpp>
#include <boost/qvm/vec_traits_defaults.hpp>

#include "qvx/gs/vg/scene.h"

namespace boost::qvm {

template <>
struct vec_traits<qvx::gs::vg::Vector> : vec_traits_defaults<qvx::gs::vg::Vector, float, 2> {
    template <int I>
    static float& write_element(qvx::gs::vg::Vector& v) {
        static_assert(I == 0 || I == 1);
        if constexpr (I == 0) {
            return v.x;
        } else {
            return v.y;
        }
    }
    static float& write_element_idx(int i, qvx::gs::vg::Vector& v) { return i == 0 ? v.x : v.y; }
};

template <>
struct mat_traits<qvx::gs::vg::Xform> : mat_traits_defaults<qvx::gs::vg::Xform, float, 3, 3> {
    template <int R, int C>
    static float& write_element(qvx::gs::vg::Xform& m) {
        static_assert(R >= 0 && R < 3 && C >= 0 && C < 3);
        return m.a[R * 3 + C];
    }
    static float& write_element_idx(int r, int c, qvx::gs::vg::Xform& m) { return m.a[r * 3 + c]; }
};

}  // namespace boost::qvm
