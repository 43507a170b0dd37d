#pragma once
// The real model server from the run folder, started for a test, and the sqlite3 program for reading
// back what it wrote.

#include <qvx/os/process.h>
#include <test_files.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cad_services_services.h"

namespace cad_store_test {

/// A model server of the run folder, announced and serving while the object lives; stopped through its
/// control service at the end, unless it was killed.
class ModelServer {
  public:
    /// `environment`: variables set for the server on top of the test's own.
    explicit ModelServer(const std::vector<std::pair<std::string, std::string>>& environment = {});
    ~ModelServer();

    /// Kills the server with SIGKILL and waits until it is gone.
    void kill();

    /// Halts the server with SIGSTOP and waits until every thread of it has stopped: it lives on, holding its ports
    /// and announcements, and answers nothing.
    void halt();

  private:
    qvx::os::Process process_;
    bool killed_ = false;
};

/// True once the model server's log holds an error record (level 3) whose message contains `text`; false
/// when none appears within 10 s. A failed request's reason reaches the client as an empty message and the
/// log alone.
bool server_logged_error(const std::string& text);

/// Opens `file_name` through the project manager and connects to its project service.
quorvex::model::cad::ProjectComm::SyncClient open_project(const std::string& file_name);

/// Opens `file_name` through the project manager only: the identifier of its project service.
std::string open_identifier(const std::string& file_name);

using qvx::testing::fresh_folder;
using qvx::testing::sqlite3_output;

/// A revision on a new sheet, and a material, for adding bars to.
struct Revision {
    std::int32_t revision_id;
    std::int32_t material_id;
};
Revision make_revision(quorvex::model::cad::ProjectComm::SyncClient& project);

/// A rebar of the revision with every column field set and no end treatment.
quorvex::model::cad::Rebar sample_rebar(const Revision& revision, const std::string& mark);

}  // namespace cad_store_test
