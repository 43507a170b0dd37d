#include "qvx/os/library_file.h"

#include <dlfcn.h>
#include <elf.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <test_child.h>
#include <test_files.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "../loader_subfolders.h"
#include "child_helpers.h"
#include "qvx/os/paths.h"

namespace qvx::os {
namespace {

using testing::fresh_folder;

// The process's environment for one test made of this one's without the loader's variables and `entries` after it,
// each as it stands, a name given twice twice.
class ScopedEnvironment {
  public:
    explicit ScopedEnvironment(const std::vector<std::string>& entries) : old_(environ) {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            if (!text.starts_with("LD_") && !text.starts_with("GLIBC_TUNABLES="))
                entries_.emplace_back(text);
        }
        entries_.insert(entries_.end(), entries.begin(), entries.end());
        for (std::string& entry : entries_)
            pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
        environ = pointers_.data();
    }
    ~ScopedEnvironment() { environ = old_; }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    char** old_;
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// This test program: a 64-bit ELF file laid out as any library is.
std::string own_image() {
    std::ifstream file("/proc/self/exe", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::filesystem::path written(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

TEST(LibraryLayout, FindsNothingWrongWithAWholeLibraryOrOneTheLoaderRefusesItself) {
    const auto folder = fresh_folder();
    const std::string image = own_image();
    ASSERT_GT(image.size(), sizeof(Elf64_Ehdr));
    const auto whole = written(folder / "whole.so", image);
    std::filesystem::create_symlink(whole, folder / "link.so");
    const std::filesystem::path files[] = {
        whole,
        folder / "link.so",
        written(folder / "empty.so", ""),
        written(folder / "zeros.so", std::string(image.size(), '\0')),
        written(folder / "text.so", "not a library\n"),
        written(folder / "header_only.so", image.substr(0, 10)),
        folder / "missing.so",
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(library_layout_fault(file), std::nullopt);
    }
}

TEST(LibraryLayout, FindsALibraryCutShortAtEveryTenthOfItsLength) {
    const auto folder = fresh_folder();
    const std::string image = own_image();
    for (std::size_t tenth = 1; tenth < 10; ++tenth) {
        SCOPED_TRACE(tenth);
        const auto cut = written(folder / "cut.so", image.substr(0, image.size() * tenth / 10));
        EXPECT_EQ(library_layout_fault(cut), "it is cut short");
    }
}

TEST(LibraryLayout, FindsALibraryWhoseSectionTableWrapsPastTheEndOfNumbers) {
    std::string image = own_image();
    const std::uint64_t far = ~std::uint64_t{0} - 8;
    std::memcpy(image.data() + offsetof(Elf64_Ehdr, e_shoff), &far, sizeof far);
    EXPECT_EQ(library_layout_fault(written(fresh_folder() / "wraps.so", image)), "it is damaged");
}

TEST(LibraryLayout, RefusesFoldersAndPipesWithoutWaitingForAWriter) {
    const auto folder = fresh_folder();
    std::filesystem::create_directory(folder / "folder.so");
    ASSERT_EQ(::mkfifo((folder / "pipe.so").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "pipe.so", folder / "to_pipe.so");
    for (const char* name : {"folder.so", "pipe.so", "to_pipe.so"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(library_layout_fault(folder / name), "it is no regular file");
    }
}

// The end of the farthest segment that the loader maps of the library `image`, read from its program headers.
std::size_t mapped_end(const std::string& image) {
    Elf64_Ehdr header{};
    std::memcpy(&header, image.data(), sizeof header);
    std::size_t end = 0;
    for (std::size_t at = 0; at < header.e_phnum; ++at) {
        Elf64_Phdr segment{};
        std::memcpy(&segment, image.data() + header.e_phoff + at * sizeof segment, sizeof segment);
        if (segment.p_type == PT_LOAD)
            end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return std::max<std::size_t>(end, header.e_phoff + std::size_t{header.e_phnum} * sizeof(Elf64_Phdr));
}

// Whether the loader, loading `needing` in a child, ends it with SIGBUS; the sanitizer's own handler of the signal is
// kept out of the child's way, as it would report it and exit.
bool loader_ends_with_bus_error(const std::filesystem::path& needing) {
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string kept = options != nullptr && *options != '\0' ? std::string(options) + ":" : std::string();
    const testing::ScopedVariable sanitizer("ASAN_OPTIONS", (kept + "handle_sigbus=0").c_str());
    return qvx::testing::ended_by(qvx::testing::start_child({needing.string(), "load"}), SIGBUS,
                                  "the loader meeting the copy cut short");
}

// The loader maps the libraries a library needs as it maps the library, so one cut short beside it ends the program
// with SIGBUS as the library itself would; a pipe in its place holds it waiting.
TEST(LibraryLayout, TellsOfALibraryItNeedsBesideItThatIsCutShortOrAPipe) {
    const auto folder = fresh_folder();
    const std::filesystem::path needing = folder / std::filesystem::path(QVX_NEEDING_LIBRARY).filename();
    const std::filesystem::path needed = folder / std::filesystem::path(QVX_NEEDED_LIBRARY).filename();
    std::filesystem::copy_file(QVX_NEEDING_LIBRARY, needing);
    std::ifstream whole_needed(QVX_NEEDED_LIBRARY, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole_needed), std::istreambuf_iterator<char>()};
    const std::string name = needed.filename().string();

    written(needed, image);
    EXPECT_EQ(library_layout_fault(needing), std::nullopt);
    written(needed, image.substr(0, image.size() / 2));
    EXPECT_EQ(library_layout_fault(needing), "it needs " + name + ", which is cut short");
    written(needed, image.substr(0, mapped_end(image)));
    EXPECT_EQ(library_layout_fault(needing), std::nullopt) << "only sections the loader never maps are cut";
    std::filesystem::remove(needed);
    ASSERT_EQ(::mkfifo(needed.c_str(), 0600), 0);
    EXPECT_EQ(library_layout_fault(needing), "it needs " + name + ", which is no regular file");
    std::filesystem::remove(needed);
    EXPECT_EQ(library_layout_fault(needing), std::nullopt) << "a library found nowhere is the loader's to report";
}

// A library asked for by its bare name is looked for where the loader would look for it on behalf of the library that
// asks, its own folder first of all.
TEST(LibraryLayout, TellsOfALibraryCutShortThatABareNameFindsBesideTheLibraryAskingForIt) {
    const auto folder = fresh_folder();
    const std::filesystem::path caller = folder / std::filesystem::path(QVX_NEEDING_LIBRARY).filename();
    const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
    std::filesystem::copy_file(QVX_NEEDING_LIBRARY, caller);
    std::ifstream whole_needed(QVX_NEEDED_LIBRARY, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole_needed), std::istreambuf_iterator<char>()};

    EXPECT_EQ(bare_name_library_fault(name, caller), std::nullopt) << "found nowhere";
    written(folder / name, image);
    EXPECT_EQ(bare_name_library_fault(name, caller), std::nullopt);
    written(folder / name, image.substr(0, image.size() / 2));
    EXPECT_EQ(bare_name_library_fault(name, caller), "it is cut short");
    EXPECT_EQ(bare_name_library_fault("libc.so.6", caller), std::nullopt) << "loaded already";
}

// The loader looks for what a library needs in the folder of the name it was given ("$ORIGIN"), a link there not
// followed to the folder of the file it leads to.
TEST(LibraryLayout, LooksForWhatALibraryNeedsBesideTheLinkItIsNamedBy) {
    const auto folder = fresh_folder();
    const std::string needing = std::filesystem::path(QVX_NEEDING_LIBRARY).filename().string();
    const std::string needed = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
    std::ifstream whole_needed(QVX_NEEDED_LIBRARY, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole_needed), std::istreambuf_iterator<char>()};
    std::filesystem::create_directories(folder / "file");
    std::filesystem::create_directories(folder / "link");
    std::filesystem::copy_file(QVX_NEEDING_LIBRARY, folder / "file" / needing);
    std::filesystem::create_symlink("../file/" + needing, folder / "link" / needing);

    written(folder / "file" / needed, image);
    written(folder / "link" / needed, image.substr(0, image.size() / 2));
    EXPECT_EQ(library_layout_fault(folder / "link" / needing), "it needs " + needed + ", which is cut short");
    EXPECT_EQ(library_layout_fault(folder / "file" / needing), std::nullopt);
    written(folder / "file" / needed, image.substr(0, image.size() / 2));
    written(folder / "link" / needed, image);
    EXPECT_EQ(library_layout_fault(folder / "link" / needing), std::nullopt);
}

// In LD_LIBRARY_PATH "$ORIGIN" is the folder of the program, whatever library asks, as the loader reads it.
TEST(LibraryLayout, TakesTheOriginInLibraryPathAsTheProgramsFolder) {
    if (const auto arguments = qvx::testing::child_arguments()) {
        const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
        const bool told = library_layout_fault(arguments->at(0)) == "it needs " + name + ", which is cut short";
        _exit(told ? 0 : 1);
    }
    const auto folder = fresh_folder();
    const std::filesystem::path needing = folder / std::filesystem::path(QVX_NEEDING_LIBRARY).filename();
    const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
    std::filesystem::copy_file(QVX_NEEDING_LIBRARY, needing);
    std::filesystem::copy_file(QVX_NEEDED_LIBRARY, folder / name);
    std::filesystem::create_directory(folder / "beside_library");
    std::filesystem::copy_file(QVX_NEEDED_LIBRARY, folder / "beside_library" / name);
    // Below the program's folder, named uniquely for this test, the copy the loader would take: cut short.
    const std::string below = "beside_program_" + std::to_string(::getpid());
    const std::filesystem::path program_side = executable_path().parent_path() / below;
    std::filesystem::create_directory(program_side);
    std::ifstream whole_needed(QVX_NEEDED_LIBRARY, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole_needed), std::istreambuf_iterator<char>()};
    written(program_side / name, image.substr(0, image.size() / 2));
    // The folder named from the library's side exists as well, holding a whole copy, so that only the reading of
    // "$ORIGIN" decides.
    std::filesystem::rename(folder / "beside_library", folder / below);
    int code = -1;
    {
        const testing::ScopedVariable library_path("LD_LIBRARY_PATH", ("$ORIGIN/" + below).c_str());
        const pid_t child = qvx::testing::start_child({needing.string()});
        code = qvx::testing::exit_code_of(child, "the check with $ORIGIN in LD_LIBRARY_PATH");
    }
    std::filesystem::remove_all(program_side);
    EXPECT_EQ(code, 0);
}

// "$PLATFORM" and "$LIB" in a search folder are the machine's kind and the system's folder for its libraries, and
// "$ORIGIN" is a variable only where a "/" or the end follows it, as the loader reads them: the check looks where the
// loader, meeting a library cut short there, ends the program.
TEST(LibraryLayout, ReadsTheLoadersVariablesInLibraryPathAsTheLoaderDoes) {
    if (const auto arguments = qvx::testing::child_arguments()) {
        const std::filesystem::path needing = arguments->at(0);
        if (arguments->at(1) == "load")
            _exit(::dlopen(needing.c_str(), RTLD_NOW) != nullptr ? 0 : 1);
        const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
        _exit(library_layout_fault(needing) == "it needs " + name + ", which is cut short" ? 0 : 1);
    }
    ::utsname machine{};
    ASSERT_EQ(::uname(&machine), 0);
    Dl_info c_library{};
    ASSERT_NE(::dladdr(reinterpret_cast<const void*>(&::getpid), &c_library), 0);
    // "/usr/lib/x86_64-linux-gnu/libc.so.6" and the like: where this system keeps its libraries.
    std::string system_folder = std::filesystem::path(c_library.dli_fname).parent_path().relative_path().string();
    if (system_folder.starts_with("usr/"))
        system_folder.erase(0, 4);
    const struct {
        std::string entry;
        std::string holding_the_cut_copy;
    } cases[] = {
        {"$PLATFORM", machine.machine}, {"${PLATFORM}/x", std::string(machine.machine) + "/x"},
        {"$LIB", system_folder},        {"${LIB}x", system_folder + "x"},
        {"$ORIGINAL", "$ORIGINAL"},
    };
    const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
    std::ifstream whole_needed(QVX_NEEDED_LIBRARY, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole_needed), std::istreambuf_iterator<char>()};
    for (const auto& [entry, holding] : cases) {
        SCOPED_TRACE(entry);
        const auto folder = fresh_folder();
        const std::filesystem::path needing = folder / std::filesystem::path(QVX_NEEDING_LIBRARY).filename();
        std::filesystem::copy_file(QVX_NEEDING_LIBRARY, needing);
        std::filesystem::create_directories(folder / holding);
        written(folder / holding / name, image.substr(0, image.size() / 2));
        const testing::ScopedVariable library_path("LD_LIBRARY_PATH", (folder.string() + "/" + entry).c_str());
        EXPECT_TRUE(loader_ends_with_bus_error(needing));
        EXPECT_EQ(qvx::testing::exit_code_of(qvx::testing::start_child({needing.string(), "check"}), "the check"), 0);
    }
}

// A library without a SONAME that the process loaded by its path is no library of that bare name to the loader: it
// looks for the name in its folders all the same and maps what it finds there, unless that is the very file it holds.
TEST(LibraryLayout, LooksForANeededLibraryWhoseFileNameOnlyALibraryLoadedByItsPathBears) {
    if (const auto arguments = qvx::testing::child_arguments()) {
        const std::filesystem::path needing = arguments->at(0);
        if (::dlopen(QVX_UNNAMED_NEEDED_LIBRARY, RTLD_NOW) == nullptr)
            _exit(2);
        if (arguments->at(1) == "load")
            _exit(::dlopen(needing.c_str(), RTLD_NOW) != nullptr ? 0 : 1);
        const std::optional<std::string> expected =
            arguments->at(2) == "nothing" ? std::nullopt : std::optional<std::string>(arguments->at(2));
        _exit(library_layout_fault(needing) == expected ? 0 : 1);
    }
    const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
    const auto folder = fresh_folder();
    const std::filesystem::path needing = folder / std::filesystem::path(QVX_NEEDING_LIBRARY).filename();
    std::filesystem::copy_file(QVX_NEEDING_LIBRARY, needing);
    std::ifstream whole_needed(QVX_NEEDED_LIBRARY, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole_needed), std::istreambuf_iterator<char>()};

    written(folder / name, image.substr(0, image.size() / 2));
    EXPECT_TRUE(loader_ends_with_bus_error(needing));
    const std::string told = "it needs " + name + ", which is cut short";
    EXPECT_EQ(qvx::testing::exit_code_of(qvx::testing::start_child({needing.string(), "check", told}), "the check"), 0);

    // Beside the needing library, the very file loaded: taken as it is.
    std::filesystem::remove(folder / name);
    std::filesystem::create_symlink(QVX_UNNAMED_NEEDED_LIBRARY, folder / name);
    EXPECT_EQ(qvx::testing::exit_code_of(qvx::testing::start_child({needing.string(), "load"}), "the loader"), 0);
    EXPECT_EQ(
        qvx::testing::exit_code_of(qvx::testing::start_child({needing.string(), "check", "nothing"}), "the check"), 0);
}

// Whether a library is loaded already is answered from what the process holds: the loader, asked, would search its
// folders and open a pipe it meets there under the name, and wait for a writer.
TEST(LibraryLayout, TellsOfAPipeInLibraryPathWithoutWaitingForAWriter) {
    if (const auto arguments = qvx::testing::child_arguments()) {
        const std::filesystem::path needing = arguments->at(0);
        const std::string name = arguments->at(1);
        const bool told = bare_name_library_fault(name, needing) == "it is no regular file" &&
                          library_layout_fault(needing) == "it needs " + name + ", which is no regular file";
        // Once loaded, the library is taken by its name, as the loader takes it, and the pipe is never opened.
        const bool loaded = ::dlopen(QVX_NEEDED_LIBRARY, RTLD_NOW) != nullptr &&
                            bare_name_library_fault(name, needing) == std::nullopt &&
                            library_layout_fault(needing) == std::nullopt &&
                            ::dlopen(needing.c_str(), RTLD_NOW) != nullptr;
        _exit(told && loaded ? 0 : 1);
    }
    const auto folder = fresh_folder();
    const std::filesystem::path needing = folder / std::filesystem::path(QVX_NEEDING_LIBRARY).filename();
    const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
    std::filesystem::copy_file(QVX_NEEDING_LIBRARY, needing);
    std::filesystem::create_directory(folder / "path");
    ASSERT_EQ(::mkfifo((folder / "path" / name).c_str(), 0600), 0);
    const testing::ScopedVariable library_path("LD_LIBRARY_PATH", (folder / "path").c_str());
    const pid_t child = qvx::testing::start_child({needing.string(), name});
    EXPECT_EQ(qvx::testing::exit_code_of(child, "the check of a pipe in LD_LIBRARY_PATH"), 0);
}

// The loader looks for a library in subfolders of each search folder before the folder itself: the level folders of
// "glibc-hwcaps" this processor meets and the older ones its version still reads. A copy cut short in one of them is
// told of exactly where the loader, meeting it, ends the program; a copy in a subfolder it passes over is not.
TEST(LibraryLayout, TellsOfACopyCutShortInTheSubfoldersTheLoaderSearchesFirst) {
    if (const auto arguments = qvx::testing::child_arguments()) {
        const std::filesystem::path needing = arguments->at(0);
        if (arguments->at(1) == "load")
            _exit(::dlopen(needing.c_str(), RTLD_NOW) != nullptr ? 0 : 1);
        const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
        const std::optional<std::string> told = library_layout_fault(needing);
        if (arguments->at(2) == "told")
            _exit(told == "it needs " + name + ", which is cut short" ? 0 : 1);
        _exit(told == std::nullopt ? 0 : 1);
    }
    const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
    std::ifstream whole_needed(QVX_NEEDED_LIBRARY, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole_needed), std::istreambuf_iterator<char>()};
    const char* const subfolders[] = {"glibc-hwcaps/x86-64-v2",
                                      "glibc-hwcaps/x86-64-v3",
                                      "glibc-hwcaps/x86-64-v9",
                                      "tls",
                                      "x86_64",
                                      "tls/x86_64",
                                      "x86_64/x86_64",
                                      "i686",
                                      "avx512_1",
                                      "sse2"};
    int searched = 0;
    for (const bool in_library_path : {true, false}) {
        for (const char* subfolder : subfolders) {
            SCOPED_TRACE(std::string(subfolder) + (in_library_path ? " of LD_LIBRARY_PATH" : " beside the library"));
            const auto folder = fresh_folder();
            const std::filesystem::path needing = folder / std::filesystem::path(QVX_NEEDING_LIBRARY).filename();
            std::filesystem::copy_file(QVX_NEEDING_LIBRARY, needing);
            const std::filesystem::path search = in_library_path ? folder / "path" : folder;
            std::filesystem::create_directories(search / subfolder);
            written(search / subfolder / name, image.substr(0, image.size() / 2));
            written(search / name, image);
            const testing::ScopedVariable library_path("LD_LIBRARY_PATH", (folder / "path").c_str());
            const bool ends = loader_ends_with_bus_error(needing);
            searched += ends ? 1 : 0;
            const pid_t check = qvx::testing::start_child({needing.string(), "check", ends ? "told" : "nothing"});
            EXPECT_EQ(qvx::testing::exit_code_of(check, "the check"), 0) << (ends ? "searched" : "passed over");
        }
    }
    EXPECT_GT(searched, 0) << "the loader searched none of the subfolders";
}

// The loader tells the subfolders it searches in each folder of LD_LIBRARY_PATH; the list the check searches is the
// same, in the same order, whichever mask of capability names the process started with.
TEST(LibraryLayout, SearchesTheSubfoldersTheLoaderOfThisProcessTells) {
    if (const auto arguments = qvx::testing::child_arguments()) {
        const std::string folder = arguments->at(0);
        std::istringstream told(testing::file_text(folder + "/loader." + std::to_string(::getpid())));
        for (std::string line; std::getline(told, line);) {
            const auto start = line.find("search path=" + folder + "/");
            if (start == std::string::npos)
                continue;
            std::vector<std::string> searched;
            std::istringstream path(line.substr(start + 12, line.find_first_of(" \t", start + 12) - start - 12));
            for (std::string entry; std::getline(path, entry, ':');) {
                entry = entry.size() > folder.size() ? entry.substr(folder.size() + 1) : "";
                if (std::ranges::find(searched, entry) == searched.end())
                    searched.push_back(entry);
            }
            std::string list;
            for (const std::string& subfolder : detail::loader_subfolders())
                list += subfolder + ":";
            std::string loader;
            for (const std::string& subfolder : searched)
                loader += subfolder + ":";
            std::fprintf(stderr, "the check searches %s\nthe loader searches %s\n", list.c_str(), loader.c_str());
            _exit(searched == detail::loader_subfolders() ? 0 : 1);
        }
        _exit(2);
    }
    const std::vector<std::string> starts[] = {
        {},
        {"LD_HWCAP_MASK=0"},
        {"LD_HWCAP_MASK=0x2"},
        {"LD_HWCAP_MASK=6", "GLIBC_TUNABLES=glibc.malloc.check=0:glibc.cpu.hwcap_mask=0"},
        {"GLIBC_TUNABLES=glibc.cpu.hwcap_mask=0:glibc.cpu.hwcap_mask=2", "LD_HWCAP_MASK=0"},
        {"GLIBC_TUNABLES=glibc.cpu.hwcap_mask=0", "GLIBC_TUNABLES=glibc.cpu.hwcap_mask=2"},
        {"GLIBC_TUNABLES=glibc.cpu.hwcap_mask=2", "LD_HWCAP_MASK=6", "GLIBC_TUNABLES=glibc.malloc.check=0:glibc.cpu.hwcap_mask=0"},
        {"LD_HWCAP_MASK=0", "LD_HWCAP_MASK=6"},
        {"LD_HWCAP_MASK=6", "LD_HWCAP_MASK=0"},
        {"LD_HWCAP_MASK=2", "LD_HWCAP_MASK=0", "LD_HWCAP_MASK=0"},
        {"GLIBC_TUNABLES=glibc.cpu.hwcap_mask=0", "GLIBC_TUNABLES=glibc.cpu.hwcap_mask=2", "GLIBC_TUNABLES=x=1"},
        {"GLIBC_TUNABLES=glibc.malloc.check=0:other=2:glibc.cpu.hwcap_mask=0"},
        {"GLIBC_TUNABLES=glibc.malloc.check=0::glibc.cpu.hwcap_mask=0"},
        {"GLIBC_TUNABLES=glibc.cpu.hwcap_mask:=0:glibc.cpu.hwcap_mask=0=2"},
        {"GLIBC_TUNABLES=", "LD_HWCAP_MASK="},
        {"GLIBC_TUNABLES=glibc.cpu.hwcap_mask=2", "glibc.cpu.hwcap_mask=0"},
        {"GLIBC_TUNABLES=glibc.cpu.hwcap_mask=\r2", "LD_HWCAP_MASK=6"},
        {"LD_HWCAP_MASK=\t 0x2f"},
        {"LD_HWCAP_MASK=-1"},
        {"LD_HWCAP_MASK=18446744073709551605"},
        {"LD_HWCAP_MASK=18446744073709551609"},
        {"GLIBC_TUNABLES=glibc.cpu.hwcap_mask=0xfffffffffffffffd"},
        {"LD_HWCAP_MASK=-0x4"},
    };
    for (const std::vector<std::string>& start : starts) {
        const auto folder = fresh_folder();
        std::vector<std::string> entries = start;
        entries.push_back("LD_LIBRARY_PATH=" + folder.string());
        entries.emplace_back("LD_DEBUG=libs");
        entries.push_back("LD_DEBUG_OUTPUT=" + (folder / "loader").string());
        std::string trace;
        for (const std::string& entry : entries)
            trace += entry + " ";
        SCOPED_TRACE(trace);
        const ScopedEnvironment environment(entries);
        const pid_t child = qvx::testing::start_child({folder.string()});
        EXPECT_EQ(qvx::testing::exit_code_of(child, "the comparison with the loader's search"), 0);
    }
}

// Given twice at the start, LD_LIBRARY_PATH is read by the loader as its last entry says.
TEST(LibraryLayout, ReadsLibraryPathGivenTwiceAsTheLoaderDoes) {
    const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
    if (const auto arguments = qvx::testing::child_arguments())
        _exit(library_layout_fault(arguments->at(0)) == "it needs " + name + ", which is cut short" ? 0 : 1);
    const auto folder = fresh_folder();
    const std::filesystem::path needing = folder / std::filesystem::path(QVX_NEEDING_LIBRARY).filename();
    std::filesystem::copy_file(QVX_NEEDING_LIBRARY, needing);
    std::filesystem::create_directory(folder / "path");
    std::ifstream whole_needed(QVX_NEEDED_LIBRARY, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole_needed), std::istreambuf_iterator<char>()};
    written(folder / "path" / name, image.substr(0, image.size() / 2));
    const ScopedEnvironment environment({"LD_LIBRARY_PATH=" + (folder / "elsewhere").string(),
                                         "LD_LIBRARY_PATH=" + (folder / "path").string()});
    const pid_t child = qvx::testing::start_child({needing.string()});
    EXPECT_EQ(qvx::testing::exit_code_of(child, "the check"), 0);
}

