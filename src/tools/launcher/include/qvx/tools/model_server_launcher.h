#pragma once
// The model server of the running program's own folder, started for one piece of work and stopped when
// that work ends, normally or by an exception.

#include <qvx/os/process.h>
#include <qvx/os/shared_file_lock.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qvx::tools {

/// The full path of the running program.
std::filesystem::path executable_path();

/// The folder of the running program. Throws std::runtime_error "Could not determine path to executable."
/// when it cannot be determined.
std::filesystem::path program_directory();

/// How the end of the server is reported when it outlives the stop.
enum class StopReport { on_standard_output, silent };

/// A model server started by start_model_server. Leaving its scope stops the server (see
/// stop_model_server) exactly once; a moved-from object stops nothing. While it lives it holds a share of the
/// lock that the programs using the server hold (`users`), so that none of them stops it under another.
class ModelServerProcess {
  public:
    ModelServerProcess(qvx::os::Process process, StopReport report,
                       std::optional<qvx::os::SharedFileLock> users = std::nullopt);
    ModelServerProcess(ModelServerProcess&&) noexcept = default;
    ModelServerProcess& operator=(ModelServerProcess&&) = delete;
    ModelServerProcess(const ModelServerProcess&) = delete;
    ModelServerProcess& operator=(const ModelServerProcess&) = delete;
    ~ModelServerProcess();

    /// The started process; once it has ended it may be an instance that found another one running.
    qvx::os::Process& process() { return *process_; }
    StopReport report() const { return report_; }

  private:
    friend void stop_model_server(ModelServerProcess& server) noexcept;
    std::optional<qvx::os::Process> process_;
    StopReport report_;
    std::optional<qvx::os::SharedFileLock> users_;
};

/// Starts "quorvex.model.server_<series>_x64" from program_directory() (no search path, no shell) and
/// waits, 10 s at most, until the server's control service is announced. Several programs may do so at once and
/// share one server: each first takes a share of the lock on the file ".quorvex.model.ModelServer.users" beside
/// the server's registry value, waiting 30 s at most while another program stops the server (it then throws
/// std::runtime_error saying so). A server that ends with exit
/// code 0 before that has found an instance already running, which then does the work and is the one
/// stopped at the end. Throws std::runtime_error "Failed to CreateProcess model server." when the program
/// cannot be started, and std::runtime_error naming the exit code when it ends with another code before
/// it is announced, or saying so when it is not announced within 10 s (it is then killed).
ModelServerProcess start_model_server(StopReport report = StopReport::on_standard_output);

/// As start_model_server, with the server program looked for in `folder`.
ModelServerProcess start_model_server(const std::filesystem::path& folder, StopReport report);

/// Waits until the model server announces the service `identifier` of one of its plug-ins, which it does
/// after its control service. Throws std::runtime_error naming the service when the started server has
/// ended with a code other than 0 before that (a server that found another instance ends with 0), or when
/// the service is not announced within 30 s: a client that connects waits for an announcement for ever.
void wait_for_service(ModelServerProcess& server, const std::string& identifier);

/// As above, for a model server process started without start_model_server.
void wait_for_service(qvx::os::Process& server, const std::string& identifier);

/// Leaves the model server running where another program started by start_model_server still uses it, that
/// program stopping it at its end. Otherwise asks the running model server to stop through its control service
/// and waits 10 s at most for the started process, or, where it found another instance, for that instance to
/// end; new programs wait to start a server meanwhile. When it has not ended by then, writes "\nWaitForSingleObject
/// returned: 0x102\n" to standard output (unless the report is silent) and leaves it running. A control service that is
/// not announced within 10 s, or a stop call that fails, is logged. A started server that has already ended with a code
/// other than 0 is not asked; nor is one that ended with 0 while no control service is announced (the instance that
/// served instead has ended too), and neither is waited for. Never throws; a second call does nothing.
void stop_model_server(ModelServerProcess& server) noexcept;

}  // namespace qvx::tools
