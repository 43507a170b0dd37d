#pragma once

#include <array>
#include <map>
#include <string>

namespace qvx::q {

/// What a program hands to the library at start-up: numbered settings, option switches, one-letter settings,
/// its program tag, the level of the messages it wants and its table of call-backs. The library keeps them and
/// answers them; settings not set read as 0.
class Settings {
  public:
    /// Setting numbers the suite gives a meaning to.
    static constexpr int output_language = 101;  ///< 0 German, 1 English
    static constexpr int result_language = 102;
    static constexpr int input_language = 108;
    /// The unit set values are shown in, and the one typed input is read in, 0 until set. The units library
    /// keeps its unit sets here. They take 0 to `unitset_count` - 1; another number leaves them as they are.
    static constexpr int shown_unitset = 103;
    static constexpr int typed_unitset = 104;
    static constexpr int unitset_count = 10;

    /// Messages below this level are not shown when a file is opened; see `quiet_open_level`.
    static constexpr int quiet_open_level = 10;

    /// The number of slots of the call-back table.
    static constexpr std::size_t callback_slots = 17;
    using Callback = void (*)();
    using Callbacks = std::array<Callback, callback_slots>;

    int value(int number) const;
    void set_value(int number, int value);

    /// Whether any of the bits of `mask` is set in option group `group`.
    bool option(int group, int mask) const;
    void set_options(int group, int bits);

    /// A one-letter setting, such as 'l' (non-zero: English names and keywords).
    int letter(char name) const;
    void set_letter(char name, int value);

    /// The four-character tag of the running program; blanks until set.
    const std::string& program_tag() const { return program_tag_; }
    void set_program_tag(std::string tag);

    int message_level() const { return message_level_; }
    void set_message_level(int level) { message_level_ = level; }

    const Callbacks& callbacks() const { return callbacks_; }
    void set_callbacks(const Callbacks& callbacks) { callbacks_ = callbacks; }

    /// Back to the state of a process that has just started.
    void reset() { *this = Settings(); }

  private:
    std::map<int, int> values_;
    std::map<int, int> options_;
    std::map<char, int> letters_;
    std::string program_tag_ = "    ";
    int message_level_ = 0;
    Callbacks callbacks_{};
};

/// The process's own settings, used by the exported calls.
Settings& settings();

}  // namespace qvx::q
