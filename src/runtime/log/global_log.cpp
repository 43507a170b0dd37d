// The process logger: its creation with the file and debugger sinks, the settings read then, and stop().

#include <boost/log/attributes/clock.hpp>
#include <boost/log/attributes/counter.hpp>
#include <boost/log/attributes/current_thread_id.hpp>
#include <boost/log/core/core.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/unlocked_frontend.hpp>
#include <boost/log/sources/global_logger_storage.hpp>
#include <boost/log/sources/severity_logger.hpp>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "admission.h"
#include "attribute_names.h"
#include "core_sinks.h"
#include "file_sink.h"
#include "qvx/log/log.h"

namespace qvx::log {
namespace {

// What the logger's creation reads, the file sink it makes, which stop() ends, and the other sinks that
// stop() takes out.
struct LoggerState {
    std::mutex mutex;
    detail::FileSettings file_settings;
    boost::shared_ptr<detail::file_sink_type> file_sink;
    std::vector<boost::shared_ptr<boost::log::sinks::sink>> other_sinks;
};

LoggerState& state() {
    static LoggerState the_state;
    return the_state;
}

// Takes no record. The logging library prints records to standard output itself while the core has no
// sink at all, so stop() puts this one in before it takes the others out, and it stays.
class NoOutput : public boost::log::sinks::basic_sink_backend<boost::log::sinks::concurrent_feeding> {
  public:
    void consume(const boost::log::record_view&) {}
};

void add_silent_sink() {
    auto sink = boost::make_shared<boost::log::sinks::unlocked_sink<NoOutput>>();
    sink->set_filter([](const boost::log::attribute_value_set&) { return false; });
    boost::log::core::get()->add_sink(sink);
}

void add_process_attributes() {
    auto core = boost::log::core::get();
    core->add_global_attribute(detail::thread_id_attribute, boost::log::attributes::current_thread_id());
    core->add_global_attribute(detail::line_number_attribute(), boost::log::attributes::counter<unsigned int>(1, 1));
}

}  // namespace

BOOST_LOG_GLOBAL_LOGGER(g_log, qvx::log::logger_type)

BOOST_LOG_GLOBAL_LOGGER_INIT(g_log, qvx::log::logger_type) {
    add_process_attributes();
    logger_type logger;
    logger.add_attribute(detail::time_stamp_attribute, boost::log::attributes::local_clock());
    {
        auto& current = state();
        const std::lock_guard lock(current.mutex);
        current.file_sink = detail::add_file_sink(current.file_settings);
    }
    enable_windows_debugger_output(severity_level(2));
    // A program that returns without stop() would otherwise lose what is still queued, and the sink's thread
    // would go on writing while the logging library's own statics are destroyed. Registered after those
    // statics exist, this runs before they go.
    std::atexit([] { stop(); });
    return logger;
}

logger_type& get_global_log() {
    return g_log::get();
}

void enable_log_rotation() {
    auto& current = state();
    const std::lock_guard lock(current.mutex);
    current.file_settings.rotation = true;
}

void set_log_filename(const std::string& file_name) {
    auto& current = state();
    const std::lock_guard lock(current.mutex);
    current.file_settings.chosen_name = file_name;
}

void detail::add_to_core(const boost::shared_ptr<boost::log::sinks::sink>& sink) {
    auto& current = state();
    const std::lock_guard lock(current.mutex);
    current.other_sinks.push_back(sink);
    boost::log::core::get()->add_sink(sink);
}

void stop() {
    auto& current = state();
    const std::lock_guard lock(current.mutex);
    if (!current.file_sink)
        return;
    const detail::RecordsHeldOff held_off;
    auto core = boost::log::core::get();
    core->flush();
    add_silent_sink();
    core->remove_sink(current.file_sink);
    current.file_sink->stop();
    current.file_sink->flush();  // what was still queued is written here
    current.file_sink.reset();   // closes the file
    for (const auto& sink : current.other_sinks)
        core->remove_sink(sink);
    current.other_sinks.clear();
}

}  // namespace qvx::log
