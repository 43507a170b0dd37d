#pragma once
// The property tree of the system: string keys in insertion order, one typed value in each node.

#include <boost/any.hpp>
#include <boost/property_tree/ptree.hpp>
#include <string>

namespace qvx::property_tree {

using ptree = boost::property_tree::basic_ptree<std::string, boost::any>;

}  // namespace qvx::property_tree
