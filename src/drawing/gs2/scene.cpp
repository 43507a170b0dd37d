/*
 * Redraws the modified renderables of a widget and records which kit keys each one produced.
 * `render` erases an entry's old keys, then listens to the insertions of `draw` while that
 * renderable draws and stores the reported keys in its entry. A later redraw or removal deletes
 * the geometry by these keys.
 */
#include "qvx/gs/v2/scene.h"

#include <boost/signals2/connection.hpp>
#include <exception>
#include <string>
#include <vector>

#include "qvx/gs/v2/draw.h"
#include "qvx/gs/v2/renderable.h"
#include "qvx/kit3d/key.h"
#include "qvx/log/record.h"

namespace qvx::gs::v2 {

namespace {

/// A renderable and the kit geometry of its last world rendering.
struct SceneEntry {
    std::shared_ptr<Renderable> renderable;
    std::vector<kit3d::Key> keys;

    void erase_geometry() {
        for (auto& key : keys) {
            key.erase();
        }
        // Dropped with their geometry, so that the next call does not erase the same keys again.
        keys.clear();
    }
};

std::string message_of(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
}

}  // namespace

struct Scene::Impl {
    std::vector<SceneEntry> entries;
};

Scene::Scene() : impl_(std::make_shared<Impl>()) {}
Scene::~Scene() = default;

std::weak_ptr<Renderable> Scene::add_renderable(const std::shared_ptr<Renderable>& r) {
    impl_->entries.push_back({r, {}});
    return r;
}

std::weak_ptr<Renderable> Scene::add_renderable(Renderable* r) {
    return add_renderable(std::shared_ptr<Renderable>(r));
}

std::shared_ptr<Renderable> Scene::remove_renderable(const std::shared_ptr<Renderable>& r) {
    auto& entries = impl_->entries;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (entry->renderable == r) {
            entry->erase_geometry();
            entries.erase(entry);
            // The erase invalidates `entry`, so the loop must not go on.
            break;
        }
    }
    return r;
}

void Scene::render(Draw& draw) {
    bool rendered_any = false;
    for (auto& entry : impl_->entries) {
        if (!entry.renderable || !entry.renderable->modified()) {
            continue;
        }
        rendered_any = true;
        entry.erase_geometry();
        // Disconnects at the end of each pass of the loop; otherwise the next renderable's keys
        // would also land in this entry. The listener holds a reference into `entries`, which
        // would dangle if the vector grew during the drawing.
        const boost::signals2::scoped_connection listening =
            draw.listen_to_insertions([&entry](const kit3d::Key& key) { entry.keys.push_back(key); });
        try {
            entry.renderable->render_world(draw);
        } catch (...) {
            // Left modified, it would fail again at every frame; it is tried again after its next update.
            entry.renderable->set_modified(false);
            QVX_LOG(3) << "gs: a renderable failed to draw and is left as it is until it is updated: "
                       << message_of(std::current_exception());
        }
    }
    if (rendered_any) {
        QVX_LOG(0) << "gs: invalidate model";
    }
}

}  // namespace qvx::gs::v2
