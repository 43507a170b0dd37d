#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/environment/environment.h>
#include <qvx/properties/configure_xlator.h>
#include <qvx/qt/settings.h>
#include <sys/stat.h>

#include <QLocale>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

using qvx::properties::detail::configure_xlator;
using qvx::translation::Xlator;
using ::testing::ElementsAre;

namespace fs = std::filesystem;

void store_language(QSettings::Scope scope, const QString& text) {
    QVX_QT_Settings settings(scope, "General");
    settings.setValue("Konfiguration/Language", text);
    settings.sync();
}

void write_file(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// The system's language is Polish while it lives.
class PolishSystem {
  public:
    PolishSystem() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    ~PolishSystem() { QLocale::setDefault(earlier_); }
    PolishSystem(const PolishSystem&) = delete;
    PolishSystem& operator=(const PolishSystem&) = delete;

  private:
    QLocale earlier_;
};

// A program folder of its own, with or without "languages", and the machine's settings beside it.
class ConfigureXlator : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, QString::fromStdString(scratch() / "machine"));
    }

    void SetUp() override {
        program_ = scratch() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(program_);
        fs::create_directories(program_);
        qvx::app::Environment::instance().setSpecialPath("/", program_);
        store_language(QSettings::UserScope, "");
        store_language(QSettings::SystemScope, "");
    }

    fs::path make_languages() {
        fs::create_directories(program_ / "languages");
        return program_ / "languages";
    }

    static fs::path scratch() {
        const char* temp = std::getenv("TEMP");
        return fs::path(temp ? temp : "/tmp") / "xlator";
    }

    fs::path program_;
};

TEST_F(ConfigureXlator, TakesTheLanguageFromTheStoredNumber) {
    struct Case {
        const char* user;
        const char* machine;
        const char* language;
    };
    // Blanks alone are no language: the machine's is taken, as for the program's own texts, which also take a number
    // behind a fixed or a wide blank. A number that no country speaks, a negative one and one too large leave the
    // program's texts in English, and the translator. Where neither names a number, both take the system's, Polish.
    const Case cases[] = {
        {"0", "", "de"},   {"1", "", "en"},           {"9", "", "en"},     {"x", "", "pl"},
        {"", "2", "fr"},   {"", "", "pl"},            {" 7 cn", "", "cn"}, {"-1", "", "en"},
        {"17", "0", "kr"}, {"99999999999", "", "en"}, {"  ", "3", "es"},   {"\t", "", "pl"},
        {"99", "", "en"},  {"12", "", "en"},          {"1000", "", "en"},  {"-7", "", "en"},
        {"x", "4", "pl"},  {"", "y", "pl"},
        {"\xC2\xA0" "2", "", "fr"}, {"\xE3\x80\x80" "8\xE3\x80\x80", "", "jp"},
    };
    const PolishSystem polish;
    make_languages();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.machine);
        store_language(QSettings::UserScope, c.user);
        store_language(QSettings::SystemScope, c.machine);
        Xlator xlator;
        xlator.state().language = "kept";
        configure_xlator(xlator, "program");
        EXPECT_EQ(xlator.state().language, c.language);
        // The folder is read whatever the language.
        EXPECT_THAT(xlator.state().paths, ElementsAre((program_ / "languages").string()));
    }
}

// The machine's settings cannot be read (here a folder in the file's place) and the user's value is blank: the
// program's texts take the system's language, and so does the translator.
TEST_F(ConfigureXlator, TakesTheSystemsLanguageWhereTheMachinesSettingsCannotBeRead) {
    const PolishSystem polish;
    const fs::path machine = QVX_QT_Settings(QSettings::SystemScope, "General").fileName().toStdString();
    fs::remove(machine);
    fs::create_directories(machine);
    Xlator xlator;
    xlator.state().language = "kept";
    configure_xlator(xlator, "program");
    fs::remove_all(machine);
    EXPECT_EQ(xlator.state().language, "pl");
}

