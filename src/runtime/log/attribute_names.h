#pragma once
// The names of the attributes that every record of the logger carries.

#include <boost/log/attributes/attribute_name.hpp>
#include <boost/log/detail/default_attribute_names.hpp>

namespace qvx::log::detail {

inline constexpr const char* thread_id_attribute = "ThreadID";
inline constexpr const char* time_stamp_attribute = "TimeStamp";
inline constexpr const char* severity_attribute = "Severity";

/// The logging library's own name for the record counter.
inline boost::log::attribute_name line_number_attribute() {
    return boost::log::aux::default_attribute_names::line_id();
}

}  // namespace qvx::log::detail
