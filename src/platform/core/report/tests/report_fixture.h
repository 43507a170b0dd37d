#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "qvx/q/testkit/fresh_process.h"
#include "qvx/report/c_api.h"
#include "qvx/report/workstations.h"
#include "temporary_folder.h"

namespace qvx::report {

/// Records in test failures: "kind/value integers | reals | x y ... | text".
inline void PrintTo(const Record& record, std::ostream* out) {
    *out << record.kind << '/' << record.value;
    for (const auto value : record.integers) {
        *out << ' ' << value;
    }
    *out << " |";
    for (const auto value : record.reals) {
        *out << ' ' << value;
    }
    *out << " |";
    for (const auto& point : record.points) {
        *out << ' ' << point.x << ' ' << point.y;
    }
    *out << " | " << record.text.substr(0, 40);
}

}  // namespace qvx::report

namespace qvx::report::test {

/// A fresh process with a folder for report files; every workstation is closed at the end.
class ReportFiles : public ::testing::Test {
  protected:
    ~ReportFiles() override { workstations().close_all(); }

    std::string path(const std::string& name) const { return (folder.path() / name).string(); }

    static std::vector<std::uint8_t> bytes_of(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static void write_bytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    /// Every record of `file` from its start, read through the C face.
    static std::vector<Record> records_of(const std::string& file) {
        std::vector<Record> records;
        ReportReader reader;
        if (reader.open(file)) {
            while (auto record = reader.read()) {
                records.push_back(std::move(*record));
            }
        }
        return records;
    }

    q::testkit::FreshProcess process;
    q::test::TemporaryFolder folder;
};

}  // namespace qvx::report::test
