// The console and debugger sinks, which write in the thread that makes the record.

#include <boost/core/null_deleter.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/make_shared.hpp>
#include <iostream>
#include <string>

#include "core_sinks.h"
#include "qvx/log/log.h"
#include "qvx/os/debugger.h"
#include "record_layout.h"

namespace qvx::log {
namespace {

namespace sinks = boost::log::sinks;

// Passes each formatted record to the debugger as it stands; the formatter gives it its line end.
class DebuggerBackend : public sinks::basic_formatted_sink_backend<char, sinks::concurrent_feeding> {
  public:
    void consume(const boost::log::record_view&, const std::string& text) { qvx::os::write_debugger_output(text); }
};

void write_debugger_record(const boost::log::record_view& record, boost::log::formatting_ostream& out) {
    detail::write_record(record, out);
    out << '\n';
}

}  // namespace

void enable_console_output(severity_level threshold) {
    auto backend = boost::make_shared<sinks::text_ostream_backend>();
    backend->add_stream(boost::shared_ptr<std::ostream>(&std::clog, boost::null_deleter()));
    backend->auto_flush(true);
    backend->set_auto_newline_mode(sinks::auto_newline_mode::always_insert);

    auto sink = boost::make_shared<sinks::synchronous_sink<sinks::text_ostream_backend>>(backend);
    sink->set_filter([threshold](const boost::log::attribute_value_set& values) {
        return detail::has_severity_at_least(values, threshold);
    });
    sink->set_formatter(&detail::write_record);
    detail::add_to_core(sink);
}

void enable_windows_debugger_output(severity_level threshold) {
    auto sink = boost::make_shared<sinks::synchronous_sink<DebuggerBackend>>();
    sink->set_filter([threshold](const boost::log::attribute_value_set& values) {
        return detail::has_severity_at_least(values, threshold) && qvx::os::debugger_attached();
    });
    sink->set_formatter(&write_debugger_record);
    detail::add_to_core(sink);
}

}  // namespace qvx::log
