#pragma once
// The bracket around every call from the host into the module: while it lives, the settings files are read
// once and written when it ends, the lines the report printer writes go to the printing document's capture
// lists (and nowhere else when no report is open), the core library's messages appear in message boxes, and
// numbered texts come from the module's string table until a language read during the call replaces it.
// The printer's and the library's receivers and the string table are put back as they were on every way out.

#include <functional>
#include <memory>
#include <stdexcept>

#include "plugin/ini_access.h"
#include "qvx/q/messages.h"
#include "qvx/q/printer.h"
#include "qvx/report/line_printer.h"
#include "settings/string_table.h"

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
    std::shared_ptr<const KoltStringTable> savedStrings_;
};

/// Gives up the report file that a failed call left open; the report written before it stays.
void closeOpenReport();

/// Runs `work` inside the bracket. An invalid argument or an index outside a table ends it: the open report is
/// given up and the answer is false. Any other exception ends it the same way, with a message; none leaves.
bool inKoltBracket(const std::function<bool()>& work);
