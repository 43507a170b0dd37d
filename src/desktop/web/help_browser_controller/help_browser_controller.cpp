#include <qvx/help/help_browser_controller.h>
#include <qvx/help/help_request_json.h>
#include <qvx/os/paths.h>
#include <qvx/os/process.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/exclusive_file.h"
#include "platform/help_window.h"

namespace qvx::help {
namespace {

// How long a running help program may take to accept a message before the sender goes on.
constexpr std::chrono::milliseconds message_time_out{3000};
// A started help program reads its request file within this time; the caller usually destroys the
// controller, and with it the file, right after the call.
constexpr std::chrono::seconds start_wait{2};
// Names tried for a request file before the hand-over gives up.
constexpr int request_name_attempts = 100;

const std::string help_program_name = "qvx_help_browser_" QVX_RELEASE_SERIES_TEXT "_x64";
const std::string request_file_prefix = "qvx_help_browser_";

std::filesystem::path default_help_program() {
    const std::filesystem::path program = qvx::os::executable_path();
    if (program.empty()) {
        throw std::runtime_error("Could not determine path to executable.");
    }
    return program.parent_path() / help_program_name;
}

bool hand_to_running_program(const HelpBrowserRpc& message) {
    const std::optional<pid_t> program =
        platform::deliver_message(help_browser_endpoint(), to_json(message, false), message_time_out);
    if (!program) {
        return false;
    }
    const bool bring_to_front = message.open && message.open->bring_viewer_to_foreground;
    platform::show_window(help_browser_title(), *program, bring_to_front);
    return true;
}

// The request file keeps the line breaks of the help program's home platform.
std::string with_crlf(const std::string& text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (const char character : text) {
        if (character == '\n') {
            result += '\r';
        }
        result += character;
    }
    return result;
}

std::string request_file_name(int attempt) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    std::string name = request_file_prefix + std::to_string(static_cast<unsigned long>(::getpid())) + "_" +
                       std::to_string(static_cast<long long>(milliseconds.count()));
    if (attempt > 0) {
        name += "_" + std::to_string(attempt);
    }
    return name + ".json";
}

// `path` from the caller's current folder, as the help program, which works in a folder of its own, needs it. An
// empty path stays empty, and a relative one stays as it is where the current folder is gone.
std::filesystem::path full_path(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute()) {
        return path;
    }
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full;
}

void start_help_program(const std::filesystem::path& program, const std::filesystem::path& request_file) {
    qvx::os::ProcessOptions options;
    options.working_folder = program.parent_path();
    // The help program outlives the call: a descriptor it kept of the caller's, a pipe the caller's own caller
    // reads above all, would stay open as long as the help is shown.
    options.own_standard_files = true;
    qvx::os::Process process = qvx::os::Process::start({program.string(), "--request", request_file.string()}, options);
    std::this_thread::sleep_for(start_wait);
    qvx::os::leave_running(std::move(process));
}

}  // namespace

std::string help_browser_title() {
    return "Quorvex: Help Browser " QVX_RELEASE_YEAR_TEXT;
}

std::filesystem::path help_browser_endpoint() {
    return qvx::os::private_folder() / help_browser_title();
}

struct HelpBrowserController::Impl {
    std::filesystem::path path_to_help_browser = default_help_program();
    /// The request files this controller created, oldest first.
    std::vector<std::filesystem::path> request_files;

    ~Impl() {
        for (const std::filesystem::path& file : request_files) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    }

    void hand_over(const OpenDocumentRequest& request) {
        try {
            HelpBrowserRpc message;
            message.open = request;
            if (hand_to_running_program(message)) {
                return;
            }
            start_help_program(path_to_help_browser, write_request_file(request));
        } catch (const std::exception&) {
            // Help that cannot be shown is not the caller's failure.
        }
    }

    std::filesystem::path write_request_file(const OpenDocumentRequest& request) {
        const std::string text = with_crlf(to_json(request, true));
        const std::filesystem::path folder = qvx::os::temporary_folder();
        for (int attempt = 0; attempt < request_name_attempts; ++attempt) {
            std::filesystem::path file = folder / request_file_name(attempt);
            if (platform::create_exclusive_file(file, text)) {
                request_files.push_back(file);
                return file;
            }
        }
        throw std::runtime_error("Could not find a free name for a help request file");
    }
};

HelpBrowserController::HelpBrowserController() : impl_(std::make_unique<Impl>()) {}

HelpBrowserController::~HelpBrowserController() = default;
HelpBrowserController::HelpBrowserController(HelpBrowserController&&) noexcept = default;
HelpBrowserController& HelpBrowserController::operator=(HelpBrowserController&&) noexcept = default;

void HelpBrowserController::open(const OpenDocumentRequest& request) {
    impl_->hand_over(request);
}

void HelpBrowserController::open_pdf(const std::filesystem::path& pdf, const std::string& destination,
                                     bool bring_to_front) {
    OpenPdfRequest element;
    element.path_to_pdf = full_path(pdf).string();
    element.destination = destination;
    OpenDocumentRequest request;
    request.open_pdf = element;
    request.bring_viewer_to_foreground = bring_to_front;
    impl_->hand_over(request);
}

void HelpBrowserController::open_url(const std::string& url) {
    OpenUrlRequest element;
    element.url = url;
    OpenDocumentRequest request;
    request.open_url = element;
    impl_->hand_over(request);
}

void HelpBrowserController::close() {
    try {
        HelpBrowserRpc message;
        message.close_app = true;
        hand_to_running_program(message);
    } catch (const std::exception&) {
        // As with every hand-over, a help program that cannot be reached is no failure.
    }
}

void HelpBrowserController::set_path_to_help_browser(const std::filesystem::path& path) {
    // A relative name means a file below the current folder, never one looked up in PATH.
    impl_->path_to_help_browser = full_path(path);
}

}  // namespace qvx::help
