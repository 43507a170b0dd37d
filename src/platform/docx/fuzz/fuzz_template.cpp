// Feeds arbitrary bytes to the DOCX template reader and fills what it reads: opening may refuse the input, and
// filling and saving may fail, but only with the errors they document (std::runtime_error and its kin).
//
// An input that begins with "PK" is taken as a whole package. Any other input is the main document part of a
// package that the target wraps around it, so that mutations reach the XML, the tokens and the record tables
// rather than dying in the compressed bytes.

#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "qvx/docx/docx.h"

namespace {

using quorvex::docx::CellValue;
using quorvex::docx::DOCX;
using quorvex::docx::Image;

constexpr std::string_view content_types =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";

constexpr std::string_view package_relations =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// A one-pixel PNG, so that picture cells get a real picture.
constexpr unsigned char pixel_png[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
    0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

void add_part(zip_t* archive, const char* name, std::string_view bytes) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr || zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
    }
}

void write_wrapped(const std::filesystem::path& path, std::string_view document) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return;
    }
    add_part(archive, "[Content_Types].xml", content_types);
    add_part(archive, "_rels/.rels", package_relations);
    add_part(archive, "word/document.xml", document);
    zip_close(archive);
}

void write_raw(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Two groups of two records; a token's value is its own name, "{image}" a picture and "{none}" nothing to draw.
class Records : public DOCX::RecordGeneratorInterface {
  public:
    explicit Records(int levels) : levels_(levels) {
        minimal_record_rows = [this] { return row_ == 1 ? 1 : -1; };
    }
    bool tables_at_end() const override { return table_ >= 2; }
    void next_table() override {
        ++table_;
        row_ = 0;
    }
    bool rows_at_end() const override { return row_ >= 2; }
    void next_row() override { ++row_; }
    int nesting_levels() const override { return levels_; }
    CellValue cell_value(const std::string& token) override {
        if (token == "{image}") {
            return Image{std::string(std::begin(pixel_png), std::end(pixel_png))};
        }
        if (token == "{none}") {
            return Image{};
        }
        return token.substr(1, token.size() > 2 ? token.size() - 2 : 0) + "\n\t&<>";
    }

  private:
    int levels_;
    int table_ = 0;
    int row_ = 0;
};

void fill(const std::filesystem::path& input, const std::filesystem::path& output) {
    std::unique_ptr<DOCX> document;
    try {
        document = DOCX::open(input);
    } catch (const std::runtime_error&) {
        return;
    }
    try {
        document->replace_tokens([](const std::wstring& token) { return L"<" + token + L">"; });
        document->parse_query(
            [](const std::vector<std::string>& lines) -> std::shared_ptr<DOCX::RecordGeneratorInterface> {
                if (lines.size() < 2) {
                    return nullptr;
                }
                return std::make_shared<Records>(lines[1].find("groups") != std::string::npos ? 2 : 1);
            });
        document->remove_empty_rows();
        document->remove_empty_tables();
        document->save(output);
    } catch (const std::runtime_error&) {
    }
    // What was saved must open again.
    if (std::filesystem::exists(output)) {
        DOCX::open(output);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("docx-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    const std::filesystem::path input = folder / "input.docx";
    const std::filesystem::path output = folder / "output.docx";
    std::filesystem::remove(output);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.starts_with("PK")) {
        write_raw(input, bytes);
    } else {
        write_wrapped(input, bytes);
    }
    fill(input, output);
    return 0;
}
