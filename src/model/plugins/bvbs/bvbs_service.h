#pragma once
// The BVBS export service.

#include "bvbs_services.h"

namespace quorvex::model::cad {

/// Serves "quorvex.model.cad.Bvbs": `create` writes the BVBS file of one sheet of an open CAD project.
/// Requests share nothing; each reads the project through clients of its own.
class Bvbs_Service_Impl : public BvbsComm::SyncService {
  public:
    Bvbs_Service_Impl();
    ~Bvbs_Service_Impl() override;

    /// Writes the file that the request's parameter "output" names. A failure (a project that is not
    /// open, a record that cannot be written, no "output", a file that cannot be written) is thrown and
    /// leaves an existing file as it was; the client is answered with its text.
    void create(CreateBvbs request) override;
};

}  // namespace quorvex::model::cad
