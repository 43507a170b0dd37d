/*
 * Turns the failure of a step into one std::runtime_error, whose text ends in the caught error's
 * own words or, where it has none, in what the model server logged since `log_start`.
 */
#include "qvx/tools/server_step.h"

#include <qvx/log/logged_request_failure.h>
#include <qvx/log/model_server_log.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace qvx::tools {

void throw_step_failure(const std::string& failure, const std::exception& error, std::uintmax_t log_start,
                        std::string_view mention) {
    if (*error.what() != '\0')
        throw std::runtime_error(failure + ": " + error.what());
    const std::optional<std::string> logged = qvx::log::logged_request_failure(log_start, mention);
    throw std::runtime_error(failure + ": " + logged.value_or(qvx::log::model_server_gave_no_reason()));
}

}  // namespace qvx::tools
