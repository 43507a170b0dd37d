/*
 * Tests the hand-over of help requests over the socket and by request file, and the platform
 * functions on their own. Fake programs listen at help_browser_endpoint(), one taking messages and
 * one taking no connection; a listener of another user stands beside it. Where nothing listens,
 * the controller starts a program, whose record of its arguments, folder and request the tests
 * read from the fixture's output folder. The tests share the endpoint and the temporary folder, so
 * each fake has to free the endpoint and leftover request files would upset the counts of later
 * tests.
 */
#include <callers_pipes.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <qvx/help/help_browser_controller.h>
#include <qvx/os/paths.h>
#include <qvx/os/process.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/exclusive_file.h"
#include "platform/help_window.h"
#include "x11_desktop.h"

namespace qvx::help {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that cannot be opened reads as empty, so a missing file shows up as a difference in the
// text.
std::string read_file(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Goes by the name's start alone, so symbolic links and files of other processes count too.
std::vector<fs::path> request_files_in(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("qvx_help_browser_")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Python's own JSON reader accepts the text.
bool python_parses(const std::string& text) {
    const fs::path file = fs::temp_directory_path() / "to_parse.json";
    // The unnamed stream is destroyed at the end of this statement, which writes the text out
    // before Python opens the file.
    std::ofstream(file, std::ios::binary) << text;
    return qvx::os::run({"python3", "-c", "import json, sys; json.load(open(sys.argv[1], 'rb'))", file.string()}) == 0;
}

// A socket listening at the help program's endpoint, taking up to `queue` connections not yet accepted.
int listen_at_endpoint(int queue) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = help_browser_endpoint().string();
    // Copies the final zero as well; path and zero together must fit into sun_path.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // A socket file left at this path would make bind fail.
    fs::remove(path);
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(::listen(listener, queue), 0);
    return listener;
}

// A running help program as the controller sees it: a socket at the endpoint that takes one message per
// connection. A silent program never closes the connection.
class FakeHelpProgram {
  public:
    explicit FakeHelpProgram(bool silent = false) : silent_(silent) {
        listener_ = listen_at_endpoint(4);
        // Started in the body, not in the initialiser list: serve() uses mutex_ and messages_,
        // which are declared after thread_ and would not exist yet. The socket listens already, so
        // a controller can connect as soon as the constructor returns.
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeHelpProgram() {
        // The flag ends both loops of serve(). The join must come before the listener is closed,
        // as the thread polls it until then.
        stop_ = true;
        thread_.join();
        ::close(listener_);
        fs::remove(help_browser_endpoint());
    }

    // Returns a copy made under the lock, because serve() may append from its own thread at the
    // same time.
    std::vector<std::string> messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }

  private:
    void serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The limit of 50 ms makes the loop look at stop_ again when nobody connects; a
            // blocking accept would hold up the join.
            if (::poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            const int connection = ::accept(listener_, nullptr, nullptr);
            std::string message;
            char buffer[512];
            ssize_t received = 0;
            // Reads until the sender shuts down its side, which is what ends a message. One longer
            // than 512 bytes comes in several pieces.
            while ((received = ::recv(connection, buffer, sizeof(buffer), 0)) > 0) {
                message.append(buffer, static_cast<std::size_t>(received));
            }
            {
                std::lock_guard lock(mutex_);
                // Stored before the connection is closed. The sender waits for that close, so once
                // it has seen it, the message can be read through messages().
                messages_.push_back(message);
            }
            // Keeps the connection open until the destructor sets the flag, which leaves the
            // sender with nothing but its own time limit.
            while (silent_ && !stop_) {
                std::this_thread::sleep_for(20ms);
            }
            ::close(connection);
        }
    }

    bool silent_;
    int listener_ = -1;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

// Gives a test its output folder and deletes it afterwards, so an arguments file found there comes
// from a program started during that test.
class HelpBrowserControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        output_ = fs::temp_directory_path() / "stub_output";
        fs::create_directories(output_);
        ::setenv("QVX_HELP_STUB_OUTPUT", output_.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(output_); }

    // What the help program's stand-in wrote into its file `name`, once it has written them all (its arguments
    // last); empty, after a failure saying what was awaited, when it has not within the bound.
    std::string stub_output(const char* name) {
        static constexpr auto bound = 10s;
        const std::string what = "the help program to record its arguments";
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!fs::exists(output_ / "arguments") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        // Looked for once more, because the file may have appeared just as the time ran out.
        if (!fs::exists(output_ / "arguments")) {
            ADD_FAILURE() << "gave up after " << std::chrono::milliseconds(bound).count() << " ms waiting for "
                          << what;
        }
        return read_file(output_ / name);
    }

    fs::path output_;
};

// The help program's three documents: a PDF request and a close request as messages, and the same PDF
// request in a request file.
const std::string pdf_message =
    R"({"open":[{"open_pdf":[{"language_id":"en","path_to_pdf":"/docs/Manual.pdf","destination":"chapter_2"}],)"
    R"("open_manual_document":null,"open_manual_command":null,"open_url":null,"bring_viewer_to_foreground":true}],)"
    R"("close_app":false})";
const std::string close_message = R"({"open":null,"close_app":true})";
// Line breaks are CR LF here, while the JSON writer makes a bare line feed. The PDF's fields stand
// at 12 blanks, 4 for each of the outer object, the array and the inner object.
const std::string pdf_request_file =
    "{\r\n"
    "    \"open_pdf\": [{\r\n"
    "            \"language_id\": \"en\", \r\n"
    "            \"path_to_pdf\": \"/docs/Manual.pdf\", \r\n"
    "            \"destination\": \"chapter_2\"\r\n"
    "        }\r\n"
    "    ], \r\n"
    "    \"open_manual_document\": null, \r\n"
    "    \"open_manual_command\": null, \r\n"
    "    \"open_url\": null, \r\n"
    "    \"bring_viewer_to_foreground\": true\r\n"
    "}";

// The arguments belong to pdf_message and pdf_request_file; a change here has to be made in both.
void open_the_manual(HelpBrowserController& controller) {
    controller.open_pdf("/docs/Manual.pdf", "chapter_2", true);
}

TEST_F(HelpBrowserControllerTest, SendsTheCompactMessageToARunningProgram) {
    FakeHelpProgram program;
    {
        HelpBrowserController controller;
        open_the_manual(controller);
        controller.open_url("https://example.invalid/a b");
        OpenDocumentRequest own;
        // emplace() makes the element with its defaults, and the next line may use the arrow only
        // because of it. Fields not set here, such as module, must still appear in the message.
        own.open_manual_command.emplace().command = "BEAM";
        own.open_manual_command->language_id = "de";
        own.bring_viewer_to_foreground = false;
        controller.open(own);
        controller.close();
    }
    EXPECT_THAT(program.messages(),
                ::testing::ElementsAre(pdf_message,
                                     R"({"open":[{"open_pdf":null,"open_manual_document":null,)"
                                     R"("open_manual_command":null,"open_url":[{"language_id":"en",)"
                                     R"("url":"https://example.invalid/a b"}],"bring_viewer_to_foreground":true}],)"
                                     R"("close_app":false})",
                                     R"({"open":[{"open_pdf":null,"open_manual_document":null,)"
                                     R"("open_manual_command":[{"language_id":"de","location":{"path":"",)"
                                     R"("product_id":""},"module":"","command":"BEAM","anchor":""}],)"
                                     R"("open_url":null,"bring_viewer_to_foreground":false}],"close_app":false})",
                                     close_message));
    // Brace 1, key 6, colon 1, null 4, comma 1, key 11, colon 1, true 4 and brace 1 make 30 bytes,
    // which leaves no room for white space.
    EXPECT_EQ(close_message.size(), 30u);
    for (const std::string& message : program.messages()) {
        EXPECT_TRUE(python_parses(message)) << message;
    }
    // The to_parse.json that python_parses left in this folder does not have the prefix and is not
    // counted.
    EXPECT_THAT(request_files_in(fs::temp_directory_path()), ::testing::IsEmpty());
    EXPECT_FALSE(fs::exists(output_ / "arguments")) << "no help program may be started";
}

// The help program works in a folder of its own, where a path relative to the caller's folder names another file.
TEST_F(HelpBrowserControllerTest, NamesAPdfGivenRelativeToTheCallersFolderByItsFullPath) {
    FakeHelpProgram program;
    {
        HelpBrowserController controller;
        controller.open_pdf("manuals/beams.pdf", "", true);
        // An empty path must stay empty; completing it like the relative one would name the
        // current folder.
        controller.open_pdf("", "", true);
    }
    const std::string full = (fs::current_path() / "manuals" / "beams.pdf").string();
    // Stops the test before the indexing below could reach past the end.
    ASSERT_EQ(program.messages().size(), 2u);
    EXPECT_THAT(program.messages()[0], ::testing::HasSubstr(R"("path_to_pdf":")" + full + R"(")"));
    EXPECT_THAT(program.messages()[1], ::testing::HasSubstr(R"("path_to_pdf":"")")) << "no file named stays none";
}

TEST_F(HelpBrowserControllerTest, RestoresTheHelpWindowAndBringsItToTheFrontWhenAsked) {
    // Locals are destroyed in reverse order, so the server outlives the window manager, the
    // program and the controller declared after it.
    qvx::desktop_test::PrivateXServer server;
    qvx::desktop_test::FakeWindowManager window_manager;
    constexpr pid_t another_program = 1;
    // Same title and also minimised, but naming process 1. It must not turn up in the requests,
    // which shows that the title alone does not decide.
    window_manager.add_client(help_browser_title(), another_program, true);
    // The program behind the socket is this process.
    const std::uint32_t window = window_manager.add_client(help_browser_title(), ::getpid(), true);
    FakeHelpProgram program;
    HelpBrowserController controller;
    using Requests = std::vector<std::uint32_t>;

    controller.open_pdf("/docs/a.pdf", "", false);
    // Each call is expected to give just the requests made since the one before, as every check
    // below again awaits a single mapping. The window stays minimised for the controller
    // throughout.
    auto requests = window_manager.requests(200ms);
    EXPECT_EQ(requests.mapped, Requests{window}) << "a minimised window is restored";
    EXPECT_EQ(requests.activated, Requests{});

    open_the_manual(controller);
    requests = window_manager.requests(200ms);
    EXPECT_EQ(requests.mapped, Requests{window});
    EXPECT_EQ(requests.activated, Requests{window});

    controller.close();
    requests = window_manager.requests(200ms);
    EXPECT_EQ(requests.mapped, Requests{window}) << "also for the close request";
    EXPECT_EQ(requests.activated, Requests{}) << "never to the front for closing";
    EXPECT_EQ(program.messages().size(), 3u);
}

TEST_F(HelpBrowserControllerTest, GoesOnWhenTheProgramNeverClosesTheConnection) {
    FakeHelpProgram program(/*silent=*/true);
    const auto start = std::chrono::steady_clock::now();
    HelpBrowserController().close();
    // Without a time limit of its own the call would wait for the fake's destructor, which cannot
    // run before the call returns.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    // The message is complete although the connection stayed open, because the sender had shut
    // down its sending side.
    EXPECT_THAT(program.messages(), ::testing::ElementsAre(R"({"open":null,"close_app":true})"));
}

// A help program that hangs before it takes any connection: its queue of `queue` connections fills and stays full,
// and what is sent on a queued connection fills its buffer.
class FrozenHelpProgram {
  public:
    explicit FrozenHelpProgram(int queue) : listener_(listen_at_endpoint(queue)) {}
    FrozenHelpProgram(const FrozenHelpProgram&) = delete;
    FrozenHelpProgram& operator=(const FrozenHelpProgram&) = delete;
    ~FrozenHelpProgram() { end(); }
    // Ends the program, which also wakes any caller still waiting for it.
    void end() {
        // The test and the destructor both call end(). Resetting the descriptor keeps the second
        // call from closing a number that may belong to another file by then, or removing another
        // listener's socket.
        if (listener_ >= 0) {
            ::close(listener_);
            listener_ = -1;
            fs::remove(help_browser_endpoint());
        }
    }

