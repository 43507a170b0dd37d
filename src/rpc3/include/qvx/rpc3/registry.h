#pragma once
// The per-user service registry: one value for each running service, named by its identifier, holding
// where it listens (the compact Simple JSON of a ServiceReg, such as
// {"protocol":"epoxy","addr":"127.0.0.1","port":25001}).
//
// A service holds a lock on a file beside its value for as long as it serves, so a value whose service
// has ended without removing it (a crash, a killed process) reads as absent. The lock file holds the token of the
// serving process.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace qvx::rpc3 {

/// The registry key of the services.
inline constexpr std::string_view registry_key = "Software/Quorvex/RPC3/Registry";

/// The text of the value named `identifier`; "" when there is none or its service no longer runs.
/// Never throws.
std::string registry_read_string(std::string_view identifier);

/// The token of the server process announcing `identifier`, which its lock file holds: a random text of each
/// process that serves, so that a client can tell an instance of a later server under an identifier it was given by
/// an earlier one. "" where nothing runs under `identifier`, or its service wrote no token. Never throws.
std::string registry_read_instance_token(std::string_view identifier);

/// The lock file that a running service holds beside its value.
std::filesystem::path registry_lock_path(std::string_view identifier);

/// Makes the private folders that the value of `identifier` and its lock live in, where they are missing. Throws,
/// naming the folder, where one cannot be made, where the last takes no file of this user's, or where the lock's
/// full name is longer than the system takes; and naming the entry, where the value, its lock or the lock services
/// take to announce themselves one at a time is there as a folder, the value as no regular file, or a lock may not
/// be read:
/// then no service can announce itself under `identifier`.
void make_registry_folders(std::string_view identifier);

/// A service's registry value, held while the object lives.
class RegistryEntry {
  public:
    /// Writes `text` as the value and then takes the lock beside it. Throws std::runtime_error when
    /// another running service holds the identifier, std::system_error when the registry cannot be
    /// written; nothing is left behind then.
    RegistryEntry(std::string identifier, std::string text);

    /// Deletes the value, if it still holds this entry's text, and the lock file. Never throws.
    ~RegistryEntry();

    RegistryEntry(const RegistryEntry&) = delete;
    RegistryEntry& operator=(const RegistryEntry&) = delete;

  private:
    struct Lock;
    /// Deletes the value if it still holds this entry's text, so that a newer service's value stays.
    void remove_own_value() noexcept;
    std::string identifier_;
    std::string text_;
    std::unique_ptr<Lock> lock_;
};

}  // namespace qvx::rpc3
