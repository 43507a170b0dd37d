#pragma once
// Writing a report file: records, modules and the pictures that the drawing layer draws.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qvx/q/gks.h"
#include "qvx/report/format.h"

namespace qvx::os {
class FileReplacement;
}

namespace qvx::report {

/// The most points a written polyline, marker or fill area record holds; longer ones are split.
inline constexpr std::size_t largest_primitive_points = 256;

/// The escape function by which a program names the open picture with the line printer's temporary line.
inline constexpr int picture_name_escape = -13;

/// A writer of one report file. The file is written beside its name under a hidden name no other file has, and
/// takes its own name when it is closed, so that a report that was not finished never stands under its name. A name
/// that is a link is written where the link leads, and the link stays; a report replaced keeps its permissions.
///
/// Pictures: while attached, the writer takes every item of the drawing layer. The first output after a clear
/// (or at the start) opens a picture: its 'H' record (the workstation window in millimetres), the layer's
/// window (71, in thousandths) and the layer's current attributes, then the outputs and attribute changes as
/// the layer hands them over; attribute changes while no picture is open are held by the layer and written at
/// the picture's start. A clear, an update, a new module and closing end the open picture with 'c'.
///
/// The escape `picture_name_escape` is written as it comes, followed by the line printer's temporary line as a
/// name part ('g') of the picture, unless that line is blank; so readers name the picture by it.
class ReportWriter {
  public:
    explicit ReportWriter(q::gks::Layer& layer);
    /// Closes the file when it is still open.
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    /// Creates the file for `path` (UTF-8) and writes the file's head. False when it cannot be created, and when
    /// something other than a file (a folder, a named pipe, a device) stands under the name, which stays as it is.
    bool open(const std::string& path);
    /// Ends the open picture, writes the directory and renames the file into place. False, and the partial
    /// file removed, when any write failed or the report grew beyond 2 GiB.
    bool close();
    /// Gives the file up unfinished: it is removed, and whatever stood under the report's name stays.
    void discard();
    bool is_open() const { return file_ != nullptr; }
    /// Why the file could not be opened or written, in the system's words ("No space left on device", "Is a
    /// directory"); empty while nothing has failed since it was opened.
    const std::string& failure() const { return failure_; }

    /// Appends `record`; false (and the report marked failed) when it cannot be written or its kind is not from
    /// 1 to 255.
    bool write(const Record& record);
    /// Starts a module: ends the open picture and writes its directory entry; the module's records follow.
    bool start_module();
    /// The modules started in the open file, the one being written included.
    int modules_started() const { return modules_started_; }

    /// Takes the drawing layer's items from now on, until `detach`.
    void attach();
    void detach();

    /// Ends the open picture and writes a clear record.
    void clear();
    /// Ends the open picture.
    void update();
    /// The workstation window, in metres as drawing programs give it; the picture's extent is it in mm.
    void set_workstation_window(const q::gks::Window& window);
    /// Writes a picture name part ('g', `final` false) or the caption ('h', `final` true), one UTF-8 byte per
    /// integer, opening a picture when none is open.
    void caption(std::string_view text, bool final);
    /// Writes the window of the open picture anew after the layer's window changed.
    void window_changed();

    /// Takes one item of the drawing layer.
    void take(const q::gks::Item& item);

  private:
    void open_picture();
    void end_picture();
    void write_split(const q::gks::Item& item);
    void name_picture();
    bool put(const std::vector<std::uint8_t>& bytes);
    /// Marks the report failed, keeping the first reason given.
    void fail(const std::string& reason);

    q::gks::Layer& layer_;
    std::unique_ptr<os::FileReplacement> file_;
    std::uint64_t position_ = 0;
    bool failed_ = false;
    std::string failure_;
    bool picture_open_ = false;
    int modules_started_ = 0;
    int sink_ = 0;
    q::gks::Window workstation_window_;
    Directory directory_;
};

}  // namespace qvx::report
