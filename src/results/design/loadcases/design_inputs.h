#pragma once

// What the action and load-case routines read of the design-code state and of the design code's INI values.

#include <optional>
#include <string>
#include <string_view>

namespace qvx::d::inputs {

/// The design code and the site, read on first use.
struct DesignCode {
    int idc = -1;          ///< the design-code enumeration; negative when no design code is set
    int year = 0;
    int country = 0;
    int snow_class = 0;
    float height = 0;      ///< the site's height above sea level, in metres
    bool unreadable = false;  ///< the project's design record could not be read: the rest is not the project's
};
DesignCode design_code();
/// How many reads of the project's design record failed so far.
int design_record_failures();

/// Whether a read of the project's design record failed while the watch lived, also one a later read made good.
class DesignRecordWatch {
  public:
    bool failed() const { return design_record_failures() != failures_at_start_; }

  private:
    int failures_at_start_ = design_record_failures();
};

/// Whether first-use switch `number` was not yet set; sets it.
bool first_use(int number);

/// Which action texts the design code gives (bits 1, 2, 4, 8, 16, 32, 256, 512 as the combination flags).
int action_text_flags();
/// Action text `index` (0 to 10: gam, gam-u, gam-f, psi-0, psi-1, psi-2, psi-1', psi, gam-a, KFI, xsi), 16
/// characters.
std::string action_text(int index);

/// A value of the section "COMBINATIONS" of the design code, a boxed value overriding it.
std::optional<float> combination_value(std::string_view key);

/// The snow class's entry `number` of the class list "ClassList_Snow", blank when there is none.
std::string snow_class_text(int number);

}  // namespace qvx::d::inputs

namespace qvx::d::inputs {

/// The text catalogue's text of `key` in the output language; empty when it has none.
std::string catalogue_text(std::string_view key);

/// The option answer of the running program for `text`, and the option level it is to use.
int option_query(std::string_view text);
void set_option_level(int level);

/// The running program's number and text of a kind (999 its version, 990 a second number; 1000 its name).
int program_number(int kind);
std::string program_text(int kind);

}  // namespace qvx::d::inputs
