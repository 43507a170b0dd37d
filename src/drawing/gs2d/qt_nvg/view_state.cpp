/*
 * Keeps a view that can be panned and zoomed, and draws it with NanoVG on an OpenGL surface. Input
 * events go to the operators, whose callbacks turn pointer positions into surface pixels and call
 * pan or zoom_about. Those change the shared viewport, put the old one back if the result is
 * unusable, and otherwise call on_change. draw_frame reads the same viewport; until create_nanovg
 * has succeeded it clears the surface and draws nothing more.
 */
#include "view_state.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <boost/qvm/error.hpp>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "gl_forward.h"
#include "nanovg.h"
#include "nanovg_canvas.h"
#include "qvx/environment/environment.h"
#include "qvx/gs/vg/xform.h"
#include "qvx/log/log.h"
#include "qvx/os/read_file.h"

// NanoVG's OpenGL ES 2 back end (nanovg_gl_backend.cpp); its header needs the OpenGL types.
extern "C" {
NVGcontext* nvgCreateGLES2(int flags);
void nvgDeleteGLES2(NVGcontext* ctx);
}

namespace qvx::gs::vg::detail {
namespace {

constexpr int nanovg_antialias = 1;
constexpr float zoom_per_step = 0.2f;
constexpr unsigned clear_all_buffers = 0x4500;  // colour, depth and stencil
constexpr unsigned depth_test = 0x0B71;
// Where Debian's fonts-roboto-unhinted package puts the font.
constexpr const char* system_font_folder = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF";
constexpr const char* font_file_name = "Roboto-Regular.ttf";
// The limit given to the file reader, 67,108,864 bytes, also keeps the size within the int that
// nvgCreateFontMem takes.
constexpr std::uintmax_t largest_font_bytes = 64 << 20;

// Does no range check, so callers first make sure that `at + width` lies within `bytes`. The bytes
// 0x01 0x02 give 258; the cast to unsigned char keeps a byte of 0x80 or more from being
// sign-extended over the higher bits.
std::uint32_t big_endian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t byte = 0; byte < width; ++byte)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + byte]);
    return value;
}

// Whether the table directory of the font (the first of a collection, which NanoVG draws with) and every table it
// lists lie within `bytes`: NanoVG's rasteriser reads a table where the directory says, also past the end of a file
// cut short.
bool tables_lie_within(std::string_view bytes) {
    constexpr std::size_t directory_start = 12;
    constexpr std::size_t table_record_size = 16;
    std::size_t font = 0;
    if (bytes.substr(0, 4) == "ttcf") {
        if (bytes.size() < directory_start + 4)
            return false;
        font = big_endian(bytes, directory_start, 4);
    }
    // Testing `font` first keeps the unsigned subtraction from wrapping round to a huge size.
    if (font > bytes.size() || bytes.size() - font < directory_start)
        return false;
    const std::size_t tables = big_endian(bytes, font + 4, 2);
    // Dividing the room left avoids a product: 12 tables need 12 + 12 x 16 = 204 bytes from the
    // start of the font.
    if ((bytes.size() - font - directory_start) / table_record_size < tables)
        return false;
    for (std::size_t table = 0; table < tables; ++table) {
        const std::size_t record = font + directory_start + table * table_record_size;
        // Both values have 32 bits in the file; held in 64, their sum cannot wrap and pass as
        // small.
        const std::uint64_t offset = big_endian(bytes, record + 8, 4);
        const std::uint64_t length = big_endian(bytes, record + 12, 4);
        if (offset + length > bytes.size())
            return false;
    }
    return tables > 0;
}

// Whether the view maps the scene to the surface and back in finite numbers, so that every wheel step and drag
// can still move it.
bool is_usable(const CommonRendererImpl& view) {
    const Viewport& v = view.viewport;
    if (!std::isfinite(v.zoom) || v.zoom == 0 || !std::isfinite(v.offset.x) || !std::isfinite(v.offset.y)) {
        return false;
    }
    const Xform forward = view.view_transform();
    try {
        // The inverse is tested too, because a very small zoom can have finite entries while its
        // reciprocal overflows.
        return has_finite_entries(forward) && has_finite_entries(inverse(forward));
    } catch (const boost::qvm::zero_determinant_error&) {
        return false;
    }
}

}  // namespace

// Defined here, where QOpenGLFunctions is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
Impl::Impl() = default;
Impl::~Impl() = default;

void Impl::install_operators() {
    // The callbacks hold `this` and read input_scale at each call, so a later change of scale
    // takes effect, but they must not run once this object is gone.
    operators.push_back(std::make_shared<PanOperator>([this](Vector movement) {
        pan({movement.x * input_scale, movement.y * input_scale});
    }));
    operators.push_back(std::make_shared<ZoomOperator>(
        [this](float x, float y, float steps) { zoom_about(x * input_scale, y * input_scale, steps); }));
}

bool Impl::forward_event(QEvent* event) {
    for (auto it = operators.rbegin(); it != operators.rend(); ++it) {
        if ((*it)->handle_event(event)) {
            return true;
        }
    }
    return false;
}

