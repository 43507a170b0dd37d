#pragma once

#include <filesystem>

namespace qvx::qt5::testing {

/// Writes a PDF of five pages, each showing "Page n" in large letters, with the named destinations
/// "chapter_1" to "chapter_5" at the top of each page.
void write_five_page_pdf(const std::filesystem::path& file);

}  // namespace qvx::qt5::testing
