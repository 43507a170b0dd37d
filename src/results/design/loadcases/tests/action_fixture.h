#pragma once

// What the action and load-case tests share: a project in the work database with a design record and,
// when asked, an action list.

#include <qvx/q/catalogue.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <algorithm>
#include <array>
#include <string>

#include "../../tests/design_fixture.h"
#include "qvx/d/actions.h"
#include "qvx/d/code_words.h"
#include "qvx/d/design_code.h"

namespace qvx::d::test {

class ActionTest : public DesignTest {
  protected:
    ActionTest() { combination_state() = CombinationState{}; }

    /// The design record of code family `idc` in `country`, at `height` metres, as a whole record.
    void use_code(int idc, int country, float height = 0, int year = 2010) {
        auto record = design_record(idc, country);
        record.year = year;
        record.height = height;
        store_design_record(record);
    }

    /// Appends an action of the list under (10, 1), behind the design record.
    void list_action(const results::records::ActionRecord& action) {
        put(10, 1, q::testkit::record_of(action));
    }
    void list_standard_entry(int options = 0) {
        results::records::ActionRecord entry{};
        entry.code = chars_word("STD");
        entry.class_group = options;
        list_action(entry);
    }
    /// Stores an action's own record under (14, code).
    void store_action(const std::string& code, const results::records::ActionRecord& action) {
        put(14, chars_word(code), q::testkit::record_of(action));
    }

    /// The test's own catalogue texts, in German (the output language of a fresh process).
    void write_catalogue(const std::string& lines) {
        std::filesystem::create_directories(folder_ / "core" / "catalogue");
        std::ofstream(folder_ / "core" / "catalogue" / "test.de.txt") << "[1]\n" << lines;
        q::forget_catalogue();
    }

    static ActionRecord info(int action, int& status) {
        ActionRecord record{};
        QDB_ACT_INFO(action, record, status);
        return record;
    }
    static std::array<float, 7> factors_of(const ActionRecord& record) {
        return {record.gamma_u, record.gamma_f, record.psi0, record.psi1, record.psi2, record.psi1s, record.gamma_a};
    }
    static std::string title_of(const ActionRecord& record) {
        std::string text = q::unpack_text(record.title, 68);
        std::replace(text.begin(), text.end(), '\0', ' ');
        return std::string(q::trim_blanks(text));
    }
};

}  // namespace qvx::d::test
