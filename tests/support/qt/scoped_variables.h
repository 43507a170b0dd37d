#pragma once
// Environment variables set for the time of a test.

#include <QByteArray>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace qvx::testing {

/// Sets each variable to its value, or unsets it for a null value, and restores every one as it was, set or
/// unset, when the object goes.
class ScopedVariables {
  public:
    ScopedVariables(std::initializer_list<std::pair<const char*, const char*>> variables) {
        for (const auto& [name, value] : variables) {
            kept_.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
            set(name, value);
        }
    }
    ~ScopedVariables() {
        for (const auto& [name, value] : kept_)
            set(name, value ? value->constData() : nullptr);
    }
    ScopedVariables(const ScopedVariables&) = delete;
    ScopedVariables& operator=(const ScopedVariables&) = delete;

  private:
    static void set(const char* name, const char* value) {
        if (value != nullptr)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    std::vector<std::pair<const char*, std::optional<QByteArray>>> kept_;
};

}  // namespace qvx::testing
