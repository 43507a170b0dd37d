// Plate stresses from quad forces.

#include "qvx/dbo/quad_stress_formulas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr int code_defined = 2;
constexpr int code_zero = 96;
constexpr int code_partly_undefined = 128;
constexpr int code_undefined = 160;
constexpr int code_no_thickness = 1226;
constexpr float undefined = -99999.0f;
/// How far beyond a face a fibre position may lie, for the rounding of single precision.
constexpr float face_bound = 1.0001f;
/// Settings from here on measure a distance from a face.
constexpr float face_setting = 10000.0f;
/// The unit of a distance from a face: millionths.
constexpr float face_distance_unit = 2e-6f;
/// The unit of a distance from the middle plane: hundredths.
constexpr float middle_distance_unit = 0.02f;
/// Two principal stresses closer than this have no direction.
constexpr double coincident_radius = 1e-10;

float word_value(std::span<const std::int32_t> record, int at) {
    return static_cast<std::size_t>(at) < record.size() ? std::bit_cast<float>(record[static_cast<std::size_t>(at)])
                                                        : undefined;
}

bool is_undefined(float value) {
    return value == undefined;
}

/// The von Mises stress of (a, b, c) with the transverse shear term `shear`.
float von_mises(float a, float b, float c, float shear) {
    return std::sqrt(std::fabs(a * a + b * b - a * b + 3.0f * c * c + shear));
}

/// The fibre position of setting `xi`, as `calculateQuadXi` describes it, before its check for a finite one.
int fibre_position(float xi, float t, float& z) {
    z = xi;
    if (t == 0.0f) {
        return code_defined;
    }
    if (xi >= face_setting) {
        z = (t - (xi - face_setting) * face_distance_unit) / t;
        return z < -face_bound ? code_undefined : code_defined;
    }
    if (xi > 1.0f && xi < face_setting) {
        z = (xi - 1.0f) * middle_distance_unit / t;
        return z > face_bound ? code_undefined : code_defined;
    }
    if (xi <= -face_setting) {
        z = (-t - (xi + face_setting) * face_distance_unit) / t;
        return z > face_bound ? code_undefined : code_defined;
    }
    if (xi > -face_setting && xi < -1.0f) {
        z = (xi + 1.0f) * middle_distance_unit / t;
        return z < -face_bound ? code_undefined : code_defined;
    }
    return code_defined;
}

}  // namespace

int quadStressClass(float value) {
    if (!std::isfinite(value) || is_undefined(value)) {
        return code_undefined;
    }
    return value == 0.0f ? code_zero : code_defined;
}

int calculateQuadXi(float xi, float t, float& z) {
    const int code = fibre_position(xi, t, z);
    return std::isfinite(z) ? code : code_undefined;
}

int calculateQuadFibreStress(std::span<const std::int32_t> record, bool useNormalForce, float t, int n, int m,
                             float z, float& out) {
    out = 0.0f;
    if (!(t > 0.0f)) {
        return code_no_thickness;
    }
    const bool momentUndefined = m < 0 || is_undefined(word_value(record, m));
    if (useNormalForce) {
        if (n < 0) {
            return code_no_thickness;
        }
        if (is_undefined(word_value(record, n))) {
            return momentUndefined ? code_undefined : code_partly_undefined;
        }
        if (m >= 0 && momentUndefined) {
            return code_partly_undefined;
        }
    } else if (m >= 0 && momentUndefined) {
        return code_undefined;
    }
    float stress = useNormalForce ? word_value(record, n) / t : 0.0f;
    if (m >= 0 && z != 0.0f) {
        stress += z * word_value(record, m) * 6.0f / (t * t);
    }
    out = stress;
    return quadStressClass(out);
}

int calculateQuadMeanStress(const float* s, float& out) {
    out = (s[0] + s[1]) * 0.5f;
    return quadStressClass(out);
}

int calculateQuadStressDet(const float* s, float& out) {
    out = s[0] * s[1] - s[2] * s[2];
    return quadStressClass(out);
}

int calculateQuadPrincipalStress(int kind, const float* s, float& out, float* direction) {
    const float mean = (s[0] + s[1]) * 0.5f;
    const float half_difference = (s[0] - s[1]) * 0.5f;
    // hypot, so that stresses whose squares alone overflow a float still give their radius.
    const float radius = std::hypot(s[2], half_difference);
    const bool first = kind == 1;
    out = first ? mean + radius : mean - radius;
    if (direction) {
        const float angle = static_cast<double>(radius) > coincident_radius ? 0.5f * std::atan2(s[2], half_difference)
                                                                             : 0.0f;
        direction[0] = first ? std::cos(angle) : -std::sin(angle);
        direction[1] = first ? std::sin(angle) : std::cos(angle);
    }
    return quadStressClass(out);
}

int calculateQuadShearStress(float t, float v, float& out) {
    out = 0.0f;
    if (!(t > 0.0f)) {
        return code_no_thickness;
    }
    if (is_undefined(v)) {
        return code_undefined;
    }
    out = v * 1.5f / t;
    return quadStressClass(out);
}

int calculateQuadVMisesStress(int type, const float* s, float& out) {
    const float* top = s;
    const float* bottom = s + 3;
    const float top_face = von_mises(top[0], top[1], top[2], 0.0f);
    const float bottom_face = von_mises(bottom[0], bottom[1], bottom[2], 0.0f);
    if (type == 4 || type == 6) {
        out = type == 4 ? top_face : bottom_face;
        return quadStressClass(out);
    }
    const float shear = 3.0f * (s[6] * s[6] + s[7] * s[7]);
    const auto at_fibre = [&](float z) {
        const float to_top = (1.0f - z) * 0.5f;
        const float to_bottom = (1.0f + z) * 0.5f;
        const float reduction = (1.0f - z * z) * (1.0f - z * z);
        return von_mises(to_top * top[0] + to_bottom * bottom[0], to_top * top[1] + to_bottom * bottom[1],
                         to_top * top[2] + to_bottom * bottom[2], reduction * shear);
    };
    if (type == 5) {
        // std::max passes over a NaN that comes second, as one in the bottom face or the shear does.
        out = std::max(top_face, bottom_face);
        for (int step = -8; step <= 8; step += 2) {
            out = std::max(out, at_fibre(static_cast<float>(step) * 0.1f));
        }
        if (std::isnan(bottom_face) || std::isnan(shear)) {
            out = std::numeric_limits<float>::quiet_NaN();
        }
    } else {
        out = at_fibre(s[8]);
    }
    return quadStressClass(out);
}
