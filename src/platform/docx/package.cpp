/*
 * Unpacks a zip archive into named parts in memory and packs such parts into the bytes of a new
 * archive, both through libzip. Reading takes two passes: the sizes of all entries are added up
 * against the limit before the first one is unpacked. Writing goes to a memory buffer, and storing
 * the returned bytes is left to the caller. Owning pointers hold the archive, file and buffer
 * handles, so an exception at any step releases them.
 */
#include "package.h"

#include <qvx/os/paths.h>
#include <zip.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvex::docx {
namespace {

// A template is outside input: one whose parts would unpack to more than this in all is refused before any
// part is read. A file of a few megabytes can hold gigabytes of packed zeros.
constexpr zip_uint64_t largest_package_bytes = 512ull * 1024 * 1024;

// zip_discard closes without writing, which suits an archive opened for reading as well as a new
// one given up halfway.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct SourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

[[noreturn]] void fail(const std::string& what, zip_error_t* error) {
    // Copied first, since zip_error_fini may free the text that zip_error_strerror returned.
    const std::string reason = zip_error_strerror(error);
    zip_error_fini(error);
    throw std::runtime_error(what + ": " + reason);
}

[[noreturn]] void fail(const std::string& what, zip_t* archive) {
    throw std::runtime_error(what + ": " + zip_strerror(archive));
}

// The buffer takes the size the archive declares, which read_package has already held to the
// limit. An error result of -1 differs from every size and so throws like a short read.
std::string read_entry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat) {
    std::unique_ptr<zip_file_t, FileCloser> file{zip_fopen_index(archive, index, 0)};
    if (!file) {
        fail(std::string("Could not read DOCX part ") + stat.name, archive);
    }
    std::string bytes(stat.size, '\0');
    if (zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
        throw std::runtime_error(std::string("Could not read DOCX part ") + stat.name);
    }
    return bytes;
}

std::string source_bytes(zip_source_t* source) {
    if (zip_source_open(source) < 0) {
        fail("Could not read the written DOCX archive", zip_source_error(source));
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    std::string bytes;
    // libzip marks which fields it filled in, so the size is used only when its flag is set.
    if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
        bytes.resize(stat.size);
        if (zip_source_read(source, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
            zip_source_close(source);
            throw std::runtime_error("Could not read the written DOCX archive");
        }
    }
    zip_source_close(source);
    return bytes;
}

}  // namespace

std::vector<PackagePart> read_package(const std::filesystem::path& path) {
    // zip_open takes a C string, which would end at a NUL inside the name and so open a different
    // file.
    qvx::os::refuse_name_holding_nul("Could not open DOCX file", path);
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive{zip_open(path.c_str(), ZIP_RDONLY, &code)};
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        fail("Could not open DOCX file '" + path.string() + "'", &error);
    }
    std::vector<zip_stat_t> entries;
    zip_uint64_t unpacked_bytes = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        // The name in each entry belongs to the archive, which must stay open until the second
        // pass is done.
        zip_stat_t& stat = entries.emplace_back();
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0) {
            fail("Could not read DOCX file '" + path.string() + "'", archive.get());
        }
        // Compared with what is left rather than added first, because a huge declared size could
        // wrap the sum around. The total never exceeds the limit, so the subtraction cannot wrap
        // either. After 500 MiB, an entry of 12 MiB still passes and one a byte larger is refused.
        if (stat.size > largest_package_bytes - unpacked_bytes) {
            throw std::runtime_error("DOCX file '" + path.string() + "' would unpack to more than " +
                                     std::to_string(largest_package_bytes >> 20) + " MiB");
        }
        unpacked_bytes += stat.size;
    }
    std::vector<PackagePart> parts;
    for (const zip_stat_t& stat : entries) {
        const std::string name = stat.name;
        // A name ending in a slash is a folder entry, which has no content of its own.
        if (name.empty() || name.back() == '/') {
            continue;
        }
        parts.push_back({name, read_entry(archive.get(), stat.index, stat)});
    }
    return parts;
}

std::string write_package(const std::vector<PackagePart>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFreer> buffer{zip_source_buffer_create(nullptr, 0, 0, &error)};
    if (!buffer) {
        fail("Could not make a DOCX archive", &error);
    }
    // ZIP_TRUNCATE starts a new archive instead of trying to read the empty buffer as one.
    std::unique_ptr<zip_t, ArchiveCloser> archive{zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error)};
    if (!archive) {
        fail("Could not make a DOCX archive", &error);
    }
    zip_source_keep(buffer.get());  // the archive releases its hold on close; the bytes are read after that
    for (const PackagePart& part : parts) {
        // The source borrows the bytes without copying them, and libzip reads them only in
        // zip_close, so `parts` must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive.get(), part.bytes.data(), part.bytes.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive.get(), part.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes over the source only when adding succeeds; until then it must be
            // freed here. Freeing null does nothing.
            zip_source_free(source);
            fail("Could not add DOCX part " + part.name, archive.get());
        }
        // Level 0 means the default deflate level, not storing without compression.
        zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive.get()) != 0) {
        fail("Could not write the DOCX archive", archive.get());
    }
    // A successful zip_close has freed the archive, so the deleter must not run on it. After a
    // failed one the archive still exists, and the deleter discards it.
    archive.release();  // closed
    return source_bytes(buffer.get());
}

}  // namespace quorvex::docx
