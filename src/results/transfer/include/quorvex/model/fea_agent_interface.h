#pragma once
// The FEA agent: copies the contents of a QDB result database into an FEA project held by the FEA project
// store of the running model server.
//
// Every operation talks to the store through clients that wait for the server without a time-out, so the
// model server must run. The copies report failures on standard error ("ERROR: " and the reason) and answer
// false or 0; attach_qdb and clear let the exception of a failing store through.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvex::model {

/// The reason of a failure for an "ERROR: " line: the exception's text or, for a call that failed on the model
/// server, which answers without a reason, the reason the server logged past `log_start` bytes of its log for a
/// request whose record holds `mention` (qvx::log::logged_request_failure), else where the server keeps it.
/// Without `log_start` the log is not read.
std::string failure_reason(const std::exception& error, std::optional<std::uintmax_t> log_start = std::nullopt,
                           std::string_view mention = {});

/// Selects QDB numbers (materials, load cases); an empty filter takes every number.
using NumberFilter = std::function<bool(int)>;

struct IFeaAgent {
    IFeaAgent() = default;
    IFeaAgent(const IFeaAgent&) {}
    virtual ~IFeaAgent() = default;
    IFeaAgent& operator=(const IFeaAgent&) { return *this; }

    /// The one agent of the process, made on the first call (safe from several threads) and kept to the end.
    static IFeaAgent& Instance();

    /// Opens or creates the project file at `path` through the project manager, a relative `path` taken from the
    /// current folder. The QDB stays attached.
    virtual bool open_project(const std::string& path) = 0;
    /// Attaches the QDB file at `path` and reads the number offsets that keep new load cases, nodes, beams
    /// and quads clear of the project's own. False when the file cannot be opened or read (SQLite's quick
    /// check finds it damaged; an ERROR line names the damage; nothing is attached then) or no project is open.
    virtual bool attach_qdb(const std::string& path) = 0;
    /// Drops and re-creates every table of the open project; the offsets go back to 0. False where no project is
    /// open or the store fails it, after an ERROR line with the reason the server gave or logged for this project.
    virtual bool clear() = 0;
    /// Adds a design case; its id, or 0 on failure.
    virtual int add_designcase(const std::string& name, const std::string& creator) = 0;
    virtual bool copy_access_infos() = 0;
    /// Materials whose number `filter` takes; a material the project already has (same family, class and
    /// name) is not added again.
    virtual bool copy_materials(NumberFilter filter) = 0;
    virtual bool copy_cross_sections() = 0;
    virtual bool copy_elements() = 0;
    virtual bool copy_finite_elements() = 0;
    /// Load cases whose number `filter` takes, under the design case `designcase`.
    virtual bool copy_loadcase_infos(NumberFilter filter, int designcase) = 0;
    virtual bool copy_node_results(NumberFilter filter) = 0;
    virtual bool copy_beam_results(NumberFilter filter) = 0;
    virtual bool copy_beam_reinf_results(NumberFilter filter) = 0;
    /// Sends the agent's progress lines to `stream` (kept, not owned).
    virtual void set_verbose(std::ostream* stream) = 0;
};

}  // namespace quorvex::model
