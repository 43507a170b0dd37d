/*
 * Places the model server's log in the temporary folder under a name that carries the release
 * series, and words the message for a failure without a reason according to whose entry stands at
 * that path.
 */
#include "qvx/log/model_server_log.h"

#include <qvx/os/paths.h>
#include <qvx/os/shared_folder_file.h>

namespace qvx::log {

std::filesystem::path model_server_log() {
    return qvx::os::temporary_folder() / ("quorvex.model.server_" QVX_RELEASE_SERIES_TEXT "_x64.log");
}

std::string model_server_gave_no_reason() {
    const std::filesystem::path log = model_server_log();
    if (qvx::os::is_another_users_entry(log))
        return "the model server gave no reason; its log is a file beside " + log.string() +
               ", which is another user's";
    return "the model server gave no reason; its log " + log.string() + " holds it";
}

}  // namespace qvx::log
