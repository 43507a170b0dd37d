// What the catalogue tells of a train type and of its parameters.

#include <qvx/q/catalogue.h>

#include <algorithm>
#include <cstring>

#include "catalogue_tables.h"
#include "qvx/d/design_code.h"
#include "qvx/q/text.h"

namespace qvx::d {
namespace {

constexpr std::size_t name_characters = 32;

/// What `QVX_LTTYP_INFO` leaves in the name's first word when it finds no type.
constexpr Word no_type_marker = 54;

/// Descriptions that name an index or a parameter outside the catalogue.
constexpr int no_index = -9991;
constexpr int no_parameter = -9992;

constexpr ParameterDescription describe(int parameter_class, int unit, const char (&identifier)[6]) {
    return {
        parameter_class, unit, {identifier[0], identifier[1], identifier[2], identifier[3], identifier[4], 0, 0, 0}};
}

/// Parameters 5 to 28 as every type describes them (8 is the type's own, 20 unused); parameter 6 of the
/// AASHTO types is a force per length.
constexpr std::array<ParameterDescription, 24> common_descriptions{{
    describe(2, 1192, "10495"), describe(3, 1192, "10496"), describe(3, 1001, "10497"), {},
    describe(3, 1001, "10499"), describe(2, 1, "1049A"),    describe(3, 1, "1049B"),    describe(4, 1, "1049C"),
    describe(3, 1, "1049D"),    describe(4, 1, "1049E"),    describe(2, 1001, "1049F"), describe(4, 1001, "1049G"),
    describe(3, 1001, "1049H"), describe(3, 1203, "1049I"), describe(3, 1, "1049J"),    {},
    describe(4, 95, "1049K"),   describe(4, 1, "1049P"),    describe(4, 1190, "1049N"), describe(4, 95, "1049L"),
    describe(4, 1, "1049P"),    describe(4, 1190, "1049O"), describe(4, 95, "1049M"),   describe(4, 1, "1049P"),
}};
constexpr int aashto_first = 6, aashto_last = 9;
constexpr int force_per_length = 1191;

struct NationalName {
    int number;
    int country;
    std::string_view name;
};
constexpr std::array<NationalName, 3> national_names{{
    {34, 49, "DS 804.3301"},
    {5, 972, "IS 1227 HB-Loading"},
    {63, 972, "IS 1227 HC-Loading"},
}};

std::string_view type_name(const trains::TrainType& type) {
    const int country = INQUIRE_QDB_DC_CNTRY();
    for (const NationalName& national : national_names) {
        if (national.number == type.number && national.country == country) {
            return national.name;
        }
    }
    return type.name;
}

std::optional<int> index_of_type(int type) {
    if (type > 0) {
        return trains::train_type_index(type);
    }
    if (type > -train_type_count) {
        return -type;
    }
    return std::nullopt;
}

/// The characters 3 to 5 of an identifier behind a "1": the code of the parameter's label text.
std::string label_code(const ParameterDescription& description) {
    return std::string("1") + std::string(description.identifier.data() + 2, 3);
}

/// The first `size` bytes of a UTF-8 text that end with a whole character, blank-padded to `size`.
template <std::size_t size>
std::array<char, size> padded_label(const std::string& text) {
    std::array<char, size> label;
    q::fill_field(label, text);
    return label;
}

}  // namespace

void QVX_LTTYP_INFO(int type, TrainTypeInfo& info) {
    const auto index = index_of_type(type);
    if (!index) {
        info.number = -1;
        info.name[0] = no_type_marker;
        return;
    }
    const trains::TrainType& row = trains::train_types()[static_cast<std::size_t>(*index)];
    std::string name(type_name(row));
    name.resize(name_characters, ' ');
    info.train_class = row.train_class;
    info.number = row.number;
    info.code = chars_word(row.code);
    for (std::size_t word = 0; word < info.name.size(); ++word) {
        info.name[word] = chars_word(std::string_view(name).substr(4 * word, 4));
    }
    info.group = row.group;
    info.code_count = row.code_count;
}

ParameterDescription QVX_LTTYP_PAR(int index, int parameter) {
    if (index < 0 || index >= train_type_count) {
        return {-1, no_index};
    }
    if (parameter < 1 || parameter > train_parameter_count) {
        return {-1, no_parameter};
    }
    const trains::TrainType& row = trains::train_types()[static_cast<std::size_t>(index)];
    const auto own = std::ranges::find(trains::own_parameters, parameter);
    if (own != trains::own_parameters.end()) {
        return row.own_descriptions[static_cast<std::size_t>(own - trains::own_parameters.begin())];
    }
    constexpr int first_common = 5;
    ParameterDescription description = common_descriptions[static_cast<std::size_t>(parameter - first_common)];
    if (parameter == 6 && row.number >= aashto_first && row.number <= aashto_last) {
        description.unit = force_per_length;
    }
    return description;
}

ParameterLabel QVX_LTTYP_INFOPAR(int type_number, int parameter) {
    const int index = trains::train_type_index(type_number).value_or(train_type_count);
    const ParameterDescription description = QVX_LTTYP_PAR(index, parameter);
    ParameterLabel label{description.unit, {}, description.parameter_class};
    if (description.unit > 0) {
        label.label = padded_label<16>(q::catalogue_text(label_code(description)).value_or(std::string()));
    }
    return label;
}

}  // namespace qvx::d
