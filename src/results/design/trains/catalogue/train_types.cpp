// The train types of the catalogue: road and railway load models of EN 1991-2 and of the national and
// foreign bridge codes, in catalogue order, with the proposed values of P[6], P[8] and P[14] and the
// descriptions of parameters 1 to 4 and 8.

#include <algorithm>

#include "catalogue_tables.h"

namespace qvx::d::trains {
namespace {

// Builds one parameter description at compile time from a class, a unit and an identifier literal.
// The array reference of size 6 accepts only literals of five characters plus the terminator, so
// an identifier of another length does not compile. That length matters to the label lookup in
// type_info.cpp, which drops the first two characters and puts a "1" before the other three:
// "104A0" becomes the text code "14A0". The common descriptions of that file are built the same
// way, so a change of format has to be made in both places.
constexpr ParameterDescription describe(int parameter_class, int unit, const char (&identifier)[6]) {
    // An array member cannot be initialised from an array reference, so the characters are passed
    // one by one. The literal's terminator is not copied; the three zeros fill the identifier up
    // to its eight characters, so "10490" is stored as '1', '0', '4', '9', '0', 0, 0, 0. The unit
    // is stored unchecked and may be -1, as in the first parameter of JRAT: QVX_LTTYP_INFOPAR
    // looks up a label text only for units above 0, so such a parameter is answered with its unit
    // and class but without a text.
    return {
        parameter_class, unit, {identifier[0], identifier[1], identifier[2], identifier[3], identifier[4], 0, 0, 0}};
}
// Holds the place of a parameter that a type does not describe. The five descriptions of a row are
// found by position, the last one belonging to parameter 8, so a gap has to be filled and not left
// out. LM2, for example, has nothing for parameter 4; without the placeholder its "104A5" would
// move from parameter 8 to parameter 4.
constexpr ParameterDescription no_description{};

// class, number, group, code count, flags, code, name, P[6], P[8], P[14], parameters 1 to 4 and 8
// clang-format off
constexpr std::array<TrainType, train_type_count> types{{
    {0, 0, -1, 0, 0, "USER", "User defined", 0, 0, 0,
     {no_description, no_description, no_description, no_description, no_description}},
    {1, 21, 0, 1, 1, "LM1", "EN 1991-2 Load model LM1", 3.5f, 0, 3,
     {describe(1, 1, "10490"), describe(2, 1190, "104A0"), describe(4, 1190, "104A0"), describe(2, 1192, "104B2"), describe(2, 1190, "10498")}},
    {1, 22, 0, 1, 0, "LM2", "EN 1991-2 Load model LM2", 3.5f, 0, 3,
     {describe(1, 1, "10490"), describe(2, 1190, "104A0"), describe(2, 5, "104B7"), no_description, describe(3, 1, "104A5")}},
    {1, 23, 0, 3, 1, "LM3", "EN 1991-2 Load model LM3", 3.5f, 0, 3,
     {describe(1, 1190, "104B0"), describe(1, 1190, "104A0"), describe(1, 1190, "104A0"), describe(2, 1, "104C2"), describe(2, 1, "104A5")}},
    {1, 24, 0, 0, 1, "LM4", "EN 1991-2 Load model LM4", 0, 0, 3,
     {describe(2, 1190, "104A0"), describe(2, 1190, "104A0"), describe(2, 1001, "104C8"), describe(3, 1001, "104B8"), no_description}},
    {1, 25, 0, 1, 1, "FLM1", "EN 1991-2 Fatigue Load FLM1", 3.5f, 0, 3,
     {describe(1, 1, "10490"), describe(2, 1190, "104A0"), describe(2, 1192, "104B2"), no_description, no_description}},
    {1, 26, 0, 1, 1, "FLM2", "EN 1991-2 Fatigue Load FLM2", 3.5f, 0, 3,
     {describe(1, 1, "104A6"), no_description, no_description, no_description, no_description}},
    {1, 27, 0, 0, 1, "FLM3", "EN 1991-2 Fatigue Load FLM3", 0, 0, 3,
     {describe(2, 1190, "104A0"), no_description, no_description, no_description, no_description}},
    {1, 28, 0, 1, 1, "FLM4", "EN 1991-2 Fatigue Load FLM4", 3.5f, 0, 3,
     {describe(1, 1, "104A7"), no_description, no_description, no_description, no_description}},
    {1, 20, -1, 1, 0, "MLC", "Stanag 2021", 0, 0, 3,
     {describe(1, 1, "10490"), no_description, no_description, no_description, no_description}},
    {1, 1, 3, 2, 0, "SLW", "SLW (DIN/OENORM)", 3.5f, 1.5f, 3,
     {describe(2, 1180, "104A1"), describe(4, 1180, "104A3"), describe(2, 1192, "104A2"), describe(4, 1192, "104A4"), describe(3, 1, "104A5")}},
    {1, 2, 1, 2, 0, "LKWD", "LKW (DIN 1072)", 3.5f, 1.5f, 3,
     {describe(2, 1180, "104A1"), describe(4, 1180, "104A3"), describe(2, 1192, "104A2"), describe(4, 1192, "104A4"), describe(3, 1, "104A5")}},
    {1, 3, 2, 2, 0, "LKWA", "LKW (OENORM)", 3.5f, 1.5f, 2.5f,
     {describe(2, 1180, "104A1"), describe(4, 1180, "104A3"), describe(2, 1192, "104A2"), describe(4, 1192, "104A4"), describe(3, 1, "104A5")}},
    {1, 14, 32, 1, 0, "JRAT", "Japan Road Association (T-Load)", 3, 1.2f, 5.5f,
     {describe(1, -1, "10490"), describe(2, 1190, "104A1"), no_description, describe(3, 1001, "104B1"), describe(3, 1, "104B6")}},
    {1, 15, 32, 1, 0, "JRAL", "Japan Road Association (L-Load)", 3, 1.2f, 5.5f,
     {describe(1, -1, "10490"), describe(2, 1192, "104A2"), describe(2, 1192, "104C6"), describe(3, 1001, "104B1"), describe(3, 1, "104B6")}},
    {1, 4, 8, 1, 0, "HA", "BS 5400 HA-Loading", 2.5f, 1.5f, 3.5f,
     {describe(2, 1190, "10492"), describe(2, 1001, "104C8"), describe(2, 1, "104B4"), describe(2, 1001, "104B1"), describe(3, 1, "104B6")}},
    {1, 5, 8, 1, 0, "HB", "BS 5400 HB-Loading", 2.5f, 1.5f, 3.5f,
     {describe(1, 1, "10490"), describe(2, 1, "104B5"), describe(2, 1, "104B4"), describe(2, 1001, "104B1"), describe(3, 1, "104B6")}},
    {1, 63, 8, 1, 0, "HC", "BS 5400 HC-Loading", 2.5f, 1.5f, 3.5f,
     {describe(1, 1, "10490"), describe(2, 1, "104B5"), describe(2, 1, "104B4"), describe(2, 1001, "104B1"), describe(3, 1, "104B6")}},
    {1, 65, 8, 1, 0, "HFUG", "BS Centrifugal loading", 0, 0, 0,
     {describe(2, 1190, "104C2"), describe(3, 1001, "104C7"), no_description, no_description, no_description}},
    {1, 55, 8, 1, 1, "SV", "BS 1991-2 Load model LM3 (SV)", 3.5f, 0, 3,
     {describe(1, 1, "10490"), no_description, describe(3, 1001, "104B3"), describe(3, 1, "104C2"), describe(3, 1, "104A5")}},
    {1, 56, 8, 1, 1, "SOV", "BS 1991-2 Load model LM3 (SOV)", 3.5f, 0, 3,
     {describe(1, 1, "10490"), describe(2, 1, "104AB"), describe(2, 1001, "104B3"), describe(2, 1, "104C2"), describe(3, 1, "104A5")}},
    {1, 10, 128, 1, 1, "IRC", "IRC 6 - Load train", 3, 1.2f, 5.3f,
     {describe(1, -1, "10490"), describe(2, 1180, "104B0"), no_description, no_description, describe(3, 1, "104B6")}},
    {1, 11, 8, 0, 0, "NA", "TMH7 Bridge NA-Loading", 2.5f, 1.5f, 3,
     {describe(2, 1190, "10492"), no_description, describe(2, 1, "104B4"), describe(2, 1001, "104B1"), describe(3, 1, "104B6")}},
    {1, 12, 8, 1, 0, "NB", "TMH7 Bridge NB-Loading", 2.5f, 1.5f, 3.3f,
     {describe(1, 1, "10490"), no_description, no_description, no_description, describe(3, 1, "104B6")}},
    {1, 13, 8, 0, 1, "NC", "TMH7 Bridge NC-Loading", 2.5f, 1.5f, 5,
     {describe(2, 1192, "104B2"), describe(2, 1001, "1049F"), describe(2, 1001, "104B1"), no_description, no_description}},
    {1, 6, 16, 1, 0, "H", "AASHTO H (Single/Tandem-Loading)", 1.829f, 1.5f, 3.048f,
     {describe(1, 1, "10490"), describe(2, 1190, "10492"), describe(2, 1191, "104B2"), no_description, describe(3, 1, "104A5")}},
    {1, 7, 16, 1, 0, "HS", "AASHTO HS-Loading", 1.829f, 1.5f, 3.048f,
     {describe(1, 1, "10490"), describe(2, 1190, "10492"), describe(2, 1191, "104B2"), describe(2, 1001, "104C8"), describe(3, 1, "104A5")}},
    {1, 8, 16, 1, 0, "HT", "AASHTO HT Truck-Loading", 1.829f, 1.5f, 3.048f,
     {describe(1, 1, "10490"), describe(2, 1190, "104B0"), describe(2, 1191, "104B2"), describe(2, 1001, "104B3"), describe(3, 1, "104A5")}},
    {1, 9, 16, 1, 0, "HST", "AASHTO HST Truck-Loading", 1.829f, 1.5f, 3.048f,
     {describe(1, -1, "10490"), describe(2, 1190, "104B0"), describe(2, 1191, "104B2"), describe(2, 1001, "104B3"), describe(3, 1, "104A5")}},
    {1, 16, 62464, 0, 0, "AS_A", "AS 5100 Single Axle", 0, 0, 3.2f,
     {describe(2, 1190, "10492"), no_description, no_description, no_description, describe(3, 1, "104B6")}},
    {1, 17, 62464, 0, 0, "AS_M", "AS 5100 Moving Trafic M1600", 0, 0, 3.2f,
     {describe(2, 1, "104B0"), describe(2, 1190, "104A0"), describe(2, 1192, "104C6"), describe(2, 1001, "104C8"), describe(3, 1, "104B6")}},
    {1, 18, 62464, 0, 0, "AS_S", "AS 5100 Stationary Trafic S1600", 0, 0, 3.2f,
     {describe(2, 1, "104B0"), describe(2, 1190, "104A0"), describe(2, 1192, "104C6"), describe(2, 1001, "104C8"), describe(3, 1, "104B6")}},
    {1, 19, 62464, 1, 0, "HLP", "AS 5100 Heavy Load Platform", 0, 0, 4.5f,
     {describe(1, 1180, "10492"), describe(2, 1001, "104C8"), no_description, no_description, describe(3, 1, "104B6")}},
    {1, 51, 16384, 1, 0, "BRO1", "BRO 2004 typ 1", 2, 0, 3,
     {describe(1, 1, "104C2"), describe(2, 1190, "104A0"), describe(2, 1191, "10493"), describe(2, 1001, "104C8"), describe(3, 1, "104B6")}},
    {1, 52, 16384, 1, 0, "BRO2", "BRO 2004 typ 2 / 3 / 4", 0, 0, 3,
     {describe(1, 1, "104C2"), describe(2, 1190, "10492"), no_description, no_description, describe(3, 1, "104B6")}},
    {1, 53, 16384, 1, 0, "BRO5", "BRO 2004 typ 5", 2, 0, 3,
     {describe(1, 1, "104C2"), describe(2, 1190, "104A0"), describe(2, 1191, "10493"), describe(2, 1001, "104C8"), describe(3, 1, "104B6")}},
    {1, 54, 16384, 0, 0, "BROF", "BRO 2004 utmattning (fatigue)", 0, 0, 3,
     {describe(2, 1190, "104A0"), describe(2, 1190, "104A0"), no_description, no_description, no_description}},
    {1, 57, 2048, 1, 1, "CAN", "CAN/CSA-S6-06", 3, 2, 3,
     {describe(1, -1, "10490"), describe(2, 1190, "104B0"), describe(2, 1191, "104B2"), no_description, no_description}},
    {1, 58, 2048, 1, 1, "ONT", "CAN/CSA-S6-06 (Ontario)", 3, 2, 3,
     {describe(1, -1, "10490"), describe(2, 1190, "104B0"), describe(2, 1191, "104B2"), no_description, no_description}},
    {1, 59, 2048, 0, 0, "CANP", "CAN/CSA-S6-06 Pedestrians", 0, 0, 5,
     {describe(2, 1, "104B4"), no_description, no_description, no_description, no_description}},
    {1, 60, 56320, 1, 0, "NBR", "NBR 7188 - NB6/60", 3, 2, 3,
     {describe(1, 1, "10490"), describe(2, 1180, "104A1"), describe(2, 1192, "104A2"), no_description, no_description}},
    {1, 61, 9, 1, 0, "AK", "SNIP 2.05.03-84, GOST 52748-2007", 3, 2, 3,
     {describe(1, 1, "10490"), describe(2, 1190, "104A0"), describe(2, 1192, "104A2"), no_description, no_description}},
    {1, 62, 9, 1, 0, "HK", "SNIP 2.05.03-84, GOST 52748-2007", 3, 2, 3,
     {describe(1, 1, "10490"), describe(2, 1, "104AA"), describe(2, 1190, "104A0"), no_description, no_description}},
    {1, 64, 9, 0, 0, "SNIP", "SNIP 2.05.03-84, GOST 52748-2007", 0, 0, 5,
     {describe(2, 1, "104B4"), no_description, no_description, no_description, no_description}},
    {2, 31, 0, 1, 0, "LM71", "LM 71 (UIC)", 4, 1.8f, -1.435f,
     {describe(2, 1001, "104C8"), describe(2, 1190, "104C1"), describe(2, 1191, "104C5"), describe(2, 1190, "104C9"), describe(2, 1191, "10498")}},
    {2, 38, 0, 1, 0, "LM70", "LM 71 with standard maintenance", 4, 1.8f, -1.435f,
     {describe(2, 1001, "104C8"), describe(2, 1190, "104C1"), describe(2, 1191, "104C5"), describe(2, 1190, "104C9"), describe(2, 1191, "10498")}},
    {2, 39, 0, 0, 1, "SW/0", "SW/0 (EN1990)", 4, 1.8f, -1.435f,
     {no_description, describe(2, 1191, "104C6"), no_description, describe(2, 1190, "104C9"), describe(2, 1191, "10498")}},
    {2, 40, 0, 0, 1, "SW/2", "SW/2 (EN1990)", 4, 1.8f, -1.435f,
     {no_description, describe(2, 1191, "104C6"), no_description, describe(2, 1190, "104C9"), describe(2, 1191, "10498")}},
    {2, 32, 1, 0, 1, "SW", "SW (DS 804)", 4, 1.8f, -1.435f,
     {no_description, describe(2, 1191, "104C6"), no_description, describe(2, 1190, "104C9"), describe(2, 1191, "10498")}},
    {2, 33, 1, 0, 1, "SSW", "SSW (DS 804)", 4, 1.8f, -1.435f,
     {no_description, describe(2, 1191, "104C6"), no_description, describe(2, 1190, "104C9"), describe(2, 1191, "10498")}},
    {2, 34, 0, 1, 1, "RFAT", "EN 1991-2 Annex D (Fatigue etc.)", 4, 1.8f, -1.435f,
     {describe(1, -1, "10490"), describe(2, 1190, "104B2"), describe(2, 1001, "104B1"), describe(2, 1191, "10493"), no_description}},
    {2, 41, 0, 1, 1, "HSLA", "EN 1991-2 6.4.6 (HSLM-A)", 4, 1.8f, -1.435f,
     {describe(1, -1, "104A9"), describe(2, 1190, "104A0"), describe(2, 1, "104AA"), describe(2, 1001, "104AB"), no_description}},
    {2, 42, 0, 1, 1, "HSLB", "EN 1991-2 6.4.6 (HSLM-B)", 4, 1.8f, -1.435f,
     {describe(1, 1001, "104B9"), describe(2, 1190, "104A0"), describe(2, 1, "104AA"), describe(2, 1001, "104AB"), no_description}},
    {2, 36, 8, 0, 1, "RL", "BS 5400 Railway", 3.7f, 1.8f, -1.435f,
     {describe(2, 1190, "10492"), describe(2, 1191, "104C6"), describe(2, 1191, "104C2"), no_description, describe(2, 1191, "10498")}},
    {2, 37, 62464, 0, 1, "ASRT", "AS 3600 Railway traffic", 3.7f, 2, -1.435f,
     {describe(2, 1190, "104A0"), describe(2, 1190, "104A0"), describe(2, 1, "104AA"), describe(2, 1001, "104C7"), describe(2, 1, "104B6")}},
}};
// clang-format on

}  // namespace

// Gives a view of the whole table without copying it; the table has static storage, so the view
// stays valid as long as the program runs. The position of a row is itself an interface:
// QVX_LTTYP_INFO takes a type of 0 or below as a negated position, so -3 means row 3, which is LM3
// with number 23. A row inserted in the middle therefore changes what later positions mean. The
// array size is train_type_count, which also bounds the index checks of the callers: one row too
// many does not compile, while one too few leaves a default row at the end.
std::span<const TrainType> train_types() {
    return types;
}

// Turns a type number into the row position that QVX_LTTYP_PAR and the span of train_types expect.
// The two are easily confused, since both are plain ints: number 1 is SLW in row 10, while row 1
// is LM1 with number 21. Numbers are also used outside this table, in type_info.cpp, where 5, 34
// and 63 select national names and 6 to 9 mark the AASHTO types, so renumbering a row means
// changing those places too.
std::optional<int> train_type_index(int number) {
    // The search compares the number member alone and runs from the front, because the rows follow
    // catalogue order and not their numbers: 28 is followed by 20 and then by 1. A binary search
    // would miss rows here. The numbers are unique at present; if one were repeated, the earlier
    // row would hide the later one.
    const auto found = std::ranges::find(types, number, &TrainType::number);
    // The numbers have gaps, such as 35, and none is negative, so a miss is an ordinary result. It
    // cannot be reported as 0, because 0 is the valid position of the USER row.
    if (found == types.end()) {
        // Each caller turns the empty result into its own answer: QVX_LTTYP_INFO sets the number
        // to -1 and marks the name, while QVX_LTTYP_INFOPAR substitutes train_type_count, a
        // position just past the table, which QVX_LTTYP_PAR then rejects with class -1.
        return std::nullopt;
    }
    // The distance from the first row is the position, counted from 0: number 5 gives 16, the row
    // of HB. The difference of iterators is a wider signed type, and the cast to int loses nothing
    // for a table of this size.
    return static_cast<int>(found - types.begin());
}

}  // namespace qvx::d::trains
