#pragma once
// The bracket around every call from the host into the module: while it lives, the settings files are read
// once and written when it ends, the lines the report printer writes go to the printing document's capture
// lists (and nowhere else when no report is open), and the core library's messages appear in message boxes.
// The printer's and the library's receivers are put back as they were on every way out.

#include <functional>
#include <stdexcept>

#include "plugin/ini_access.h"
#include "qvx/q/messages.h"
#include "qvx/q/printer.h"
#include "qvx/report/line_printer.h"

class KoltCallBracket {
  public:
    KoltCallBracket();
    ~KoltCallBracket();
    KoltCallBracket(const KoltCallBracket&) = delete;
    KoltCallBracket& operator=(const KoltCallBracket&) = delete;

  private:
    KoltIniSession settingsFiles_;
    qvx::report::LineHook savedHook_;
    qvx::q::LineSink savedSink_;
    qvx::q::MessageSink savedMessages_;
};

/// Closes the report file that a failed call left open.
void closeOpenReport();

/// Runs `work` inside the bracket. An invalid argument ends it: the open report is closed and the answer is
/// false.
bool inKoltBracket(const std::function<bool()>& work);