  private:
    int listener_ = -1;
};

TEST_F(HelpBrowserControllerTest, GoesOnWhenTheProgramTakesNothing) {
    struct Case {
        const char* what;
        int queue;
        // A plain function pointer; the lambdas below convert to it because they capture nothing.
        void (*call)(HelpBrowserController&);
    };
    const Case cases[] = {
        {"no connection taken", 0,
         [](HelpBrowserController& controller) {
             // Linux lets one connection wait even with a queue of 0, so the first call still
             // connects and the later ones meet a full queue.
             for (int call = 0; call < 3; ++call) {
                 controller.close();
             }
         }},
        // Longer than what the connection holds before the program reads from it.
        {"a message longer than the connection holds", 4,
         [](HelpBrowserController& controller) { controller.open_url(std::string(4'000'000, 'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrozenHelpProgram program(c.queue);
        std::promise<void> done;
        std::future<void> returned = done.get_future();
        // Runs in a thread of its own, so that a call that never returns can be noticed and then
        // released.
        std::thread caller([&done, &c] {
            HelpBrowserController controller;
            c.call(controller);
            // Reached only after the call has returned. The controller's destructor runs later and
            // is not part of the awaited time.
            done.set_value();
        });
        const bool in_time = returned.wait_for(60s) == std::future_status::ready;
        // Has to come after the result is noted and before the join: closing the listener wakes a
        // caller that is still stuck, which would otherwise look like a return in time or block
        // the join for ever.
        program.end();
        caller.join();
        EXPECT_TRUE(in_time) << "a call waited for a program that took nothing";
    }
}

TEST_F(HelpBrowserControllerTest, StartsTheProgramBesideTheCallerWithARequestFile) {
    // Declared outside the block, so the path can be tested again after the controller's
    // destructor has run.
    fs::path request_file;
    {
        HelpBrowserController controller;
        const auto start = std::chrono::steady_clock::now();
        open_the_manual(controller);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 2s);

        const std::vector<fs::path> files = request_files_in(fs::temp_directory_path());
        ASSERT_EQ(files.size(), 1u);
        request_file = files.front();
        EXPECT_THAT(request_file.filename().string(),
                    ::testing::MatchesRegex("qvx_help_browser_" + std::to_string(::getpid()) + "_[0-9]+\\.json"));
        // The word struct is needed, since stat also names the function called below.
        struct stat status {};
        ASSERT_EQ(::stat(request_file.c_str(), &status), 0);
        // The mask drops the file type and keeps the nine permission bits, of which only the
        // owner's read and write may be set.
        EXPECT_EQ(status.st_mode & 0777, 0600u);

        EXPECT_EQ(stub_output("arguments"), "--request\n" + request_file.string() + "\n");
        EXPECT_EQ(fs::path(stub_output("working_folder")), qvx::os::executable_path().parent_path());
        EXPECT_EQ(stub_output("request.json"), pdf_request_file);
        EXPECT_TRUE(python_parses(stub_output("request.json")));
    }
    // The destructor has deleted the file. The program's copy is complete all the same, because
    // stub_output waited for it inside the block.
    EXPECT_FALSE(fs::exists(request_file));
}

// The help program outlives the call that started it, so it holds none of the caller's descriptors: a pipe that
// the caller's own caller reads, as its standard output or beside it, reaches its end once the caller closes it.
TEST_F(HelpBrowserControllerTest, StartsTheProgramWithNoneOfTheCallersDescriptors) {
    const fs::path program = fs::temp_directory_path() / "lingering help program";
    const fs::path program_id = fs::temp_directory_path() / "lingering.pid";
    // The shell writes its own process id, and exec keeps that id for the sleep, so the number in
    // the file is that of the lingering program itself. The blanks in the script's name also
    // require the path to be passed on unsplit.
    std::ofstream(program) << "#!/bin/sh\necho $$ > '" << program_id.string() << "'\nexec sleep 60\n";
    fs::permissions(program, fs::perms::owner_all);
    // Opened before the program is started; descriptors opened later could not be inherited by it.
    qvx::testing::CallersPipes pipes;
    {
        HelpBrowserController controller;
        controller.set_path_to_help_browser(program);
        controller.open_url("https://example.invalid");
    }
    EXPECT_EQ(pipes.held(), 0) << "the help program holds the caller's pipes";
    // Proves that the program ran, since pipes that nobody holds would also be found if it had
    // never started. An empty text would make std::stoi throw.
    const std::string id = read_file(program_id);
    ASSERT_FALSE(id.empty()) << "the help program did not start";
    ::kill(std::stoi(id), SIGKILL);
}

// Names that the controller may pick in the next seconds, planted beforehand as links to another file.
std::vector<fs::path> plant_request_names(const fs::path& target, std::chrono::milliseconds span) {
    // The names can only collide if the controller numbers its files by this same clock, in
    // milliseconds.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    std::vector<fs::path> planted;
    for (auto milliseconds = now; milliseconds < now + span; ++milliseconds) {
        planted.push_back(fs::temp_directory_path() / ("qvx_help_browser_" + std::to_string(::getpid()) + "_" +
                                                       std::to_string(milliseconds.count()) + ".json"));
        fs::create_symlink(target, planted.back());
    }
    return planted;
}

TEST_F(HelpBrowserControllerTest, TakesANewNameWhenItsNameIsTakenAndDeletesOnlyItsOwnFile) {
    const fs::path victim = fs::temp_directory_path() / "victim.txt";
    std::ofstream(victim) << "keep";
    // The span counts from before the first link is made, so it must cover the planting itself as
    // well as the time until the controller picks its name.
    const std::vector<fs::path> planted = plant_request_names(victim, 5s);
    {
        HelpBrowserController controller;
        open_the_manual(controller);
        EXPECT_EQ(stub_output("request.json"), pdf_request_file);
        const std::string arguments = stub_output("arguments");
        // The text is --request, a line feed, the path and a line feed. The first line feed is at
        // index 9, so the path starts at 10; with a path of 50 characters the size is 61, and 61 -
        // 9 - 2 gives 50, without the last line feed.
        const fs::path used = arguments.substr(arguments.find('\n') + 1, arguments.size() - arguments.find('\n') - 2);
        EXPECT_FALSE(fs::is_symlink(used)) << used;
        // The final 1 in place of a clock value is what a second try is expected to add once the
        // first name was refused.
        EXPECT_THAT(used.filename().string(), ::testing::EndsWith("_1.json"));
    }
    EXPECT_EQ(read_file(victim), "keep");
    for (const fs::path& name : planted) {
        // is_symlink looks at the link itself, where exists would follow it to the victim.
        ASSERT_TRUE(fs::is_symlink(name)) << "someone else's file was removed: " << name;
    }
    // The controller is gone by now, so equal counts mean that its own file was deleted.
    EXPECT_EQ(request_files_in(fs::temp_directory_path()).size(), planted.size());
    // Left in place, the links would be counted by other tests that look for request files in this
    // folder.
    for (const fs::path& name : planted) {
        fs::remove(name);
    }
}

TEST_F(HelpBrowserControllerTest, AMissingProgramFailsSilentlyAndItsFileIsDeleted) {
    fs::path request_file;
    {
        HelpBrowserController controller;
        controller.set_path_to_help_browser(fs::temp_directory_path() / "no such program");
        controller.open_url("https://example.invalid");
        const std::vector<fs::path> files = request_files_in(fs::temp_directory_path());
        // The request file is there although the program is not, and it stays until the
        // controller's destructor deletes it.
        ASSERT_EQ(files.size(), 1u);
        request_file = files.front();
    }
    EXPECT_FALSE(fs::exists(request_file));
    EXPECT_FALSE(fs::exists(output_ / "arguments"));
}

TEST(ExclusiveFile, NeverWritesThroughWhatIsAlreadyThere) {
    const fs::path folder = fs::temp_directory_path();
    const fs::path victim = folder / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, folder / "planted");
    EXPECT_FALSE(platform::create_exclusive_file(folder / "planted", "request"));
    // An ordinary file is refused like a link; the check of its text below covers both attempts.
    EXPECT_FALSE(platform::create_exclusive_file(victim, "request"));
    EXPECT_EQ(read_file(victim), "keep");

    EXPECT_TRUE(platform::create_exclusive_file(folder / "fresh", "request"));
    EXPECT_EQ(read_file(folder / "fresh"), "request");
    // Only a taken name is answered with false. A missing folder is another error and is thrown.
    EXPECT_THROW(platform::create_exclusive_file(folder / "missing" / "file", "x"), std::system_error);
}

// A listener of another user at `endpoint`, in a child process; it reports how many bytes it received.
// The socket takes its owner from the process that listens, after it has become the other user.
class OtherUsersListener {
  public:
    explicit OtherUsersListener(const fs::path& endpoint) {
        // This pipe tells the parent that the child is listening; report_ later brings back the
        // byte count.
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(report_), 0);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            // Does not return: the child leaves through _exit, so it runs neither the remaining
            // tests nor the parent's destructors.
            listen_as_nobody(endpoint, ready[1]);
        }
        ::close(ready[1]);
        ::close(report_[1]);
        char byte = 0;
        // Waits for the child's byte. If the child fails first, its exit closes the last write end
        // and read gives 0 instead of blocking, which is why the parent closed its own write end
        // above.
        EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the other user's program did not start";
        ::close(ready[0]);
    }
    // The child ends only after one connection has come and been closed, so a test must have
    // connected before this wait.
    ~OtherUsersListener() {
        ::close(report_[0]);
        ::waitpid(child_, nullptr, 0);
    }

    // Blocks until the child has read its connection to the end. It can be called once: the child
    // sends one count and exits, so a second read would find the pipe at its end.
    long received() {
        long count = -1;
        EXPECT_EQ(::read(report_[0], &count, sizeof(count)), static_cast<ssize_t>(sizeof(count)));
        return count;
    }

  private:
    [[noreturn]] void listen_as_nobody(const fs::path& endpoint, int ready) {
        constexpr uid_t nobody = 65534;
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, endpoint.c_str(), endpoint.native().size() + 1);
        // The order counts. The socket file is bound with the rights of the starting user, the
        // group is changed while the process may still do so, and listen comes last because it
        // fixes the owner that the other side sees.
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::setgid(nobody) != 0 ||
            ::setuid(nobody) != 0 || ::listen(listener, 1) != 0) {
            ::_exit(1);
        }
        (void)!::write(ready, "x", 1);
        const int connection = ::accept(listener, nullptr, nullptr);
        long count = 0;
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::recv(connection, buffer, sizeof(buffer), 0)) > 0) {
            count += got;
        }
        (void)!::write(report_[1], &count, sizeof(count));
        ::_exit(0);
    }

    pid_t child_ = -1;
    int report_[2] = {-1, -1};
};

TEST(HelpSocket, TalksOnlyToAProgramOfTheSameUser) {
    // Only a privileged process can take on another user's id, so the test runs as root or not at
    // all.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to become another user";
    }
    // Beside the help program's own endpoint, in the runtime folder, where a socket's path fits its address.
    const fs::path endpoint = help_browser_endpoint().parent_path() / "other user's help";
    OtherUsersListener listener(endpoint);
    // The connection itself succeeds. The answer is empty because the peer's user id, 65534,
    // differs from the caller's, which is found out before anything is sent.
    EXPECT_EQ(platform::deliver_message(endpoint, R"({"open":null,"close_app":true})", 2s), std::nullopt);
    // A count of 0 and not -1 means that the child did accept the connection and read to its end.
    EXPECT_EQ(listener.received(), 0) << "nothing may reach another user's program";
    fs::remove(endpoint);
}

}  // namespace
}  // namespace qvx::help
