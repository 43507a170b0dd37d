#pragma once
// The ordered renderables of one widget and the kit geometry each of them last drew.

#include <memory>

namespace qvx::gs::v2 {

class Draw;
class Renderable;

/// The renderables shown in one widget, in the order added. A frame draws only the modified ones again, each
/// replacing the geometry of its previous rendering; the geometry of the others stays in the model as it is.
/// Use it on the GUI thread only.
class Scene {
  public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    /// Appends `r` and shares its ownership. No check is made: the same object added twice gives two entries
    /// that share one modified flag, so after a change only the first of them draws. A null pointer is kept
    /// and skipped by every frame.
    std::weak_ptr<Renderable> add_renderable(const std::shared_ptr<Renderable>& r);
    /// Takes ownership of `r`.
    std::weak_ptr<Renderable> add_renderable(Renderable* r);

    /// Removes the first entry of `r` and deletes its geometry from the model; the window shows the change at
    /// its next update. Returns `r`, also when it was not in the scene (then nothing changes).
    std::shared_ptr<Renderable> remove_renderable(const std::shared_ptr<Renderable>& r);

    /// The world pass of one frame: each modified renderable, in order, has its old geometry deleted and is
    /// drawn again through `draw`. A renderable that throws is logged (once for that failure), left with the
    /// geometry it drew before failing, and marked current, so that it is tried again only after its next
    /// `update`; the others are drawn as usual and nothing leaves this call.
    ///
    /// A renderable must not add entries to, or remove them from, the scene that is rendering it.
    void render(Draw& draw);

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace qvx::gs::v2
