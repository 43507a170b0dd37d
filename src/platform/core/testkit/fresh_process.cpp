/*
 * Clears the library's process-wide state before and after a test, and in between diverts messages
 * and printed lines into the guard's own vectors.
 */
#include "qvx/q/testkit/fresh_process.h"

#include "qvx/q/database_variables.h"
#include "qvx/q/databases.h"
#include "qvx/q/gks.h"
#include "qvx/q/program.h"
#include "qvx/q/run_data.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/settings.h"
#include "qvx/q/variables.h"

namespace qvx::q::testkit {

FreshProcess::FreshProcess() {
    // Runs before the sinks are swapped, so nothing it might report is collected.
    reset();
    previous_messages_ = set_message_sink([this](const Message& message) { messages_.push_back(message); });
    previous_lines_ = set_line_sink([this](std::string_view line) { lines_.emplace_back(line); });
}

FreshProcess::~FreshProcess() {
    // The collecting sinks capture `this`, so they must be replaced before the vectors are
    // destroyed.
    set_message_sink(std::move(previous_messages_));
    set_line_sink(std::move(previous_lines_));
    reset();
}

void FreshProcess::reset() {
    databases().reset();
    settings().reset();
    variables().clear();
    forget_database_variables();
    gks::layer().reset();
    set_run_data_folder({});
    reset_program_state();
    reset_message_brackets();
}

}  // namespace qvx::q::testkit
