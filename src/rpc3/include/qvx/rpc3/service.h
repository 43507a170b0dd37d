#pragma once
// The identity of a service object, and the ports the services of a process listen on.

#include <string>

namespace qvx::rpc3 {

/// A service object's identifier: the name under which it is announced in the service registry, such as
/// "quorvex.model.ModelServer" or "quorvex.model.cad.Project:0". The base of every generated SyncService.
class Service {
  public:
    Service(const Service&) = default;
    Service& operator=(const Service&) = default;
    virtual ~Service() = default;

    const std::string& id() const { return id_; }

  protected:
    explicit Service(const std::string& identifier) : id_(identifier) {}

  private:
    std::string id_;
};

/// The next port for a service of this process: 25001 at the first call, then 25002, 25003 and so on,
/// from one counter that every module of the process shares. Safe to call from any thread. The port is
/// not checked; registration takes the next one while a port is in use.
unsigned short next_port();

}  // namespace qvx::rpc3
