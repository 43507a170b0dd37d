#pragma once
// The key by which the application names one of its objects to the property views.
//
// A key holds a value of any copyable type with `<` and `==`. Keys of one type compare with that type's
// operators; keys of different types are unequal and ordered by their types. An empty (default-made) key
// equals another empty key and orders before every key that holds a value.

#include <boost/mpl/vector.hpp>
#include <boost/type_erasure/any.hpp>
#include <boost/type_erasure/any_cast.hpp>
#include <boost/type_erasure/builtin.hpp>
#include <boost/type_erasure/is_empty.hpp>
#include <boost/type_erasure/operators.hpp>
#include <boost/type_erasure/relaxed.hpp>
#include <boost/type_erasure/typeid_of.hpp>
#include <type_traits>
#include <utility>

namespace qvx::properties::detail {

using ObjectKeyConcept = boost::mpl::vector<boost::type_erasure::typeid_<>, boost::type_erasure::copy_constructible<>,
                                            boost::type_erasure::less_than_comparable<>,
                                            boost::type_erasure::equality_comparable<>, boost::type_erasure::relaxed>;

using ErasedKey = boost::type_erasure::any<ObjectKeyConcept>;

}  // namespace qvx::properties::detail

namespace qvx {

class ObjectKey : public properties::detail::ErasedKey {
    using ErasedKey = properties::detail::ErasedKey;

  public:
    ObjectKey() = default;
    template <typename T>
        requires(!std::is_base_of_v<properties::detail::ErasedKey, std::decay_t<T>>)
    ObjectKey(T&& value) : ErasedKey(std::forward<T>(value)) {}  // NOLINT: a key is made from any value

    bool empty() const { return boost::type_erasure::is_empty(erased()); }

    friend bool operator==(const ObjectKey& a, const ObjectKey& b) {
        if (a.empty() || b.empty()) {
            return a.empty() == b.empty();
        }
        // Called by name: as an expression, C++20 also tries the erased operator with its operands swapped,
        // which some compilers report as ambiguous.
        return operator==(a.erased(), b.erased());
    }
    friend bool operator!=(const ObjectKey& a, const ObjectKey& b) { return !(a == b); }
    friend bool operator<(const ObjectKey& a, const ObjectKey& b) {
        if (a.empty() || b.empty()) {
            return a.empty() && !b.empty();
        }
        return a.erased() < b.erased();
    }

  private:
    const ErasedKey& erased() const { return *this; }
};

/// The value a key holds, or null when it holds none or one of another type.
template <typename T>
const T* key_value(const ObjectKey& key) {
    if (key.empty() || boost::type_erasure::typeid_of(key) != typeid(T)) {
        return nullptr;
    }
    return &boost::type_erasure::any_cast<const T&>(static_cast<const properties::detail::ErasedKey&>(key));
}

}  // namespace qvx

namespace qvx::properties {
using qvx::ObjectKey;
}
