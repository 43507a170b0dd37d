/*
 * Answers the schedule requests: a schedule is made only after its project id has passed the
 * check, and pictures are drawn bar by bar in a free function that needs no service object.
 */
#include "schedule_service.h"

#include <quorvex/cad_project/project_service_name.h>

#include <filesystem>
#include <stdexcept>

#include "code_directories.h"
#include "create_schedule.h"
#include "rebar_image_cache.h"

namespace quorvex::model::cad {
Schedule_Service_Impl::Schedule_Service_Impl() {
    start_serving();
}

Schedule_Service_Impl::~Schedule_Service_Impl() {
    stop_serving();
}

void Schedule_Service_Impl::create(CreateSchedule request) {
    refuse_service_that_is_no_project(request.project_id);
    create_schedule(request);
}

void Schedule_Service_Impl::create_images(CreateImages request, Images& result) {
    result = draw_images(request);
}

Images draw_images(const CreateImages& request) {
    Images result;
    const auto folder = code_directory(request.code_id);
    std::error_code error;
    // The overload with an error code makes a lookup that fails read as false, so that too ends in
    // this message. The check stands before the loop and holds even for a request without bars.
    if (folder && !std::filesystem::is_directory(*folder, error))
        throw std::runtime_error("Could not find directory for code=" + request.code_id);
    for (const Rebar& bar : request.rebars) {
        const std::string bytes = draw_bar(bar, folder, request.image_options, request.unit_options);
        Image& image = result.images.emplace_back();
        image.data = bond::blob(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        image.mime_type = picture_type(bytes);
    }
    return result;
}

}  // namespace quorvex::model::cad
