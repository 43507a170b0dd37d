#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "bond/core/exception.h"

namespace bond {

namespace detail {
// Numbers and texts are held in place; records and containers on the heap, which lets a record
// hold a nullable of its own type.
template <typename T>
constexpr bool nullable_in_place =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, std::u16string>;
}  // namespace detail

/// A value of T or null. Copies are deep. On the wire a list of zero or one item.
template <typename T>
class nullable {
  public:
    nullable() = default;
    nullable(std::nullptr_t) {}
    nullable(const T& value) { emplace(value); }
    nullable(T&& value) { emplace(std::move(value)); }
    nullable(const nullable& other) { *this = other; }
    nullable(nullable&&) noexcept = default;
    ~nullable() = default;

    nullable& operator=(const nullable& other) {
        if (this != &other) {
            if (other.has_value()) {
                emplace(*other);
            } else {
                reset();
            }
        }
        return *this;
    }
    nullable& operator=(nullable&&) noexcept = default;
    nullable& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    nullable& operator=(const T& value) {
        emplace(value);
        return *this;
    }
    nullable& operator=(T&& value) {
        emplace(std::move(value));
        return *this;
    }

    bool has_value() const { return static_cast<bool>(storage_); }
    explicit operator bool() const { return has_value(); }

    /// The value; throws CoreException "Value is null" when there is none.
    T& value() {
        check();
        return *storage_;
    }
    const T& value() const {
        check();
        return *storage_;
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    /// The value, made by default construction when there is none.
    T& set() {
        if (!has_value()) {
            emplace();
        }
        return *storage_;
    }

    template <typename... Args>
    T& emplace(Args&&... args) {
        if constexpr (detail::nullable_in_place<T>) {
            storage_.emplace(std::forward<Args>(args)...);
        } else {
            storage_ = std::make_unique<T>(std::forward<Args>(args)...);
        }
        return *storage_;
    }

    void reset() { storage_.reset(); }

    friend bool operator==(const nullable& a, const nullable& b) {
        if (a.has_value() != b.has_value()) {
            return false;
        }
        return !a.has_value() || *a.storage_ == *b.storage_;
    }

  private:
    void check() const {
        if (!has_value()) {
            throw CoreException("Value is null");
        }
    }

    std::conditional_t<detail::nullable_in_place<T>, std::optional<T>, std::unique_ptr<T>> storage_;
};

}  // namespace bond
