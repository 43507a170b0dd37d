#include "qvx/h/variable_scope_store.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <test_child.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>

#include "qvx/h/checks.h"
#include "qvx/h/core_formulas.h"
#include "qvx/h/messages.h"
#include "qvx/q/c_api.h"
#include "qvx/q/database_variables.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/other_program.h"
#include "qvx/q/variables.h"

using namespace qvx::h;
using testing::ElementsAre;
using testing::Pair;

namespace {

/// A QDB file in a folder of its own, and the state of a new process around it.
class VariablesFile : public ::testing::Test {
  protected:
    VariablesFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-h-vars.XXXXXX").string();
        folder = mkdtemp(pattern.data());
        file = (folder / "model.qdb").string();
        process.emplace();
    }
    ~VariablesFile() override {
        process.reset();
        std::filesystem::remove_all(folder);
    }
    int open() { return qvx_qdb_init(file.c_str(), 99); }
    /// Makes the folder unwritable, also for a super-user (who ignores permissions), or writable again.
    bool lockFolder(bool on) {
        namespace fs = std::filesystem;
        if (on)
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        bool done = true;
        if (geteuid() == 0) {
            const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            done = descriptor >= 0 && ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
            if (descriptor >= 0)
                ::close(descriptor);
        }
        if (!on)
            fs::permissions(folder, fs::perms::owner_all);
        return done;
    }
    /// Closes every database and forgets what the library knew: the next open is that of a new process.
    void restart() {
        process.reset();
        process.emplace();
    }

    std::filesystem::path folder;
    std::string file;
    std::optional<qvx::q::testkit::FreshProcess> process;
};

CheckResult readFormula(const QString& text, int scope) {
    NumberSettings settings;
    settings.bitctrl = bits::formula_input;
    settings.formulas = core_formulas();
    StructLineEditDRALIXInput formulaInput;
    formulaInput.scope = scope;
    return checkForList(text, 0, -1, settings, input_type(settings.bitctrl), StructLineEditMultiInput(), formulaInput);
}

/// The number of readings that fail in the variables of `file`, read through the typed formulas of scope
/// `loads`, as another process reads them.
int wrongReadings(const std::string& file, int loads) {
    const int opened = qvx_qdb_init(file.c_str(), 99);
    if (opened <= 0 || qvx_var_attach(opened) != 0)
        return 100;
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"#A*#H(2)", 6}, {"#B", 27}, {"sqr(16)", 4}, {"2**3", 8}, {"sin(30)", 0.5}};
    int wrong = 0;
    for (const auto& [text, value] : cases) {
        const CheckResult result = readFormula(text, loads);
        wrong += result.code != 0 || result.list.size() != 1 || std::abs(result.list[0] - value) > 1e-9;
    }
    wrong += readFormula("#X", loads).code != codes::variable_undefined;
    QStringList offered;
    qvx_h_getVariablesOnScope(loads, offered, true);
    wrong += offered != QStringList{"A", "H"};
    return wrong;
}

TEST_F(VariablesFile, AreReadByAnotherProcessThroughTheTypedFormulas) {
    if (const auto child = qvx::testing::child_arguments()) {
        _exit(wrongReadings(child->at(0), std::stoi(child->at(1))));
    }
    const int index = open();
    auto store = VariableScopeStore::multiScope(index);
    store.load();
    const int loads = store.newScopeNumber().value();
    store.scopes().push_back({"Loads", loads, false, {}});
    store.variables().push_back({"Loads", "", "A", 2.0, 0});
    store.lists().push_back({"Loads", "", "H", {{0, 1.5}, {2, 3.0}}, 0});
    store.variables().push_back({VariableScopeStore::generalName(), "", "B", 27.0, 0});
    store.save();
    ASSERT_EQ(qvx_qdb_close(index), 0);

    const int failures = qvx::testing::exit_code_of(qvx::testing::start_child({file, std::to_string(loads)}),
                                                    "the process reading the variables");
    EXPECT_EQ(failures, 0);
}

// A load while another program holds the file locked, or after the file was damaged, reads nothing it could
// take for the whole: it answers false, and a save of it removes nothing from the file.
TEST_F(VariablesFile, ThatCouldNotBeReadAreNeitherTakenForNoneNorSavedOver) {
    const int index = open();
    const double list[] = {1.0, 2.0};
    ASSERT_EQ(qvx_var_putValue(index, 0, "B", "", 27.0, 0), 0);
    ASSERT_EQ(qvx_var_putScopeName(index, 2, "Loads", 6), 0);
    ASSERT_EQ(qvx_var_putList(index, 2, "H", "", list, 0, 1, 0), 0);
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    auto unread = VariableScopeStore::multiScope(index);
    {
        const qvx::q::testkit::HeldLock lock(file);
        ASSERT_EQ(lock.failure(), "");
        EXPECT_FALSE(unread.load());
        EXPECT_TRUE(unread.readFailed());
        QStringList offered{"kept"};
        EXPECT_FALSE(qvx_h_getVariablesOnScope(2, offered, true));
        EXPECT_EQ(offered, QStringList{"kept"});
    }
    QStringList offered;
    EXPECT_TRUE(qvx_h_getVariablesOnScope(2, offered, true));
    EXPECT_EQ(offered, QStringList{"H"});
    unread.save();  // once the other program let go, as an editor's OK pressed later
    auto store = VariableScopeStore::multiScope(index);
    EXPECT_TRUE(store.load());
    ASSERT_EQ(store.variables().size(), 1u) << "the general scope's variable stays";
    EXPECT_EQ(store.variables()[0].name, "B");
    ASSERT_EQ(store.lists().size(), 1u);
    EXPECT_THAT(store.lists()[0].values, ElementsAre(Pair(0, 1.0), Pair(1, 2.0)));
}

// A variables record that was damaged, cut short or overwritten by another layout, is one that could not be read:
// the load answers false, where what the record still holds would look like all the file keeps.
TEST_F(VariablesFile, OfADamagedRecordAreNotTakenForAllTheFileKeeps) {
    const std::pair<const char*, std::function<void(qvx::q::Record&)>> damages[] = {
        {"cut short", [](qvx::q::Record& record) { record.resize(record.size() / 2); }},
        {"of another layout", [](qvx::q::Record& record) { record[0] = 7; }},
    };
    for (const auto& [damage, apply] : damages) {
        SCOPED_TRACE(damage);
        const int index = open();
        ASSERT_EQ(qvx_var_putValue(index, 0, "B", "", 27.0, 0), 0);
        ASSERT_EQ(qvx_var_putValue(index, 0, "C", "", 28.0, 0), 0);
        qvx::q::Database& database = *qvx::q::databases().find(index);
        auto records = database.records(qvx::q::variables_key);
        ASSERT_EQ(records.size(), 1u);
        apply(records[0]);
        database.replace(qvx::q::variables_key, records);
        auto store = VariableScopeStore::multiScope(index);
        EXPECT_FALSE(store.load());
        EXPECT_TRUE(store.readFailed());
        QStringList offered;
        EXPECT_FALSE(qvx_h_getVariablesOnScope(0, offered, true));
        EXPECT_FALSE(store.save());
        EXPECT_EQ(database.records(qvx::q::variables_key), records) << "the record stays as it is";
        // A typed formula of its variables is refused with that reason, never for an unknown variable.
        ASSERT_EQ(qvx_var_attach(index), 0);
        NumberSettings settings;
        settings.bitctrl = bits::formula_input;
        settings.formulas = core_formulas();
        const CheckResult result = checkForList("#C*2", 0, -1, settings, input_type(settings.bitctrl),
                                                StructLineEditMultiInput(), StructLineEditDRALIXInput());
        EXPECT_EQ(result.code, codes::formula_invalid);
        EXPECT_TRUE(lineErrorMessage(result.code, result.err, "#C*2", 1, -1e37, 1e37, StructLineEditMultiInput(),
                                     &settings.formulas)
                        .contains("The variables could not be read:"));
        restart();
        std::filesystem::remove(file);
    }
}

