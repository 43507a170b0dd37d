#pragma once
// A DOCX file as what it is: a ZIP archive of named parts.

#include <filesystem>
#include <string>
#include <vector>

namespace quorvex::docx {

struct PackagePart {
    std::string name;  ///< path inside the archive, as "word/document.xml"
    std::string bytes;
};

/// The file parts of the archive at `path`, in archive order (folder entries left out).
/// Throws std::runtime_error when the file cannot be read as a ZIP archive or its parts would unpack to more
/// than 512 MiB in all.
std::vector<PackagePart> read_package(const std::filesystem::path& path);

/// The bytes of a ZIP archive holding `parts` in their order, compressed.
std::string write_package(const std::vector<PackagePart>& parts);

}  // namespace quorvex::docx
