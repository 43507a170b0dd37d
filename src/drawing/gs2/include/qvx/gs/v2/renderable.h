#pragma once
// The base of everything a scene shows.

#include <memory>

namespace qvx::gs::v2 {

class Draw;

/// Something that draws itself through a `Draw` and carries one flag, modified, that asks the scene to
/// replace its geometry at the next frame.
///
/// A derived class keeps what it draws in members and draws it in `sub_render_world`; every primitive it
/// inserts there belongs to it in the scene. After changing those members it calls `update`: nothing marks a
/// renderable modified by itself. A new renderable is modified. Copies share the flag: `update` on a copy
/// marks the original too.
class Renderable {
  public:
    Renderable(const Renderable& other);
    Renderable& operator=(const Renderable& other);
    virtual ~Renderable() = 0;

    /// Draws the world pass and clears the flag, if the renderable is modified; does nothing otherwise.
    void render_world(Draw& draw);
    /// Draws the viewport pass, whatever the flag. The widget's frame runs no viewport pass.
    void render_viewport(Draw& draw);

    bool modified() const;
    void set_modified(bool modified);
    /// Marks the renderable modified.
    void update();

  protected:
    Renderable();

  private:
    /// Both passes draw nothing unless overridden.
    virtual void sub_render_world(Draw& draw);
    virtual void sub_render_viewport(Draw& draw);

    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace qvx::gs::v2