// A formula of variables typed while another program holds the file locked is refused with the reason, never taken
// for a formula of unknown variables, nor left to end the program.
TEST_F(VariablesFile, ThatCouldNotBeReadMakeATypedFormulaSaySo) {
    const int index = open();
    ASSERT_EQ(qvx_var_putValue(index, 0, "B", "", 27.0, 0), 0);
    ASSERT_EQ(qvx_var_attach(index), 0);
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    NumberSettings settings;
    settings.bitctrl = bits::formula_input;
    settings.formulas = core_formulas();
    const auto typed = [&settings](const QString& text) {
        return checkForList(text, 0, -1, settings, input_type(settings.bitctrl), StructLineEditMultiInput(),
                            StructLineEditDRALIXInput());
    };
    {
        const qvx::q::testkit::HeldLock lock(file);
        ASSERT_EQ(lock.failure(), "");
        const CheckResult result = typed("#B*2");
        EXPECT_EQ(result.code, codes::formula_invalid);
        const QString message = lineErrorMessage(result.code, result.err, "#B*2", 1, -1e37, 1e37,
                                                 StructLineEditMultiInput(), &settings.formulas);
        EXPECT_TRUE(message.contains("The variables could not be read:")) << message.toStdString();
        // A formula that names no variable needs none of them: taken, or refused for its own fault.
        const CheckResult product = typed("2*3");
        EXPECT_EQ(product.code, codes::ok);
        EXPECT_THAT(product.list, ElementsAre(6.0));
        const CheckResult unpaired = typed("2*(3");
        EXPECT_EQ(unpaired.code, codes::formula_invalid);
        const QString fault = lineErrorMessage(unpaired.code, unpaired.err, "2*(3", 1, -1e37, 1e37,
                                               StructLineEditMultiInput(), &settings.formulas);
        EXPECT_FALSE(fault.contains("could not be read")) << fault.toStdString();
    }
    const CheckResult result = typed("#B*2");
    EXPECT_EQ(result.code, codes::ok);
    EXPECT_THAT(result.list, ElementsAre(54.0));
}

TEST_F(VariablesFile, OfASectionSurviveTwoOpenings) {
    for (const double value : {0.25, 0.5}) {
        SCOPED_TRACE(value);
        const int index = open();
        auto section = VariableScopeStore::section(index, 40, 9);
        section.load();
        ASSERT_EQ(section.scopes().size(), 1u) << "a section store has its unnamed scope for any key low";
        EXPECT_EQ(section.currentScope(), qvx_h_getScopeNumberForSection(9));
        if (value == 0.5) {
            ASSERT_EQ(section.variables().size(), 1u) << "the first opening's variable is read back";
            EXPECT_EQ(section.variables()[0].value, 0.25);
        }
        section.variables().clear();
        section.variables().push_back({QString(), "diameter", "D", value, 13});
        section.save();
        restart();
    }
    const int index = open();
    auto section = VariableScopeStore::section(index, 40, 9);
    section.load();
    ASSERT_EQ(section.variables().size(), 1u);
    EXPECT_EQ(section.variables()[0].value, 0.5);
    EXPECT_EQ(section.variables()[0].comment, "diameter");
}

// A scope named "DESI" is never read, and a scope that has a name but no variable is read into no scope record, so
// neither was among the scopes a new number must differ from: a new scope took its number, and the save emptied it
// and gave it the new name.
TEST_F(VariablesFile, GiveANewScopeANumberNoScopeOfTheDatabaseHas) {
    struct Scope {
        int number;
        const char* name;
        bool withVariable;
    };
    const struct {
        std::vector<Scope> scopes;
        int expected;
    } cases[] = {
        {{{1, "desi", true}}, 2},
        {{{1, "Loads", true}, {2, "Empty", false}, {3, "DESI", false}}, 4},
    };
    for (const auto& [scopes, expected] : cases) {
        SCOPED_TRACE(expected);
        const int index = open();
        for (const Scope& scope : scopes) {
            const int size = static_cast<int>(std::strlen(scope.name));
            ASSERT_EQ(qvx_var_putScopeName(index, scope.number, scope.name, size), 0);
            if (scope.withVariable) {
                ASSERT_EQ(qvx_var_putValue(index, scope.number, "D", "", 2.5, 13), 0);
            }
        }
        auto store = VariableScopeStore::multiScope(index);
        ASSERT_TRUE(store.load());
        const int number = store.newScopeNumber().value_or(-1);
        EXPECT_EQ(number, expected);
        store.scopes().push_back({"New", number, false, {}});
        ASSERT_TRUE(store.save());
        for (const Scope& scope : scopes) {
            double value = 0;
            int unit = 0;
            EXPECT_EQ(qvx_var_getValue(scope.number, "D", 0, &value, &unit) == 0, scope.withVariable);
            EXPECT_EQ(value, scope.withVariable ? 2.5 : -99999);
            char text[33] = {};
            qvx_var_scopeName(scope.number, text, 33);
            EXPECT_STREQ(text, scope.name);
        }
        restart();
        std::filesystem::remove(file);
    }
}

