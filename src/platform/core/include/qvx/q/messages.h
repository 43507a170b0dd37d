#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::q {

/// The numbers of the messages this library issues itself.
namespace message_number {
inline constexpr int allocation_failed = 10901;
inline constexpr int storage_failed = 10910;  ///< a database could not be written when it was closed
inline constexpr int open_failed = 10911;     ///< a database file could not be opened
inline constexpr int rows_passed_over = 10912;  ///< a database file holds rows the library cannot represent
inline constexpr int variables_unreadable = 10913;  ///< a database's variables record is not one this library reads
inline constexpr int assertion_failed = 10920;
}  // namespace message_number

enum class MessageKind { message, error, assertion };

/// A numbered message of the suite's catalogue, with the values it reports.
struct Message {
    int number = 0;
    std::string routine;  ///< where it was raised, as the caller named it
    std::string text;
    std::vector<std::int32_t> integers;
    std::vector<double> reals;
    MessageKind kind = MessageKind::message;
};

/// A message without values.
Message make_message(int number, std::string_view routine, std::string_view text,
                     MessageKind kind = MessageKind::message);

/// Receives every message and failed assertion. The default sink writes one line to standard error.
using MessageSink = std::function<void(const Message&)>;

/// Replaces the sink and returns the one it replaces. An empty sink restores the default.
MessageSink set_message_sink(MessageSink sink);

/// Hands the message to the sink and returns.
void report_message(const Message& message);

/// Reports `name` with its values when `condition` is false; returns either way.
void check_assertion(bool condition, std::string_view name, std::vector<std::int32_t> values = {});

/// The line the default sink writes for a message, without its end of line.
std::string format_message(const Message& message);

/// Thrown by `alloc_failed`. The exported functions answer 128 when they catch it.
class AllocationFailed : public std::exception {
  public:
    explicit AllocationFailed(std::string routine) : routine_(std::move(routine)) {}
    const char* what() const noexcept override { return "memory allocation failed"; }
    const std::string& routine() const { return routine_; }

  private:
    std::string routine_;
};

/// Reports message `number` (10901 unless the caller names another) naming `routine`, then throws
/// `AllocationFailed`: it does not return.
[[noreturn]] void alloc_failed(std::string_view routine, int number = message_number::allocation_failed);

}  // namespace qvx::q
