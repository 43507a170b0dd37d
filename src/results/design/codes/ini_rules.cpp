#include "qvx/d/ini_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "enumeration_lists.h"
#include "qvx/d/design_code.h"
#include "qvx/q/boxes.h"
#include "qvx/q/database.h"
#include "qvx/q/messages.h"
#include "qvx/q/text.h"
#include "qvx/q/variables.h"

namespace qvx::d {
namespace {

constexpr std::size_t value_list_capacity = 255;
constexpr std::size_t boxed_name_length = 16;
constexpr std::size_t boxed_capacity = 31;
constexpr float absent_ini_value = -998.0f;
constexpr int boxed_status_offset = 1000;

/// The box of a box text: the code word of its first four characters.
int box_of(std::string_view text) {
    return chars_word(text.substr(0, 4));
}

/// The value stored under `name` in the box of `section`, or for the "LOAD" box in "DESI". A box that cannot be
/// read (another program holds the file locked, or it is damaged) is reported and the error goes on to the
/// caller: taken for no box, the INI's value would stand in for the user's own.
std::optional<std::vector<double>> stored_box_value(std::string_view section, const std::string& name) {
    try {
        auto boxed = qvx::q::box_get_value(box_of(section), name);
        if (!boxed && box_of(section) == chars_word("LOAD")) {
            // The typed input keeps the loading values beside the design values.
            boxed = qvx::q::box_get_value(chars_word("DESI"), name);
        }
        return boxed;
    } catch (const qvx::q::StorageError& error) {
        qvx::q::report_message(qvx::q::make_message(qvx::q::message_number::storage_failed, "BOXED_VALUE",
                                                    std::string("the boxed values cannot be read: ") + error.what(),
                                                    qvx::q::MessageKind::error));
        throw;
    }
}

float scaled(float value, float D) {
    if (value < 0.0f) {
        return D * std::fabs(value);
    }
    return value > 1.0f ? value * 0.001f : value;
}

}  // namespace

int QVX_INP_INI_ENUM(std::string_view section, std::string_view key, std::string_view code) {
    const auto list = code_ini_list(section, key, 1);
    if (list.status < 1) {
        return -3;
    }
    return detail::number_of_entry(list.text, code);
}

IniEnumEntry QVX_GET_INI_ENUM(std::string_view section, std::string_view key, int number, std::size_t label_length,
                              std::size_t code_length) {
    IniEnumEntry result{.label = std::string(label_length, ' '), .code = std::string(code_length, ' ')};
    const auto list = code_ini_list(section, key, 1);
    if (list.status < 1) {
        if (code_length > 0 && number >= 1 && number <= 9) {
            result.code[0] = static_cast<char>('0' + number);
        } else if (code_length > 0 && number >= -26 && number <= -1) {
            result.code[0] = static_cast<char>('A' - 1 - number);
        }
        return result;
    }
    const auto entry = detail::entry_of_number(list.text, number, code_length);
    result.label = detail::fixed_width(entry.label, label_length);
    result.code = entry.code;
    return result;
}

int QVX_INP_INI_CHKV(std::string_view section, std::string_view key, float value) {
    const auto list = code_ini_list(section, key, value_list_capacity);
    if (list.status < 1) {
        return -3;
    }
    // Unused entries of the list count as 0 for the largest value.
    const float largest = std::max(0.0f, *std::ranges::max_element(list.values));
    for (std::size_t at = 0; at < list.values.size(); ++at) {
        if (1e-5f * largest > std::fabs(value - list.values[at])) {
            return static_cast<int>(at) + 1;
        }
    }
    return -2;
}

int EVAL_INI_RULE(float& result, std::string_view rule, std::optional<float> D, std::optional<float> H,
                  std::optional<int> flags) {
    if (D) {
        const double value[] = {*D};
        qvx::q::box_set_value(rule_box, "D", value);
    }
    if (H) {
        const double value[] = {*H};
        qvx::q::box_set_value(rule_box, "H", value);
    }
    const auto evaluated = qvx::q::eval_rule(rule, rule_box);
    if (evaluated.status != 0) {
        return evaluated.status;
    }
    if (evaluated.values.empty()) {
        return 0;
    }
    const int bits = flags.value_or(0);
    const float diameter = D.value_or(0.0f);
    std::vector<float> values;
    for (const double value : evaluated.values) {
        const auto single = static_cast<float>(value);
        values.push_back((bits & rule_flag::scaled) ? scaled(single, diameter) : single);
        if (!std::isfinite(values.back())) {
            // A value the evaluator took is beyond a float: as a non-finite value of its own.
            return qvx::q::formula_status::not_finite;
        }
    }
    if (bits & rule_flag::largest) {
        result = *std::ranges::max_element(values);
    } else if (bits & rule_flag::smallest) {
        result = *std::ranges::min_element(values);
    } else {
        result = values.front();
    }
    return 0;
}

std::string boxed_value_name(std::string_view name) {
    std::string normal(name);
    const auto underscore = normal.find('_');
    if (normal.starts_with("EN199") && underscore != std::string::npos && underscore >= 6) {
        normal = "EC" + normal.substr(5, 1) + normal.substr(underscore);
    }
    std::ranges::replace(normal, '-', '_');
    return detail::fixed_width(normal, boxed_name_length);
}

void SET_BOXED_VALUE(std::string_view box, std::string_view name, float value) {
    const double values[] = {value};
    qvx::q::box_set_value(box_of(box), boxed_value_name(name), values);
}

int BOXED_VALUE(std::string_view section, std::string_view name, float& value) {
    ensure_design_code_read();
    const auto list = code_ini_list(section, name, boxed_capacity);
    // Read before `value` is touched: boxes that cannot be read leave it as it was.
    const auto boxed = stored_box_value(section, boxed_value_name(name));
    int status = list.status;
    if (status >= 1) {
        if (list.values.front() >= absent_ini_value) {
            value = list.values.front();
        } else {
            status = 0;
        }
    }
    // A boxed value that no float holds, or the store's undefined value, is no design value; the INI's stands.
    if (boxed && !boxed->empty() && std::isfinite(static_cast<float>(boxed->front())) &&
        boxed->front() != qvx::q::undefined_value) {
        value = static_cast<float>(boxed->front());
        return status + boxed_status_offset;
    }
    return status;
}

int IV_TXT(std::string_view text) {
    // A long text wraps round as a 32-bit integer does rather than overflowing.
    std::uint32_t number = 0;
    for (const char character : text) {
        const unsigned code = static_cast<unsigned char>(character);
        const unsigned digit = code >= '0' ? code - '0' : 0;
        number = 10 * number + digit;
    }
    return static_cast<int>(number);
}

}  // namespace qvx::d
