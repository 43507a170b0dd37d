#pragma once
// A message translator: where its catalogues are, which message domains it knows, how bundle names map to
// domains and which language it speaks. Copies are handles to one shared state.

#include <boost/locale/generator.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qvx::translation {

struct XlatorState {
    boost::locale::generator generator;
    std::vector<std::string> domains;
    std::vector<std::string> paths;
    std::unordered_map<std::string, std::string> domain_map;  ///< bundle name to domain
    std::string language;                                     ///< lower-case two-letter code
};

class Xlator {
  public:
    Xlator() : state_(std::make_shared<XlatorState>()) {}

    XlatorState& state() { return *state_; }
    const XlatorState& state() const { return *state_; }

  private:
    std::shared_ptr<XlatorState> state_;
};

}  // namespace qvx::translation
