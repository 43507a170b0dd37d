// Both benchmark sets, run briefly: the CAD one writes its report with every benchmark and no failure; the
// render one, run from the tests' folder, which has no shape scripts, fails every row and names the folder.

#include "benchmarks.h"

#include <gtest/gtest.h>
#include <qvx/model/cad/painting_application.h>
#include <qvx/tools/model_server_launcher.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Runs the benchmarks with few samples and returns the text of the report. `failing` is the number
// of rows expected to fail. A wrong number is recorded without ending the test, so the caller
// still gets the report to search; a report that cannot be read comes back as an empty string.
std::string brief_report(qvx::benchmark::Configuration configuration,
                         const std::vector<qvx::benchmark::Benchmark>& benchmarks, int failing = 0) {
    configuration.samples = 2;
    configuration.resamples = 100;
    // The configured name is relative, so the report lands in the temporary folder and not in the
    // current one.
    configuration.output_file = std::filesystem::temp_directory_path() / configuration.output_file;
    EXPECT_EQ(qvx::benchmark::run(configuration, benchmarks), failing);
    std::ifstream in(configuration.output_file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ToolBenchmarks, RenderRowsFailNamingTheMissingShapeScriptsFolder) {
    const qvx::model::cad::PaintingApplication application;
    const auto shapes = qvx::tools::program_directory() / "data" / "cad" / "schedule" / "codes" / "iso" / "shapes";
    // With the folder present the rows would fail with another text or not at all, so the test
    // ends here.
    ASSERT_FALSE(std::filesystem::exists(shapes));
    const auto report = brief_report(qvx::tools::render_configuration(), qvx::tools::render_benchmarks(), 4);
    // The widths that check_picture works out for the 96 dpi and the 300 dpi rows.
    for (const int width : {188, 590}) {
        const std::string failure = "Failed: create_pixmap drew no picture in place of one " + std::to_string(width) +
                                    " pixels wide, as the folder " + shapes.string() + " is missing";
        EXPECT_NE(report.find(failure), std::string::npos) << report;
    }
    EXPECT_NE(report.find("create_pixmap 300  10x"), std::string::npos);
}

TEST(ToolBenchmarks, AddBarsToTheProjectOfAServerOfTheirOwn) {
    // Declared before the run so that the server outlives it; the destructor stops it at the end
    // of the test.
    const auto server = qvx::tools::start_model_server(QVX_RUN_DIR, qvx::tools::StopReport::silent);
    auto benchmarks = qvx::tools::cad_benchmarks();
    benchmarks.resize(2);  // the bigger batches only take longer
    const auto report = brief_report(qvx::tools::cad_configuration(), benchmarks);
    EXPECT_NE(report.find("add_rebar     1x"), std::string::npos);
    EXPECT_NE(report.find("add_rebar   10x"), std::string::npos);
    // An empty report would pass this check too; the two searches for row names above rule that
    // out.
    EXPECT_EQ(report.find("class=\"failed\""), std::string::npos);
}

TEST(ToolBenchmarks, AddBarsRowsFailNamingAProjectFileTheServerCannotOpen) {
    const auto project = qvx::tools::program_directory() / "benchmark.db";
    std::filesystem::remove(project);
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the server is started.
    std::ofstream(project) << "not a project database, only text long enough to stand where its header would be\n";
    {
        // The inner block ends the server's scope, and so asks it to stop, before the project file
        // is removed below.
        const auto server = qvx::tools::start_model_server(QVX_RUN_DIR, qvx::tools::StopReport::silent);
        auto benchmarks = qvx::tools::cad_benchmarks();
        benchmarks.resize(1);
        const auto report = brief_report(qvx::tools::cad_configuration(), benchmarks, 1);
        // run_step puts ": " between what failed and why, so the match shows that the row names
        // the file; the reason after it is left open.
        EXPECT_NE(report.find("The benchmark project " + project.string() + " cannot be opened: "), std::string::npos)
            << report;
    }
    std::filesystem::remove(project);
}

}  // namespace
