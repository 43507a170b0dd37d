#pragma once
// Windows of another program, on a display connection of their own, and the clicks a user makes on them.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QRect>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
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
        const std::array<std::uint32_t, 1> events{XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE};
        xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, window, parent == 0 ? root_ : parent,
                          static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                          static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events.data());
        if (parent == 0) {
            keep_placed(window, rect);
        }
        xcb_map_window(connection_.get(), window);
        sync();
        if (parent == 0) {
            wait_viewable(window);
        }
        return window;
    }

    /// The point of the screen at `local` inside `window`, wherever a window manager has put the window.
    QPoint on(xcb_window_t window, const QPoint& local) {
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            connection_.get(),
            xcb_translate_coordinates(connection_.get(), window, root_, static_cast<std::int16_t>(local.x()),
                                      static_cast<std::int16_t>(local.y())),
            nullptr);
        const QPoint point = reply != nullptr ? QPoint(reply->dst_x, reply->dst_y) : local;
        std::free(reply);
        return point;
    }

    /// Gives `window` the keyboard; it stays the focus child of its top-level window, which hands the focus
    /// on to it whenever a window manager focuses the top-level, as a toolkit does.
    void focus(xcb_window_t window) {
        focus_child_ = window;
        xcb_set_input_focus(connection_.get(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        sync();
    }

    /// The window that has the keyboard focus, of whichever program.
    xcb_window_t focused() {
        xcb_window_t window = current_focus();
        for (int tries = 0; tries < 30 && focus_child_ != XCB_NONE && window != focus_child_ && is_ours(window);
             ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            drain();
            window = current_focus();
        }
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
        // A window manager that takes presses to raise its windows hands them on when it has done so.
        std::vector<xcb_window_t> pressed = drain();
        for (int tries = 0; pressed.empty() && tries < 30; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            sync();
            pressed = drain();
        }
        return pressed;
    }

  private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
    };

    // Asks a window manager to keep the position and size given, as a program placing its own window does.
    void keep_placed(xcb_window_t window, const QRect& rect) {
        constexpr std::uint32_t user_position = 1;
        constexpr std::uint32_t user_size = 2;
        std::array<std::uint32_t, 18> hints{};
        hints[0] = user_position | user_size;
        hints[1] = static_cast<std::uint32_t>(rect.x());
        hints[2] = static_cast<std::uint32_t>(rect.y());
        hints[3] = static_cast<std::uint32_t>(rect.width());
        hints[4] = static_cast<std::uint32_t>(rect.height());
        xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());
    }

    // A window manager maps a top-level window when it has framed it, some time after the request.
    void wait_viewable(xcb_window_t window) {
        for (int tries = 0; tries < 200; ++tries) {
            xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
                connection_.get(), xcb_get_window_attributes(connection_.get(), window), nullptr);
            const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(reply);
            if (viewable) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    xcb_window_t current_focus() {
        sync();
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection_.get(), xcb_get_input_focus(connection_.get()), nullptr);
        const xcb_window_t window = reply != nullptr ? reply->focus : XCB_NONE;
        std::free(reply);
        return window;
    }

    bool is_ours(xcb_window_t window) const {
        return window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT &&
               (window & ~xcb_get_setup(connection_.get())->resource_id_mask) ==
                   xcb_get_setup(connection_.get())->resource_id_base;
    }

    // The top-level window itself was given the keyboard, and still has it: it goes on to the focus child.
    void hand_on_focus(const xcb_focus_in_event_t& event) {
        const bool onto_it = event.detail == XCB_NOTIFY_DETAIL_ANCESTOR ||
                             event.detail == XCB_NOTIFY_DETAIL_INFERIOR || event.detail == XCB_NOTIFY_DETAIL_NONLINEAR;
        if (onto_it && focus_child_ != XCB_NONE && event.event != focus_child_ && current_focus() == event.event) {
            xcb_set_input_focus(connection_.get(), XCB_INPUT_FOCUS_PARENT, focus_child_, XCB_CURRENT_TIME);
        }
    }

    // Events caused by a request arrive before the reply to any later one.
    void sync() {
        std::free(xcb_get_input_focus_reply(connection_.get(), xcb_get_input_focus(connection_.get()), nullptr));
    }

    std::vector<xcb_window_t> drain() {
        std::vector<xcb_window_t> pressed;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get())) {
            const auto type = event->response_type & 0x7f;
            if (type == XCB_BUTTON_PRESS) {
                pressed.push_back(reinterpret_cast<xcb_button_press_event_t*>(event)->event);
            } else if (type == XCB_FOCUS_IN) {
                hand_on_focus(*reinterpret_cast<xcb_focus_in_event_t*>(event));
            }
            std::free(event);
        }
        return pressed;
    }

    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
    xcb_window_t root_ = 0;
    xcb_window_t focus_child_ = XCB_NONE;
};

}  // namespace qvx::testing
