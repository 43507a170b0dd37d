#pragma once
// A named pipe put under a file's name while the file is read, as another program could.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace qvx::testing {

/// What `read` met, called over and over for two seconds while another thread put a plain file holding `text` and a
/// named pipe under `name` by turns, each by one rename, as another program could.
struct PipeSwapReading {
    bool waited = false;       ///< a call waited for a writer on the pipe (it was let go)
    bool all_answered = true;  ///< every call answered true; `read` answers false for a text that is not `text`
};
PipeSwapReading read_while_a_pipe_takes_the_name(const std::filesystem::path& name, const std::string& text,
                                                 const std::function<bool()>& read);

/// A named pipe made under `path` with a writer behind it that puts `text` into it each time a reader opens it, as a
/// program could, until the writer goes; the pipe stays. A reader that opens the pipe and lets it go at once ends no
/// write with a broken-pipe signal.
class PipeWriter {
  public:
    PipeWriter(const std::filesystem::path& path, std::string text);
    ~PipeWriter();
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

  private:
    std::atomic<bool> over_{false};
    std::thread writer_;
};

}  // namespace qvx::testing
