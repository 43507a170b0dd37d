#pragma once
// The message of a failure, for tests that compare it with the system's text.

#include <functional>
#include <stdexcept>
#include <string>

namespace quorvex::model::cad::test {

/// The message of the `Exception` that `action` throws; "(nothing thrown)" when it throws nothing.
template <typename Exception = std::runtime_error>
std::string failure_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

}  // namespace quorvex::model::cad::test
