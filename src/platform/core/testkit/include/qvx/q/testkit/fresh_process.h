#pragma once

#include <string>
#include <vector>

#include "qvx/q/messages.h"
#include "qvx/q/printer.h"

namespace qvx::q::testkit {

/// The library's process-wide state as a program finds it at start (no files open, an empty work database,
/// no settings, variables, drawing attributes or program texts, the run folder's data files and none of them
/// read yet), for the life of a test; it is reset again at the end.
/// Messages and printed lines are collected instead of written out.
class FreshProcess {
  public:
    FreshProcess();
    ~FreshProcess();
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;

    const std::vector<Message>& messages() const { return messages_; }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    void reset();

    std::vector<Message> messages_;
    std::vector<std::string> lines_;
    MessageSink previous_messages_;
    LineSink previous_lines_;
};

}  // namespace qvx::q::testkit
