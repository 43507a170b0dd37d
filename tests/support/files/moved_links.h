#pragma once
// A file read through a link, or from a folder reached through one, whose link is put elsewhere afterwards: the
// cases that readers and writers of documents meet where another program moves a link on a name they hold.

#include <filesystem>
#include <vector>

namespace qvx::testing {

struct MovedLink {
    const char* read;          ///< the name the file is read by, in the test's folder
    const char* link;          ///< the link on that name's way
    const char* first_target;  ///< what the link leads to as the file is read, from the link's folder
    const char* later_target;  ///< what it leads to afterwards; null where it is taken away
    const char* file;          ///< the file read
    const char* other;         ///< a file the link leads to afterwards, or beside it, which must stay as it was
};

/// A link to a file and a link to its folder, each put to another one of the same kind: "link.dat" from "a.dat" to
/// "b.dat", and "linked" from the folder "first" to "second", both of which hold a "c.dat".
const std::vector<MovedLink>& moved_links();

/// Makes the folders "first" and "second" in `folder`, to which the folder links of the cases lead.
bool make_linked_folders(const std::filesystem::path& folder);

/// Makes `link` in `folder` a link to `target`, in place of a link that stood there; false where it cannot.
bool point_link(const std::filesystem::path& folder, const char* link, const char* target);

}  // namespace qvx::testing
