#pragma once

#include <stdexcept>
#include <string>

namespace bond {

/// Every error of the serialisation library.
class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Data that breaks a rule of the formats or of the generated records: a UUID of the wrong length,
/// reading a field that holds "nothing", a wire type that no reader knows, nesting too deep.
class CoreException : public Exception {
  public:
    using Exception::Exception;
};

/// Input that ends before the value being read: "Read out of bounds: N bytes requested, offset: O, length: L".
class StreamException : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace bond
