#pragma once

#include <QPointer>
#include <QOpenGLFramebufferObject>
#include <QWindow>
#include <memory>
#include <string>

#include "qvx/kit3d/canvas.h"
#include "render/renderer.h"

class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace qvx::kit3d::detail {

struct CanvasData {
    std::string name;
    bool alive = true;
    QPointer<QWindow> window;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<Renderer> renderer;
    /// What a frame is drawn into, with `samples` a pixel, then copied into the window.
    std::unique_ptr<QOpenGLFramebufferObject> target;
    int samples = 0;
    View view;
    FrameSettings settings;
    std::uint64_t frames = 0;
    bool last_frame_complete = true;

    ~CanvasData();
    void release();
};

}  // namespace qvx::kit3d::detail
