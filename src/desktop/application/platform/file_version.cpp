// The version of a program or library: an ELF note that the build stamps into every deliverable, of the
// owner "Quorvex" and type 1, holding the version text.

#include <elf.h>
#include <qvx/qt/file_names.h>

#include <QFile>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "files/names.h"
#include "platform/private_file.h"

namespace {

constexpr char note_owner[] = "Quorvex";
constexpr std::uint32_t version_note_type = 1;
// Version texts longer than this are cut.
constexpr int longest_version = 61;

// The `size` bytes at `offset` of `file`; false where the file holds fewer.
bool read_bytes(QFile& file, std::uint64_t offset, char* data, std::size_t size) {
    return offset <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()) &&
           file.seek(static_cast<qint64>(offset)) &&
           file.read(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
}

template <class Value>
bool read_at(QFile& file, std::uint64_t offset, Value& value) {
    return read_bytes(file, offset, reinterpret_cast<char*>(&value), sizeof(value));
}

std::uint32_t padded(std::uint32_t size) {
    return (size + 3u) & ~3u;
}

std::optional<std::string> version_in_notes(const std::vector<char>& notes) {
    std::size_t at = 0;
    while (at + sizeof(Elf64_Nhdr) <= notes.size()) {
        Elf64_Nhdr header;
        std::memcpy(&header, notes.data() + at, sizeof(header));
        const std::size_t name_at = at + sizeof(header);
        const std::size_t text_at = name_at + padded(header.n_namesz);
        const std::size_t next = text_at + padded(header.n_descsz);
        if (next > notes.size()) {
            return std::nullopt;
        }
        if (header.n_type == version_note_type && header.n_namesz == sizeof(note_owner) &&
            std::memcmp(notes.data() + name_at, note_owner, sizeof(note_owner)) == 0) {
            return std::string(notes.data() + text_at, ::strnlen(notes.data() + text_at, header.n_descsz));
        }
        at = next;
    }
    return std::nullopt;
}

// A named pipe under the name is refused rather than waited on for a writer.
std::optional<std::string> stamped_version(const QString& path) {
    QFile file;
    Elf64_Ehdr header;
    if (!qvx::qt::platform::open_plain_for_reading(file, path) || !read_at(file, 0, header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr)) {
        return std::nullopt;
    }
    for (std::uint16_t index = 0; index < header.e_shnum; ++index) {
        Elf64_Shdr section;
        if (!read_at(file, header.e_shoff + std::uint64_t{index} * sizeof(section), section)) {
            return std::nullopt;
        }
        constexpr std::uint64_t largest_note_section = 1 << 20;
        if (section.sh_type != SHT_NOTE || section.sh_size > largest_note_section) {
            continue;
        }
        std::vector<char> notes(section.sh_size);
        if (!read_bytes(file, section.sh_offset, notes.data(), notes.size())) {
            return std::nullopt;
        }
        if (auto version = version_in_notes(notes)) {
            return version;
        }
    }
    return std::nullopt;
}

// "5, 1, 2, 300" reads as "5.1.2.300"; the text ends in front of anything but digits and dots.
QString normalised(const std::string& text) {
    QString version = QString::fromStdString(text).left(longest_version);
    version.replace(',', '.').remove(' ');
    int end = 0;
    while (end < version.size() && (version[end].isDigit() || version[end] == '.')) {
        ++end;
    }
    return version.left(end);
}

}  // namespace

QString qvx_qt_fileVersion(const QString& path) {
    const std::optional<std::string> version = stamped_version(qvx::qt::files::stored(path));
    return version ? normalised(*version) : QString();
}
