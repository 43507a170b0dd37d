// The console and debugger sinks, which write in the thread that makes the record.

#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/make_shared.hpp>
#include <ios>
#include <iostream>
#include <string>

#include "core_sinks.h"
#include "qvx/log/log.h"
#include "qvx/os/broken_pipe.h"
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

// Writes each formatted record to the program's `std::clog` in one write. A console that refuses a record (a
// non-blocking standard error that is full) would leave the stream failed, and every later record and line of the
// program's own lost: the stream keeps the state it had. A console whose reader has gone (a pipe into a program that
// ended) loses the record, and the program goes on.
class ConsoleBackend : public sinks::basic_formatted_sink_backend<char, sinks::synchronized_feeding> {
  public:
    void consume(const boost::log::record_view&, const std::string& text) {
        const qvx::os::BrokenPipeHeldOff held_off;
        const std::ios_base::iostate state = std::clog.rdstate();
        std::clog << text << std::flush;
        std::clog.clear(state);
    }
};

// Each record with its line end, for the sinks that pass it on as it stands.
void write_record_line(const boost::log::record_view& record, boost::log::formatting_ostream& out) {
    detail::write_record(record, out);
    out << '\n';
}

}  // namespace

void enable_console_output(severity_level threshold) {
    auto sink = boost::make_shared<sinks::synchronous_sink<ConsoleBackend>>();
    sink->set_filter([threshold](const boost::log::attribute_value_set& values) {
        return detail::has_severity_at_least(values, threshold);
    });
    sink->set_formatter(&write_record_line);
    detail::add_to_core(sink);
}

void enable_windows_debugger_output(severity_level threshold) {
    auto sink = boost::make_shared<sinks::synchronous_sink<DebuggerBackend>>();
    sink->set_filter([threshold](const boost::log::attribute_value_set& values) {
        return detail::has_severity_at_least(values, threshold) && qvx::os::debugger_attached();
    });
    sink->set_formatter(&write_record_line);
    detail::add_to_core(sink);
}

}  // namespace qvx::log
