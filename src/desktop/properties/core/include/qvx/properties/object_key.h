#pragma once
// The key by which the application names one of its objects to the property views.
//
// A key holds a value of any copyable type with `<` and `==`. Keys of one type compare with that type's
// operators; keys of different types are unequal and ordered by their types. An empty (default-made) key
// equals another empty key and orders before every key that holds a value.
//
// Keys are copied into every set, map and change record that names an object, so a copy never allocates: a
// small value that copies byte for byte (an id, a handle) is held in the key itself, any other value once,
// shared by the copies. A held value never changes, so sharing it is not seen.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

namespace qvx::properties::detail {

/// What a key does with the value it holds, one table for each type of value.
struct KeyOperations {
    const std::type_info& type;
    bool (*less)(const void* a, const void* b);
    bool (*equal)(const void* a, const void* b);
};

template <typename T>
inline constexpr KeyOperations key_operations{
    typeid(T),
    [](const void* a, const void* b) { return *static_cast<const T*>(a) < *static_cast<const T*>(b); },
    [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); },
};

/// Room for a value held in the key itself.
struct InlineValue {
    alignas(8) std::byte bytes[16]{};
};

template <typename T>
inline constexpr bool held_inline = std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(InlineValue) &&
                                    alignof(T) <= alignof(InlineValue);

}  // namespace qvx::properties::detail

namespace qvx {

class ObjectKey {
  public:
    ObjectKey() = default;
    template <typename T>
    requires(!std::is_same_v<std::decay_t<T>, ObjectKey>) ObjectKey(T&& value)  // NOLINT: a key is made from any value
        : operations_(&properties::detail::key_operations<std::decay_t<T>>) {
        using Value = std::decay_t<T>;
        if constexpr (properties::detail::held_inline<Value>) {
            auto& held = value_.template emplace<properties::detail::InlineValue>();
            ::new (static_cast<void*>(held.bytes)) Value(std::forward<T>(value));
        } else {
            value_ = std::shared_ptr<const void>(std::make_shared<const Value>(std::forward<T>(value)));
        }
    }

    bool empty() const { return operations_ == nullptr; }

    friend bool operator==(const ObjectKey& a, const ObjectKey& b) {
        if (a.empty() || b.empty()) {
            return a.empty() == b.empty();
        }
        return a.same_type(b) && a.operations_->equal(a.address(), b.address());
    }
    friend bool operator!=(const ObjectKey& a, const ObjectKey& b) { return !(a == b); }
    friend bool operator<(const ObjectKey& a, const ObjectKey& b) {
        if (a.empty() || b.empty()) {
            return a.empty() && !b.empty();
        }
        if (!a.same_type(b)) {
            return a.operations_->type.before(b.operations_->type);
        }
        return a.operations_->less(a.address(), b.address());
    }

    /// The held value, or null when the key holds none or one of another type.
    template <typename T>
    const T* value() const {
        if (empty() || operations_->type != typeid(T)) {
            return nullptr;
        }
        return static_cast<const T*>(address());
    }

  private:
    // Libraries may each have their own table for one type, so types are told apart by their type_info.
    bool same_type(const ObjectKey& other) const {
        return operations_ == other.operations_ || operations_->type == other.operations_->type;
    }

    const void* address() const {
        if (const auto* held = std::get_if<properties::detail::InlineValue>(&value_)) {
            return held->bytes;
        }
        return std::get<std::shared_ptr<const void>>(value_).get();
    }

    const properties::detail::KeyOperations* operations_ = nullptr;  ///< null for an empty key
    std::variant<properties::detail::InlineValue, std::shared_ptr<const void>> value_;
};

/// The value a key holds, or null when it holds none or one of another type.
template <typename T>
const T* key_value(const ObjectKey& key) {
    return key.value<T>();
}

}  // namespace qvx

namespace qvx::properties {
using qvx::ObjectKey;
}