// The functions' page is a scope named "Functions", which a save empties and never writes. A scope of the database
// that another program gave that name lost its variables and lists at every save.
TEST_F(VariablesFile, KeepTheVariablesOfADatabaseScopeNamedAsTheFunctions) {
    const int index = open();
    const double list[] = {1.5, 2.5};
    ASSERT_EQ(qvx_var_putScopeName(index, 6, "Functions", 10), 0);
    ASSERT_EQ(qvx_var_putValue(index, 6, "X", "width", 2.5, 13), 0);
    ASSERT_EQ(qvx_var_putList(index, 6, "XL", "", list, 0, 1, 0), 0);
    auto store = VariableScopeStore::multiScope(index);
    ASSERT_TRUE(store.load());
    store.functions().push_back({VariableScopeStore::functionsName(), "", "F", "XL", "XL", ""});
    ASSERT_TRUE(store.save());
    double value = 0;
    int unit = 0;
    EXPECT_EQ(qvx_var_getValue(6, "X", 0, &value, &unit), 0);
    EXPECT_EQ(value, 2.5);
    auto again = VariableScopeStore::multiScope(index);
    ASSERT_TRUE(again.load());
    ASSERT_EQ(again.lists().size(), 1u);
    EXPECT_THAT(again.lists()[0].values, ElementsAre(Pair(0, 1.5), Pair(1, 2.5)));
    ASSERT_EQ(again.variables().size(), 1u);
    EXPECT_EQ(again.variables()[0].scopeName, "Functions");
    char text[33] = {};
    EXPECT_EQ(qvx_var_scopeName(6, text, 33), 9);
    EXPECT_STREQ(text, "Functions");
}

// A section's scope is 9000000 plus its key low: a key low that takes it below 100000 named a scope of the
// database itself, which the section's load emptied and its save wrote over, and one that takes it past the
// largest number had no scope at all.
TEST_F(VariablesFile, OfASectionWithoutAScopeOfItsOwnTouchNoOtherScope) {
    const int index = open();
    ASSERT_EQ(qvx_var_putValue(index, 0, "KEEP", "", 2.5, 13), 0);
    ASSERT_EQ(qvx_var_putScopeName(index, 1, "Loads", 6), 0);
    ASSERT_EQ(qvx_var_putValue(index, 1, "LOAD", "", 3.5, 13), 0);
    for (const int kwl :
         {-9'000'000, -8'999'999, std::numeric_limits<int>::max() - 8'999'999, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(kwl);
        auto section = VariableScopeStore::section(index, 40, kwl);
        EXPECT_FALSE(section.load());
        section.variables().push_back({QString(), "", "D", 0.5, 13});
        EXPECT_FALSE(section.save());
        auto all = VariableScopeStore::multiScope(index);
        ASSERT_TRUE(all.load());
        ASSERT_EQ(all.variables().size(), 2u);
        EXPECT_EQ(all.variables()[0].name, "KEEP");
        EXPECT_EQ(all.variables()[0].value, 2.5);
        EXPECT_EQ(all.variables()[1].name, "LOAD");
        EXPECT_EQ(all.variables()[1].value, 3.5);
    }
    auto highest = VariableScopeStore::section(index, 40, std::numeric_limits<int>::max() - 9'000'000);
    EXPECT_TRUE(highest.load()) << "the highest key low with a scope of its own";
    EXPECT_EQ(highest.currentScope(), std::numeric_limits<int>::max());
}

// A section whose scope the editor never reads, 1000000 (key low -8000000) or one another program named "DESI": it
// showed the section without its variables, and its save wrote the section's records empty and answered success.
TEST_F(VariablesFile, OfASectionWhoseScopeIsNeverReadAreKept) {
    const struct {
        int kwl;
        const char* scopeName;
    } cases[] = {
        {scope_number::never_loaded - scope_number::first_section, ""},
        {9, "DESI"},
    };
    for (const auto& [kwl, scopeName] : cases) {
        SCOPED_TRACE(kwl);
        const int index = open();
        const int scope = scope_number::first_section + kwl;
        ASSERT_EQ(qvx_var_attach(index), 0);
        ASSERT_EQ(qvx_var_putScopeName(index, scope, scopeName, static_cast<int>(std::strlen(scopeName)) + 1), 0);
        ASSERT_EQ(qvx_var_putValue(index, scope, "D", "", 0.25, 13), 0);
        ASSERT_EQ(qvx_var_saveSection(scope, index, 40, kwl, 98), 0);
        auto section = VariableScopeStore::section(index, 40, kwl);
        EXPECT_FALSE(section.load());
        EXPECT_TRUE(section.variables().empty());
        EXPECT_FALSE(section.save());

        constexpr int elsewhere = 5;
        ASSERT_EQ(qvx_var_loadSection(elsewhere, index, 40, kwl, 98), 0);
        double value = 0;
        int unit = 0;
        EXPECT_EQ(qvx_var_getValue(elsewhere, "D", 0, &value, &unit), 0) << "the section's records still hold D";
        EXPECT_EQ(value, 0.25);
        restart();
        std::filesystem::remove(file);
    }
}

// Every number below the function scope taken: no number is given, where the function scope's was, whose
// variables the save never writes.
TEST_F(VariablesFile, GiveANewScopeNoNumberWhereAllAreTaken) {
    for (int number = scope_number::general; number < scope_number::functions; ++number)
        qvx::q::variables().set_scope_name(number, "S" + std::to_string(number));
    auto store = VariableScopeStore::multiScope(0);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.newScopeNumber(), std::nullopt);
    qvx::q::variables().set_scope_name(scope_number::functions - 1, "");
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.newScopeNumber(), scope_number::functions - 1);
}

// The variables of a section read while another program holds the file locked: the load fails, and neither
// the store's save nor a later load takes the section for one without variables.
TEST_F(VariablesFile, OfASectionThatCouldNotBeReadAreKept) {
    int index = open();
    auto saved = VariableScopeStore::section(index, 40, 9);
    saved.load();
    saved.variables().push_back({QString(), "diameter", "D", 0.25, 13});
    saved.save();
    restart();
    index = open();
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    auto unread = VariableScopeStore::section(index, 40, 9);
    {
        const qvx::q::testkit::HeldLock lock(file);
        ASSERT_EQ(lock.failure(), "");
        EXPECT_FALSE(unread.load());
    }
    unread.save();
    auto section = VariableScopeStore::section(index, 40, 9);
    EXPECT_TRUE(section.load());
    ASSERT_EQ(section.variables().size(), 1u);
    EXPECT_EQ(section.variables()[0].value, 0.25);
}

