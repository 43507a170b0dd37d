#pragma once
// The subfolders of a search folder in which the system loader looks for a library before the folder itself, and the
// machine's kind it puts for "$PLATFORM".

#include <optional>
#include <string>
#include <vector>

#include "loader_processor.h"

namespace qvx::os::detail {

/// What the loader puts for "$PLATFORM": the kernel's word, or on the named maker's processors the model the features
/// tell ("xeon_phi", "haswell"). Nothing where the kernel tells none.
std::optional<std::string> loader_platform(const LoaderProcessor& processor);

/// The subfolders, relative to a search folder, that the loader looks in for a library by its bare name, in its
/// order, the folder itself ("") last: the "glibc-hwcaps" level folders of the levels the processor meets, then the
/// older folders: every choice of the capability names the mask leaves, the platform and "tls", those named later
/// standing first in the path, choices holding them searched first.
std::vector<std::string> loader_subfolders(const LoaderProcessor& processor);

/// Both of the above for this process's processor and the mask it started with. On machines other than x86-64 the
/// subfolders are only "" and the platform the kernel's word.
const std::vector<std::string>& loader_subfolders();
std::optional<std::string> loader_platform();

}  // namespace qvx::os::detail
