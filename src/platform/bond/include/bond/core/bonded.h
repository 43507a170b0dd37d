#pragma once

#include <utility>

namespace bond {

/// A record field marked `bonded` in the schema. On the wire it is the record itself; the runtime
/// schema marks its type as bonded.
template <typename T>
class bonded {
  public:
    bonded() = default;
    explicit bonded(T value) : value_(std::move(value)) {}

    const T& value() const { return value_; }
    T& value() { return value_; }

    friend bool operator==(const bonded&, const bonded&) = default;

  private:
    T value_{};
};

}  // namespace bond
