/*
 * Keeps the modified flag that decides whether a world pass draws a renderable. The flag starts
 * set and is cleared by drawing; the viewport pass ignores it. Copies share the flag.
 */
#include "qvx/gs/v2/renderable.h"

namespace qvx::gs::v2 {

struct Renderable::Impl {
    bool modified = true;
};

Renderable::Renderable() : impl_(std::make_shared<Impl>()) {}
Renderable::Renderable(const Renderable& other) = default;
Renderable& Renderable::operator=(const Renderable& other) = default;
Renderable::~Renderable() = default;

void Renderable::render_world(Draw& draw) {
    if (!impl_->modified) {
        return;
    }
    sub_render_world(draw);
    // Cleared after the drawing, so a renderable that throws is still modified.
    impl_->modified = false;
}

void Renderable::render_viewport(Draw& draw) {
    sub_render_viewport(draw);
}

bool Renderable::modified() const {
    return impl_->modified;
}

void Renderable::set_modified(bool modified) {
    impl_->modified = modified;
}

void Renderable::update() {
    impl_->modified = true;
}

void Renderable::sub_render_world(Draw&) {}
void Renderable::sub_render_viewport(Draw&) {}

}  // namespace qvx::gs::v2
