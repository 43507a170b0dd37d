#pragma once
// The process-wide context of the 3D kit.

#include <memory>

namespace qvx::gs::v2 {

/// The 3D kit's context for the whole process. It must exist before the first graphics widget is made and for
/// as long as kit objects are in use. A process makes one in its whole life: a second `create`, also after
/// the first context is gone, throws `std::runtime_error` "There can be only one!". Call it from the main
/// thread.
class GlobalContext {
  public:
    static std::shared_ptr<GlobalContext> create();

    GlobalContext(const GlobalContext&) = delete;
    GlobalContext& operator=(const GlobalContext&) = delete;
    ~GlobalContext();

  private:
    GlobalContext();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qvx::gs::v2
