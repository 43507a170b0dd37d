/*
 * Holds the cases of a moved link as names relative to a test's folder, and gives the helpers that
 * lay out the folders and put a link in place.
 */
#include "moved_links.h"

#include <system_error>

namespace qvx::testing {

const std::vector<MovedLink>& moved_links() {
    static const std::vector<MovedLink> cases = {
        {"link.dat", "link.dat", "a.dat", "b.dat", "a.dat", "b.dat"},
        {"linked/c.dat", "linked", "first", "second", "first/c.dat", "second/c.dat"},
    };
    return cases;
}

bool make_linked_folders(const std::filesystem::path& folder) {
    std::error_code failed;
    std::filesystem::create_directories(folder / "first", failed);
    std::filesystem::create_directories(folder / "second", failed);
    return !failed;
}

bool point_link(const std::filesystem::path& folder, const char* link, const char* target) {
    std::error_code failed;
    // is_symlink looks at the link itself, so one that leads nowhere is replaced too; a plain file
    // stays, and create_symlink then fails.
    if (std::filesystem::is_symlink(folder / link, failed))
        std::filesystem::remove(folder / link, failed);
    std::filesystem::create_symlink(target, folder / link, failed);
    return !failed;
}

}  // namespace qvx::testing
