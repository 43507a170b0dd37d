#pragma once
// Windows of another program, on a display connection of their own, and the clicks a user makes on them.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QRect>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace qvx::testing {

class OtherProgram {
  public:
    OtherProgram() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
    }

    bool connected() const { return xcb_connection_has_error(connection_.get()) == 0; }

    /// A shown window inside `parent` (the screen when 0) that reports the pointer's presses on it.
    xcb_window_t show_window(xcb_window_t parent, const QRect& rect) {
        const xcb_window_t window = xcb_generate_id(connection_.get());
        const std::array<std::uint32_t, 1> events{XCB_EVENT_MASK_BUTTON_PRESS};
        xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, window, parent == 0 ? root_ : parent,
                          static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                          static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events.data());
        xcb_map_window(connection_.get(), window);
        sync();
        return window;
    }

    void focus(xcb_window_t window) {
        xcb_set_input_focus(connection_.get(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        sync();
    }

    /// The window that has the keyboard focus, of whichever program.
    xcb_window_t focused() {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection_.get(), xcb_get_input_focus(connection_.get()), nullptr);
        const xcb_window_t window = reply != nullptr ? reply->focus : XCB_NONE;
        std::free(reply);
        return window;
    }

    /// Whether the display still has `window`.
    bool exists(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            connection_.get(), xcb_get_window_attributes(connection_.get(), window), nullptr);
        std::free(reply);
        return reply != nullptr;
    }

    /// Clicks the first button at `point` of the screen and answers the windows of this program that saw
    /// the press.
    std::vector<xcb_window_t> click(const QPoint& point) {
        drain();
        const auto x = static_cast<std::int16_t>(point.x());
        const auto y = static_cast<std::int16_t>(point.y());
        xcb_test_fake_input(connection_.get(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, x, y, 0);
        xcb_test_fake_input(connection_.get(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_.get(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
        return drain();
    }

  private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
    };

    // Events caused by a request arrive before the reply to any later one.
    void sync() {
        std::free(xcb_get_input_focus_reply(connection_.get(), xcb_get_input_focus(connection_.get()), nullptr));
    }

    std::vector<xcb_window_t> drain() {
        std::vector<xcb_window_t> pressed;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get())) {
            if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS) {
                pressed.push_back(reinterpret_cast<xcb_button_press_event_t*>(event)->event);
            }
            std::free(event);
        }
        return pressed;
    }

    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
    xcb_window_t root_ = 0;
};

}  // namespace qvx::testing
