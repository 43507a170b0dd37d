// Reads a block of packed drawing items and prints one line per item, "code identifier | values | x y word
// ...", then writes the items packed again to the second file. Exits with 1 after "cut at <offset>" when an
// item runs past the end of the block.

#include <fstream>
#include <iostream>
#include <iterator>

#include "qvx/q/gks_items.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gks_items_dump <packed items> <written again>\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> block{std::istreambuf_iterator<char>(input), {}};
    const auto read = qvx::q::gks::read_block(block);
    std::vector<std::uint8_t> again;
    for (const auto& item : read.items) {
        std::cout << item.code << ' ' << item.identifier << " |";
        for (const auto value : item.values) {
            std::cout << ' ' << value;
        }
        std::cout << " |";
        for (const auto& point : item.points) {
            std::cout << ' ' << point.x << ' ' << point.y << ' ' << point.unused;
        }
        std::cout << '\n';
        qvx::q::gks::append_packed(item, again);
    }
    std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(again.data()),
                                                   static_cast<std::streamsize>(again.size()));
    if (!read.complete) {
        std::cout << "cut at " << read.cut_at << '\n';
        return 1;
    }
    return 0;
}
