#include "qvx/os/access_list.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "qvx/os/attribute_value.h"

namespace qvx::os {

namespace {

constexpr const char* attribute_name = "system.posix_acl_access";

/// The list is stored as a 4-byte version, then its entries, each 8 bytes.
constexpr std::uint32_t stored_version = 2;
constexpr std::size_t version_size = sizeof stored_version;
static_assert(sizeof(AccessEntry) == 8, "an entry is stored in 8 bytes");

std::optional<std::vector<AccessEntry>> entries_of(const std::function<ssize_t(void*, std::size_t)>& read) {
    const std::optional<std::vector<char>> bytes = whole_attribute(read);
    if (!bytes || bytes->size() < version_size || (bytes->size() - version_size) % sizeof(AccessEntry) != 0)
        return std::nullopt;
    std::uint32_t version = 0;
    std::memcpy(&version, bytes->data(), version_size);
    if (version != stored_version)
        return std::nullopt;
    std::vector<AccessEntry> entries((bytes->size() - version_size) / sizeof(AccessEntry));
    std::memcpy(entries.data(), bytes->data() + version_size, entries.size() * sizeof(AccessEntry));
    return entries;
}

}  // namespace

std::optional<std::vector<AccessEntry>> access_list(int descriptor) {
    return entries_of(
        [descriptor](void* into, std::size_t size) { return ::fgetxattr(descriptor, attribute_name, into, size); });
}

std::optional<std::vector<AccessEntry>> access_list_of(const char* path) {
    return entries_of([path](void* into, std::size_t size) { return ::getxattr(path, attribute_name, into, size); });
}

namespace {

std::vector<char> stored(const std::vector<AccessEntry>& entries) {
    std::vector<char> bytes(version_size + entries.size() * sizeof(AccessEntry));
    std::memcpy(bytes.data(), &stored_version, version_size);
    std::memcpy(bytes.data() + version_size, entries.data(), entries.size() * sizeof(AccessEntry));
    return bytes;
}

}  // namespace

bool set_access_list(int descriptor, const std::vector<AccessEntry>& entries) {
    const std::vector<char> bytes = stored(entries);
    return ::fsetxattr(descriptor, attribute_name, bytes.data(), bytes.size(), 0) == 0;
}

bool set_access_list_of(const char* path, const std::vector<AccessEntry>& entries) {
    const std::vector<char> bytes = stored(entries);
    return ::setxattr(path, attribute_name, bytes.data(), bytes.size(), 0) == 0;
}

void give_access(std::vector<AccessEntry>& entries, const AccessEntry& entry) {
    using Entry = AccessEntry;
    const auto at = std::find_if(entries.begin(), entries.end(), [&entry](const Entry& each) {
        return each.tag > entry.tag || (each.tag == entry.tag && each.id >= entry.id);
    });
    if (at != entries.end() && at->tag == entry.tag && at->id == entry.id)
        at->access = std::uint16_t(at->access | entry.access);
    else
        entries.insert(at, entry);
}

std::optional<std::vector<AccessEntry>> access_list_of_mode(std::uint32_t mode) {
    using Entry = AccessEntry;
    constexpr std::uint32_t no_id = 0xffffffff;
    const auto access = [mode](int shift) { return std::uint16_t((mode >> shift) & 07); };
    if (access(6) == access(0) && access(3) == access(0))
        return std::nullopt;
    return std::vector<Entry>{{Entry::owner, access(6), no_id},
                              {Entry::owning_group, access(3), no_id},
                              {Entry::mask, access(3), no_id},
                              {Entry::others, access(0), no_id}};
}

std::optional<std::vector<AccessEntry>> access_list_in_force(const char* path, std::uint32_t mode) {
    errno = 0;
    std::optional<std::vector<AccessEntry>> list = access_list_of(path);
    const bool masked_out = list && std::any_of(list->begin(), list->end(), [](const AccessEntry& entry) {
                                return entry.tag == AccessEntry::mask && entry.access == 0;
                            });
    if ((!list && errno == ENODATA) || masked_out)
        return access_list_of_mode(mode);
    return list;
}

bool is_within_mask(const AccessEntry& entry) {
    using Entry = AccessEntry;
    return entry.tag == Entry::user || entry.tag == Entry::owning_group || entry.tag == Entry::group;
}

void mask_what_entries_give(std::vector<AccessEntry>& entries) {
    constexpr std::uint16_t running = 1;
    std::uint16_t given = 0;
    for (const AccessEntry& entry : entries) {
        if (is_within_mask(entry))
            given = std::uint16_t(given | entry.access);
    }
    for (AccessEntry& entry : entries) {
        if (entry.tag == AccessEntry::mask)
            entry.access = given == 0 ? running : given;
    }
}

namespace {

/// The access of the entry in `entries` with the tag `tag` and, for a named user or group, the number `id`;
/// `otherwise` where there is none.
std::uint16_t accessOf(const std::vector<AccessEntry>& entries, std::uint16_t tag, std::uint32_t id,
                       std::uint16_t otherwise) {
    using Entry = AccessEntry;
    const auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.tag == tag && (entry.id == id || (tag != Entry::user && tag != Entry::group));
    });
    return at == entries.end() ? otherwise : at->access;
}

}  // namespace

