#pragma once
// Shows help content (a PDF at a destination, an address, a manual page) in the suite's help program.
//
// The controller shows nothing itself. When a help program is running, it hands the request to it as one
// message (the compact JSON of a HelpBrowserRpc) over the program's socket, help_browser_endpoint(); the
// program's window is then restored, and brought to the front when the request asks for it. Otherwise it
// writes the request as indented JSON to a new file in the temporary folder and starts the help program
// with "--request" and the file's path. See docs/help-requests.md.
//
// Failures of a hand-over are not reported: help that cannot be shown must not stop the caller's work.

#include <qvx/help/help_requests.h>

#include <filesystem>
#include <memory>
#include <string>

namespace qvx::help {

/// The title of the help program's main window: "Quorvex: Help Browser " and the release year.
std::string help_browser_title();

/// The socket on which a running help program takes messages: the window title, in the user's private
/// folder. One connection carries one message; the sender closes its side to end it and waits for the
/// program to close the connection once it has taken the message.
std::filesystem::path help_browser_endpoint();

class HelpBrowserController {
  public:
    /// Expects the help program, "qvx_help_browser_" + release series + "_x64", in the running program's
    /// folder. Throws std::runtime_error "Could not determine path to executable." when that folder is
    /// unknown.
    HelpBrowserController();
    /// Deletes the request files this controller has written.
    ~HelpBrowserController();

    HelpBrowserController(const HelpBrowserController&) = delete;
    HelpBrowserController& operator=(const HelpBrowserController&) = delete;
    /// A moved-from controller may only be destroyed or assigned to.
    HelpBrowserController(HelpBrowserController&&) noexcept;
    HelpBrowserController& operator=(HelpBrowserController&&) noexcept;

    /// Hands over the request as the caller built it.
    void open(const OpenDocumentRequest& request);

    /// Shows the PDF at `destination` (passed on unchanged, UTF-8), in English.
    void open_pdf(const std::filesystem::path& pdf, const std::string& destination, bool bring_to_front);

    /// Shows the address (passed on unchanged, UTF-8), in English, in front.
    void open_url(const std::string& url);

    /// Asks a running help program to close; never starts one.
    void close();

    /// Replaces the help program's path. The path is not tested: a missing program only fails to start.
    void set_path_to_help_browser(const std::filesystem::path& path);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qvx::help
