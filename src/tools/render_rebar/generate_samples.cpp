#include <quorvex/bvbs_format/as_written.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actions.h"
#include "cad_types.h"
#include "json_files.h"

namespace app {

namespace {

using quorvex::model::cad::Hook;
using quorvex::model::cad::Rebar;
using quorvex::model::cad::RebarParams;

using Parameter = std::optional<double>;
constexpr Parameter none = std::nullopt;

struct Sample {
    const char* shape_code;
    Parameter a, b, c, d, r;
};

constexpr Sample samples[] = {
    {"00", 1.0, none, none, none, none},  {"11", 0.25, 0.73, none, none, none}, {"12", 0.2, 0.3, none, none, 0.2},
    {"13", 0.25, 0.73, 0.65, none, none}, {"26", 0.25, 0.73, 0.65, 0.55, none}, {"31", 0.5, 0.7, 0.5, 0.7, none},
};

// The hook angles, as single-precision constants.
constexpr float pi = std::numbers::pi_v<float>;
constexpr float hook_angles[] = {pi / 4, pi / 2, 3 * pi / 4, pi, -pi, -pi / 4, -pi / 2, -3 * pi / 4};

RebarParams parameters(const Sample& sample) {
    RebarParams params;
    const std::pair<bond::nullable<double>*, Parameter> fields[] = {{&params.a, sample.a},
                                                                    {&params.b, sample.b},
                                                                    {&params.c, sample.c},
                                                                    {&params.d, sample.d},
                                                                    {&params.r, sample.r}};
    for (const auto& [field, value] : fields) {
        if (value)
            *field = *value;
    }
    return params;
}

Rebar sample_bar(const Sample& sample) {
    Rebar bar;
    bar.shape_code = std::string(sample.shape_code);
    bar.parameters_exact = parameters(sample);
    bar.parameters_rounded = parameters(sample);
    bar.bar_diameter = 0.08;
    bar.bars_per_member = 1;
    return bar;
}

// The signed whole degrees of a hook angle, as the file names show them: "+45", "0", "-135".
std::string angle_text(double radians) {
    const std::string degrees = whole_degrees(radians);
    return (radians > 0 && degrees != "0" ? "+" : "") + degrees;
}

std::string sample_file_name(const Rebar& bar) {
    const auto end = [](const bond::nullable<Hook>& hook, const std::string& name) {
        return "_" + name + (hook.has_value() ? angle_text(hook->angle) : std::string("-none"));
    };
    return *bar.shape_code + end(bar.start_hook, "starthook") + end(bar.end_hook, "endhook") + ".json";
}

}  // namespace

std::string whole_degrees(double radians) {
    constexpr double full_turn = 6.283185307179586;
    // The product of a whole-degree angle in radians lies up to a unit in its last place on either side of its
    // degrees (60° is 59.99999999999999): it is truncated as the decimal it stands for. Beyond 2^52 every
    // double is whole and is kept as it is. Adding 0 turns the -0 of a small negative angle into 0.
    constexpr double whole_beyond = 0x1p52;
    const double product = radians * 360.0 / full_turn;
    const double written = std::fabs(product) < whole_beyond ? quorvex::bvbs::as_written(product) : product;
    const double degrees = std::trunc(written) + 0.0;
    std::array<char, 400> text{};  // the widest double, and its degrees, in fixed notation fit
    if (std::isfinite(degrees) || !std::isfinite(radians)) {
        const auto written =
            std::to_chars(text.data(), text.data() + text.size(), degrees, std::chars_format::fixed, 0);
        return std::string(text.data(), written.ptr);
    }
    // The degrees of an angle beyond about 5e305 radians overflow a double: they are worked out wider.
    const long double wide = std::trunc(static_cast<long double>(radians) * 360 / full_turn);
    std::snprintf(text.data(), text.size(), "%.0Lf", wide);
    return text.data();
}

void generate_samples(const ProgramOptions& options) {
    const std::filesystem::path folder = std::filesystem::u8path(options.directory);
    create_folder(folder);
    for (const auto& sample : samples) {
        Rebar bar = sample_bar(sample);
        write_file(folder / sample_file_name(bar), app::json_text(bar, true));
        for (const float angle : hook_angles) {
            Hook hook;
            hook.type = "1";
            hook.length = 0.1;
            hook.angle = angle;
            bar.start_hook = hook;
            bar.end_hook = hook;
            write_file(folder / sample_file_name(bar), app::json_text(bar, true));
        }
    }
}

}  // namespace app
