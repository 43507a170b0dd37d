#pragma once

// The catalogue of traffic load trains: the 55 train types of the road and railway bridge codes and the
// user-defined type, their 28 train parameters, their standard vehicles and load classes (the load items of
// the catalogue), and the factors of the groups of traffic loads.
//
// Codes of classes and vehicles are a number from 0 to 1,000,000, or a text of up to four characters held as
// the negative of its packed characters (the first in the lowest byte, so "A" is -65); -1 is the wildcard of
// the load items. A code word is the same text packed as a positive word, blank-padded.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "qvx/q/key.h"

namespace qvx::d {

using qvx::q::Word;

/// The number of train types and of catalogue parameters of a train.
inline constexpr int train_type_count = 55;
inline constexpr int train_parameter_count = 28;

/// The classes of train types.
namespace train_class {
inline constexpr int user = 0;
inline constexpr int road = 1;
inline constexpr int railway = 2;
}  // namespace train_class

/// The wildcard code of a load item: it matches any code.
inline constexpr int wildcard_code = -1;

/// The largest code held as a number.
inline constexpr int largest_number_code = 1'000'000;

/// How a train parameter is described: its class (0 unused by the type), its unit (an identifier of the unit
/// system; -1 for a parameter that holds a code) and its text identifier (5 characters and 3 zero bytes).
struct ParameterDescription {
    int parameter_class = 0;
    int unit = 0;
    std::array<char, 8> identifier{' ', ' ', ' ', ' ', ' ', 0, 0, 0};

    friend bool operator==(const ParameterDescription&, const ParameterDescription&) = default;
};

/// What `QVX_LTTYP_INFO` reports of a train type.
struct TrainTypeInfo {
    int train_class = 0;
    int number = 0;              ///< the train type number; -1 when no type was found
    Word code = 0;               ///< four characters, blank-padded
    std::array<Word, 8> name{};  ///< 32 characters, blank-padded; 54 in the first word when no type was found
    int group = 0;               ///< the code group: -1 user and military, 0 EN 1991-2, others by national family
    int code_count = 0;          ///< how many of the three codes of a load item name it
};

/// The train type of catalogue index `type` (0 or a negative -k for index k) or of type number `type`
/// (positive). When there is none, `info.number` becomes -1 and the name's first word 54; the other fields
/// are left as they were. The name is the national one where the country of the design code has one.
void QVX_LTTYP_INFO(int type, TrainTypeInfo& info);

/// The description of parameter 1 to 28 of the type at catalogue index 0 to 54. Another index gives
/// (-1, -9991, blanks), another parameter (-1, -9992, blanks).
ParameterDescription QVX_LTTYP_PAR(int index, int parameter);

/// A parameter of a train type number, with its label.
struct ParameterLabel {
    int unit = 0;
    std::array<char, 16> label{};  ///< 16 bytes of UTF-8, blank-padded; zero bytes when the unit is not positive
    int parameter_class = 0;
};

/// The unit, label and class of a parameter of a type number (an unknown number describes as an index out of
/// the catalogue). The label is the catalogue text named by "1" and characters 3 to 5 of the identifier, in the
/// output language.
ParameterLabel QVX_LTTYP_INFOPAR(int type_number, int parameter);

/// The four characters of a code: a packed text (below 0 or above 1,000,000; blanks when a character lies
/// outside 32 to 96), or the last four digits of a number, right-aligned.
std::string train_code_text(int code);

/// The code of a text: its first four characters up to the first blank, upper-cased, as a packed text
/// (a numeric text is packed like any other).
int train_text_code(std::string_view text);

/// The name of a real train of its four-character code ("THAL", ...), or none.
std::optional<std::string_view> real_train_name(std::string_view code);

/// Converts a code to a text (mode not 0: `text` filled with blanks, its first characters the code's) or a
/// text to a code (mode 0). With `name`, a code becomes also its name: the text, or a real train's name.
void QVX_LTTYP_CONV(int mode, int& code, std::string& text, std::string* name = nullptr);

/// The result of `QVX_LTITEM_INFO` when no load item fits, or when the type is unknown.
namespace item_status {
inline constexpr int no_item = -2;
inline constexpr int no_type = -3;
}  // namespace item_status

/// The proposed train head of one load item of type `type_number`: item number n > 0 takes the type's n-th
/// item, 0 the first item that `codes` names ("USER" in the first code takes the first item and keeps the
/// code). On input `parameters[0]` is the span length of HSLM-B and opens the first code of LM 71.
/// Fills `head_words` with (300, type number, 255), `codes` with the item's code words and `parameters` with
/// the proposed P[0] to P[27]. Answers the item's position among the type's items, or `item_status`.
int QVX_LTITEM_INFO(int type_number, int item_number, std::array<Word, 3>& codes, std::array<Word, 3>& head_words,
                    std::array<float, 28>& parameters);

/// The factors of a group of traffic loads: concentrated loads, distributed loads, the remaining area,
/// longitudinal and transverse forces. `group` is a group number 0 to 31, a code word ("GR2L"), or -1000 - n
/// for the code of group n in the first factor's word (the other factors 0); anything else the default row of
/// ones. Positive `overrides` (counted from 0, value 0 unused) replace some factors of groups 2, 5, 9 and 10.
std::array<float, 5> QDB_LFT_GFAK(int group, std::span<const float> overrides = {});

/// The track gauge of a country (dialling code), in metres.
float track_gauge(int country);

}  // namespace qvx::d
