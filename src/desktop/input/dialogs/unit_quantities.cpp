/*
 * Holds the fixed tables behind a unit selection: tabs, the quantities shown on them, and the
 * names of the unit sets. The tables are linked by position alone: the first number of a quantity
 * is an index into the tab table, and a unit set's number is its index in the name array. The
 * three functions at the end hand out read-only views of these constants, so nothing is built or
 * copied at run time and callers need no set-up or order of calls. All texts stay untranslated
 * here; whoever shows them has to translate them.
 */
#include "dialogs/unit_quantities.h"

#include <QtGlobal>

namespace qvx::h::dialogs {

namespace {

// QT_TRANSLATE_NOOP yields the bare literal, which is what lets the tables be constexpr. The
// lookup at run time must use this same context, "QVX_H_DimensionsDialog", and the exact literal,
// so a changed label loses its existing translation until that is updated too.
#define LABEL(text) QT_TRANSLATE_NOOP("QVX_H_DimensionsDialog", text)

// The order is part of the data, because quantities refer to a tab by its index: 3 is "Beam". A
// tab inserted in the middle would shift every later quantity to the wrong title. The second value
// equals the row count of the tab's taller column, which makes it the first row below the content.
// "Cross Section" has 9 rows in its first column and 11 in its second, hence 11; a column that
// outgrows this value needs it raised.
constexpr UnitTab tabs[] = {
    {LABEL("Geometry"), 10},    {LABEL("Cross Section"), 11}, {LABEL("Material"), 17}, {LABEL("Beam"), 5},
    {LABEL("Quad Element"), 4}, {LABEL("Loads"), 7},          {LABEL("Forces"), 6},    {LABEL("Physics"), 14},
};

// Each entry gives tab, column block, kind, key and label, and in a few cases a row. Entries of
// one tab and block must stay together in display order, since the row of most of them follows
// from their position. Kinds need not ascend: 1237 stands between 1215 and 1216 so that the
// temperature difference appears below the temperature. Labels are no identifiers, as "Area" names
// both 1002 and 1012; use the kind or the key. The explicit rows 3 to 6 in the second "Material"
// column follow the implied rows 0 and 1, which leaves row 2 empty.
constexpr UnitQuantity quantities[] = {
    {0, 0, 1000, "GEO_DISTANCE", LABEL("Distances")},
    {0, 0, 1001, "GEO_LENGTH", LABEL("Length")},
    {0, 0, 1002, "GEO_AREA", LABEL("Area")},
    {0, 0, 1003, "GEO_DEFORM", LABEL("Deformation")},
    {0, 0, 1004, "GEO_ROTATION", LABEL("Rotation")},
    {0, 0, 1005, "GEO_DISTORT", LABEL("Distortion")},
    {0, 0, 1006, "GEO_ELEVATION", LABEL("Elevation")},
    {0, 0, 1008, "GEO_VOLUME", LABEL("Volume")},
    {0, 0, 1009, "GEO_CURVATURE", LABEL("Curvature")},
    {0, 0, 1010, "GEO_THICKNESS", LABEL("Thickness")},

    {1, 0, 1011, "SECT_LENGTH", LABEL("Dimension")},
    {1, 0, 1012, "SECT_AREA", LABEL("Area")},
    {1, 0, 1013, "SECT_AREA_3", LABEL("1st Moment of Area")},
    {1, 0, 1014, "SECT_AREA_4", LABEL("2nd Moment of Area")},
    {1, 0, 1015, "SECT_AREA_5", LABEL("3rd Moment of Area")},
    {1, 0, 1016, "SECT_AREA_6", LABEL("4th Moment of Area")},
    {1, 0, 1017, "SECT_RESI_2", LABEL("Resistance against forces")},
    {1, 0, 1018, "SECT_RESI_3", LABEL("Resistance against moments")},
    {1, 0, 1019, "SECT_AREA_LEN", LABEL("Area per length")},
    {1, 1, 1020, "REINF_AREA", LABEL("Single Reinforcement")},
    {1, 1, 1021, "REINF_AREA_L", LABEL("Line Reinforcement")},
    {1, 1, 1022, "REINF_AREA_A", LABEL("Area Reinforcement")},
    {1, 1, 1023, "REINF_DIAM", LABEL("Diameter of Reinforcement")},
    {1, 1, 1024, "REINF_COVER", LABEL("Reinforcement Cover")},
    {1, 1, 1025, "MAT_THICKNESS", LABEL("Material Thickness")},
    {1, 1, 1026, "REINF_CRACKW", LABEL("Crack Width")},
    {1, 1, 1027, "TENDON_AREA", LABEL("Tendon Area")},
    {1, 1, 1028, "TENDON_FORCE", LABEL("Tendon Force")},
    {1, 1, 1030, "REINF_TOTAL", LABEL("Weight of reinforcement")},
    {1, 1, 1031, "ROUGHNESS", LABEL("Roughness")},

    {2, 0, 1080, "PRESSURE", LABEL("Pressure")},
    {2, 0, 1081, "STRAIN", LABEL("Strain")},
    {2, 0, 1082, "STRAIN_R", LABEL("Twist")},
    {2, 0, 1083, "THERMAL_EXP", LABEL("Thermal Expansion Factor")},
    {2, 0, 1090, "MAT_MODULE", LABEL("Stiffness")},
    {2, 0, 1091, "NOM_WEIGHT", LABEL("Self Weight")},
    {2, 0, 1092, "MAT_STRESS", LABEL("Stress")},
    {2, 0, 1093, "MAT_SHEAR", LABEL("Shear")},
    {2, 0, 1094, "MAT_ENERGY", LABEL("Energy of deformation")},
    {2, 0, 1095, "MAT_ELSUP_P1", LABEL("Support Coefficient")},
    {2, 0, 1096, "MAT_ELSUP_P2", LABEL("Bedding along line")},
    {2, 0, 1097, "MAT_ELSUP_P3", LABEL("Bedding in area")},
    {2, 0, 1098, "MAT_ELSUP_M1", LABEL("Elastic Support Moment")},
    {2, 0, 1099, "MAT_ELSUP_M2", LABEL("Drilling bedding")},
    {2, 0, 1157, "MAT_ELSUP_M0", LABEL("Elastic Support force/rotation")},
    {2, 0, 1158, "MAT_ELSUP_MB1", LABEL("Elastic Support warp/deformation")},
    {2, 0, 1159, "MAT_ELSUP_MB2", LABEL("Elastic Support warp/twist")},
    {2, 1, 1088, "SOIL_MODULE", LABEL("Elasticity or Shear modulus")},
    {2, 1, 1089, "SOIL_STRESS", LABEL("Stress of soil materials")},
    {2, 1, 1181, "MASS_LINE", LABEL("Massdistribution per length"), 3},
    {2, 1, 1184, "INERTIA_DISTR", LABEL("Massdistribution per area"), 4},
    {2, 1, 1188, "DENS_LINE", LABEL("Massdistribution per length"), 5},
    {2, 1, 1189, "DENSITY", LABEL("Density of materials"), 6},

    {3, 0, 1101, "BEAM_NFORCE", LABEL("Normal Force")},
    {3, 0, 1102, "BEAM_SFORCE", LABEL("Shear Force")},
    {3, 0, 1103, "BEAM_TORSION", LABEL("Torsional Moment")},
    {3, 0, 1104, "BEAM_BENDING", LABEL("Bending Moment")},
    {3, 0, 1105, "BEAM_BIMOMENT", LABEL("Warping Moment")},

    {4, 0, 1111, "PLATE_NFORCE", LABEL("Membrane Force")},
    {4, 0, 1112, "PLATE_SFORCE", LABEL("Shear Force")},
    {4, 0, 1113, "PLATE_TORSION", LABEL("Torsional Moment")},
    {4, 0, 1114, "PLATE_BENDING", LABEL("Bending Moment")},

    {5, 0, 1190, "LOAD_POINT", LABEL("Point Load")},
    {5, 0, 1191, "LOAD_LINE", LABEL("Line Load")},
    {5, 0, 1192, "LOAD_AREA", LABEL("Area Load")},
    {5, 0, 1193, "LOAD_VOLUME", LABEL("Volume Load")},
    {5, 0, 1194, "LOAD_MOMENT", LABEL("Point Moment")},
    {5, 0, 1195, "LOAD_LMOMENT", LABEL("Line Moment")},
    {5, 0, 1196, "LOAD_AMOMENT", LABEL("Area Moment")},

    {6, 0, 1151, "SUPP_POINT", LABEL("Supporting force in a point")},
    {6, 0, 1152, "SUPP_MOMENT", LABEL("Supporting moment in a point")},
    {6, 0, 1153, "SUPP_LINE", LABEL("Supporting force per length")},
    {6, 0, 1154, "SUPP_LMOMENT", LABEL("Supporting moment per length")},
    {6, 0, 1155, "SUPP_AREA", LABEL("Supporting force per area")},
    {6, 0, 1156, "SUPP_AMOMENT", LABEL("Supporting moment per area")},

    {7, 0, 1200, "ANGLE", LABEL("Angle")},
    {7, 0, 1201, "VELOCITY", LABEL("Velocity")},
    {7, 0, 1202, "ACCELERATION", LABEL("Acceleration")},
    {7, 0, 1203, "SPEED", LABEL("Speed of Vehicles")},
    {7, 0, 1204, "VISCOSITY_P", LABEL("Damping force coefficient")},
    {7, 0, 1205, "VISCOSITY_M", LABEL("Damping moment coefficient")},
    {7, 0, 1206, "A_VELOCITY", LABEL("Angular Velocity")},
    {7, 0, 1207, "A_ACCELERAT", LABEL("Angular acceleration")},
    {7, 0, 1208, "T_VELOCITY", LABEL("Twisting Velocity")},
    {7, 0, 1209, "T_ACCELERAT", LABEL("Twisting Acceleration")},
    {7, 0, 1210, "PIEZO_HEAD", LABEL("Potential")},
    {7, 0, 1211, "FLUID_FLUX", LABEL("Flux of liquids")},
    {7, 0, 1212, "FLUID_VELO", LABEL("Velocity of liquids")},
    {7, 1, 1215, "TEMPERATURE", LABEL("Temperature")},
    {7, 1, 1237, "TEMP_DIFF", LABEL("Temperature difference")},
    {7, 1, 1216, "HEAT_FLUX", LABEL("Heat Flux")},
    {7, 1, 1217, "HEAT_FLUXD", LABEL("Heat Flux Density")},
    {7, 1, 1218, "CONCENTRAT", LABEL("Concentration ")},
    {7, 1, 1219, "ENTHALPY", LABEL("Enthalpy")},
    {7, 1, 1220, "VISCOSITY", LABEL("Dynamic Viscosity")},
    {7, 1, 1221, "KIN.VISCOSITY", LABEL("Kinematic Viscosity")},
    {7, 1, 1222, "TURB_ENERGY", LABEL("Turbulent Energy")},
    {7, 1, 1223, "ENERGYRATE", LABEL("Turbulent Energy rate/loss")},
    {7, 1, 1236, "FLUID_DENSITY", LABEL("Density of Fluid")},
    {7, 1, 1290, "TIME", LABEL("Time")},
    {7, 1, 1160, "VISCOSITY_P2", LABEL("Damping force / area")},
    {7, 1, 1161, "VISCOSITY_M2", LABEL("Damping moment / area")},
};

// The index is the number of the unit set, so "Soil Mechanics" is set 4. Reordering the names
// would relabel existing set numbers without any compile error.
constexpr std::array<const char*, 10> unit_set_names{
    LABEL("Standard units (m, kN, sec with some historic deviations)"),
    LABEL("German buildings (sections in cm, system in m)"),
    LABEL("German steel construction (sections mm,cm2,dm4, system in m)"),
    LABEL("Bridge construction (internal forces in MN instead of kN)"),
    LABEL("Soil Mechanics (m, kN, sec)"),
    LABEL("Structural Engineering (sections in mm, system in m)"),
    LABEL("Metric system (all dimensions in mm, loads in kN)"),
    LABEL("Mechanical (all dimensions in mm, loads in N)"),
    LABEL("U.S. Customary Units (AASHTO)"),
    LABEL("U.S. Customary Units (ACI/AISC)"),
};

#undef LABEL

// Stops the build when an entry is added or lost without this count being adjusted. It checks the
// number only, not the order, the tab indices or whether kinds repeat.
static_assert(std::size(quantities) == 102);

}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run and may
// be kept by the caller.
std::span<const UnitTab> unitTabs() {
    return tabs;
}

// Walk the span from front to back when working out rows: an entry without its own row carries -1,
// and its place follows from the entries before it in the same tab and block.
std::span<const UnitQuantity> unitQuantities() {
    return quantities;
}

// Returned as an array reference rather than a span so that the count of ten is part of the type.
const std::array<const char*, 10>& unitSetNames() {
    return unit_set_names;
}

}  // namespace qvx::h::dialogs