void Impl::pan(Vector movement) {
    const Viewport before = viewport;
    // The offset is in scene units: at zoom 2 and x_scale 1, a movement of 10 pixels adds 5.
    viewport.offset.x += movement.x / (viewport.zoom * viewport.x_scale);
    viewport.offset.y += movement.y / (viewport.zoom * viewport.y_scale);
    if (!is_usable(*this)) {
        viewport = before;
        return;
    }
    // on_change must be set by now, since calling an empty std::function throws.
    on_change();
}

void Impl::zoom_about(float x, float y, float steps) {
    const Point at{x / viewport.pixel_ratio, y / viewport.pixel_ratio};
    const Viewport before = viewport;
    try {
        const Point p0 = apply(inverse(view_transform()), at);
        // One step up and one down do not cancel: 1.2 x 0.8 leaves 0.96 of the zoom.
        viewport.zoom *= 1 + zoom_per_step * steps;
        const Point p1 = apply(inverse(view_transform()), at);
        // Shifts the offset by what the zoom moved under the pointer: if p0.x was 10 and p1.x is
        // 5, offset.x falls by 5.
        viewport.offset = viewport.offset + (p1 - p0);
    } catch (const boost::qvm::zero_determinant_error&) {
        viewport = before;
        return;
    }
    if (!is_usable(*this)) {
        viewport = before;
        return;
    }
    on_change();
}

void Impl::resize(float width, float height) {
    const Viewport before = viewport;
    viewport.width = width;
    viewport.height = height;
    if (std::hypot(before.width, before.height) > 1) {
        // From 800 x 600 to 400 x 600 the ratios are 0.5 and 1, so the zoom halves.
        viewport.zoom *= std::min(width / before.width, height / before.height);
        if (!is_usable(*this)) {
            viewport.zoom = before.zoom;
        }
    }
}

bool Impl::create_nanovg() {
    m_vg = nvgCreateGLES2(nanovg_antialias);
    if (m_vg == nullptr) {
        return false;
    }
    font_data = font_bytes();
    // The last argument, 0, leaves the bytes owned by font_data, so that string must not change
    // while the context lives.
    font = font_data.empty() ? -1
                             : nvgCreateFontMem(m_vg, nanovg_font_face, reinterpret_cast<unsigned char*>(font_data.data()),
                                                static_cast<int>(font_data.size()), 0);
    if (!renderer) {
        renderer = std::make_unique<NanoVGRenderer>(m_vg);
    }
    return true;
}

void Impl::delete_nanovg() {
    // The renderer was made with m_vg, so it goes first; resetting it also lets create_nanovg make
    // one for the next context.
    renderer.reset();
    if (m_vg != nullptr) {
        nvgDeleteGLES2(m_vg);
        m_vg = nullptr;
    }
}

void Impl::draw_frame() {
    if (functions) {
        set_gl_functions(functions.get());
    }
    gl::glClearColor(clear_color[0], clear_color[1], clear_color[2], clear_color[3]);
    // Qt rounds a framebuffer of a fractional number of device pixels to the nearest whole one.
    gl::glViewport(0, 0, static_cast<int>(std::lround(viewport.width * framebuffer_scale)),
                   static_cast<int>(std::lround(viewport.height * framebuffer_scale)));
    gl::glClear(clear_all_buffers);
    gl::glDisable(depth_test);
    if (m_vg != nullptr && renderer) {
        const float ratio = viewport.pixel_ratio;
        // NanoVG takes the size in units of pixel_ratio surface pixels and the framebuffer pixels
        // per unit: a width of 1001 at ratio 2 becomes 500.
        nvgBeginFrame(m_vg, std::trunc(viewport.width / ratio), std::trunc(viewport.height / ratio),
                      ratio * framebuffer_scale);
        nvgSave(m_vg);
        try {
            render_one_frame(renderer.get());
        } catch (const std::exception& error) {
            // Catching here lets nvgEndFrame still run, which draws what was queued before the
            // error, and the function table still be reset.
            QVX_LOG(3) << "NanoVG frame not drawn: " << error.what();
        }
        nvgRestore(m_vg);
        nvgEndFrame(m_vg);
    }
    if (functions) {
        set_gl_functions(nullptr);
    }
}

std::string font_bytes() {
    app::PathGroup system_fonts;
    system_fonts.directories.push_back(system_font_folder);
    for (const app::PathGroup& folders : {app::Environment::instance().getPaths(""), system_fonts}) {
        const std::filesystem::path found = folders.find(std::string(font_file_name));
        if (found.empty()) {
            continue;
        }
        // A file that cannot be read or whose tables overrun it is passed over, and the next
        // folder is tried.
        if (auto bytes = qvx::os::read_file_contents(found, largest_font_bytes); bytes && tables_lie_within(*bytes)) {
            return std::move(*bytes);
        }
    }
    return {};
}

}  // namespace qvx::gs::vg::detail
