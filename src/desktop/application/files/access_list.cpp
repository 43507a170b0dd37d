/*
 * Reads and writes a file's POSIX access control list as the raw value of an extended attribute,
 * and edits such lists in memory. The descriptor and path variants share one decoder and one
 * encoder and differ only in the system call. The editing functions work on a vector kept in order
 * of tag, then id, and change no file: a caller reads or builds a list, edits it, brings its mask
 * up to date and then sets it.
 */
#include <qvx/qt/access_list.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "attribute_value.h"

namespace {

constexpr const char* attribute_name = "system.posix_acl_access";

/// The list is stored as a 4-byte version, then its entries, each 8 bytes.
constexpr std::uint32_t stored_version = 2;
constexpr std::size_t version_size = sizeof stored_version;
static_assert(sizeof(QVX_QT_AccessEntry) == 8, "an entry is stored in 8 bytes");

// Gives no list for a failed read, another version or a size that is not 4 bytes plus whole
// entries: 28 bytes hold 3 entries, 30 are refused. The version alone is a valid, empty list.
std::optional<std::vector<QVX_QT_AccessEntry>> entries_of(const std::function<ssize_t(void*, std::size_t)>& read) {
    const std::optional<std::vector<char>> bytes = qvx::qt::files::whole_attribute(read);
    if (!bytes || bytes->size() < version_size || (bytes->size() - version_size) % sizeof(QVX_QT_AccessEntry) != 0)
        return std::nullopt;
    std::uint32_t version = 0;
    std::memcpy(&version, bytes->data(), version_size);
    if (version != stored_version)
        return std::nullopt;
    std::vector<QVX_QT_AccessEntry> entries((bytes->size() - version_size) / sizeof(QVX_QT_AccessEntry));
    std::memcpy(entries.data(), bytes->data() + version_size, entries.size() * sizeof(QVX_QT_AccessEntry));
    return entries;
}

}  // namespace

std::optional<std::vector<QVX_QT_AccessEntry>> qvx_qt_accessList(int descriptor) {
    return entries_of(
        [descriptor](void* into, std::size_t size) { return ::fgetxattr(descriptor, attribute_name, into, size); });
}

std::optional<std::vector<QVX_QT_AccessEntry>> qvx_qt_accessListOf(const char* path) {
    return entries_of([path](void* into, std::size_t size) { return ::getxattr(path, attribute_name, into, size); });
}

namespace {

std::vector<char> stored(const std::vector<QVX_QT_AccessEntry>& entries) {
    std::vector<char> bytes(version_size + entries.size() * sizeof(QVX_QT_AccessEntry));
    std::memcpy(bytes.data(), &stored_version, version_size);
    std::memcpy(bytes.data() + version_size, entries.data(), entries.size() * sizeof(QVX_QT_AccessEntry));
    return bytes;
}

}  // namespace

bool qvx_qt_setAccessList(int descriptor, const std::vector<QVX_QT_AccessEntry>& entries) {
    const std::vector<char> bytes = stored(entries);
    // With flags of 0 the attribute is created or replaced as a whole, so `entries` must be the
    // complete list.
    return ::fsetxattr(descriptor, attribute_name, bytes.data(), bytes.size(), 0) == 0;
}

bool qvx_qt_setAccessListOf(const char* path, const std::vector<QVX_QT_AccessEntry>& entries) {
    const std::vector<char> bytes = stored(entries);
    return ::setxattr(path, attribute_name, bytes.data(), bytes.size(), 0) == 0;
}

// Adds to what an entry already gives and never takes away: 4 given to an entry with 2 makes 6.
// Ids are compared for every tag, so an entry without a name must carry the id its counterpart in
// the list has. The mask stays as it was and may still hold the new access back.
void qvx_qt_giveAccess(std::vector<QVX_QT_AccessEntry>& entries, const QVX_QT_AccessEntry& entry) {
    using Entry = QVX_QT_AccessEntry;
    // The first entry not ordered before the new one is either its match or the place to insert
    // it, which keeps the order.
    const auto at = std::find_if(entries.begin(), entries.end(), [&entry](const Entry& each) {
        return each.tag > entry.tag || (each.tag == entry.tag && each.id >= entry.id);
    });
    if (at != entries.end() && at->tag == entry.tag && at->id == entry.id)
        at->access = std::uint16_t(at->access | entry.access);
    else
        entries.insert(at, entry);
}

