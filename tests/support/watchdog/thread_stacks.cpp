#include "thread_stacks.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qvx::testing {
namespace {

using namespace std::chrono_literals;
using Address = std::uintptr_t;

// Room for the threads of a program with a web engine, and for the frames of a deep stack of Qt's.
constexpr int max_threads = 512;
constexpr int max_frames = 64;
constexpr auto answer_bound = 1s;
constexpr auto answer_look_interval = 5ms;
constexpr auto symbolizer_bound = 30s;
constexpr int kernel_stack_lines = 8;

// A real-time signal that neither the C library nor Qt or the web engine takes.
int stack_signal() {
    return SIGRTMIN + 7;
}

pid_t thread_id() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// What one thread answered. The handler may not allocate, so the slots are made once, for the program's life.
struct StackSlot {
    std::atomic<pid_t> thread{0};
    std::atomic<bool> answered{false};
    int count = 0;
    std::array<Address, max_frames> frames{};
};

std::array<StackSlot, max_threads> slots;
std::atomic<int> slots_in_use{0};

struct Unwinding {
    Address* frames;
    int count;
};

_Unwind_Reason_Code record_frame(_Unwind_Context* context, void* argument) {
    auto& unwinding = *static_cast<Unwinding*>(argument);
    int exact = 0;
    const Address ip = _Unwind_GetIPInfo(context, &exact);
    if (ip == 0 || unwinding.count == max_frames) {
        return _URC_END_OF_STACK;
    }
    // A return address is that of the instruction after the call, which may belong to the next line.
    unwinding.frames[unwinding.count++] = exact != 0 ? ip : ip - 1;
    return _URC_NO_REASON;
}

// The instruction the signal interrupted; 0 where this processor's register is not known here.
Address interrupted_at(const void* context) {
    const auto& machine = static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<Address>(machine.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<Address>(machine.pc);
#else
    (void)machine;
    return 0;
#endif
}

// Unwinds the stack of the thread that the signal reached into its slot. The frames of the handler itself,
// up to the interrupted instruction, are left out.
void answer_stack_request(int, siginfo_t*, void* context) {
    const int saved_errno = errno;
    const pid_t self = thread_id();
    const int in_use = slots_in_use.load(std::memory_order_acquire);
    for (int i = 0; i < in_use; ++i) {
        StackSlot& slot = slots[i];
        if (slot.thread.load(std::memory_order_relaxed) != self || slot.answered.load(std::memory_order_relaxed)) {
            continue;
        }
        std::array<Address, max_frames> frames{};
        Unwinding unwinding{frames.data(), 0};
        _Unwind_Backtrace(record_frame, &unwinding);
        const auto end = frames.begin() + unwinding.count;
        auto first = std::find(frames.begin(), end, interrupted_at(context));
        if (first == end) {
            first = frames.begin();
        }
        slot.count = static_cast<int>(std::copy(first, end, slot.frames.begin()) - slot.frames.begin());
        slot.answered.store(true, std::memory_order_release);
        break;
    }
    errno = saved_errno;
}

// --- The threads and what the kernel says of them

std::vector<pid_t> other_threads() {
    std::vector<pid_t> threads;
    const pid_t self = thread_id();
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            const pid_t thread = std::atoi(entry->d_name);
            if (thread > 0 && thread != self) {
                threads.push_back(thread);
            }
        }
        ::closedir(tasks);
    }
    std::sort(threads.begin(), threads.end());
    std::stable_partition(threads.begin(), threads.end(), [](pid_t thread) { return thread == ::getpid(); });
    if (threads.size() > static_cast<std::size_t>(max_threads)) {
        threads.resize(max_threads);
    }
    return threads;
}

std::string task_file(pid_t thread, const char* name) {
    return "/proc/self/task/" + std::to_string(thread) + "/" + name;
}

