#pragma once
// The real model server from the run folder, started for a test, and the sqlite3 program for reading
// back and writing behind the service's back.

#include <qvx/os/process.h>
#include <test_files.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fea_services_services.h"

namespace fea_store_test {

/// A model server of the run folder, announced and serving while the object lives; stopped through its
/// control service at the end.
class ModelServer {
  public:
    /// `environment`: variables set for the server on top of the test's own.
    explicit ModelServer(const std::vector<std::pair<std::string, std::string>>& environment = {});
    /// Stops the server, unless stop() did.
    ~ModelServer();

    /// Stops the server through its control service and waits until it has ended.
    void stop();

    /// Kills the server with SIGKILL and waits until it is gone.
    void kill();

  private:
    qvx::os::Process process_;
    bool stopped_ = false;
};

/// True once the model server's log holds a record whose message contains `text`; false when none appears
/// within 10 s.
bool server_logged(const std::string& text);

/// The messages of the server's log records so far that contain `text`, in order; wait with server_logged()
/// for the last of them first.
std::vector<std::string> server_log(const std::string& text);

/// Opens `file_name` through the FEA project manager and answers the project's identifier.
std::string open_identifier(const std::string& file_name);

/// Opens `file_name` through the FEA project manager and connects to its project service.
quorvex::model::fea::ProjectComm::SyncClient open_project(const std::string& file_name);

// What a nullable text holds, or "null".
inline std::string text_of(const bond::nullable<std::string>& text) {
    return text.has_value() ? *text : "null";
}

using Bytes = std::vector<std::uint8_t>;

/// The fields of a marshalled request without its protocol header and its closing BT_STOP.
template <typename Request>
Bytes fields_of(const Request& request) {
    const bond::blob bytes = bond::marshal(request);
    return {bytes.span().begin() + 4, bytes.span().end() - 1};
}

/// A Compact Binary request of the fields of `parts`, one after another: lists in an order of one's own, or
/// one list twice.
inline Bytes request_of(const std::vector<Bytes>& parts) {
    Bytes bytes = {0x43, 0x42, 0x01, 0x00};
    for (const Bytes& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    bytes.push_back(bond::BT_STOP);
    return bytes;
}

/// Whether the project service `identifier` fails `method` called with the bytes `request`.
bool call_fails(const std::string& identifier, const std::string& method, const Bytes& request);

using qvx::testing::fresh_folder;
using qvx::testing::sqlite3_output;

}  // namespace fea_store_test
