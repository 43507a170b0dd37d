#pragma once

#include <optional>
#include <utility>

#include "bond/core/exception.h"

namespace bond {

/// The value of a field whose default is "nothing": a value, or nothing at all. A field holding
/// nothing is not written; one holding a value is written whatever the value.
template <typename T>
class maybe {
  public:
    maybe() = default;
    maybe(const T& value) : value_(value) {}
    maybe(T&& value) : value_(std::move(value)) {}

    maybe& operator=(const T& value) {
        value_ = value;
        return *this;
    }
    maybe& operator=(T&& value) {
        value_ = std::move(value);
        return *this;
    }

    bool is_nothing() const { return !value_.has_value(); }
    void set_nothing() { value_.reset(); }

    /// The value; throws CoreException "Field value is 'nothing'" when it holds none.
    const T& value() const {
        check();
        return *value_;
    }
    T& value() {
        check();
        return *value_;
    }

    /// The value, made by default construction when the field holds nothing.
    T& set_value() {
        if (!value_) {
            value_.emplace();
        }
        return *value_;
    }

    friend bool operator==(const maybe&, const maybe&) = default;

  private:
    void check() const {
        if (!value_) {
            throw CoreException("Field value is 'nothing'");
        }
    }

    std::optional<T> value_;
};

}  // namespace bond