void name_earlier_group(std::vector<AccessEntry>& entries, std::uint32_t earlier, std::uint32_t group) {
    using Entry = AccessEntry;
    // Looked for again after an entry is given, which may move the entries.
    const auto owning = [&entries] {
        return std::find_if(entries.begin(), entries.end(),
                            [](const Entry& entry) { return entry.tag == Entry::owning_group; });
    };
    if (earlier == group || owning() == entries.end())
        return;
    give_access(entries, {Entry::group, owning()->access, earlier});
    // A user of `group` whom a named group's entry let in had what those entries gave, never the others' access,
    // and gets the owning group's too now: the others' access stands there only as far as every named group gives
    // it, so that no such user gains by it.
    std::uint16_t others_within_every_group = accessOf(entries, Entry::others, 0, 0);
    for (const Entry& entry : entries) {
        if (entry.tag == Entry::group)
            others_within_every_group = std::uint16_t(others_within_every_group & entry.access);
    }
    owning()->access = accessOf(entries, Entry::group, group, others_within_every_group);
}

namespace {

using AccessEntries = std::vector<AccessEntry>;

/// Whether this user is in the group `group`.
bool in_group(gid_t group) {
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(count, groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

/// The access that `entries`, the access list of a file of the group `group`, give this user, `user`, where the
/// owner's entry is not theirs: that of an entry naming them, else of all group entries of groups they are in
/// together, each within the mask, else the others' access.
std::uint16_t access_given(const AccessEntries& entries, uid_t user, gid_t group) {
    using Entry = AccessEntry;
    std::uint16_t mask = Entry::read | Entry::write | 1;
    std::uint16_t others = 0;
    std::optional<std::uint16_t> named;
    std::optional<std::uint16_t> groups;
    for (const Entry& entry : entries) {
        if (entry.tag == Entry::mask)
            mask = entry.access;
        else if (entry.tag == Entry::others)
            others = entry.access;
        else if (entry.tag == Entry::user && entry.id == user)
            named = entry.access;
        else if ((entry.tag == Entry::owning_group && in_group(group)) ||
                 (entry.tag == Entry::group && in_group(entry.id)))
            groups = std::uint16_t(groups.value_or(0) | entry.access);
    }
    if (named || groups)
        return std::uint16_t(named.value_or(groups.value_or(0)) & mask);
    return others;
}

}  // namespace

void hand_over_access_list(const char* path, const struct stat& earlier_file, gid_t group) {
    using Entry = AccessEntry;
    const uid_t from = earlier_file.st_uid;
    const gid_t from_group = earlier_file.st_gid;
    std::optional<AccessEntries> entries = access_list_in_force(path, earlier_file.st_mode);
    if (!entries)
        return;
    const auto owner =
        std::find_if(entries->begin(), entries->end(), [](const Entry& entry) { return entry.tag == Entry::owner; });
    const auto mask =
        std::find_if(entries->begin(), entries->end(), [](const Entry& entry) { return entry.tag == Entry::mask; });
    if (owner == entries->end() || mask == entries->end())
        return;
    const std::uint16_t earlier = owner->access;
    // An owner who saves their file in a group of their own keeps the owner's entry.
    const bool owner_saves = from == ::geteuid();
    if (!owner_saves)
        owner->access = access_given(*entries, ::geteuid(), from_group);
    // Each entry within the mask gives what it gave, whatever the mask lets through once it is made anew.
    for (Entry& entry : *entries) {
        if (is_within_mask(entry))
            entry.access = std::uint16_t(entry.access & mask->access);
    }
    name_earlier_group(*entries, from_group, group);
    std::erase_if(*entries, [from](const Entry& entry) { return entry.tag == Entry::user && entry.id == from; });
    if (!owner_saves)
        give_access(*entries, {Entry::user, earlier, std::uint32_t(from)});
    mask_what_entries_give(*entries);
    set_access_list_of(path, *entries);
}

}  // namespace qvx::os