// The loader splits LD_LIBRARY_PATH at ";" as well as at ":", but takes a ";" in a library's own search list as part of
// a folder's name: for a library whose list is "a;b" it searches the folder "a;b", not "a".
TEST(LibraryLayout, TakesASemicolonInALibrarysOwnSearchListAsPartOfAFolderName) {
    if (const auto arguments = qvx::testing::child_arguments())
        _exit(::dlopen(arguments->at(0).c_str(), RTLD_NOW) != nullptr ? 0 : 1);
    const auto folder = fresh_folder();
    const qvx::testing::WorkingFolder working(folder);
    std::ifstream whole_needing(QVX_NEEDING_LIBRARY, std::ios::binary);
    std::string needing_image{std::istreambuf_iterator<char>(whole_needing), std::istreambuf_iterator<char>()};
    // The needing library's list "$ORIGIN" becomes the folder "a;b" of the working folder, in the same bytes.
    const std::size_t list = needing_image.find(std::string("$ORIGIN\0", 8));
    ASSERT_NE(list, std::string::npos);
    needing_image.replace(list, 8, std::string("a;b\0\0\0\0\0", 8));
    const std::filesystem::path needing = written(folder / "needing.so", needing_image);
    const std::string name = std::filesystem::path(QVX_NEEDED_LIBRARY).filename().string();
    std::ifstream whole_needed(QVX_NEEDED_LIBRARY, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole_needed), std::istreambuf_iterator<char>()};
    std::filesystem::create_directory(folder / "a");
    std::filesystem::create_directory(folder / "a;b");
    for (const bool cut_in_named_folder : {false, true}) {
        SCOPED_TRACE(cut_in_named_folder ? "cut short in a;b" : "cut short in a");
        written(folder / "a" / name, cut_in_named_folder ? image : image.substr(0, image.size() / 2));
        written(folder / "a;b" / name, cut_in_named_folder ? image.substr(0, image.size() / 2) : image);
        const bool ends = loader_ends_with_bus_error(needing);
        EXPECT_EQ(ends, cut_in_named_folder);
        EXPECT_EQ(library_layout_fault(needing), ends ? std::optional("it needs " + name + ", which is cut short")
                                                      : std::nullopt);
    }
}

