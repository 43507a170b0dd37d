/*
 * Drives one copy as a fixed sequence of calls on the FEA agent, with run_step putting log lines
 * and optional timing around the copying ones. The agent reports failure by returning false; the
 * wrapper chosen for a step decides whether that is only printed to standard error or ends the
 * copy with an exception. Opening, attaching and emptying come first. The bits of request.steps
 * then select some of the later steps, while materials, cross sections and elements run
 * regardless.
 */
#include "copy_driver.h"

#include <qvx/log/log.h>

#include <functional>
#include <iostream>
#include <stdexcept>

#include "progress_scope.h"

namespace qdb_to_model {

namespace {

/// One logged and timed step: "copying: <what>", the scope "<scope>", the step, "copying: done.".
bool run_step(const std::string& what, const std::string& scope, const CopyRequest& request, std::ostream& out,
              const std::function<bool()>& step) {
    QVX_LOG(0) << "copying: " << what;
    bool done = false;
    {
        // The block ends the scope before the log says done. If the step throws, the end line is
        // still printed but the done line is not.
        const ProgressScope timing(scope, request.verbose, out);
        done = step();
    }
    QVX_LOG(0) << "copying: done.";
    return done;
}

// Covers just a step that returns false; an exception from the step still ends the copy.
void run_optional_step(const std::string& what, const std::string& scope, const std::string& failure,
                       const CopyRequest& request, std::ostream& out, const std::function<bool()>& step) {
    if (!run_step(what, scope, request, out, step)) {
        std::cerr << "ERROR: " << failure << std::endl;
    }
}

void run_essential_step(const std::string& what, const std::string& scope, const std::string& failure,
                        const CopyRequest& request, std::ostream& out, const std::function<bool()>& step) {
    if (!run_step(what, scope, request, out, step)) {
        throw std::runtime_error(failure);
    }
}

void copy_loadcases_and_results(quorvex::model::IFeaAgent& agent, const CopyRequest& request, std::ostream& out) {
    // The && chain stops at the first failure: when node results fail, neither beam step is
    // started, and the one message below stands for all four.
    const bool copied =
        run_step("load case infos", "copying load case infos", request, out,
                 [&] { return agent.copy_loadcase_infos({}, 0); }) &&
        run_step("node results", "copying node results", request, out, [&] { return agent.copy_node_results({}); }) &&
        run_step("beam results", "copying beam results", request, out, [&] { return agent.copy_beam_results({}); }) &&
        run_step("reinforcement result of beams", "copying reinforcement result of beams", request, out,
                 [&] { return agent.copy_beam_reinf_results({}); });
    if (!copied) {
        throw std::runtime_error("Could not add finite element results");
    }
}

}  // namespace

void copy_qdb(quorvex::model::IFeaAgent& agent, const CopyRequest& request, std::ostream& out) {
    QVX_LOG(0) << "open: " << request.qdb_path;
    // Lives until the function is left, so with verbose set its end line follows a failure too.
    const ProgressScope whole("Copy QDB " + request.qdb_path + "\nto Quorvex Database " + request.project_path,
                              request.verbose, out);
    if (!agent.open_project(request.project_path)) {
        throw std::runtime_error("Could not access database: " + request.project_path);
    }
    // Happens whatever request.verbose says; that flag governs only the timing lines.
    agent.set_verbose(&out);
    // The QDB first: a file that cannot be opened must not cost the project its contents.
    if (!agent.attach_qdb(request.qdb_path)) {
        throw std::runtime_error("Could not open database: " + request.qdb_path);
    }
    // When joining, the short-circuit keeps clear() from being called at all.
    if (!request.join && !agent.clear()) {
        throw std::runtime_error("Could not create an empty database: " + request.project_path);
    }
    // The default steps value 15 has this bit set (15 & 8 = 8), whereas 6 would give 0 and skip
    // the step.
    if (!request.join && (request.steps & steps::access_infos)) {
        run_optional_step("access infos", "copying access infos", "Could not add access infos", request, out,
                          [&] { return agent.copy_access_infos(); });
    }
    run_optional_step("materials", "copying materials", "Could not add materials", request, out,
                      [&] { return agent.copy_materials({}); });
    run_optional_step("cross sections", "copying cross sections", "Could not add cross section", request, out,
                      [&] { return agent.copy_cross_sections(); });
    run_essential_step("elements", "copying elements", "Could not add elements", request, out,
                       [&] { return agent.copy_elements(); });
    if (request.steps & steps::finite_elements) {
        run_essential_step("finite elements", "finite elements", "Could not add finite elements", request, out,
                           [&] { return agent.copy_finite_elements(); });
    } else {
        // A deselected step still leaves both log lines, but makes no agent call and prints no
        // timing.
        QVX_LOG(0) << "copying: finite elements";
        QVX_LOG(0) << "copying: done.";
    }
    if (request.steps & steps::loadcases_and_results) {
        copy_loadcases_and_results(agent, request, out);
    }
}

}  // namespace qdb_to_model