TEST_F(ConfigureXlator, RegistersTheDomainsThatTheBundleFilesName) {
    const fs::path languages = make_languages();
    write_file(languages / "first.bundle", "A;B\nlonely\nC;D;E\n;F");
    write_file(languages / "second.bundle", "G;B\nA;H\n");
    write_file(languages / "windows.bundle", "I;J\r\nK;L;M\r\n");
    // An editor's mark of UTF-8 in front of the first line is no part of its name.
    write_file(languages / "marked.bundle", "\xEF\xBB\xBFN;O\n\xEF\xBB\xBFP;Q\n");
    write_file(languages / "X.BUNDLE", "Y;Z\n");
    write_file(languages / "notes.txt", "P;Q\n");
    Xlator xlator;
    configure_xlator(xlator, "program");
    // "A" maps to whichever of its two lines was read last.
    const auto& map = xlator.state().domain_map;
    ASSERT_EQ(map.count("A"), 1u);
    EXPECT_THAT(std::vector<std::string>({"B", "H"}), ::testing::Contains(map.at("A")));
    EXPECT_EQ(map.size(), 8u);
    EXPECT_EQ(map.at("C"), "D");
    EXPECT_EQ(map.at(""), "F");
    EXPECT_EQ(map.at("G"), "B");
    EXPECT_EQ(map.at("I"), "J");
    EXPECT_EQ(map.at("K"), "L");
    EXPECT_EQ(map.at("N"), "O");
    // Only the file's first bytes are its mark: one further down belongs to the name.
    EXPECT_EQ(map.at("\xEF\xBB\xBFP"), "Q");
    EXPECT_THAT(xlator.state().domains, ElementsAre("B", "D", "F", "H", "J", "L", "O", "Q"));
}

// Entries named like bundles that are no readable files, or too large to be read, are passed over; a pipe is not
// waited for.
TEST_F(ConfigureXlator, PassesOverBundleNamesThatAreNoReadableFiles) {
    const fs::path languages = make_languages();
    write_file(languages / "one.bundle", "A;B");
    fs::create_directory(languages / "folder.bundle");
    fs::create_symlink(languages / "gone", languages / "dangling.bundle");
    ASSERT_EQ(mkfifo((languages / "pipe.bundle").c_str(), 0600), 0);
    // A file of gigabytes (a damaged one) was read whole, as memory lasted.
    for (const auto& [name, size] : {std::pair{"past_the_bound.bundle", (std::uintmax_t(16) << 20) + 1},
                                     std::pair{"gigabytes.bundle", std::uintmax_t(8) << 30}}) {
        write_file(languages / name, "C;D");
        fs::resize_file(languages / name, size);
    }
    Xlator xlator;
    configure_xlator(xlator, "program");
    EXPECT_THAT(xlator.state().domain_map, ElementsAre(std::pair<const std::string, std::string>("A", "B")));
    EXPECT_THAT(xlator.state().domains, ElementsAre("B"));
}

TEST_F(ConfigureXlator, AddsThePathAndDomainsAgainOnEachCall) {
    write_file(make_languages() / "one.bundle", "A;B");
    Xlator xlator;
    configure_xlator(xlator, "program");
    configure_xlator(xlator, "program");
    EXPECT_EQ(xlator.state().paths.size(), 2u);
    EXPECT_THAT(xlator.state().domains, ElementsAre("B", "B"));
}

TEST_F(ConfigureXlator, WithoutALanguagesFolderOnlySetsTheLanguage) {
    store_language(QSettings::UserScope, "0");
    Xlator xlator;
    const Xlator handle = xlator;
    configure_xlator(xlator, "program");
    EXPECT_EQ(handle.state().language, "de");
    EXPECT_TRUE(handle.state().paths.empty());
    EXPECT_TRUE(handle.state().domains.empty());
}

}  // namespace
