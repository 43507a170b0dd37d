/*
 * Builds messages, formats them as one line of text and hands them to the sink in force, which is
 * standard error until `set_message_sink` replaces it. Failed assertions and failed allocations
 * take the same way through `report_message`, so one sink receives them all.
 */
#include "qvx/q/messages.h"

#include <iostream>
#include <sstream>

#include "sink_slot.h"

namespace qvx::q {
namespace {

void write_to_standard_error(const Message& message) {
    std::cerr << format_message(message) << '\n';
}

SinkSlot<MessageSink>& message_sink() {
    // Never destroyed: databases closed at exit may still report through it.
    static auto* const slot = new SinkSlot<MessageSink>(write_to_standard_error);
    return *slot;
}

const char* kind_word(MessageKind kind) {
    switch (kind) {
        case MessageKind::error:
            return "error";
        case MessageKind::assertion:
            return "assertion";
        case MessageKind::message:
            break;
    }
    // Reached by `break` for plain messages, and by a kind outside the enumeration, which thus
    // still gets a word.
    return "message";
}

}  // namespace

MessageSink set_message_sink(MessageSink sink) {
    return message_sink().replace(std::move(sink));
}

void report_message(const Message& message) {
    message_sink().get()(message);
}

// Only reports: when the sink returns, so does this call, and the caller goes on with the
// condition unmet.
void check_assertion(bool condition, std::string_view name, std::vector<std::int32_t> values) {
    if (!condition) {
        Message message =
            make_message(message_number::assertion_failed, name, "assertion failed", MessageKind::assertion);
        message.integers = std::move(values);
        report_message(message);
    }
}

Message make_message(int number, std::string_view routine, std::string_view text, MessageKind kind) {
    Message message;
    message.number = number;
    message.routine = routine;
    message.text = text;
    message.kind = kind;
    return message;
}

// Leaves out empty parts: an error 7 from "open" with the text "no file" and the integers 1 and 2
// gives "error 7 in open: no file 1 2". Reals follow the integers, in the stream's default six
// significant digits.
std::string format_message(const Message& message) {
    std::ostringstream line;
    line << kind_word(message.kind) << ' ' << message.number;
    if (!message.routine.empty()) {
        line << " in " << message.routine;
    }
    if (!message.text.empty()) {
        line << ": " << message.text;
    }
    for (const auto value : message.integers) {
        line << ' ' << value;
    }
    for (const auto value : message.reals) {
        line << ' ' << value;
    }
    return line.str();
}

// Never returns normally. The report comes before the throw, so the sink hears of the failure even
// where a caller catches the exception.
void alloc_failed(std::string_view routine, int number) {
    report_message(make_message(number, routine, "memory allocation failed", MessageKind::error));
    throw AllocationFailed(std::string(routine));
}

}  // namespace qvx::q
