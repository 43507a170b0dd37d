#pragma once
// Writing one log record with stream syntax.

#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
#include <string_view>
#include <type_traits>

namespace qvx::log {

/// A record's importance: a plain number, larger is more important. The system uses 0 for progress and
/// status, 1 for service life-cycle notes, 2 for warnings and 3 for errors.
enum severity_level : std::int32_t {};

/// One record of the process logger, open while the logger accepts its level. Text goes in with <<:
/// narrow text and a `char` are read as UTF-8, wide text as it is, a path in double quotes, and anything else as a
/// wide stream writes it.
/// Use it through QVX_LOG, which builds the message only when the record is open and pushes it at the end
/// of the statement.
class Record {
  public:
    explicit Record(severity_level level);
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    ~Record();

    /// True until the record is pushed, and only if the logger accepted its level.
    explicit operator bool() const noexcept { return open_ != nullptr; }

    /// Hands the record to the sinks and closes it.
    void push();

    template <typename T>
    Record& operator<<(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::wstring_view>) {
            write_wide(value);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            write_utf8(value);
        } else if constexpr (std::is_same_v<T, char>) {
            // A wide stream cannot widen a byte of another encoding and would take nothing more of the record.
            write_utf8(std::string_view(&value, 1));
        } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
            // As a stream writes a path, but from its UTF-8 name: a wide stream could not convert every name.
            std::ostringstream text;
            text << std::quoted(value.string());
            write_utf8(text.view());
        } else if constexpr (requires(std::wostream & out) { out << value; }) {
            wide_stream() << value;
        } else {
            std::ostringstream text;
            text << value;
            write_utf8(text.view());
        }
        return *this;
    }

  private:
    void write_wide(std::wstring_view text);
    void write_utf8(std::string_view text);
    std::wostream& wide_stream();

    struct Open;
    std::unique_ptr<Open> open_;
};

}  // namespace qvx::log

/// Writes one record at `level` (a number) into the process logger: QVX_LOG(2) << "Lost " << count;
/// The message is only built when the logger takes records of that level.
#define QVX_LOG(level)                                                                           \
    for (::qvx::log::Record qvx_log_record_{::qvx::log::severity_level(level)}; qvx_log_record_; \
         qvx_log_record_.push())                                                                 \
    qvx_log_record_
