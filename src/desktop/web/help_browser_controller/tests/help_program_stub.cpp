// Stands in for the help program when the controller starts it: records its arguments, its working folder
// and the request file's bytes in the folder named by QVX_HELP_STUB_OUTPUT, for the test to compare.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    const std::filesystem::path partial = path.string() + ".partial";
    std::ofstream(partial, std::ios::binary) << bytes;
    std::filesystem::rename(partial, path);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    const char* output = std::getenv("QVX_HELP_STUB_OUTPUT");
    if (output == nullptr) {
        return 2;
    }
    const std::filesystem::path folder(output);
    std::string arguments;
    for (int index = 1; index < argc; ++index) {
        arguments += std::string(argv[index]) + "\n";
    }
    write_file(folder / "working_folder", std::filesystem::current_path().string());
    if (argc == 3) {
        write_file(folder / "request.json", read_file(argv[2]));
    }
    // Written last: the test waits for it.
    write_file(folder / "arguments", arguments);
    return 0;
}
