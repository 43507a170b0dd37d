#pragma once

// Plate stresses from the forces of a quad per unit width: a fibre's normal stress n/t + 6·z·m/t², principal
// stresses, invariants, transverse shear and the von Mises stress, and the relative fibre position of an
// item's thickness setting.
//
// The fibre position z runs from -1 (the top face) over 0 (the middle plane) to +1 (the bottom face). Every
// function writes its result through `out` and answers a value class: 160 when the result is not a finite
// number (a NaN among the inputs, or beyond single precision) or the undefined value -99999, 96 when it is 0,
// else 2; 1226 where a thickness is needed and not positive. The
// arithmetic is single precision, as the stored values are.

#include <cstdint>
#include <span>

/// The value class of a computed stress.
int quadStressClass(float value);

/// The relative fibre position `z` of the thickness setting `xi` for thickness `t`. Settings from -1 to 1 are
/// the position itself; from 10000 up a distance from the face at +1 in millionths of the thickness unit,
/// from -10000 down one from the face at -1; between 1 and 10000 (and -10000 and -1) a distance from the middle
/// plane in hundredths. 160 when the position lies beyond a face (by more than 1.0001) or is not finite; with
/// `t` 0, `z` is the setting and the answer 2.
int calculateQuadXi(float xi, float t, float& z);

/// The normal stress at fibre `z` from the force word `n` and the moment word `m` of `record` (either -1 for
/// none): n/t (only with `useNormalForce`) plus z·m·6/t² (for a moment word and z not 0). 1226 for `t` <= 0
/// or, with normal forces, no force word; 160 when the words it needs are undefined, 128 when only one of
/// force and moment is. A word beyond the record is undefined. `out` is 0 unless the answer is a value class
/// of the result.
int calculateQuadFibreStress(std::span<const std::int32_t> record, bool useNormalForce, float t, int n, int m,
                             float z, float& out);

/// The mean of the two normal stresses `s[0]`, `s[1]`: the first stress invariant.
int calculateQuadMeanStress(const float* s, float& out);

/// sx·sy - txy² of `s` = (sx, sy, txy): the second stress invariant.
int calculateQuadStressDet(const float* s, float& out);

/// The first principal stress of `s` = (sx, sy, txy) for `kind` 1, the second for any other. With
/// `direction`, its two floats receive the unit direction of that stress: (cos a, sin a) for the first and
/// (-sin a, cos a) for the second, a = atan2(txy, (sx - sy)/2)/2, or 0 when the two stresses coincide.
int calculateQuadPrincipalStress(int kind, const float* s, float& out, float* direction);

/// The transverse shear stress v·1.5/t; 1226 for `t` <= 0, 160 for an undefined `v`.
int calculateQuadShearStress(float t, float v, float& out);

/// The von Mises stress of `s`: (sx, sy, txy) at the top face, the same at the bottom face, the transverse shear
/// stresses tx, ty and a fibre position z. `type` 4 the top face, 6 the bottom face, 5 the largest of both faces
/// and the fibres z = -0.8, -0.6, ..., 0.8, any other type at z; inside the plate the transverse shear adds
/// 3·(1 - z²)²·(tx² + ty²).
int calculateQuadVMisesStress(int type, const float* s, float& out);
