#pragma once
// The schedule service.

#include "schedule_services.h"

namespace quorvex::model::cad {

/// Serves "quorvex.model.cad.Schedule": `create` writes the DOCX schedule of one sheet of an open CAD project,
/// `create_images` draws pictures of bars. Requests share nothing and may run at once.
class Schedule_Service_Impl : public ScheduleComm::SyncService {
  public:
    Schedule_Service_Impl();
    ~Schedule_Service_Impl() override;

    void create(CreateSchedule request) override;
    /// One picture a bar, in order, labelled with the type its bytes show (draw_images).
    void create_images(CreateImages request, Images& result) override;
};

/// The pictures of `request`'s bars, one a bar in order. Throws "Could not find directory for code=" and
/// the code for a code set that is not there; a code that is no plain name (code_directory) names no code
/// set, and its bars are drawn from their geometry.
Images draw_images(const CreateImages& request);

}  // namespace quorvex::model::cad