// A section saved, and then a flush or a close that loses what waited for it, as on a full disk: formulas and names
// see the section as the file keeps it, not the values it never took.
TEST_F(VariablesFile, OfASectionWhoseFlushFailedAreThoseOfTheFile) {
    const auto full = [](const std::function<void()>& finish) {
        const qvx::q::testkit::FileSizeLimit limit(512);
        finish();
    };
    // The journal can then be neither written nor removed, nor the file read until the folder is free again.
    const auto lockedFolder = [this](const std::function<void()>& finish) {
        ASSERT_TRUE(lockFolder(true));
        finish();
        ASSERT_TRUE(lockFolder(false));
    };
    const struct {
        const char* end;
        std::function<void(int)> finish;
    } ends[] = {
        {"flush", [&](int index) { full([&] { EXPECT_EQ(qvx_qdb_flush(index), 4); }); }},
        {"close", [&](int index) { full([&] { EXPECT_EQ(qvx_qdb_close(index), 4); }); }},
        {"flush with the folder locked, then once it is free",
         [&](int index) {
             lockedFolder([&] { EXPECT_EQ(qvx_qdb_flush(index), 4); });
             EXPECT_EQ(qvx_qdb_flush(index), 0);
         }},
    };
    for (const auto& [end, finish] : ends) {
        SCOPED_TRACE(end);
        const int index = open();
        auto section = VariableScopeStore::section(index, 40, 12);
        ASSERT_TRUE(section.load());
        section.variables().clear();
        section.variables().push_back({QString(), "kept", "K", 0.25, 0});
        ASSERT_TRUE(section.save());
        ASSERT_EQ(qvx_qdb_flush(index), 0);
        section.variables()[0].value = 3.75;
        section.variables().push_back({QString(), "never kept", "L", 1.5, 0});
        ASSERT_TRUE(section.save());
        finish(index);
        const int scope = qvx_h_getScopeNumberForSection(12);
        double value = 0;
        int unit = 0;
        EXPECT_EQ(qvx_var_getValue(scope, "K", 0, &value, &unit), 0);
        EXPECT_EQ(value, 0.25);
        EXPECT_EQ(qvx_var_getValue(scope, "L", 0, &value, &unit), 1) << "the file never took L";
        EXPECT_EQ(readFormula("#K*2", scope).list, std::vector<double>{0.5});

        restart();
        auto reread = VariableScopeStore::section(open(), 40, 12);
        ASSERT_TRUE(reread.load());
        ASSERT_EQ(reread.variables().size(), 1u);
        EXPECT_EQ(reread.variables()[0].value, 0.25) << "what the file holds";
        restart();
    }
}

// A save that fails partway, as on a full disk, takes back what it had written: neither a load before the next
// flush nor the file after it lacks a scope whose old variables were deleted before the failing write.
TEST_F(VariablesFile, ThatASaveCouldNotWriteWholeStayAsTheyWere) {
    int index = open();
    ASSERT_EQ(qvx_var_putValue(index, 0, "B", "", 27.0, 0), 0);
    ASSERT_EQ(qvx_var_putScopeName(index, 2, "Loads", 6), 0);
    ASSERT_EQ(qvx_var_putValue(index, 2, "A", "", 2.0, 0), 0);
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    auto store = VariableScopeStore::multiScope(index);
    ASSERT_TRUE(store.load());
    for (VariableRecord& variable : store.variables())
        variable.value += 1.0;
    {
        // The save empties and fills each scope in the store, then writes the variables record once.
        const qvx::q::testkit::InjectedFaults full(*qvx::q::databases().find(index),
                                                   {.writes_before_failure = 0, .write_failures = 1});
        EXPECT_FALSE(store.save());
    }
    const auto values = [] {
        QStringList read;
        auto again = VariableScopeStore::multiScope(0);
        EXPECT_TRUE(again.load());
        for (const VariableRecord& variable : again.variables())
            read << variable.scopeName + ":" + variable.name + "=" + QString::number(variable.value);
        return read.join(", ").toStdString();
    };
    ASSERT_EQ(qvx_var_attach(index), 0);
    EXPECT_EQ(values(), "General:B=27, Loads:A=2") << "before the flush";
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    restart();
    index = open();
    ASSERT_EQ(qvx_var_attach(index), 0);
    EXPECT_EQ(values(), "General:B=27, Loads:A=2") << "after the flush";
}

/// The variables `V0`, `V1`, ... of the scopes `S1`, `S2`, ... of database `index`, as the editor writes them: `each`
/// in each of `scopes` scopes, valued their scope number plus their own and `plus`.
void writeNumberedVariables(int index, int scopes, int each, double plus) {
    auto store = VariableScopeStore::multiScope(index);
    EXPECT_TRUE(store.load());
    for (int scope = 1; scope <= scopes; ++scope) {
        const QString name = "S" + QString::number(scope);
        store.scopes().push_back({name, scope, false, {}});
        for (int at = 0; at < each; ++at)
            store.variables().push_back({name, "", "V" + QString::number(at), scope + at + plus, 0});
    }
    EXPECT_TRUE(store.save());
}

/// How many of the variables `writeNumberedVariables` wrote the attached variables lack or hold with another value.
int wrongNumberedVariables(int scopes, int each, double plus) {
    int wrong = 0;
    for (int scope = 1; scope <= scopes; ++scope) {
        for (int at = 0; at < each; ++at) {
            double value = 0;
            int unit = 0;
            wrong += qvx_var_getValue(scope, ("V" + std::to_string(at)).c_str(), 0, &value, &unit) != 0 ||
                     value != scope + at + plus;
        }
    }
    return wrong;
}

