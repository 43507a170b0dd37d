/*
 * Passes errors, warnings and camera changes to the handlers subscribed to each type, through one
 * table shared by the whole process. Subscribing and unsubscribing edit that table under its
 * mutex, while a report copies one list and calls its handlers in order on the reporting thread. A
 * handler leaves the table through shutdown(), at the latest from its destructor.
 */
#include "qvx/kit3d/events.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "qvx/kit3d/view.h"

namespace qvx::kit3d {
namespace {

/// The subscribers of each event type, in the order they subscribed. Reporting may happen on any thread.
struct Subscribers {
    std::mutex mutex;
    std::map<EventType, std::vector<EventHandler*>> by_type;

    // Returns a copy, so the mutex is free again while handlers run and a handler may subscribe or
    // unsubscribe from within its call; the change counts from the next report.
    std::vector<EventHandler*> of(EventType type) {
        const std::lock_guard lock(mutex);
        return by_type[type];
    }
};

Subscribers& subscribers() {
    static Subscribers instance;
    return instance;
}

}  // namespace

EventHandler::~EventHandler() {
    shutdown();
}

void EventHandler::shutdown() {
    for (const EventType type : {EventType::Error, EventType::Warning, EventType::CameraChanged})
        unsubscribe(*this, type);
}

void subscribe(EventHandler& handler, EventType type) {
    Subscribers& all = subscribers();
    const std::lock_guard lock(all.mutex);
    auto& list = all.by_type[type];
    // A repeated subscription is ignored, so a handler gets one call per report.
    if (std::find(list.begin(), list.end(), &handler) == list.end())
        list.push_back(&handler);
}

void unsubscribe(EventHandler& handler, EventType type) {
    Subscribers& all = subscribers();
    const std::lock_guard lock(all.mutex);
    std::erase(all.by_type[type], &handler);
}

void report_error(std::string message) {
    const ErrorEvent event{std::move(message)};
    for (EventHandler* handler : subscribers().of(EventType::Error))
        handler->handle_error(event);
}

void report_warning(std::string message) {
    const WarningEvent event{std::move(message)};
    for (EventHandler* handler : subscribers().of(EventType::Warning))
        handler->handle_warning(event);
}

namespace detail {

void report_camera_changed(const View& view) {
    const CameraChangedEvent event{view};
    for (EventHandler* handler : subscribers().of(EventType::CameraChanged))
        handler->handle_camera_changed(event);
}

}  // namespace detail
}  // namespace qvx::kit3d
