#include "qvx/editors/validator_factory.h"

#include <QObject>

#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

#include "qvx/editors/composite_validators.h"
#include "qvx/editors/integer_validator.h"
#include "qvx/editors/numeric_validators.h"
#include "support/assertion.h"
#include "support/description_keys.h"

namespace qvx::qt {
namespace {

using property_tree::ptree;
using detail::read_key;

constexpr int kDefaultMaxLength = INT_MAX;
constexpr std::size_t kColorLength = 7;
constexpr const wchar_t* kColorPattern = L"#[0-9a-fA-F]{6}";

std::unique_ptr<IValidator> text_validator(const ptree& description) {
    const int maxLength = read_key<int>(description, "max_length").value_or(kDefaultMaxLength);
    // A negative length widens with its sign to a limit no text reaches.
    auto validator = std::make_unique<StringEditValidator>(static_cast<std::size_t>(static_cast<long long>(maxLength)));
    validator->setStorageType(StringEditValidator::Utf8String);
    return validator;
}

std::unique_ptr<IValidator> color_validator(const ptree&) {
    auto validator = std::make_unique<StringEditValidator>(kColorLength);
    validator->setAllowedRegex(kColorPattern);
    validator->setStorageType(StringEditValidator::Utf8String);
    return validator;
}

template <class T>
std::unique_ptr<IValidator> integer_validator(const ptree& description) {
    auto validator = std::make_unique<IntegerValidator<T>>(std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), true);
    if (read_key<bool>(description, "optional").value_or(false)) {
        validator->setEmptyValueAllowed(true);
    }
    if (const auto minimum = read_key<T>(description, "minimum")) {
        validator->minimum = *minimum;
    }
    if (const auto maximum = read_key<T>(description, "maximum")) {
        validator->maximum = *maximum;
    }
    return validator;
}

std::unique_ptr<IValidator> double_validator(const ptree& description) {
    auto validator = std::make_unique<DoubleEditValidator>();
    if (const auto precision = read_key<int>(description, "precision")) {
        validator->setPrecision(*precision);
    }
    if (read_key<bool>(description, "optional").value_or(false)) {
        validator->setEmptyValueAllowed(true);
    }
    if (const auto minimum = read_key<double>(description, "minimum")) {
        validator->setMinimum(*minimum);
    }
    if (const auto maximum = read_key<double>(description, "maximum")) {
        validator->setMaximum(*maximum);
    }
    return validator;
}

std::unique_ptr<IValidator> named_list_validator(const ptree& description) {
    const auto entries = read_key<NamedValueList>(description, "entries");
    const auto equal = read_key<AnyEqualFn>(description, "is_equal");
    if (!entries || !equal || !*equal) {
        QVX_EDITORS_ASSERT("nvl && equal_fn", detail::kValidatorFactorySource, __LINE__);
        return nullptr;
    }
    auto validator = std::make_unique<NamedValueListValidator>(*entries);
    validator->set_equal_to(*equal);
    return validator;
}

std::unique_ptr<IValidator> yes_no_validator(const ptree&) {
    auto validator = std::make_unique<NamedValueListValidator>(yesNoList());
    validator->set_equal_to(&yesNoEqual);
    return validator;
}

const ValidatorKey kChainKey{typeid(ChainedValidator), ""};

// Chains within chains come from builders of an owner's own kinds; deeper than this they are taken for a loop.
constexpr std::size_t kMaxChainNesting = 64;
// Nor does one chain hold more chains than this, all levels together: builders that come back to the chain through
// copies of its description, two in one chain, would build it again twice at every level down to the deepest.
constexpr std::size_t kMaxChainsInOneChain = 1024;

// The descriptions whose chains are being built on this thread, outermost first, for as long as one is built, and the
// count of chains begun since the outermost one.
class ChainsInBuilding {
  public:
    explicit ChainsInBuilding(const ptree& description) {
        if (building().empty()) {
            begun() = 0;
        }
        building().push_back(&description);
        ++begun();
    }
    ~ChainsInBuilding() { building().pop_back(); }
    ChainsInBuilding(const ChainsInBuilding&) = delete;
    ChainsInBuilding& operator=(const ChainsInBuilding&) = delete;

    // Whether a chain of `description` would build itself again: its members are built from that very description,
    // so a member whose builder asks for the chain again (an owner's kind made of this chain) would never end.
    static bool loops(const ptree& description) {
        const auto& chains = building();
        return chains.size() >= kMaxChainNesting || (!chains.empty() && begun() >= kMaxChainsInOneChain) ||
               std::find(chains.begin(), chains.end(), &description) != chains.end();
    }

  private:
    static std::vector<const ptree*>& building() {
        thread_local std::vector<const ptree*> chains;
        return chains;
    }
    static std::size_t& begun() {
        thread_local std::size_t count = 0;
        return count;
    }
};

void report_chain_in_itself() {
    QVX_EDITORS_ASSERT("kind != chain", detail::kValidatorFactorySource, __LINE__)
        .debug("a chain of validators cannot hold itself");
}

// Every member is built from the chain's own description, so a chain listed among its members would build
// itself without end; it is reported and left out, as is a member that comes back to the chain being built.
template <class Factory>
std::unique_ptr<IValidator> chained_validator(const Factory& factory, const ptree& description) {
    if (ChainsInBuilding::loops(description)) {
        report_chain_in_itself();
        return nullptr;
    }
    const ChainsInBuilding building(description);
    const auto kinds = read_key<std::vector<ValidatorKey>>(description, "chained_validators").value_or(std::vector<ValidatorKey>{});
    std::deque<std::unique_ptr<IValidator>> members;
    for (const ValidatorKey& kind : kinds) {
        if (kind == kChainKey) {
            report_chain_in_itself();
            continue;
        }
        members.push_back(factory.create(kind, description));
    }
    return std::make_unique<ChainedValidator>(std::move(members));
}

}  // namespace

bool yesNoEqual(const boost::any& a, const boost::any& b) {
    if (a.empty() || b.empty()) {
        return a.empty() && b.empty();
    }
    const auto* left = boost::any_cast<bool>(&a);
    const auto* right = boost::any_cast<bool>(&b);
    return left && right && *left == *right;
}

const NamedValueList& yesNoList() {
    static const NamedValueList list = {
        {QObject::tr("Yes", "property_yes_no"), true},
        {QObject::tr("No", "property_yes_no"), false},
    };
    return list;
}

DefaultValidatorFactory::DefaultValidatorFactory() {
    add<std::string>("", &text_validator);
    add<int>("", &integer_validator<int>);
    add<unsigned int>("", &integer_validator<unsigned int>);
    add<unsigned short>("", &integer_validator<unsigned short>);
    add<double>("", &double_validator);
    add<std::string>("color", &color_validator);
    add<NamedValueList>("", &named_list_validator);
    add<bool>("", &yes_no_validator);
    addWithFactory(kChainKey, &chained_validator<ValidatorFactory>);
}

}  // namespace qvx::qt
