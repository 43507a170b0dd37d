#pragma once

// The design-code state of the project: the code family, country, identifier, year and classes, the site's
// height and the texts of the action factors. It is read from the project's design record (key 10/1 of the
// current QDB) and the design code's INI settings on first use, and again after a change of database.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "qvx/q/design_ini.h"
#include "qvx/q/key.h"
#include "qvx/q/status.h"

namespace qvx::d {

using qvx::q::Word;

/// The action-factor texts, in the order of `DesignCodeState::action_texts`.
namespace action_text {
inline constexpr int gam = 0, gamu = 1, gamf = 2, psi0 = 3, psi1 = 4, psi2 = 5, psi1s = 6, psi = 7, gama = 8, kfi = 9,
                     xsi = 10;
inline constexpr int count = 11;
}  // namespace action_text

/// The first-use switches of the design routines.
namespace first_use {
inline constexpr int design_code = 0;  ///< the design-code state was read
inline constexpr int combination = 3;  ///< the load-case routines set up their combination state
}  // namespace first_use

/// Class values that name no class of the code's class list.
namespace class_status {
inline constexpr int zero_not_listed = -1;  ///< the class code "0", which the list does not hold
inline constexpr int not_listed = -2;       ///< a class code the list does not hold
inline constexpr int no_list = -3;          ///< a class code, but the code has no class list
}  // namespace class_status

struct DesignCodeState {
    std::string code_name = std::string(16, ' ');  ///< 16 characters; kept across reads until a record names one
    Word code_word = 0x20202020;                   ///< the class as a code word; blanks for none
    std::string code_title = "unspecified";        ///< the code's long name (GENERAL "Name"), 64 characters at most
    int IDC = -1;                                  ///< the code family; negative until the state was read
    int IDCOUN = 0;                                ///< the country (dialling code)
    int national_code = 0;
    int IDCODE = -1;  ///< the code's identifier: a number or a code word
    int IDYEAR = 0;
    int design_class = 0;  ///< a number, or one of `class_status`
    int wind_class = 0;
    int snow_class = 0;
    int seismic_class = 0;
    float height = 0.0f;           ///< the site's height above sea level in metres
    std::string class_list_label;  ///< the head of the class list up to its ":", for a numbered class
    std::array<std::string, action_text::count> action_texts;  ///< 16 characters at most each
    int action_text_flags = 0;   ///< which texts the INI defines: bits 1, 2, 4, 8, 16, 32, 256, 512
    std::uint32_t switches = 0;  ///< the first-use switches set so far
    /// The design record was there but could not be read when the state was last read (`storage_failed`, which
    /// the next use reads again, or `damaged_record`): the state holds what a project without one has, not the
    /// project's design code.
    qvx::q::Status design_record_failure = qvx::q::Status::ok;
    bool design_record_unreadable() const { return design_record_failure != qvx::q::Status::ok; }
    /// How many reads of the design record failed so far: work that compares it before and after knows of a
    /// failure on its way, also of one that a later read made good.
    int design_record_failures = 0;
};

/// The process's design-code state.
DesignCodeState& design_code_state();

/// Reads the design-code state from the current database's design record and the INI settings, then applies
/// the INI's overrides and reads the reinforcement settings (`QDB_INI_CODE_PAR`).
void QDB_INI_CODE();

/// Makes `database` current and reads its design-code state; every first-use step runs again afterwards.
void QDB_INI_SWITCH(int database);

/// Applies the GENERAL overrides of the INI ("Qdbase_10_1_IDC", "..._IDCOUN", "..._IDCODE", "..._IDYEAR") and
/// reads the reinforcement settings and bar types.
void QDB_INI_CODE_PAR();

/// True when switch `number` (0 to 31) was not yet set; sets it either way. Other numbers answer false.
bool CHK_INI_SWITCH(int number);

/// Reads the state on first use, then answers one of its fields.
int INQUIRE_QDB_DC_ENUM();
int INQUIRE_QDB_DC_IDENT();
int INQUIRE_QDB_DC_YEAR();
int INQUIRE_QDB_DC_CNTRY();
int INQUIRE_QDB_DC_CLASS();
int INQUIRE_QDB_DC_WINDCLASS();
int INQUIRE_QDB_DC_SNOWCLASS();
int INQUIRE_QDB_DC_SEISCLASS();

/// Reads the state when switch 0 was not yet set (what the query routines do first).
void ensure_design_code_read();

/// An INI list of the current design code, for its country and code word (`ini_get_list`); the text is cut
/// to `text_length` bytes.
qvx::q::IniList code_ini_list(std::string_view section, std::string_view key, std::size_t capacity,
                              std::size_t text_length = 255);

/// The same without country and code word (`ini_get_values`).
qvx::q::IniList code_ini_values(std::string_view section, std::string_view key, std::size_t capacity,
                                std::size_t text_length = 255);

/// The characters of a code word (four, blanks kept).
std::string word_chars(Word word);

/// The code word of the first four characters of `text`, blank-padded.
Word chars_word(std::string_view text);

/// Back to the state of a library just loaded (for tests).
void reset_design_code_state();

}  // namespace qvx::d