std::optional<std::vector<QVX_QT_AccessEntry>> qvx_qt_accessListOfMode(std::uint32_t mode) {
    using Entry = QVX_QT_AccessEntry;
    constexpr std::uint32_t no_id = 0xffffffff;
    const auto access = [mode](int shift) { return std::uint16_t((mode >> shift) & 07); };
    // Where all three classes have the same access, as in 0666, there is nothing to tell apart and
    // no list is made; 0640 gives owner 6, group and mask 4, others 0.
    if (access(6) == access(0) && access(3) == access(0))
        return std::nullopt;
    return std::vector<Entry>{{Entry::owner, access(6), no_id},
                              {Entry::owning_group, access(3), no_id},
                              {Entry::mask, access(3), no_id},
                              {Entry::others, access(0), no_id}};
}

std::optional<std::vector<QVX_QT_AccessEntry>> qvx_qt_accessListInForce(const char* path, std::uint32_t mode) {
    // A value refused for its form need not set errno, and an ENODATA left from an earlier call
    // would then pass for a file without a list.
    errno = 0;
    std::optional<std::vector<QVX_QT_AccessEntry>> list = qvx_qt_accessListOf(path);
    // Linux passes over a list whose mask is 0 and goes by the mode bits alone, so the mode is
    // what counts then.
    const bool masked_out = list && std::any_of(list->begin(), list->end(), [](const QVX_QT_AccessEntry& entry) {
        return entry.tag == QVX_QT_AccessEntry::mask && entry.access == 0;
    });
    if ((!list && errno == ENODATA) || masked_out)
        return qvx_qt_accessListOfMode(mode);
    return list;
}

bool qvx_qt_isWithinMask(const QVX_QT_AccessEntry& entry) {
    using Entry = QVX_QT_AccessEntry;
    return entry.tag == Entry::user || entry.tag == Entry::owning_group || entry.tag == Entry::group;
}

void qvx_qt_maskWhatEntriesGive(std::vector<QVX_QT_AccessEntry>& entries) {
    // A mask of 0 would put the whole list out of force; this bit keeps it in force and gives
    // nobody anything, since the entries under the mask are all 0 in that case.
    constexpr std::uint16_t running = 1;
    std::uint16_t given = 0;
    for (const QVX_QT_AccessEntry& entry : entries) {
        if (qvx_qt_isWithinMask(entry))
            given = std::uint16_t(given | entry.access);
    }
    for (QVX_QT_AccessEntry& entry : entries) {
        if (entry.tag == QVX_QT_AccessEntry::mask)
            entry.access = given == 0 ? running : given;
    }
}

namespace {

/// The access of the entry in `entries` with the tag `tag` and, for a named user or group, the number `id`;
/// `otherwise` where there is none.
std::uint16_t accessOf(const std::vector<QVX_QT_AccessEntry>& entries, std::uint16_t tag, std::uint32_t id,
                       std::uint16_t otherwise) {
    using Entry = QVX_QT_AccessEntry;
    const auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        // The id counts only for named users and groups; for the other tags the first entry found
        // will do.
        return entry.tag == tag && (entry.id == id || (tag != Entry::user && tag != Entry::group));
    });
    return at == entries.end() ? otherwise : at->access;
}

}  // namespace

// Keeps the access of group `earlier` when `group` takes its place as owning group. With owning
// group 6, others 5 and no named groups, `earlier` gets a named entry with 6 and the owning group
// becomes 5 & 6 = 4. If `group` has a named entry, its access is taken over instead.
void qvx_qt_nameEarlierGroup(std::vector<QVX_QT_AccessEntry>& entries, std::uint32_t earlier, std::uint32_t group) {
    using Entry = QVX_QT_AccessEntry;
    // Looked for again after an entry is given, which may move the entries.
    const auto owning = [&entries] {
        return std::find_if(entries.begin(), entries.end(),
                            [](const Entry& entry) { return entry.tag == Entry::owning_group; });
    };
    if (earlier == group || owning() == entries.end())
        return;
    // This comes before the owning group's access is overwritten, and the loop below must already
    // see the entry made here.
    qvx_qt_giveAccess(entries, {Entry::group, owning()->access, earlier});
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
