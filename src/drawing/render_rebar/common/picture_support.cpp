#include "qvx/model/cad/picture_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <numbers>

#include "quorvex/bvbs_format/as_written.h"
#include "qvx/model/cad/painting_application.h"

namespace qvx::model::cad {
namespace {

// A hook bends a bar by at most a full turn.
constexpr double largest_hook_angle = 2 * std::numbers::pi;

bool stays_inside(const std::string& name) {
    if (name.find('\0') != std::string::npos) {
        return false;
    }
    const std::filesystem::path path(name);
    if (path.has_root_path()) {
        return false;
    }
    for (const auto& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// The length of Lua's "<chunk name>:<line>: " naming `script` at the start of `message`, 0 where it names none.
// Lua shortens a long file name to "..." and its end.
std::size_t lua_place_length(const std::string& script, std::string_view message) {
    const std::size_t colon = message.find(':');
    if (colon == std::string_view::npos) {
        return 0;
    }
    std::string_view name = message.substr(0, colon);
    constexpr std::string_view shortened = "...";
    const bool whole = name == script;
    const bool tail = name.size() > shortened.size() && name.substr(0, shortened.size()) == shortened &&
                      std::string_view(script).ends_with(name.substr(shortened.size()));
    if (!whole && !tail) {
        return 0;
    }
    std::size_t end = colon + 1;
    while (end < message.size() && message[end] >= '0' && message[end] <= '9') {
        ++end;
    }
    if (end == colon + 1 || message.substr(end, 2) != ": ") {
        return 0;
    }
    return end + 2;
}

}  // namespace

std::string script_failure(const std::filesystem::path& script, std::string_view message) {
    const std::string name = script.string();
    std::string text = "Script " + name + ": ";
    const std::size_t place = lua_place_length(name, message);
    if (place > 0) {
        const std::size_t colon = message.find(':');
        text += "line ";
        text += message.substr(colon + 1, place - colon - 3);
        text += ": ";
    }
    text += message.substr(place);
    return text;
}

void ensure_painting_application() {
    static std::once_flag made;
    std::call_once(made, [] {
        if (QCoreApplication::instance() == nullptr) {
            new PaintingApplication();
        }
    });
}

std::string encode(const QImage& image, bool jpeg) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? 95 : -1);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool drawable_hook_angle(double angle) {
    return std::abs(angle) <= largest_hook_angle;
}

bool within_single_precision(double value) {
    return std::isfinite(static_cast<float>(value));
}

std::optional<std::string> whole_number_text(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // The sign, every digit of the largest double and the terminator.
    char text[std::numeric_limits<double>::max_exponent10 + 8];
    // Adding 0 turns the -0 that a small negative value rounds to into 0.
    std::snprintf(text, sizeof text, "%.0f", std::round(value) + 0.0);
    return text;
}

double rounded_as_given(double converted) {
    constexpr double whole_from = 4503599627370496.0;  // 2^52
    return std::round(std::abs(converted) < whole_from ? quorvex::bvbs::as_written(converted) : converted);
}

std::optional<std::filesystem::path> script_path(const std::string& code_folder, const char* folder,
                                                 const std::string& name) {
    // Without a code folder there are no scripts: a relative path would find them in the working folder.
    if (code_folder.empty() || !stays_inside(name)) {
        return std::nullopt;
    }
    return std::filesystem::path(code_folder) / folder / (name + ".lua");
}

}  // namespace qvx::model::cad
