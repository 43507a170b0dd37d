/*
 * Opens a template into memory, fills its tokens and record tables in the parsed XML, and writes
 * the result as a new package. The steps share the node handles in Content: parse_query moves
 * tables from record_tables to filled_tables, and the two removal steps work on the latter alone,
 * so they have an effect only after it. replace_tokens skips both lists and may therefore run
 * before or after parse_query. Nothing reaches the disk until save.
 */
#include "qvx/docx/docx.h"

#include <algorithm>
#include <cstring>

#include "consistency.h"
#include "media.h"
#include "parts.h"
#include "qvx/os/replace_file.h"
#include "record_tables.h"
#include "runs.h"
#include "text.h"

namespace quorvex::docx {
namespace {

constexpr const char* package_relationships = "_rels/.rels";
// The main document's parts, besides its body, whose text may hold placeholders.
constexpr const char* page_part_kinds[] = {"header", "footer", "footnotes", "endnotes"};

std::string main_document_part(DocumentParts& parts) {
    const std::vector<std::string> found = related_parts(parts, "", "officeDocument");
    if (found.empty()) {
        throw std::runtime_error("DOCX file has no main document");
    }
    return found.front();
}

// Each token sits in a run of its own by the time its value is set, so setting the run's text
// leaves the words around it alone. A paragraph's tokens are isolated before the first callback: a
// value "{b}" returned for "{a}" is written as it stands in this pass.
void replace_in(pugi::xml_node root, const NodeSet& skipped, const DOCX::TokenCallback& callback) {
    for (pugi::xml_node paragraph : paragraphs_below(root, skipped)) {
        for (const Token& token : isolate_tokens(paragraph)) {
            set_run_text(token.run, to_utf8(callback(to_wide(token.text))));
        }
    }
}

// A table cell must end with a paragraph; removing a nested table may have taken its last one.
void keep_cell_valid(pugi::xml_node parent) {
    if (std::strcmp(parent.name(), "w:tc") == 0 && !parent.child("w:p")) {
        parent.append_child("w:p");
    }
}

}  // namespace

// The node handles point into documents that `parts` owns, and the picture store keeps a reference
// to `parts`; `pictures` is declared last so that it is destroyed first.
struct DOCX::Content {
    explicit Content(const std::filesystem::path& path) : source(path), parts(read_package(path)) {
        if (!parts.contains(package_relationships)) {
            throw std::runtime_error("'" + path.string() + "' is no DOCX file");
        }
        document_part = main_document_part(parts);
        // pugixml passes a null handle through child(), so the one test below covers a missing
        // root as well as a missing body.
        body = parts.xml(document_part).document_element().child("w:body");
        if (!body) {
            throw std::runtime_error("DOCX file has no document body");
        }
        for (const char* kind : page_part_kinds) {
            for (std::string part : related_parts(parts, document_part, kind)) {
                page_parts.push_back(std::move(part));
            }
        }
        // Searched once, before any token is replaced, so a value that begins with "@quorvex"
        // cannot turn an ordinary table into a record table.
        record_tables = record_tables_below(body);
    }

    std::filesystem::path source;
    DocumentParts parts;
    std::string document_part;
    std::vector<std::string> page_parts;  ///< headers, footers, footnotes and endnotes
    pugi::xml_node body;
    std::vector<pugi::xml_node> record_tables;  ///< found on opening; replaced by the filled tables
    std::vector<FilledTable> filled_tables;
    std::unique_ptr<PictureStore> pictures;
};

std::unique_ptr<DOCX> DOCX::open(const std::filesystem::path& path) {
    // std::make_unique could not reach the private constructor.
    return std::unique_ptr<DOCX>(new DOCX(std::make_unique<Content>(path)));
}

DOCX::DOCX(std::unique_ptr<Content> content) : content_(std::move(content)) {}

// Defined here because destroying the unique_ptr needs the complete Content.
DOCX::~DOCX() = default;

// Tables the factory declined are still in record_tables, so their tokens stay too. Headers,
// footers and notes have no skip list: a table there is ordinary text, whatever its first line.
void DOCX::replace_tokens(const TokenCallback& callback) {
    NodeSet skipped(content_->record_tables.begin(), content_->record_tables.end());
    for (const FilledTable& filled : content_->filled_tables) {
        skipped.insert(filled.table);  // their text came from records, and is never evaluated
    }
    replace_in(content_->body, skipped, callback);
    for (const std::string& part : content_->page_parts) {
        replace_in(content_->parts.xml(part).document_element(), {}, callback);
    }
}

void DOCX::parse_query(const GeneratorFactory& factory) {
    // Kept for later calls, so that picture numbering goes on and known pictures are reused.
    if (!content_->pictures) {
        content_->pictures = std::make_unique<PictureStore>(content_->parts, content_->document_part);
    }
    PictureStore& pictures = *content_->pictures;
    const PutValue put = [&pictures](const Token& token, const CellValue& value) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            set_run_text(token.run, *text);
        } else {
            pictures.place(token.run, std::get<Image>(value).data);
        }
    };
    std::vector<pugi::xml_node> unfilled;
    for (pugi::xml_node table : content_->record_tables) {
        const std::shared_ptr<RecordGeneratorInterface> source = factory(directive_lines(table));
        if (!source) {
            unfilled.push_back(table);
            continue;
        }
        for (FilledTable& filled : fill_record_table(table, *source, put)) {
            content_->filled_tables.push_back(filled);
        }
    }
    // Declined tables are offered again by the next call. The list changes only after the loop, so
    // an exception leaves tables in it that are already filled.
    content_->record_tables = std::move(unfilled);
}

void DOCX::remove_empty_rows() {
    for (FilledTable& filled : content_->filled_tables) {
        for (pugi::xml_node row = filled.table.child("w:tr"); row;) {
            // Taken before the removal, which invalidates `row`.
            const pugi::xml_node next = row.next_sibling("w:tr");
            if (row_is_empty(row)) {
                filled.table.remove_child(row);
            }
            row = next;
        }
    }
}

void DOCX::remove_empty_tables() {
    std::vector<FilledTable> kept;
    for (const FilledTable& filled : content_->filled_tables) {
        // A table without records goes even if its heading rows remain; one with records goes only
        // when remove_empty_rows took its last row, so that step belongs before this one.
        if (filled.records > 0 && filled.table.child("w:tr")) {
            kept.push_back(filled);
            continue;
        }
        pugi::xml_node parent = filled.table.parent();
        parent.remove_child(filled.table);
        keep_cell_valid(parent);
    }
    content_->filled_tables = std::move(kept);
}

void DOCX::save() {
    save(content_->source);
}

// The check and the packing both finish in memory before the target is touched.
void DOCX::save(const std::filesystem::path& target) {
    // Checked as written, since a content type the writer declares for its pictures is also one for the template's.
    check_package_consistency(content_->parts);
    // A document written over an earlier one keeps its access, as a save in place would.
    qvx::os::replace_file_contents(target, write_package(content_->parts.written()), {.keep_target_mode = true});
}

}  // namespace quorvex::docx