std::string first_line(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The state letter of the thread's stat line, which follows its name in parentheses.
std::string state_of(pid_t thread) {
    const std::string stat = first_line(task_file(thread, "stat"));
    const auto name_end = stat.rfind(')');
    return name_end != std::string::npos && name_end + 2 < stat.size() ? stat.substr(name_end + 2, 1) : "?";
}

struct SyscallName {
    long number;
    const char* name;
};

// The calls that a waiting thread is most often found in.
constexpr SyscallName syscall_names[] = {
    {SYS_read, "read"},
    {SYS_write, "write"},
    {SYS_futex, "futex"},
    {SYS_ppoll, "ppoll"},
    {SYS_pselect6, "pselect6"},
    {SYS_epoll_pwait, "epoll_pwait"},
    {SYS_nanosleep, "nanosleep"},
    {SYS_clock_nanosleep, "clock_nanosleep"},
    {SYS_wait4, "wait4"},
    {SYS_waitid, "waitid"},
    {SYS_recvmsg, "recvmsg"},
    {SYS_recvfrom, "recvfrom"},
    {SYS_sendmsg, "sendmsg"},
    {SYS_accept4, "accept4"},
    {SYS_connect, "connect"},
    {SYS_rt_sigtimedwait, "rt_sigtimedwait"},
#ifdef SYS_poll
    {SYS_poll, "poll"},
    {SYS_select, "select"},
    {SYS_epoll_wait, "epoll_wait"},
    {SYS_accept, "accept"},
    {SYS_pause, "pause"},
#endif
};

// The system call the thread waits in, as "futex" or "call 7", or empty when it is in none.
std::string system_call_of(pid_t thread) {
    std::istringstream line(first_line(task_file(thread, "syscall")));
    long number = -1;
    if (!(line >> number) || number < 0) {
        return {};
    }
    for (const auto& [known, name] : syscall_names) {
        if (known == number) {
            return name;
        }
    }
    return "call " + std::to_string(number);
}

// The thread's heading and the kernel's own stack of it, where the system lets this program read that, as they
// stand before the signal that asks for its stack wakes it.
std::string kernel_view_of(pid_t thread) {
    std::ostringstream view;
    view << "[ WATCHDOG ] thread " << thread << " \"" << first_line(task_file(thread, "comm")) << "\""
         << (thread == ::getpid() ? " (the main thread)" : "") << ", state " << state_of(thread);
    if (const std::string call = system_call_of(thread); !call.empty()) {
        view << ", in the system call " << call;
    }
    if (const std::string wchan = first_line(task_file(thread, "wchan")); !wchan.empty() && wchan != "0") {
        view << ", waiting in the kernel at " << wchan;
    }
    view << "\n";
    std::ifstream stack(task_file(thread, "stack"));
    int lines = 0;
    for (std::string line; lines < kernel_stack_lines && std::getline(stack, line); ++lines) {
        view << "        kernel " << line << "\n";
    }
    return view.str();
}

// --- Naming the frames

struct Mapping {
    Address start;
    Address end;
    Address offset;
    std::string path;
};

std::vector<Mapping> mappings() {
    std::vector<Mapping> all;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range;
        std::string permissions;
        std::string offset;
        std::string device;
        std::string inode;
        fields >> range >> permissions >> offset >> device >> inode;
        std::string path;
        std::getline(fields >> std::ws, path);
        const auto dash = range.find('-');
        if (dash == std::string::npos) {
            continue;
        }
        all.push_back({std::stoull(range.substr(0, dash), nullptr, 16),
                       std::stoull(range.substr(dash + 1), nullptr, 16), std::stoull(offset, nullptr, 16), path});
    }
    return all;
}

// Where a frame lies: the file it was loaded from and its address there, as addr2line takes it.
struct Place {
    std::string module;
    Address address = 0;
};

// Whether the file is a program linked to a fixed address, whose addresses need no load base taken off.
bool fixed_address_program(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 18> header{};
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    constexpr unsigned fixed_address_type = 2;  // ET_EXEC, in the byte order of this machine
    return file && (header[16] | header[17] << 8) == fixed_address_type;
}

class Modules {
  public:
    Modules() : mappings_(qvx::testing::mappings()) {}

    Place place_of(Address address) {
        for (const Mapping& mapping : mappings_) {
            if (address >= mapping.start && address < mapping.end) {
                return {mapping.path, address - load_base(mapping.path)};
            }
        }
        return {};
    }

  private:
    Address load_base(const std::string& path) {
        if (path.empty() || path.front() != '/') {
            return 0;
        }
        if (const auto known = bases_.find(path); known != bases_.end()) {
            return known->second;
        }
        Address base = 0;
        if (!fixed_address_program(path)) {
            base = ~Address{0};
            for (const Mapping& mapping : mappings_) {
                if (mapping.path == path && mapping.offset == 0) {
                    base = std::min(base, mapping.start);
                }
            }
            base = base == ~Address{0} ? 0 : base;
        }
        bases_.emplace(path, base);
        return base;
    }

    std::vector<Mapping> mappings_;
    std::map<std::string, Address> bases_;
};

std::vector<char*> argument_pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The output of a program that is given its own time bound; empty when it cannot be started.
std::string output_of(std::vector<std::string> command) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments = argument_pointers(command);
    pid_t child = -1;
    const int started = ::posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + symbolizer_bound;
    while (started == 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{ends[0], POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0) {
            continue;
        }
        std::array<char, 4096> buffer{};
        const ssize_t got = ::read(ends[0], buffer.data(), buffer.size());
        if (got <= 0) {
            break;
        }
        output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    if (started == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return output;
}

// A frame's function and source line, and those of the functions it was inlined into, innermost first.
using FrameNames = std::vector<std::pair<std::string, std::string>>;

// Names the addresses of one module by addr2line, which reads the line tables where the module has them and
// its symbols otherwise.
std::map<Address, FrameNames> names_in(const std::string& module, const std::vector<Address>& addresses) {
    std::vector<std::string> command{"addr2line", "-C", "-f", "-i", "-a", "-e", module};
    for (const Address address : addresses) {
        std::ostringstream hex;
        hex << "0x" << std::hex << address;
        command.push_back(hex.str());
    }
    std::map<Address, FrameNames> names;
    std::istringstream lines(output_of(std::move(command)));
    FrameNames* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("0x")) {
            current = &names[std::stoull(line, nullptr, 16)];
            continue;
        }
        std::string source;
        if (current != nullptr && std::getline(lines, source)) {
            current->emplace_back(line, source);
        }
    }
    return names;
}

