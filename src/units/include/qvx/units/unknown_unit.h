#pragma once

// The exception for a unit text that is not recognised.

#include <stdexcept>
#include <string>

namespace qvx {

/// The base of the suite's own exceptions: a message, returned by `what()`.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

  private:
    std::string m_message;
};

}  // namespace qvx

namespace qvx::units {

/// Thrown with the unit text that was not recognised as its message.
class UnknownUnit : public qvx::Exception {
  public:
    using qvx::Exception::Exception;
};

}  // namespace qvx::units
