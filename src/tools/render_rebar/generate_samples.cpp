#include <array>
#include <numbers>
#include <string>
#include <vector>

#include "actions.h"
#include "cad_types.h"
#include "program_options.h"

namespace app {

namespace {

using quorvex::model::cad::Hook;
using quorvex::model::cad::Rebar;
using quorvex::model::cad::RebarParams;

struct Sample {
    const char* shape_code;
    std::array<double, 5> values;  // a, b, c, d, r; 0 for none
};

constexpr Sample samples[] = {
    {"00", {1.0, 0, 0, 0, 0}},        {"11", {0.25, 0.73, 0, 0, 0}},       {"12", {0.2, 0.3, 0, 0, 0.2}},
    {"13", {0.25, 0.73, 0.65, 0, 0}}, {"26", {0.25, 0.73, 0.65, 0.55, 0}}, {"31", {0.5, 0.7, 0.5, 0.7, 0}},
};

// The hook angles, as single-precision constants.
constexpr float pi = std::numbers::pi_v<float>;
constexpr float hook_angles[] = {pi / 4, pi / 2, 3 * pi / 4, pi, -pi, -pi / 4, -pi / 2, -3 * pi / 4};

RebarParams parameters(const Sample& sample) {
    RebarParams params;
    bond::nullable<double>* fields[] = {&params.a, &params.b, &params.c, &params.d, &params.r};
    for (std::size_t i = 0; i < sample.values.size(); ++i) {
        if (sample.values[i] != 0)
            *fields[i] = sample.values[i];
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
    const long degrees = whole_degrees(radians);
    return (degrees > 0 ? "+" : "") + std::to_string(degrees);
}

std::string sample_file_name(const Rebar& bar) {
    const auto end = [](const bond::nullable<Hook>& hook, const std::string& name) {
        return "_" + name + (hook.has_value() ? angle_text(hook->angle) : std::string("-none"));
    };
    return *bar.shape_code + end(bar.start_hook, "starthook") + end(bar.end_hook, "endhook") + ".json";
}

}  // namespace

long whole_degrees(double radians) {
    return static_cast<long>(radians * 360.0 / 6.283185307179586);
}

void generate_samples(const ProgramOptions& options) {
    const std::filesystem::path folder = std::filesystem::u8path(options.directory);
    create_folder(folder);
    for (const auto& sample : samples) {
        Rebar bar = sample_bar(sample);
        write_file(folder / sample_file_name(bar), qvx::program_options::json_text(bar, true));
        for (const float angle : hook_angles) {
            Hook hook;
            hook.type = "1";
            hook.length = 0.1;
            hook.angle = angle;
            bar.start_hook = hook;
            bar.end_hook = hook;
            write_file(folder / sample_file_name(bar), qvx::program_options::json_text(bar, true));
        }
    }
}

}  // namespace app