TEST_F(VariablesFile, AreLoadedAndSavedInTimeLinearInTheirNumber) {
    // Each variable saved into a file wrote the whole variables record again, and each scope loaded or saved looked
    // through every scope or variable: ten thousand variables took 6 s to save into a file, ten thousand scopes of
    // one variable 51 s. The load then still looked through every scope for each named one: 32,000 scopes took 86
    // times as long to load as 2,000. Each case may take three times its growth in size.
    struct Seconds {
        double load = 0;
        double save = 0;
    };
    const auto seconds = [](const std::function<bool()>& work) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(work());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The variables written, then loaded, changed and saved by an editor of their own, and read back as the next
    // process reads them.
    const auto loadAndSave = [&](bool inFile, int scopes, int each) {
        int index = inFile ? open() : 0;
        writeNumberedVariables(index, scopes, each, 0);
        if (inFile) {
            EXPECT_EQ(qvx_qdb_flush(index), 0);
            restart();
            index = open();
        }
        auto store = VariableScopeStore::multiScope(index);
        Seconds taken;
        taken.load = seconds([&] { return store.load(); });
        EXPECT_EQ(store.variables().size(), static_cast<std::size_t>(scopes * each));
        for (VariableRecord& variable : store.variables())
            variable.value += 0.5;
        taken.save = seconds([&] { return store.save(); });
        if (inFile) {
            EXPECT_EQ(qvx_qdb_flush(index), 0);
            restart();
            EXPECT_EQ(qvx_var_attach(open()), 0);
        }
        EXPECT_EQ(wrongNumberedVariables(scopes, each, 0.5), 0);
        restart();
        std::filesystem::remove(file);
        return taken;
    };
    struct Case {
        const char* what;
        bool inFile;
        bool manyScopes;
        int small;
        int large;
    };
    const Case cases[] = {
        {"one scope in a file", true, false, 400, 4'000},
        {"scopes of one variable in a file", true, true, 400, 4'000},
        {"scopes of one variable in the work database", false, true, 2'000, 32'000},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const auto sized = [&](int size) {
            return each.manyScopes ? loadAndSave(each.inFile, size, 1) : loadAndSave(each.inFile, 1, size);
        };
        const Seconds few = sized(each.small);
        const Seconds many = sized(each.large);
        const double bound = 3.0 * each.large / each.small;
        EXPECT_LT(many.load, bound * few.load + 0.05) << few.load << " s and " << many.load << " s to load";
        EXPECT_LT(many.save, bound * few.save + 0.05) << few.save << " s and " << many.save << " s to save";
    }
}

TEST_F(VariablesFile, ScopesOfOneNameAreReadAsOneAndSavedWhole) {
    const int index = open();
    qvx_var_putScopeName(index, 1, "Loads", 6);
    qvx_var_putScopeName(index, 3, "Loads", 6);
    qvx_var_putScopeName(index, 5, "Loads", 6);
    qvx_var_putValue(index, 1, "A", "", 1, 0);
    qvx_var_putValue(index, 3, "C", "", 3, 0);
    auto store = VariableScopeStore::multiScope(index);
    store.load();
    ASSERT_EQ(store.scopes().size(), 2u) << "General, and Loads of the numbers 1, 3 and 5 (without variables)";
    EXPECT_EQ(store.scopes()[1].number, 1);
    EXPECT_THAT(store.scopes()[1].mergedNumbers, ElementsAre(3, 5));
    std::erase_if(store.variables(), [](const VariableRecord& variable) { return variable.name == "C"; });
    store.save();

    store.load();
    ASSERT_EQ(store.variables().size(), 1u) << "the deleted variable stays deleted";
    EXPECT_EQ(store.variables()[0].name, "A");
}

// A scope the file names but that holds no variable is read as a scope, alone or with the others; a section's
// scope and one named "DESI" are not.
TEST_F(VariablesFile, ANamedScopeWithoutVariablesIsReadAsAScope) {
    const int index = open();
    qvx_var_putScopeName(index, 4, "Wind", 5);
    qvx_var_putScopeName(index, 6, "desi", 5);
    qvx_var_putScopeName(index, 9000007, "Section", 8);
    auto all = VariableScopeStore::multiScope(index);
    ASSERT_TRUE(all.load());
    std::vector<std::pair<QString, int>> read;
    for (const ScopeRecord& scope : all.scopes())
        read.emplace_back(scope.name, scope.number);
    EXPECT_EQ(read, (std::vector<std::pair<QString, int>>{{"General", 0}, {"Wind", 4}}));
    EXPECT_EQ(all.newScopeNumber(), 1);
    qvx_var_putScopeName(index, 99999, "Functions", 10);
    for (const int number : {4, 6, 99999}) {
        auto one = VariableScopeStore::singleScope(index, number);
        ASSERT_TRUE(one.load());
        EXPECT_EQ(one.scopes().size(), number == 4 ? 1u : 0u) << number;
    }
}

// A name another program gave the general scope makes no second scope of it: its variables show with the general
// ones, a variable added there is saved with them, and the name stays in the file.
TEST_F(VariablesFile, TheGeneralScopeNamedByAnotherProgramIsReadAsTheGeneralOne) {
    const int index = open();
    qvx_var_putScopeName(index, 0, "Common", 7);
    qvx_var_putValue(index, 0, "A", "", 1.0, 1);
    {
        auto all = VariableScopeStore::multiScope(index);
        ASSERT_TRUE(all.load());
        ASSERT_EQ(all.scopes().size(), 1u);
        EXPECT_EQ(all.scopes()[0].name, VariableScopeStore::generalName());
        ASSERT_EQ(all.variables().size(), 1u);
        EXPECT_EQ(all.variables()[0].scopeName, VariableScopeStore::generalName());
        all.variables().push_back({VariableScopeStore::generalName(), "", "B", 2.5, 1});
        ASSERT_TRUE(all.save());
    }
    double value = 0;
    int unit = 0;
    EXPECT_EQ(qvx_var_getValue(0, "A", 0, &value, &unit), 0);
    EXPECT_EQ(qvx_var_getValue(0, "B", 0, &value, &unit), 0) << "the variable added to the general scope";
    char name[33] = {};
    qvx_var_scopeName(0, name, sizeof name);
    EXPECT_STREQ(name, "Common");
}

/// The words of a variables record as another program writes it: a scope name is (2, scope, 8 words of text), a
/// plain variable (1, scope, 0, unit, 1, 4 words of name, 8 words of comment, its value in two words).
class VariablesRecord {
  public:
    VariablesRecord& scopeName(std::uint32_t scope, const char* name) {
        words_.insert(words_.end(), {2, scope});
        text(name, 8);
        return *this;
    }
    VariablesRecord& variable(std::uint32_t scope, const char* name, double value) {
        words_.insert(words_.end(), {1, scope, 0, 1, 1});
        text(name, 4);
        text("", 8);
        std::uint32_t halves[2] = {};
        std::memcpy(halves, &value, sizeof value);
        words_.insert(words_.end(), {halves[0], halves[1]});
        return *this;
    }
    /// The SQL that stores the record under the key (0, 100).
    std::string insert() const {
        std::string hex;
        for (const std::uint32_t word : words_)
            for (int byte = 0; byte < 4; ++byte)
                hex += QByteArray(1, static_cast<char>(word >> (8 * byte))).toHex().toStdString();
        return "INSERT INTO qdb_record VALUES (0, 100, 1, x'" + hex + "');";
    }

  private:
    void text(const char* name, std::size_t words) {
        std::string padded(name);
        padded.resize(4 * words, ' ');
        for (std::size_t at = 0; at < padded.size(); at += 4) {
            std::uint32_t word = 0;
            std::memcpy(&word, padded.data() + at, 4);
            words_.push_back(word);
        }
    }
    std::vector<std::uint32_t> words_ = {1};
};

// Scopes another program stored under one name (two without a name, or one named as the general scope is shown) are
// read as one, and each variable is saved back under the number it was read from: one added there goes under the
// first, and one moved to another scope under that one's.
TEST_F(VariablesFile, OfScopesOfOneNameStayUnderTheirOwnNumbers) {
    ASSERT_GT(open(), 0);
    restart();
    const std::string stored = VariablesRecord()
                                   .scopeName(3, "Wind")
                                   .variable(0, "G0", 1)
                                   .scopeName(5, "General")
                                   .variable(5, "G5", 2)
                                   .variable(6, "U6", 3)
                                   .variable(6, "M6", 4)
                                   .variable(8, "U8", 5)
                                   .variable(3, "W3", 6)
                                   .insert();
    ASSERT_EQ(qvx::q::testkit::run_sql(file, stored), "");
    {
        const int index = open();
        const double elements[] = {1.5, 2.5};
        ASSERT_EQ(qvx_var_putList(index, 8, "L8", "", elements, 0, 1, 0), 0);
        auto store = VariableScopeStore::multiScope(index);
        ASSERT_TRUE(store.load());
        std::vector<std::pair<QString, int>> read;
        for (const ScopeRecord& scope : store.scopes())
            read.emplace_back(scope.name, scope.number);
        ASSERT_EQ(read, (std::vector<std::pair<QString, int>>{{"General", 0}, {"Wind", 3}, {"", 6}}));
        store.variables().push_back({"", "", "NEW", 7, 1});
        *store.locate("M6")->scopeName = "Wind";
        ASSERT_TRUE(store.save());
    }
    restart();
    ASSERT_EQ(qvx_var_attach(open()), 0);
    const std::pair<const char*, int> expected[] = {{"G0", 0},  {"G5", 5}, {"U6", 6}, {"U8", 8},
                                                    {"NEW", 6}, {"M6", 3}, {"W3", 3},  {"L8", 8}};
    for (const auto& [name, scope] : expected) {
        SCOPED_TRACE(name);
        double value = 0;
        int unit = 0;
        EXPECT_EQ(qvx_var_getValue(scope, name, 0, &value, &unit), 0);
        for (const int other : {0, 3, 5, 6, 8}) {
            if (other != scope) {
                EXPECT_NE(qvx_var_getValue(other, name, 0, &value, &unit), 0) << "also in scope " << other;
            }
        }
    }
    char name[33] = {};
    qvx_var_scopeName(5, name, sizeof name);
    EXPECT_STREQ(name, "General");
}

// Renaming scopes read as one renames each of them: the file is read with them as one again, under the new name.
TEST_F(VariablesFile, OfScopesOfOneNameAreRenamedTogether) {
    const int index = open();
    for (const int scope : {1, 3, 7})
        qvx_var_putScopeName(index, scope, "Loads", 6);
    qvx_var_putValue(index, 1, "A1", "", 1, 0);
    qvx_var_putValue(index, 3, "B3", "", 3, 0);
    qvx_var_putValue(index, 7, "C7", "", 7, 0);
    const double elements[] = {7, 8};
    qvx_var_putList(index, 7, "L7", "", elements, 0, 1, 0);
    {
        auto store = VariableScopeStore::multiScope(index);
        ASSERT_TRUE(store.load());
        ASSERT_EQ(store.scopes().size(), 2U);
        ASSERT_EQ(store.scopes()[1].mergedNumbers, (std::vector<int>{3, 7}));
        // As the editor renames a scope: the tab and what it holds.
        store.scopes()[1].name = "Lasten";
        for (VariableRecord& variable : store.variables())
            variable.scopeName = variable.scopeName == "Loads" ? "Lasten" : variable.scopeName;
        for (ListVariableRecord& list : store.lists())
            list.scopeName = list.scopeName == "Loads" ? "Lasten" : list.scopeName;
        std::erase_if(store.variables(), [](const VariableRecord& variable) { return variable.name == "B3"; });
        ASSERT_TRUE(store.save());
    }
    for (const int scope : {1, 3, 7}) {
        char name[33] = {};
        qvx_var_scopeName(scope, name, sizeof name);
        EXPECT_STREQ(name, "Lasten") << scope;
    }
    auto again = VariableScopeStore::multiScope(index);
    ASSERT_TRUE(again.load());
    std::vector<std::pair<QString, int>> read;
    for (const ScopeRecord& scope : again.scopes())
        read.emplace_back(scope.name, scope.number);
    EXPECT_EQ(read, (std::vector<std::pair<QString, int>>{{"General", 0}, {"Lasten", 1}}));
    const std::pair<const char*, int> expected[] = {{"A1", 1}, {"C7", 7}, {"L7", 7}};
    for (const auto& [name, scope] : expected) {
        double value = 0;
        int unit = 0;
        EXPECT_EQ(qvx_var_getValue(scope, name, 0, &value, &unit), 0) << name;
    }
    double value = 0;
    int unit = 0;
    EXPECT_NE(qvx_var_getValue(3, "B3", 0, &value, &unit), 0);
}

// A scope renamed to the name of another is one scope with it, as the next load reads them: each variable stays
// under the number it was read from, and the names of both scopes are the new one. Saving them apart wrote every
// variable of the name under both, and the file could not be read again.
TEST_F(VariablesFile, OfAScopeRenamedToAnothersNameAreSavedAsOne) {
    const int index = open();
    for (const int scope : {1, 3})
        qvx_var_putScopeName(index, scope, "Loads", 6);
    qvx_var_putScopeName(index, 5, "Wind", 5);
    qvx_var_putValue(index, 1, "A1", "", 1, 0);
    qvx_var_putValue(index, 3, "B3", "", 3, 0);
    qvx_var_putValue(index, 5, "W5", "", 5, 0);
    const double elements[] = {5, 6};
    qvx_var_putList(index, 5, "L5", "", elements, 0, 1, 0);
    const auto renamed = [&](const QString& from, const QString& to) {
        auto store = VariableScopeStore::multiScope(index);
        EXPECT_TRUE(store.load()) << qPrintable(store.readFailureText());
        for (ScopeRecord& scope : store.scopes())
            scope.name = scope.name == from ? to : scope.name;
        for (VariableRecord& variable : store.variables())
            variable.scopeName = variable.scopeName == from ? to : variable.scopeName;
        for (ListVariableRecord& list : store.lists())
            list.scopeName = list.scopeName == from ? to : list.scopeName;
        store.variables().push_back({to, QString(), "N", 9, 0, std::nullopt, std::nullopt});
        EXPECT_TRUE(store.save());
    };
    renamed("Loads", "Wind");
    auto again = VariableScopeStore::multiScope(index);
    ASSERT_TRUE(again.load()) << qPrintable(again.readFailureText());
    ASSERT_EQ(again.scopes().size(), 2U);
    EXPECT_EQ(again.scopes()[1].name, "Wind");
    const std::pair<const char*, int> expected[] = {{"A1", 1}, {"B3", 3}, {"W5", 5}, {"N", 1}};
    for (const auto& [name, scope] : expected) {
        for (const int number : {1, 3, 5}) {
            double value = 0;
            int unit = 0;
            EXPECT_EQ(qvx_var_getValue(number, name, 0, &value, &unit) == 0, number == scope)
                << name << " in " << number;
        }
    }
    EXPECT_EQ(again.lists().size(), 1U);
    for (const int number : {1, 3, 5}) {
        char name[33] = {};
        qvx_var_scopeName(number, name, sizeof name);
        EXPECT_STREQ(name, "Wind") << number;
    }
}

// A scope renamed to another's name, or named as the file keeps another's (trailing blanks are not kept), is read
// with it as one: a variable of the same name in capitals in both, plain or a list, would make the file unreadable.
// The save refuses and writes nothing.
TEST_F(VariablesFile, OfScopesReadAsOneAfterTheSaveWithAVariableOfTheSameNameAreNotSaved) {
    struct Case {
        const char* renamedTo;
        bool asList;
    };
    const int index = open();
    for (const Case& given : {Case{"Wind", false}, Case{"Wind", true}, Case{"Wind  ", false}}) {
        SCOPED_TRACE(given.renamedTo);
        SCOPED_TRACE(given.asList);
        qvx_var_putScopeName(index, 1, "Loads", 6);
        qvx_var_putScopeName(index, 5, "Wind", 5);
        qvx_var_putValue(index, 1, "X", "", 1, 0);
        const double list[] = {7, 8};
        if (given.asList)
            qvx_var_putList(index, 5, "x", "", list, 0, 1, 0);
        else
            qvx_var_putValue(index, 5, "x", "", 5, 0);
        auto store = VariableScopeStore::multiScope(index);
        ASSERT_TRUE(store.load()) << qPrintable(store.readFailureText());
        for (ScopeRecord& scope : store.scopes())
            scope.name = scope.name == "Loads" ? given.renamedTo : scope.name;
        for (VariableRecord& variable : store.variables())
            variable.scopeName = variable.scopeName == "Loads" ? given.renamedTo : variable.scopeName;
        EXPECT_FALSE(store.save());
        EXPECT_TRUE(store.saveRefusedForName());
        EXPECT_THAT(store.readFailureText().toStdString(),
                    testing::HasSubstr("Another variable of a scope of this name has the same name in capitals."));

        auto again = VariableScopeStore::multiScope(index);
        EXPECT_TRUE(again.load()) << qPrintable(again.readFailureText());
        char name[33] = {};
        qvx_var_scopeName(1, name, sizeof name);
        EXPECT_STREQ(name, "Loads");
        double value = 0;
        int unit = 0;
        EXPECT_EQ(qvx_var_getValue(1, "X", 0, &value, &unit), 0);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(qvx_var_getValue(5, "X", 0, &value, &unit), 0);
        EXPECT_EQ(value, given.asList ? 7 : 5);

        // Renamed apart again, the same store saves.
        for (ScopeRecord& scope : store.scopes())
            scope.name = scope.name == given.renamedTo && scope.number == 1 ? "Lasten" : scope.name;
        for (VariableRecord& variable : store.variables())
            variable.scopeName = variable.scopeRead == 1 ? "Lasten" : variable.scopeName;
        EXPECT_TRUE(store.save());
        EXPECT_FALSE(store.saveRefusedForName());
        EXPECT_TRUE(again.load()) << qPrintable(again.readFailureText());
        for (const int scope : {1, 5})
            qvx_var_deleteScope(index, scope, "*");
    }
}

// Scopes of one name are read as one and saved under the first number: a variable of the same name in two of them,
// plain or a list, would be saved once, over the other. The editor says so and saves nothing.
TEST_F(VariablesFile, OfScopesOfOneNameWithAVariableOfTheSameNameAreNotSavedAsOne) {
    const int index = open();
    const double list[] = {7, 8};
    for (const bool asList : {false, true}) {
        SCOPED_TRACE(asList);
        for (const int scope : {1, 3})
            qvx_var_putScopeName(index, scope, "Loads", 6);
        qvx_var_putValue(index, 1, "X", "", 1, 0);
        if (asList)
            qvx_var_putList(index, 3, "x", "", list, 0, 1, 0);
        else
            qvx_var_putValue(index, 3, "x", "", 3, 0);
        auto store = VariableScopeStore::multiScope(index);
        EXPECT_FALSE(store.load());
        EXPECT_EQ(store.readFailureText(),
                  "The variable \"x\" of the scope \"Loads\" cannot be edited here. Another variable of a scope of "
                  "this name has the same name in capitals. Nothing is changed.");
        EXPECT_FALSE(store.save());
        double value = 0;
        int unit = 0;
        EXPECT_EQ(qvx_var_getValue(1, "X", 0, &value, &unit), 0);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(qvx_var_getValue(3, "X", 0, &value, &unit), 0);
        EXPECT_EQ(value, asList ? 7 : 3);
        for (const int scope : {1, 3})
            qvx_var_deleteScope(index, scope, "*");
    }
}

// The store keeps values in double precision: loading and saving without an edit changes none of them.
TEST_F(VariablesFile, KeepTheirValuesWholeThroughALoadAndASave) {
    const int index = open();
    const std::pair<const char*, double> plain[] = {
        {"COORD", 1234567.89}, {"TENTH", 0.1}, {"BIG", 1e39}, {"TINY", 1e-50}, {"COUNT", 123456789012.0}};
    for (const auto& [name, value] : plain)
        qvx_var_putValue(index, 1, name, "", value, 0);
    const double list[] = {0.1, 1234567.89};
    qvx_var_putList(index, 1, "L", "", list, 0, 1, 0);
    auto store = VariableScopeStore::multiScope(index);
    store.load();
    store.save();

    qvx_var_attach(-1);
    qvx_var_attach(index);
    for (const auto& [name, value] : plain) {
        double read = 0;
        int unit = 0;
        ASSERT_EQ(qvx_var_getValue(1, name, 0, &read, &unit), 0) << name;
        EXPECT_EQ(read, value) << name;
    }
    store.load();
    const ListVariableRecord* saved = store.findList("L");
    ASSERT_NE(saved, nullptr);
    EXPECT_THAT(saved->values, ElementsAre(Pair(0, 0.1), Pair(1, 1234567.89)));
}

// A negative unit names no unit: such a value is shown and saved as it is, while a unit of its own converts it.
TEST_F(VariablesFile, ShowAndSaveAValueOfANegativeUnitAsItIs) {
    const int index = open();
    qvx_var_putValue(index, 1, "NEG", "", 2.0, -5);
    qvx_var_putValue(index, 1, "MM", "", 0.002, 16);
    auto store = VariableScopeStore::multiScope(index);
    store.load();
    ASSERT_NE(store.findVariable("NEG"), nullptr);
    EXPECT_EQ(store.findVariable("NEG")->value, 2.0);
    EXPECT_DOUBLE_EQ(store.findVariable("MM")->value, 2.0);
    store.findVariable("NEG")->value = 3.0;
    store.findVariable("MM")->value = 3.0;
    store.save();

    qvx_var_attach(-1);
    qvx_var_attach(index);
    double read = 0;
    int unit = 0;
    ASSERT_EQ(qvx_var_getValue(1, "NEG", 0, &read, &unit), 0);
    EXPECT_EQ(read, 3.0);
    EXPECT_EQ(unit, -5);
    ASSERT_EQ(qvx_var_getValue(1, "MM", 0, &read, &unit), 0);
    EXPECT_DOUBLE_EQ(read, 0.003);
}

// -99999 marks a value that is not given in every unit: it is shown and saved as that, not converted into a value of
// -99,999,000 mm or -99.999 m.
TEST_F(VariablesFile, ShowAndSaveAnUndefinedValueAsUndefinedInEveryUnit) {
    constexpr double undefined = -99999;
    const int index = open();
    for (const int unit : {13, 16})
        qvx_var_putValue(index, 1, ("READ" + std::to_string(unit)).c_str(), "", undefined, unit);
    auto store = VariableScopeStore::multiScope(index);
    store.load();
    for (const int unit : {13, 16}) {
        const QString name = "READ" + QString::number(unit);
        ASSERT_NE(store.findVariable(name), nullptr);
        EXPECT_EQ(store.findVariable(name)->value, undefined) << unit;
        store.variables().push_back(
            {store.findVariable(name)->scopeName, "", "NEW" + QString::number(unit), undefined, unit});
    }
    ASSERT_TRUE(store.save());

    qvx_var_attach(-1);
    qvx_var_attach(index);
    for (const char* name : {"READ13", "READ16", "NEW13", "NEW16"}) {
        double read = 0;
        int unit = 0;
        ASSERT_EQ(qvx_var_getValue(1, name, 0, &read, &unit), 0) << name;
        EXPECT_EQ(read, undefined) << name;
    }
}

TEST_F(VariablesFile, KeepTheirNamingRulesAndReservedScopes) {
    const int index = open();
    auto empty = VariableScopeStore::multiScope(index);
    empty.load();
    ASSERT_EQ(empty.scopes().size(), 1u);
    EXPECT_EQ(empty.scopes()[0].name, "General");
    EXPECT_EQ(empty.scopes()[0].number, 0);

    const double three[] = {1, 2, 3};
    qvx_var_putList(index, 0, "version", "", three, 0, 2, 0);
    qvx_var_putScopeName(index, 4, "desi", 5);
    qvx_var_putValue(index, 4, "D", "", 1, 0);
    qvx_var_putValue(index, 5, "E", "", 1, 0);
    qvx_var_putValue(index, 1000000, "N", "", 1, 0);
    auto store = VariableScopeStore::multiScope(index);
    store.load();
    ASSERT_EQ(store.variables().size(), 2u) << "nothing of the scopes DESI and 1000000";
    EXPECT_EQ(store.variables()[0].name, "VERSION") << "read as a plain variable";
    EXPECT_EQ(store.variables()[0].value, 1);
    EXPECT_EQ(store.variables()[0].scopeName, "General");
    EXPECT_EQ(store.scopes().size(), 2u);
    EXPECT_EQ(store.scopes()[1].name, "") << "a scope without a name";
    store.save();
    double value = 0;
    EXPECT_EQ(qvx_var_getValue(4, "D", 0, &value, nullptr), 0) << "DESI is not written, so not emptied";

    auto single = VariableScopeStore::singleScope(index, 5);
    single.load();
    ASSERT_EQ(single.variables().size(), 1u);
    EXPECT_EQ(single.variables()[0].name, "E");
}

TEST_F(VariablesFile, WriteFunctionsAsTablesAndListsOnlyWithinTheirIndices) {
    const int index = open();
    auto store = VariableScopeStore::multiScope(index);
    store.load();
    store.lists().push_back({"General", "", "XL", {{0, 0.0}, {1, 10.0}}, 0});
    store.lists().push_back({"General", "", "YL", {{0, 1.0}, {1, 3.0}}, 0});
    store.lists().push_back({"General", "", "NEG", {{-1, 1.0}, {0, 2.0}}, 0});
    store.lists().push_back({"General", "", "HUGE", {{100000, 1.0}}, 0});
    store.lists().push_back({"General", "", "SHUFFLED", {{3, 4.0}, {1, 2.0}}, 0});
    const QString functions = VariableScopeStore::functionsName();
    store.functions().push_back({functions, "", "F", "XL", "YL", "undefined"});
    store.functions().push_back({functions, "", "G", "XL", "YL", "ZL"});
    store.save();
    qvx_var_attach(index);

    const auto tableText = [](const char* name) {
        double elements[8] = {};
        for (int element = 0; element < 8; ++element) {
            qvx_var_getListItem(0, element, name, 2, &elements[element]);
        }
        char text[65] = {};
        qvx_words2text(reinterpret_cast<const int*>(elements), 16, text);
        // The packed words are blank-padded to a whole word.
        return QString::fromUtf8(text).trimmed().toStdString();
    };
    EXPECT_EQ(tableText("F"), "TAB(XL,YL)");
    EXPECT_EQ(tableText("G"), "TAB(XL,YL,ZL)");
    EXPECT_EQ(core_formulas().evaluate("#F(5)", 0, 1).values, std::vector<double>{2.0});
    EXPECT_EQ(core_formulas().evaluate("#G(5)", 0, 1).error, 3) << "a table with a third list is not defined";

    store.load();
    std::vector<QString> lists;
    for (const auto& list : store.lists())
        lists.push_back(list.name);
    EXPECT_THAT(lists, ElementsAre("SHUFFLED", "XL", "YL")) << "lists with indices beyond 0 to 99999 are not written";
    EXPECT_THAT(store.lists()[0].values, ElementsAre(Pair(1, 2.0), Pair(3, 4.0)));
}

TEST(VariableScopeStore, AnswersItsRulesOverTheRecords) {
    auto store = VariableScopeStore::multiScope(0);
    store.scopes() = {{"General", 0, false, {}}, {"A", 1, false, {}}, {"B", 3, false, {}}};
    EXPECT_EQ(store.newScopeNumber(), 2);
    store.scopes()[2].number = 2;
    EXPECT_EQ(store.newScopeNumber(), 3);

    store.variables().push_back({"A", "Width", "W", 1.0, 0});
    EXPECT_FALSE(store.isValid());
    store.variables()[0].comment = "Automatic";
    EXPECT_TRUE(store.isValid());

    store.lists().push_back({"B", "", "XL", {}, 0});
    store.functions().push_back({"Functions", "", "F", "XL", "YL", ""});
    EXPECT_TRUE(store.nameInUse("#w"));
    EXPECT_EQ(store.locate("xl")->kind, VariableKind::list);
    *store.locate("#XL")->scopeName = "A";
    EXPECT_EQ(store.lists()[0].scopeName, "A");
    EXPECT_EQ(store.locate("F")->kind, VariableKind::function);
    EXPECT_FALSE(store.locate("NONE"));
    EXPECT_EQ(store.listUsedInFunction("#yl"), "F");
    EXPECT_FALSE(store.listUsedInFunction("W"));

    VariableRecord record;
    VariableScopeStore::setName(record, "#abc");
    EXPECT_EQ(record.name, "ABC");
    EXPECT_EQ(record.hashName(), "#ABC");
    EXPECT_TRUE(VariableScopeStore::isNameValid("#A_1"));
    EXPECT_FALSE(VariableScopeStore::isNameValid("1A"));
    EXPECT_EQ(qvx_h_getScopeNumberForSection(12), 9000012);
}

// Variables are kept clean, in 16 bytes; scopes as typed, in 32.
TEST(VariableNames, AreValidWhenTheCoreLibraryKeepsThemWhole) {
    const struct {
        QString name;
        bool variable;
        bool scope;
    } cases[] = {
        {"#" + QString(16, 'Q'), true, true},
        {QString(17, 'Q'), false, true},
        {"##ZZ", false, false},
        {"Loads" + QString(27, 'x'), false, true},
        {"Loads" + QString(27, 'x') + "_1", false, false},
        {"#" + QString(32, 'S'), false, false},
        {"#Loads", true, true},
        {"S\u00e4tze", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(VariableScopeStore::isNameValid(c.name), c.variable);
        EXPECT_EQ(VariableScopeStore::isScopeNameValid(c.name), c.scope);
    }
}

}  // namespace