// On other processors the loader names further subfolders: on the named maker's, a model ("haswell", "xeon_phi"),
// which it also puts for "$PLATFORM", and the capability "avx512_1", each only as the mask leaves it.
TEST(LibraryLayout, NamesTheSubfoldersOfOtherProcessorsAsTheLoaderDoes) {
    const std::set<std::string> v3{"CMPXCHG16B", "LAHF64_SAHF64", "POPCNT", "SSE3", "SSE4_1", "SSE4_2", "SSSE3",
                                   "AVX", "AVX2", "BMI1", "BMI2", "F16C", "FMA", "LZCNT", "MOVBE", "OSXSAVE"};
    std::set<std::string> v4 = v3;
    v4.insert({"AVX512F", "AVX512BW", "AVX512CD", "AVX512DQ", "AVX512VL"});
    std::set<std::string> many_core = v3;
    many_core.insert({"AVX512F", "AVX512CD", "AVX512ER", "AVX512PF"});
    std::set<std::string> many_core_without_prefetch = many_core;
    many_core_without_prefetch.erase("AVX512PF");
    const std::set<std::string> v2{"CMPXCHG16B", "LAHF64_SAHF64", "POPCNT", "SSE3", "SSE4_1", "SSE4_2", "SSSE3"};
    const std::string h3 = "glibc-hwcaps/x86-64-v3", h2 = "glibc-hwcaps/x86-64-v2", h4 = "glibc-hwcaps/x86-64-v4";
    struct Case {
        const char* what;
        detail::LoaderProcessor processor;
        std::optional<std::string> platform;
        std::vector<std::string> subfolders;
    };
    const Case cases[] = {
        {"named maker, AVX2 generation", {true, v3, "x86_64"}, "haswell",
         {h3, h2, "tls/haswell/x86_64", "tls/haswell", "tls/x86_64", "tls", "haswell/x86_64", "haswell", "x86_64",
          ""}},
        {"named maker, AVX-512", {true, v4, "x86_64"}, "haswell",
         {h4, h3, h2, "tls/haswell/avx512_1/x86_64", "tls/haswell/avx512_1", "tls/haswell/x86_64", "tls/haswell",
          "tls/avx512_1/x86_64", "tls/avx512_1", "tls/x86_64", "tls", "haswell/avx512_1/x86_64", "haswell/avx512_1",
          "haswell/x86_64", "haswell", "avx512_1/x86_64", "avx512_1", "x86_64", ""}},
        {"named maker, AVX-512 masked to x86_64", {true, v4, "x86_64", 0b010}, "haswell",
         {h4, h3, h2, "tls/haswell/x86_64", "tls/haswell", "tls/x86_64", "tls", "haswell/x86_64", "haswell", "x86_64",
          ""}},
        {"named maker, many cores", {true, many_core, "x86_64"}, "xeon_phi",
         {h3, h2, "tls/xeon_phi/x86_64", "tls/xeon_phi", "tls/x86_64", "tls", "xeon_phi/x86_64", "xeon_phi",
          "x86_64", ""}},
        {"named maker, many cores without prefetch", {true, many_core_without_prefetch, "x86_64"}, "haswell",
         {h3, h2, "tls/haswell/x86_64", "tls/haswell", "tls/x86_64", "tls", "haswell/x86_64", "haswell", "x86_64",
          ""}},
        {"named maker, older", {true, v2, "x86_64"}, "x86_64",
         {h2, "tls/x86_64/x86_64", "tls/x86_64", "tls", "x86_64/x86_64", "x86_64", ""}},
        {"another maker, AVX-512", {false, v4, "x86_64"}, "x86_64",
         {h4, h3, h2, "tls/x86_64/x86_64", "tls/x86_64", "tls", "x86_64/x86_64", "x86_64", ""}},
        {"another maker, masked", {false, v4, "x86_64", 0}, "x86_64", {h4, h3, h2, "tls/x86_64", "tls", "x86_64", ""}},
        {"no kernel word, nothing met", {false, {}, std::nullopt}, std::nullopt,
         {"tls/x86_64", "tls", "x86_64", ""}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(detail::loader_platform(test.processor), test.platform);
        EXPECT_EQ(detail::loader_subfolders(test.processor), test.subfolders);
    }
}

}  // namespace
}  // namespace qvx::os
