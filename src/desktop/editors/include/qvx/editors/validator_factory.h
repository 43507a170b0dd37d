#pragma once

// Validators built from descriptions: a registry of builders keyed by value type and kind name, and the
// registry filled with this library's validators.

#include <qvx/editors/text_validators.h>
#include <qvx/editors/validator.h>
#include <qvx/property_tree/ptree.h>

#include <boost/functional/hash.hpp>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qvx::qt {

/// What a validator is registered under: the type of the value it produces and a kind name ("" is the
/// default kind of the type).
using ValidatorKey = std::pair<std::type_index, std::string>;

/// The hash of a key: the type's hash code combined with the name's hash.
struct ValidatorKeyHash {
    std::size_t operator()(const ValidatorKey& key) const {
        std::size_t seed = 0;
        boost::hash_combine(seed, key.first.hash_code());
        boost::hash_combine(seed, key.second);
        return seed;
    }
};

/// A registry of validator builders. A builder is called with the description and the factory that
/// `create` was called on, so that copies of a factory never reach back into the one they were copied from.
template <class Key, class Arg, class Hash = std::hash<Key>>
class ValidatorFactory {
  public:
    using Builder = std::function<std::unique_ptr<IValidator>(const Arg&)>;
    using FactoryBuilder = std::function<std::unique_ptr<IValidator>(const ValidatorFactory&, const Arg&)>;

    /// Registers the builder. Throws std::logic_error "duplicate key", and changes nothing, for a key that
    /// is registered already.
    void add(const Key& key, Builder builder) {
        addWithFactory(key, [builder = std::move(builder)](const ValidatorFactory&, const Arg& arg) {
            return builder(arg);
        });
    }

    /// The same for a builder that builds further validators through the factory it is called on.
    void addWithFactory(const Key& key, FactoryBuilder builder) {
        if (!m_builders.emplace(key, std::move(builder)).second) {
            throw std::logic_error("duplicate key");
        }
    }

    /// What the key's builder makes of the description, which may be nothing. Throws std::out_of_range
    /// "invalid unordered_map<K, T> key" for a key without builder; what the builder throws (a description
    /// key of the wrong type: boost::bad_any_cast) passes through.
    std::unique_ptr<IValidator> create(const Key& key, const Arg& description) const {
        const auto builder = m_builders.find(key);
        if (builder == m_builders.end()) {
            throw std::out_of_range("invalid unordered_map<K, T> key");
        }
        return builder->second(*this, description);
    }

    bool exists(const Key& key) const { return m_builders.count(key) != 0; }

  private:
    std::unordered_map<Key, FactoryBuilder, Hash> m_builders;
};

/// The registry of this library's validators, by value type and kind, built from description trees:
///
/// | type | kind | validator | description keys |
/// |---|---|---|---|
/// | std::string | "" | text of "max_length" characters (default 2147483647), as UTF-8 | "max_length" int |
/// | int, unsigned int, unsigned short | "" | integers of the type's range, empty as 0 | "optional" bool, "minimum", "maximum" of the type |
/// | double | "" | doubles, 3 decimals, the finite range | "precision" int, "optional" bool, "minimum", "maximum" double |
/// | std::string | "color" | "#" and six hexadecimal digits, as UTF-8 | |
/// | NamedValueList | "" | a choice of the entries | "entries" NamedValueList, "is_equal" AnyEqualFn, both required |
/// | bool | "" | the translated "Yes" (true) and "No" (false) | |
/// | ChainedValidator | "" | a chain of the kinds listed, each built from the same description | "chained_validators" std::vector<ValidatorKey> |
///
/// "optional" true makes an empty text no value. A key of another type than listed makes `create` throw
/// boost::bad_any_cast; a named list without entries or comparison gives no validator after an assertion.
class DefaultValidatorFactory : public ValidatorFactory<ValidatorKey, property_tree::ptree, ValidatorKeyHash> {
  public:
    DefaultValidatorFactory();

    /// Registers a builder under (typeid(T), name).
    template <class T>
    void add(std::string name, Builder builder) {
        ValidatorFactory::add({typeid(T), std::move(name)}, std::move(builder));
    }
    using ValidatorFactory::add;
};

/// The comparison of the yes/no choice: two empty values are equal, two bools when they are equal, and
/// nothing else.
bool yesNoEqual(const boost::any& a, const boost::any& b);

/// The yes/no choice: the translated "Yes" with true and "No" with false, in the language active when it was
/// first asked for.
const NamedValueList& yesNoList();

}  // namespace qvx::qt
