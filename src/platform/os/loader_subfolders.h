#pragma once
// The subfolders of a search folder in which the system loader looks for a library before the folder itself.

#include <string>
#include <vector>

namespace qvx::os::detail {

/// The subfolders, relative to a search folder, that the system loader of this process looks in for a library by
/// its bare name, in its order, the folder itself ("") last: the "glibc-hwcaps" level folders of the levels the
/// loader finds this processor to meet, then the older folders it still reads, named from "tls", the machine's kind
/// ("$PLATFORM") and the processor's kind. On other machines only "".
const std::vector<std::string>& loader_subfolders();

}  // namespace qvx::os::detail
