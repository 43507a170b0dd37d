#pragma once
// The workstations of the drawing layer: report files opened for reading (type 120) or writing (type 121) by a
// positive id of the caller's choosing, and the normalisation transformations whose windows the layer uses.
//
// Process-wide, used from one thread like the layer.

#include <map>
#include <memory>
#include <string>

#include "qvx/q/gks.h"
#include "qvx/report/reader.h"
#include "qvx/report/writer.h"

namespace qvx::report {

inline constexpr int metafile_input = 120;
inline constexpr int metafile_output = 121;

/// The results of the workstation calls.
enum class WorkstationStatus {
    done = 0,
    bad_id = 1,    ///< the id is not positive
    bad_type = 2,  ///< the type is neither 120 nor 121
    in_use = 3,    ///< the id is open already
    not_open = 4,  ///< the id is not open (or not of the type the call needs)
    failed = 5,    ///< the file could not be opened, read or written
};

/// A window or viewport with the four limits of the layer's window.
using Rectangle = q::gks::Window;

class Workstations {
  public:
    explicit Workstations(q::gks::Layer& layer) : layer_(layer) {}

    /// Opens the report at `path` (UTF-8) as workstation `id`. A failed open leaves the id free.
    WorkstationStatus open(int id, const std::string& path, int type);
    /// A reader reads the file afresh; a writer takes the layer's items until deactivated.
    WorkstationStatus activate(int id);
    WorkstationStatus deactivate(int id);
    /// A writer's file is finished and renamed into place: `failed` when that did not succeed.
    WorkstationStatus close(int id);
    /// A writer's file is given up unfinished, for a report whose output failed: it is removed, and the report
    /// that stood under its name before stays.
    WorkstationStatus discard(int id);
    /// Closes every workstation.
    void close_all();
    /// Why the last open or close failed to open or finish a writer's file, in the system's words; empty when that
    /// call did not fail so.
    const std::string& writer_failure() const { return writer_failure_; }

    /// The reader or writer of an open workstation; null for another id or type.
    ReportReader* reader(int id);
    ReportWriter* writer(int id);

    /// Ends the open picture of a writer; a clear also writes a clear record.
    WorkstationStatus clear(int id);
    WorkstationStatus update(int id);
    /// The workstation window of a writer, in metres.
    WorkstationStatus set_workstation_window(int id, const Rectangle& window);
    /// The workstation viewport, kept for the inquiry; pictures take their extent from the window.
    WorkstationStatus set_workstation_viewport(int id, const Rectangle& viewport);
    std::optional<Rectangle> workstation_viewport(int id) const;

    /// The window of normalisation transformation `number`; the layer takes it when that one is selected.
    void set_window(int number, const Rectangle& window);
    void set_viewport(int number, const Rectangle& viewport);
    /// Selects a transformation: its window (the unit square until set) becomes the layer's.
    void select_transformation(int number);
    int selected_transformation() const { return selected_; }
    Rectangle window(int number) const;
    Rectangle viewport(int number) const;

  private:
    struct Station {
        std::unique_ptr<ReportReader> reader;
        std::unique_ptr<ReportWriter> writer;
        Rectangle viewport;
    };
    /// How a writer's file ends when its workstation closes: finished into place, or given up.
    enum class WriterEnd { finish, give_up };

    Station* find(int id);
    /// Closes workstation `id`, ending a writer's file as `how` says.
    WorkstationStatus end(int id, WriterEnd how);
    void layer_window_changed();

    q::gks::Layer& layer_;
    std::map<int, Station> stations_;
    std::map<int, Rectangle> windows_;
    std::map<int, Rectangle> viewports_;
    int selected_ = 0;
    std::string writer_failure_;
};

/// The process's workstations, on the process's drawing layer.
Workstations& workstations();

}  // namespace qvx::report
