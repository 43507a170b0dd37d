#include "qvx/q/variables.h"

#include <algorithm>

#include "qvx/q/text.h"

namespace qvx::q {

void VariableStore::set(const VariableName& name, std::span<const double> values, std::optional<std::size_t> element) {
    auto& stored = variables_[name];
    if (!element) {
        stored.assign(values.begin(), values.end());
        return;
    }
    if (stored.size() < *element + values.size()) {
        stored.resize(*element + values.size(), 0.0);
    }
    std::ranges::copy(values, stored.begin() + static_cast<std::ptrdiff_t>(*element));
}

const std::vector<double>* VariableStore::find(const VariableName& name) const {
    const auto found = variables_.find(name);
    return found == variables_.end() ? nullptr : &found->second;
}

std::optional<double> VariableStore::value(const VariableName& name, std::size_t element) const {
    const auto* values = find(name);
    if (!values || element >= values->size()) {
        return std::nullopt;
    }
    return (*values)[element];
}

void VariableStore::erase(int owner, int axis) {
    std::erase_if(variables_,
                  [&](const auto& entry) { return entry.first.owner == owner && entry.first.axis == axis; });
}

VariableStore& variables() {
    static VariableStore instance;
    return instance;
}

VariableName variable_name(int owner, int axis, std::string_view name) {
    return {owner, axis, std::string(trim_blanks(name))};
}

}  // namespace qvx::q
