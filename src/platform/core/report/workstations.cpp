/*
 * Keeps a table of numbered stations, each holding either a reader or a writer, and routes calls
 * by number to the object behind it. A writer normally goes through open, activate, deactivate and
 * close: opening creates its file, activating connects it to the shared layer, deactivating ends
 * its picture and disconnects it, and closing finishes the file and frees the number. Numbered
 * windows and viewports are kept beside the stations. The window of the selected number is pushed
 * into the layer, and the writers are then told so that an open picture can record it.
 */
#include "qvx/report/workstations.h"

namespace qvx::report {

Workstations::Station* Workstations::find(int id) {
    const auto found = stations_.find(id);
    return found == stations_.end() ? nullptr : &found->second;
}

WorkstationStatus Workstations::open(int id, const std::string& path, int type) {
    writer_failure_.clear();
    if (id <= 0) {
        return WorkstationStatus::bad_id;
    }
    if (type != metafile_input && type != metafile_output) {
        return WorkstationStatus::bad_type;
    }
    if (find(id)) {
        return WorkstationStatus::in_use;
    }
    Station station;
    if (type == metafile_input) {
        station.reader = std::make_unique<ReportReader>();
        if (!station.reader->open(path)) {
            return WorkstationStatus::failed;
        }
    } else {
        // The writer lives on the heap, so moving the station into the table leaves its address
        // unchanged. attach() later gives the layer a callback that holds this address.
        station.writer = std::make_unique<ReportWriter>(layer_);
        if (!station.writer->open(path)) {
            // The writer is destroyed with the local station on return, so its reason is copied
            // out first.
            writer_failure_ = station.writer->failure();
            return WorkstationStatus::failed;
        }
    }
    // Reached only after the file opened, so a failed open leaves the number free for another try.
    stations_.emplace(id, std::move(station));
    return WorkstationStatus::done;
}

WorkstationStatus Workstations::activate(int id) {
    Station* station = find(id);
    if (!station) {
        return WorkstationStatus::not_open;
    }
    if (station->reader) {
        return station->reader->reopen() ? WorkstationStatus::done : WorkstationStatus::failed;
    }
    station->writer->attach();
    return WorkstationStatus::done;
}

WorkstationStatus Workstations::deactivate(int id) {
    Station* station = find(id);
    if (!station) {
        return WorkstationStatus::not_open;
    }
    if (station->writer) {
        // Ending the picture before detaching means that output after the next activation starts a
        // new picture.
        station->writer->update();
        station->writer->detach();
    }
    return WorkstationStatus::done;
}

WorkstationStatus Workstations::close(int id) {
    return end(id, WriterEnd::finish);
}

WorkstationStatus Workstations::discard(int id) {
    return end(id, WriterEnd::give_up);
}

// Common end of close() and discard(). The station is erased even when finishing its file fails,
// so the number is free again and only writer_failure_ still tells the reason.
WorkstationStatus Workstations::end(int id, WriterEnd how) {
    writer_failure_.clear();
    Station* station = find(id);
    if (!station) {
        return WorkstationStatus::not_open;
    }
    bool written = true;
    if (station->writer) {
        station->writer->detach();
        if (how == WriterEnd::finish) {
            written = station->writer->close();
            if (!written) {
                writer_failure_ = station->writer->failure();
            }
        } else {
            station->writer->discard();
        }
    }
    stations_.erase(id);
    return written ? WorkstationStatus::done : WorkstationStatus::failed;
}

// Ends because close() erases its station whatever the result. The first entry is looked up afresh
// each time, since the erase invalidates iterators to it.
void Workstations::close_all() {
    while (!stations_.empty()) {
        close(stations_.begin()->first);
    }
}

ReportReader* Workstations::reader(int id) {
    Station* station = find(id);
    return station ? station->reader.get() : nullptr;
}

ReportWriter* Workstations::writer(int id) {
    Station* station = find(id);
    return station ? station->writer.get() : nullptr;
}

// A station opened for input also answers not_open, because writer() gives null for it.
WorkstationStatus Workstations::clear(int id) {
    ReportWriter* target = writer(id);
    if (!target) {
        return WorkstationStatus::not_open;
    }
    target->clear();
    return WorkstationStatus::done;
}

WorkstationStatus Workstations::update(int id) {
    ReportWriter* target = writer(id);
    if (!target) {
        return WorkstationStatus::not_open;
    }
    target->update();
    return WorkstationStatus::done;
}

WorkstationStatus Workstations::set_workstation_window(int id, const Rectangle& window) {
    ReportWriter* target = writer(id);
    if (!target) {
        return WorkstationStatus::not_open;
    }
    target->set_workstation_window(window);
    return WorkstationStatus::done;
}

WorkstationStatus Workstations::set_workstation_viewport(int id, const Rectangle& viewport) {
    Station* station = find(id);
    if (!station) {
        return WorkstationStatus::not_open;
    }
    station->viewport = viewport;
    return WorkstationStatus::done;
}

std::optional<Rectangle> Workstations::workstation_viewport(int id) const {
    const auto found = stations_.find(id);
    return found == stations_.end() ? std::nullopt : std::optional(found->second.viewport);
}

// A window for a number that is not selected is only stored; it reaches the layer once
// select_transformation() picks that number.
void Workstations::set_window(int number, const Rectangle& window) {
    windows_[number] = window;
    if (number == selected_) {
        layer_window_changed();
    }
}

void Workstations::set_viewport(int number, const Rectangle& viewport) {
    viewports_[number] = viewport;
}

void Workstations::select_transformation(int number) {
    selected_ = number;
    layer_window_changed();
}

Rectangle Workstations::window(int number) const {
    const auto found = windows_.find(number);
    return found == windows_.end() ? Rectangle{} : found->second;
}

Rectangle Workstations::viewport(int number) const {
    const auto found = viewports_.find(number);
    return found == viewports_.end() ? Rectangle{} : found->second;
}

// The layer must get the window first, because the writers read it back from the layer in
// window_changed(). A selected number without a window sends a default Rectangle.
void Workstations::layer_window_changed() {
    layer_.set_window(window(selected_));
    for (auto& [id, station] : stations_) {
        if (station.writer) {
            station.writer->window_changed();
        }
    }
}

Workstations& workstations() {
    static Workstations instance(q::gks::layer());
    return instance;
}

}  // namespace qvx::report
