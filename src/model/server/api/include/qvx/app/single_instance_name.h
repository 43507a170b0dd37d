#pragma once
// The name of the mutex that a running model server holds, one server a user: "quorvex.model_server." and the
// release year. Programs that start and stop the server look at it to tell when a server has ended.

#include <string>

namespace qvx::app {

inline std::string model_server_mutex_name() {
    return "quorvex.model_server." QVX_RELEASE_YEAR_TEXT;
}

}  // namespace qvx::app
