#pragma once

// A rational quadratic NURBS line of twelve control points whose knots lie close together near 0.13, and a plane
// it crosses twice within one of its pieces: the piece rises through the plane, turns back through it at 12.4 and
// turns again, so that both its ends (10.42 and 15.63) lie below the plane and head towards it. The crossings: the
// parameters where de Boor's algorithm on the control points meets the plane, found by a root finder, on the
// stations of the line's length 98.939: 11.762676017 and 12.623687157.

#include <array>
#include <vector>

#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo::close_knots {

// clang-format off
/// x, y, z and the weight of each control point.
inline const std::vector<double> control_points{
    -4.6745434788821427, -8.7446024868997991, 8.6121220774343676, 2.9904301346540874,
    2.235035753533996, -4.7055049007150451, -2.1283743777116504, 1.8589196195426871,
    1.9895531599701943, 4.417630276498592, -8.8917996315857106, 2.3512700279157346,
    -4.1185757743420526, 6.2156109223874054, 7.8340357835637313, 1.8441638222332617,
    4.5554613487110842, 3.1319216269595174, 6.1328355350388186, 0.94896454076196735,
    0.38538422425672358, -4.8157913389046954, 9.1936437882559439, 2.9760314570524984,
    8.368564763876801, 6.5037718196851948, 6.6658961451088601, 2.6438452349585653,
    1.1409107643922933, -1.7799203597478481, 2.1605134164751956, 1.0917742549551055,
    0.9485291723965279, -3.7918280679979777, 6.3706033939652258, 2.0943222451413779,
    2.3584853130715793, 2.3367311489416096, 1.008766092948667, 1.3068565704726027,
    5.6930677536002463, 9.2849646200446969, 3.2825323516918452, 1.3119201720427458,
    2.945504042054397, 4.4231051210952188, -5.5231354079614796, 0.72518862748310386};
inline const std::vector<double> knots{
    0, 0, 0.12468651766744332, 0.13295638226996087,
    0.13797283690467355, 0.35981393540402673, 0.44093744863188644, 0.48564409761048088,
    0.61834422641090636, 0.70839840739957327, 0.8464820544436602, 1,
    1};
// clang-format on
inline constexpr int degree = 2;
inline constexpr Vec3 plane_point{5.5871034186407309, 7.7947186582184393, -1.660693623841798};
inline constexpr Vec3 plane_normal{0.62095209605039547, 0.4325177436365672, -0.65371774937671157};
inline constexpr std::array<double, 2> crossings{11.762676017, 12.623687157};

/// The line set up on `line`.
inline GeoStatus set_up(Line& line) {
    return QDB_GEO_GLN_SETUPNURBS(line, line_type::rational_nurbs, degree, PointList{control_points, 4}, knots);
}

}  // namespace qvx::geo::close_knots
