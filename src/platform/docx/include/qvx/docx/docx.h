#pragma once
// Filling DOCX templates: placeholders in the text, record tables expanded from a record source, pictures in
// table cells.
//
// A placeholder (token) is "{" followed by any text up to the next "}". Word often splits what the user typed
// over several runs; the writer joins such a token back into the run that holds its "{" (keeping that run's
// formatting) before it asks for the token's value, and it asks once for every token.
//
// A record table is a table whose first row begins with the line "@quorvex" (a paragraph a line). Its layout:
//
//   row 1          the directive lines, handed to the factory of parse_query(); removed from the output
//   heading rows   the rows before the first row that holds a token; kept as they are
//   record rows    the run of consecutive rows holding tokens; repeated once for every record
//   further rows   kept in place; those holding tokens are a footer, evaluated after the last record
//
// A source of nesting level 2 yields several tables: the record table is then copied once for each of them
// (headings, records and footer), with an empty paragraph between the copies. docs/schedule-templates.md
// describes the convention for template authors, docs/docx-writer.md the writer.
//
// Text is UTF-8. Values are written as text (escaped; a line feed becomes a line break, a tab a tab, other
// characters that XML cannot hold are dropped) or as a picture.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace quorvex::docx {

/// A picture for a table cell: the encoded bytes of a PNG or a JPEG file. Its type and size are read from the
/// bytes: the picture is shown at its own resolution (PNG "pHYs", JPEG JFIF density), or at 96 dpi where the
/// file gives none. Empty bytes stand for "nothing to draw": the token is removed and no picture is added.
struct Image {
    std::string data;
};

/// What replaces a token in a record table.
using CellValue = std::variant<std::string, Image>;

class DOCX {
  public:
    /// A source of records for one record table, pulled by parse_query().
    ///
    /// The writer walks it like this:
    ///
    ///     while (!tables_at_end()) {          // once for each table (group of records)
    ///         while (!rows_at_end()) {        // once for each record
    ///             ... record rows, cell_value() for each token ...
    ///             next_row();
    ///         }
    ///         ... for level 2: this copy's footer rows ...
    ///         next_table();
    ///     }
    ///     ... for level 1: the footer rows, after all records ...
    ///
    /// so the values of the last record (and anything the source computed on the way) are still current when
    /// the footer asks for its tokens.
    class RecordGeneratorInterface {
      public:
        virtual ~RecordGeneratorInterface() = default;

        /// When set, called for each record before its rows are written: -1 writes all record rows, N >= 0
        /// only the first N of them (so 0 writes none). Unset writes all.
        std::function<int()> minimal_record_rows;

        /// True when no further table (group of records) is left.
        virtual bool tables_at_end() const = 0;
        /// Moves to the next table.
        virtual void next_table() = 0;
        /// True when no further record is left in the current table.
        virtual bool rows_at_end() const = 0;
        /// Moves to the next record.
        virtual void next_row() = 0;
        /// 1: all records go into the template's one table; 2: the table is copied for each table of the source.
        virtual int nesting_levels() const = 0;
        /// The value of `token` (the whole token, braces included, as "{mark}") for the current record.
        virtual CellValue cell_value(const std::string& token) = 0;
    };

    /// Answers a document token outside record tables: takes the token ("{project.name}"), returns its text.
    using TokenCallback = std::function<std::wstring(const std::wstring& token)>;
    /// Takes the directive lines of a record table ("@quorvex" first) and returns its record source, or an
    /// empty pointer to leave that table as it is (directive row included).
    using GeneratorFactory =
        std::function<std::shared_ptr<RecordGeneratorInterface>(const std::vector<std::string>& lines)>;

    /// Reads the document at `path` into memory; the file is not kept open, and the document is only written
    /// by save(). Throws std::runtime_error when the file is no readable DOCX package.
    static std::unique_ptr<DOCX> open(const std::filesystem::path& path);

    ~DOCX();
    DOCX(const DOCX&) = delete;
    DOCX& operator=(const DOCX&) = delete;

    /// Replaces every token of the body (tables included, record tables excluded), of every page header and
    /// footer and of the footnotes and endnotes by what `callback` returns for it. Exceptions of the callback propagate.
    void replace_tokens(const TokenCallback& callback);

    /// Offers the directive lines of every record table to `factory` and fills each table that gets a source,
    /// in document order. Exceptions of the factory or of a source propagate; the document is then in an
    /// unspecified state and should not be saved.
    void parse_query(const GeneratorFactory& factory);

    /// Removes the rows of filled record tables in which no cell holds visible text or a picture.
    void remove_empty_rows();
    /// Removes filled record tables that received no record or have no row left.
    void remove_empty_tables();

    /// Writes the document to the path it was opened from.
    void save();
    /// Writes the document to `target`: the new file is made beside it and renamed over it when complete, so a
    /// failure leaves any earlier file at `target` as it was. An earlier file's mode, access list, owner and group
    /// are kept, as far as this process may give them. Throws std::runtime_error or std::system_error.
    void save(const std::filesystem::path& target);

  private:
    struct Content;
    explicit DOCX(std::unique_ptr<Content> content);

    std::unique_ptr<Content> content_;
};

}  // namespace quorvex::docx
