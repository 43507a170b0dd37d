// The copies of the structure, the finite elements, the load cases and the results, until they are built:
// each reports that it is missing and fails, so that no run passes for complete.

#include <iostream>

#include "fea_agent.h"

namespace quorvex::model {

namespace {

bool missing(const char* operation) {
    std::cerr << "ERROR: " << operation << " is not available in this build\n";
    return false;
}

}  // namespace

int FeaAgent::add_designcase(const std::string&, const std::string&) {
    missing("add_designcase");
    return 0;
}

bool FeaAgent::copy_access_infos() {
    return missing("copy_access_infos");
}

bool FeaAgent::copy_elements() {
    return missing("copy_elements");
}

bool FeaAgent::copy_finite_elements() {
    return missing("copy_finite_elements");
}

bool FeaAgent::copy_loadcase_infos(NumberFilter, int) {
    return missing("copy_loadcase_infos");
}

bool FeaAgent::copy_node_results(NumberFilter) {
    return missing("copy_node_results");
}

bool FeaAgent::copy_beam_results(NumberFilter) {
    return missing("copy_beam_results");
}

bool FeaAgent::copy_beam_reinf_results(NumberFilter) {
    return missing("copy_beam_reinf_results");
}

}  // namespace quorvex::model