std::string file_name(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void write_frame(std::FILE* out, int index, const Place& place, const FrameNames& names) {
    std::ostringstream line;
    line << "    #" << index << "  ";
    for (std::size_t level = 0; level < names.size(); ++level) {
        const auto& [function, source] = names[level];
        line << (level == 0 ? "" : ", inlined in ") << (function == "??" ? "?" : function);
        // addr2line gives "??:0" for a function it knows only by its symbol, and "file:?" where the line is unknown.
        if (!source.starts_with("??") && !source.ends_with(":?")) {
            line << " at " << source;
        }
    }
    if (names.empty()) {
        line << "?";
    }
    if (place.module.empty()) {
        line << "  [no module]";
    } else {
        line << "  [" << file_name(place.module) << "+0x" << std::hex << place.address << "]";
    }
    std::fprintf(out, "%s\n", line.str().c_str());
}

struct Answer {
    pid_t thread;
    bool answered;
    std::vector<Address> frames;
};

// Asks every thread for its stack at once and gives what each answered within the bound.
std::vector<Answer> ask_for_stacks(const std::vector<pid_t>& threads) {
    const int count = static_cast<int>(threads.size());
    for (int i = 0; i < count; ++i) {
        slots[i].answered.store(false, std::memory_order_relaxed);
        slots[i].count = 0;
        slots[i].thread.store(threads[i], std::memory_order_relaxed);
    }
    slots_in_use.store(count, std::memory_order_release);
    for (const pid_t thread : threads) {
        ::syscall(SYS_tgkill, ::getpid(), thread, stack_signal());
    }
    const auto deadline = std::chrono::steady_clock::now() + answer_bound;
    const auto all_answered = [count] {
        return std::all_of(slots.begin(), slots.begin() + count,
                           [](const StackSlot& slot) { return slot.answered.load(std::memory_order_acquire); });
    };
    while (!all_answered() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(answer_look_interval);
    }
    std::vector<Answer> answers;
    for (int i = 0; i < count; ++i) {
        const bool answered = slots[i].answered.load(std::memory_order_acquire);
        answers.push_back({threads[i], answered,
                           answered
                               ? std::vector<Address>(slots[i].frames.begin(), slots[i].frames.begin() + slots[i].count)
                               : std::vector<Address>()});
    }
    // A late answer finds no slot of its own.
    slots_in_use.store(0, std::memory_order_release);
    return answers;
}

}  // namespace

void prepare_thread_stacks() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = answer_stack_request;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(stack_signal(), &action, nullptr);
        // The unwinder readies its tables on its first use, which may allocate: here rather than in the handler.
        std::array<Address, max_frames> frames{};
        Unwinding unwinding{frames.data(), 0};
        _Unwind_Backtrace(record_frame, &unwinding);
    });
}

void write_thread_stacks(std::FILE* out) {
    const std::vector<pid_t> threads = other_threads();
    std::map<pid_t, std::string> kernel_views;
    for (const pid_t thread : threads) {
        kernel_views[thread] = kernel_view_of(thread);
    }
    const std::vector<Answer> answers = ask_for_stacks(threads);
    Modules modules;
    std::map<std::string, std::vector<Address>> by_module;
    std::map<Address, Place> places;
    for (const Answer& answer : answers) {
        for (const Address frame : answer.frames) {
            const Place place = modules.place_of(frame);
            places.emplace(frame, place);
            if (!place.module.empty() && place.module.front() == '/') {
                by_module[place.module].push_back(place.address);
            }
        }
    }
    std::map<std::string, std::map<Address, FrameNames>> names;
    for (auto& [module, addresses] : by_module) {
        std::sort(addresses.begin(), addresses.end());
        addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
        names[module] = names_in(module, addresses);
    }
    for (const Answer& answer : answers) {
        std::fputs(kernel_views[answer.thread].c_str(), out);
        if (!answer.answered) {
            std::fprintf(out, "    (no stack: the thread did not answer within %lld ms)\n",
                         static_cast<long long>(std::chrono::milliseconds(answer_bound).count()));
        }
        for (std::size_t index = 0; index < answer.frames.size(); ++index) {
            const Place& place = places[answer.frames[index]];
            const auto module = names.find(place.module);
            const FrameNames* found = nullptr;
            if (module != names.end()) {
                if (const auto named = module->second.find(place.address); named != module->second.end()) {
                    found = &named->second;
                }
            }
            write_frame(out, static_cast<int>(index), place, found != nullptr ? *found : FrameNames{});
        }
        std::fflush(out);
    }
}

}  // namespace qvx::testing
