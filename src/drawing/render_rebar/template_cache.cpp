/*
 * Keeps finished runs in one bounded list that find and keep reach only under the same mutex. Hits
 * are returned as copies, so a caller's paths outlast the eviction of their run.
 */
#include "template_cache.h"

namespace qvx::model::cad {

std::optional<std::vector<gs::vg::Path>> TemplateCache::find(const std::string& text,
                                                             const std::vector<TemplateGlobal>& globals) const {
    const std::lock_guard lock(m_mutex);
    for (const Run& run : m_runs) {
        if (run.globals == globals && run.text == text) {
            return run.paths;
        }
    }
    return std::nullopt;
}

void TemplateCache::keep(std::string text, std::vector<TemplateGlobal> globals, std::vector<gs::vg::Path> paths) {
    const std::lock_guard lock(m_mutex);
    if (m_runs.size() >= capacity) {
        // New runs go to the back, so the front is the oldest; a hit in find does not move its
        // run.
        m_runs.erase(m_runs.begin());
    }
    m_runs.push_back({std::move(text), std::move(globals), std::move(paths)});
}

TemplateCache& template_cache() {
    static TemplateCache cache;
    return cache;
}

}  // namespace qvx::model::cad
