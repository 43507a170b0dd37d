/*
 * Sets up the core library's call-backs, message sink and settings, and loads the QDB file engine
 * as a plugin. Core messages end up as "QDB: " lines on standard output through two print
 * functions, of which the sink uses the one for text. A failure to load the engine throws, whereas
 * the set-up of the core library checks no results.
 */
#include "start_up.h"

#include <qvx/log/log.h>
#include <qvx/q/c_api.h>
#include <qvx/q/messages.h>
#include <qvx/qdb/engine_plugin.h>

#include <array>
#include <iostream>
#include <stdexcept>

namespace qdb_to_model {

namespace {

void print_qdb_text(const char* text) {
    std::cout << "QDB: " << text << "\n";
}

void print_qdb_number(int number) {
    std::cout << "QDB: " << number << "\n";
}

struct CoreSetting {
    int number;
    int value;
};

}  // namespace

void init_core_library() {
    constexpr std::size_t callback_slots = 17;
    // The braces null every slot, so those not filled below are passed as null pointers.
    std::array<void*, callback_slots> callbacks{};
    // The table holds untyped pointers, so the compiler cannot check that a function fits its
    // slot: one taking an int for 0 and 2, one taking text for 3 to 5.
    for (const std::size_t slot : {0, 2}) {
        callbacks[slot] = reinterpret_cast<void*>(&print_qdb_number);
    }
    for (const std::size_t slot : {3, 4, 5}) {
        callbacks[slot] = reinterpret_cast<void*>(&print_qdb_text);
    }
    SetFunctions(callbacks.data());
    // The library reports its numbered messages through its sink rather than the call-backs.
    qvx::q::set_message_sink(
        [](const qvx::q::Message& message) { print_qdb_text(qvx::q::format_message(message).c_str()); });
    constexpr CoreSetting first_settings[] = {{1032, 2}, {1000, 1}};
    for (const CoreSetting& setting : first_settings) {
        qvx_q_set_setting(&setting.number, &setting.value);
    }
    constexpr int quiet_messages = 10;
    qvx_qdb_msglevel(quiet_messages);
    qvx_q_set_program_tag("BLOR");
    constexpr CoreSetting last_settings[] = {{103, 1}, {104, 1}};
    for (const CoreSetting& setting : last_settings) {
        qvx_q_set_setting(&setting.number, &setting.value);
    }
}

void load_file_engine(const std::filesystem::path& folder) {
    std::string reason;
    if (!qvx::qdb::load_engine_plugin(folder / qvx::qdb::file_engine_file_name(), &reason)) {
        // The detailed reason goes to the log alone; the exception carries a fixed text.
        QVX_LOG(3) << "qdbpp plugin: " << reason;
        throw std::runtime_error("Failed to load qdbpp plugin: file, DLL.");
    }
}

}  // namespace qdb_to_model
