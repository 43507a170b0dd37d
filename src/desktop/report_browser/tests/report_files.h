#pragma once
// Report files for the model tests: each test writes its own under a temporary name and reads it into a model.

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pgrview/rpq_model.h"
#include "qvx/report/writer.h"

namespace pgrview_test {

/// A temporary report file, removed at the end.
class TemporaryReport {
  public:
    explicit TemporaryReport(const std::string& name);
    ~TemporaryReport();
    const std::string& path() const { return path_; }
    QString qpath() const { return QString::fromStdString(path_); }
    /// Writes the report through `fill`; false when the writer failed.
    bool write(const std::function<void(qvx::report::ReportWriter&)>& fill);

  private:
    std::string path_;
};

/// A model holding the report read in full (or as its module tree).
std::unique_ptr<RpqModel> readReport(const QString& path, bool treeOnly = false);

/// Draws a picture of a line from (0, 0) to (1, 1) with the name parts and caption given ("" for none).
void drawPicture(qvx::report::ReportWriter& writer, std::initializer_list<const char*> parts, const char* caption = "");

/// Writes a report of one module for each of `headings` through the line printer, as the steel lists write
/// theirs: the heading, then `lines` lines. False when a step fails.
bool writeThroughTheLinePrinter(const QString& path, const std::vector<const char*>& headings, int lines);
/// Writes a steel list's report through the line printer at `linesPerPage` lines a page: `projectLines` lines of
/// project data under the heads "Long list" and "Project data", then `rows` positions on pages that each carry the
/// heads "Long list", "Steel list" and "Pos. Count". False when a step fails.
bool writeListOfPagesThroughTheLinePrinter(const QString& path, int linesPerPage, int projectLines, int rows);

/// Writes a report as the steel lists write their pictures: for each of `names`, the line "Title : Plan" and
/// a picture that draws "drawn text" and is named with the name escape and that name in the temporary line.
/// An empty name leaves the escape alone, as in reports written before the escape named pictures.
bool writeNamedPictures(const QString& path, const std::vector<const char*>& names);

/// A text line record of kind 'p'.
qvx::report::Record textLine(int code, std::string text, int sub = 0, int row = 0);

/// A name and value line of the input echo ('u').
qvx::report::Record inputLine(std::string text);

}  // namespace pgrview_test
