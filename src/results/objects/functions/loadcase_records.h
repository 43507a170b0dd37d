#pragma once

// What the load-case and superposition functions share: the control record of a load case, the action name of
// a type and the design-code context of a database.

#include <qvx/q/key.h>
#include <qvx/results/record_layouts.h>

#include <QString>
#include <optional>

namespace qvx::dbo::loadcases {

using results::records::LoadcaseRecord;

inline constexpr std::int32_t loadcase_key_high = 12;
/// A control record is written with a program name from this length on (and a name word that is text).
inline constexpr int program_name_length = 120;

/// A control record as read: the record (words it lacked read 0) and the byte length the read answered.
struct ControlRecord {
    LoadcaseRecord record{};
    int length = 0;
    /// Whether the record is written with a program name.
    bool named() const { return length >= program_name_length && results::records::creator_is_text(record.name[0]); }
};

/// The control record of load case `lc`; none when it cannot be read. The key is released. `failed` (may be
/// null) tells a read that failed, or a control record without a single word, from a load case without one.
std::optional<ControlRecord> read_control_record(int db, int lc, bool* failed = nullptr);
/// The same from the current database.
std::optional<ControlRecord> read_current_control_record(int lc);

/// The action name of type `ityp` in the current design-code context, upper case ("G", "Q_A"); `action`
/// (when given) receives its code word, 0 when the type has no action. `failed` (when given) tells an action
/// whose records, or whose design code, could not be read from a type without one: both give no name.
QString action_name(int ityp, int* action, bool* failed = nullptr);

/// `qvx_dbo_LCTypeName` and `qvx_dbo_LCTypeText` of database `db`, with `failed` (when given) set as for
/// `action_name`.
QString type_name(int db, int ityp, int* action, bool* failed);
QString type_text(int db, int length, int nameWord, int ityp, bool* failed);

/// The catalogue selector of the general texts in a language (0 German, other English).
int text_selector(int language);
/// The catalogue text of `code` in a language.
QString catalogue_text(const char* code, int language);

/// Makes database `db` the current one of the design-code context for its life when it is 0 or more and not
/// current, and makes the one before current again at its end.
class DesignContext {
  public:
    explicit DesignContext(int db);
    ~DesignContext();
    DesignContext(const DesignContext&) = delete;
    DesignContext& operator=(const DesignContext&) = delete;

  private:
    int previous_;
    bool switched_ = false;
};

}  // namespace qvx::dbo::loadcases
