#pragma once
// What group templates drew, kept by the template's text and the globals it ran with, so that the same hook
// on the next picture costs no Lua interpreter.

#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "qvx/gs/vg/scene.h"

namespace qvx::model::cad {

/// One global that a template reads: its name and a number or a text.
struct TemplateGlobal {
    std::string name;
    std::variant<double, std::string> value;
    friend bool operator==(const TemplateGlobal&, const TemplateGlobal&) = default;
};

/// The paths of earlier whole runs of templates that drew from their text and their globals alone, so that a
/// run with the same text and globals draws the same paths. Safe to use from several threads.
class TemplateCache {
  public:
    /// The paths that `text` drew with `globals`, if a run of it was kept.
    std::optional<std::vector<gs::vg::Path>> find(const std::string& text,
                                                  const std::vector<TemplateGlobal>& globals) const;

    /// Keeps what a whole run drew; the oldest run is forgotten once `capacity` runs are kept.
    void keep(std::string text, std::vector<TemplateGlobal> globals, std::vector<gs::vg::Path> paths);

  private:
    struct Run {
        std::string text;
        std::vector<TemplateGlobal> globals;
        std::vector<gs::vg::Path> paths;
    };
    // Enough for every hook angle and end treatment of a schedule, small enough to search one by one.
    static constexpr std::size_t capacity = 64;

    mutable std::mutex m_mutex;
    std::vector<Run> m_runs;  ///< oldest first
};

/// The cache that every template run of the process shares.
TemplateCache& template_cache();

}  // namespace qvx::model::cad
