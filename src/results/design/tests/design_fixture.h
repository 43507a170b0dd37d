#pragma once

// What the design library's tests share: a fresh process whose design-code INI files are the test's own, and
// the design record of the work database.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "qvx/d/design_code.h"
#include "qvx/q/databases.h"
#include "qvx/q/run_data.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/record_builder.h"
#include "qvx/results/record_layouts.h"

namespace qvx::d::test {

namespace records = qvx::results::records;

/// A design record of the code family, country and code name; the other fields are 0.
inline records::CSYST_DES design_record(int enumeration, int country, std::string_view code_name = {}) {
    records::CSYST_DES record{};
    record.enumeration = enumeration;
    record.country = country;
    record.identifier_code = -1;
    if (!code_name.empty()) {
        std::string name(code_name);
        name.resize(sizeof record.code_name, ' ');
        std::copy(name.begin(), name.end(), record.code_name);
    }
    return record;
}

/// A fresh process with an empty folder of design-code files and a fresh design-code state.
class DesignTest : public ::testing::Test {
  protected:
    DesignTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-d.XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(folder_ / "design" / "codes");
        qvx::q::set_run_data_folder(folder_);
        reset_design_code_state();
    }
    ~DesignTest() override {
        reset_design_code_state();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    /// Writes a design-code file of the test.
    void write_code_file(const std::string& name, std::string_view content) {
        std::ofstream(folder_ / "design" / "codes" / name, std::ios::binary) << content;
        qvx::q::forget_design_ini_files();
    }

    /// Makes `words` words of `record` the only record of key 10/1 (the design record) of the work database.
    void store_design_record(const records::CSYST_DES& record, std::size_t words = 19) {
        qvx::q::Record stored = qvx::q::testkit::record_of(record);
        stored.resize(words, 0);
        const qvx::q::Record only[] = {stored};
        qvx::q::databases().current_database().replace({records::key_high::system, records::design_code_low}, only);
    }

    void put(int high, int low, const qvx::q::Record& record) {
        qvx::q::databases().current_database().append({high, low}, record);
    }

    qvx::q::testkit::FreshProcess process_;
    std::filesystem::path folder_;
};

}  // namespace qvx::d::test
