#pragma once
// A file's access list, as the system keeps it in the file's "system.posix_acl_access" attribute.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace qvx::os {

/// One entry of an access list: what it names (AccessEntry::owner, ::user, ::group, ::mask), the access
/// it gives (4 reading, 2 writing, 1 running) and, for a named user or group, its number.
struct AccessEntry {
    static constexpr std::uint16_t owner = 0x01, user = 0x02, owning_group = 0x04, group = 0x08, mask = 0x10,
                                   others = 0x20;
    static constexpr std::uint16_t read = 4, write = 2;
    std::uint16_t tag;
    std::uint16_t access;
    std::uint32_t id;
};

/// The entries of the access list of the file open as `descriptor`, in the order the system keeps them (by tag,
/// then by number). Nothing where the file has none, it cannot be read, or it is of a form this does not know.
std::optional<std::vector<AccessEntry>> access_list(int descriptor);

/// The same for the file `path`, its links followed.
std::optional<std::vector<AccessEntry>> access_list_of(const char* path);

/// The access list that the mode `mode` of a file without one stands for: entries for its owner, its group and the
/// others, with a mask of the group's access. Nothing where all three have the same access, which a new owner or
/// group leave as it was.
std::optional<std::vector<AccessEntry>> access_list_of_mode(std::uint32_t mode);

/// The access list by which the system lets users reach the file `path` of the mode `mode`: its own, or, where it has
/// none or one whose mask lets nothing through, which the system passes over, the one its mode stands for. Nothing,
/// with `errno` set, where the list cannot be read, or where the mode gives its owner, group and others the same
/// access.
std::optional<std::vector<AccessEntry>> access_list_in_force(const char* path, std::uint32_t mode);

/// Gives the file open as `descriptor` the access list `entries`, which must be in the system's order. False where
/// the system refused it, the file then keeping the list it had.
bool set_access_list(int descriptor, const std::vector<AccessEntry>& entries);

/// The same for the file `path`, its links followed.
bool set_access_list_of(const char* path, const std::vector<AccessEntry>& entries);

/// Whether the entry gives its access only as far as the mask of its list lets it through: that of a named user,
/// of the owning group or of a named group.
bool is_within_mask(const AccessEntry& entry);

/// Gives the mask of `entries` the access that the entries within it give, so that it takes none of it away. Where
/// they give nothing, the mask lets running through, which none of them gives: the system passes over a list whose
/// mask gives nothing, and would let the users of the groups it names in as others.
void mask_what_entries_give(std::vector<AccessEntry>& entries);

/// Gives the user or group that `entry` names its access in `entries`, which are in the system's order, joined to
/// any access an entry of theirs gave there.
void give_access(std::vector<AccessEntry>& entries, const AccessEntry& entry);

/// Keeps the access of the users of the group `earlier` in `entries`, the access list of a file that was in that
/// group and is in the group `group` now: an entry names `earlier` with the access of the owning group's entry, and
/// that entry gives what the users of `group` had, that of an entry naming it, else the others' access as far as
/// every named group's entry, that of `earlier` too, gives it: a user of `group` in a named group had only what the
/// group entries gave, and gains nothing by the owning group's entry.
void name_earlier_group(std::vector<AccessEntry>& entries, std::uint32_t earlier, std::uint32_t group);

/// Hands the access list of the file `path`, which took the mode and list of the file it replaces (`earlier_file` as
/// stat gave it), over from that file's owner, in its group, to this user, who owns it now in the group `group`, so
/// that every user keeps the access they had: this user what the list gave them, whichever entry gave it, the
/// earlier owner that of the owner's entry, in an entry of their own, the earlier group its own, in an entry naming it
/// where the file is in another group now, and that other group the access its users had. Where the earlier file had
/// no list, or one whose mask let nothing through, it is given one where the earlier mode gives its owner or its
/// group other access than the others, who they are among now. Where the system refuses the list, the file keeps the
/// one it had.
void hand_over_access_list(const char* path, const struct stat& earlier_file, gid_t group);

}  // namespace qvx::os
