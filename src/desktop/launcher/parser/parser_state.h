#pragma once
// The parser's state and the records that it keeps on the lines it annotates.

#include <qvx/qt/file_names.h>
#include <qvx/t/parser.h>
#include <qvx/t/text_list.h>

#include <QString>
#include <limits>
#include <memory>
#include <optional>

namespace qvx_t_parser {

enum Kind : std::uint32_t {
    Plain = 0,
    Program = 1,
    End = 2,
    System = 3,
    Head = 4,
    Norm = 5,
    Chapter = 6,
    StarChapter = 7,
    Task = 8,
    MissingInclude = 9,
    MergedMarker = 10,
    Conditional = 11,
    Inclusion = 12,
    Apply = 13,
    Definition = 14,
    Block = 15,
    RemovedBranch = 16,
};

/// An included file, an included block or an applied file; the list is null when nothing was read.
struct InclusionRecord : QVX_T_LineRecord {
    enum Source { File = 0, FromBlock = 1 };
    InclusionRecord(std::unique_ptr<QVX_T_Liste> read, Source from) : list(std::move(read)), source(from) {}
    ~InclusionRecord() override;
    std::unique_ptr<QVX_T_Liste> list;
    Source source;
    /// Whether the list's lines are linked into the main list behind the inclusion line.
    bool inserted = false;
};

/// An inclusion line naming a file that exists but was not read: what it is, for the error that tells of it.
struct UnreadIncludeRecord : QVX_T_LineRecord {
    enum What { Folder, NoRegularFile, Unreadable };
    explicit UnreadIncludeRecord(What found) : what(found) {}
    What what;
};

/// A parameter definition; no value for an #UNDEF.
struct DefinitionRecord : QVX_T_LineRecord {
    QString name;
    std::optional<QString> value;
};

/// A block definition from its definition line through its end line.
struct BlockRecord : QVX_T_LineRecord {
    QVX_T_Zeile* definition = nullptr;
    QVX_T_Zeile* end = nullptr;
};

/// The inactive lines of an #IF section, taken out behind `anchor` (a detached chain while `removed`).
struct BranchRecord : QVX_T_LineRecord {
    ~BranchRecord() override;
    QVX_T_Zeile* anchor = nullptr;
    QVX_T_Zeile* first = nullptr;
    QVX_T_Zeile* last = nullptr;
    bool removed = true;
};

template <class Record>
Record* record_of(QVX_T_Zeile* line) {
    return line ? dynamic_cast<Record*>(line->record.get()) : nullptr;
}

/// The file that an inclusion line names: its text from the name word on (the third word of a "$BLOCK SET"
/// line, else the second), double quotes removed and "\" read as `backslash` says.
QString included_file_name(const QString& text, QVX_QT_Backslash backslash = QVX_QT_Backslash::separator);

/// The largest count of sites: no limit on the view switch.
constexpr int unlimited_toggles = std::numeric_limits<int>::max();

/// More substitutions than this in one line are taken for values that refer to each other.
constexpr int max_substitutions_per_line = 1000;

/// A line that substitution would make longer than this is taken for values that build on each other without end:
/// no line of an input file comes near it, and values that each hold the one before twice reach it in twenty lines.
constexpr int max_substituted_length = 1 << 20;

/// The folder that a parse made the working one for an input named `name` with a folder part, or empty where none
/// did: from there the name no longer leads to the input. The working folder is the process's, so every parser
/// takes the input from that folder afterwards.
QString folder_made_current_for(const QString& name);

}  // namespace qvx_t_parser

struct QVX_T_Parser::State {
    int line_count = 0;
    int toggle_count = qvx_t_parser::unlimited_toggles;
    QVX_T_Liste* list = nullptr;
    QVX_T_Zeile* error_line = nullptr;
    std::unique_ptr<QVX_T_Liste> collected;
    int error_code = 0;
    int task_id = 0;
    int input_language = -1;
    QString error_detail;
    QString parameter_name;
    QString project_name;
    bool include_in_scan = false;
    bool scan_only = false;
    bool norm = false;
    bool task = false;
    bool collect = false;
    bool expanded = false;
};

/// Shows the expanded view for the life of the guard when the parser has sites to switch.
class QVX_T_Parser::ViewGuard {
  public:
    explicit ViewGuard(QVX_T_Parser& parser);
    ~ViewGuard();
    ViewGuard(const ViewGuard&) = delete;
    ViewGuard& operator=(const ViewGuard&) = delete;

  private:
    QVX_T_Parser& parser_;
    bool switched_ = false;
};
