// quorvex.qdb_to_model: copies a QDB result database into an FEA project through the model server.
// Exit codes: 0 copied, 1 no QDB at the given path, 2 any other failure.

#include <qvx/environment/environment.h>
#include <qvx/log/log.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "command_line.h"
#include "copy_driver.h"
#include "paths.h"
#include "start_up.h"

namespace {

constexpr int exit_copied = 0;
constexpr int exit_no_qdb = 1;
constexpr int exit_failed = 2;

// Every return in main goes through here, so the log is stopped on success and failure alike.
int finish(int code) {
    qvx::log::stop();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    qvx::log::enable_console_output(qvx::log::severity_level(1));
    try {
        const qdb_to_model::ConverterOptions options =
            qdb_to_model::parse_command_line(std::vector<std::string>(argv, argv + argc));
        // Comes before the path check, since with --help the other fields are left at their
        // defaults.
        if (options.help) {
            std::cout << qdb_to_model::option_description() << std::endl;
            return finish(exit_copied);
        }
        // An explicit -i "" satisfies the parser's required check, so the empty path is caught
        // here.
        if (options.qdb_path.empty()) {
            throw std::runtime_error("Missing argument QDB filename");
        }
        qdb_to_model::init_core_library();
        qdb_to_model::load_file_engine(qvx::app::executable_directory());
        const std::filesystem::path qdb = qdb_to_model::absolute_from_current(options.qdb_path);
        std::error_code unknown;
        // The error_code overload does not throw, so a path that cannot be examined ends with code
        // 1 like a missing one, not with 2 through the handler below.
        const auto status = std::filesystem::status(qdb, unknown);
        if (unknown || status.type() == std::filesystem::file_type::not_found) {
            QVX_LOG(3) << "qdbase file not found !";
            std::cerr << "ERROR: qdbase file not found!" << std::endl;
            return finish(exit_no_qdb);
        }
        // The steps field keeps its default, steps::all; no option narrows it.
        qdb_to_model::CopyRequest request;
        request.qdb_path = qdb.string();
        // With /data/a.qdb and no --output this gives /data/a.quorvex_db.
        const std::filesystem::path project = qdb_to_model::project_path(qdb, options.output_path);
        // Has to precede copy_qdb, which opens the project and, unless joining, empties it.
        qdb_to_model::refuse_project_in_qdb(qdb, project);
        request.project_path = project.string();
        request.verbose = options.verbose;
        request.join = options.join;
        qdb_to_model::copy_qdb(quorvex::model::IFeaAgent::Instance(), request, std::cout);
        return finish(exit_copied);
    } catch (const std::exception& error) {
        const std::string reason = quorvex::model::failure_reason(error);
        QVX_LOG(3) << "exception: " << reason;
        std::cerr << "ERROR: " << reason << "\n";
        return finish(exit_failed);
    }
}
