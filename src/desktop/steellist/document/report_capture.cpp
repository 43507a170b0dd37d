/*
 * Sends each printed line to the record of the capture scope begun last, through one pointer
 * shared by the whole file; scopes nest, so they must end in the reverse order of their start.
 */
#include "document/report_capture.h"

#include "qvx/project/record_fields.h"

namespace {

KoltOutputRecord* printing = nullptr;

}  // namespace

void KoltOutputRecord::capture(const QString& line) {
    const QString kept = qvx::project::cut(line, capturedLineLength);
    if (channelA == 1)
        steelListText.push_back(kept);
    else if (channelA == 2)
        projectTotalText.push_back(kept);
    // Tested apart from channel A, so one line can land in two lists.
    if (channelB == 1)
        barSchedule.push_back(kept);
    else if (channelB == 2)
        meshList.push_back(kept);
}

KoltCaptureScope::KoltCaptureScope(KoltOutputRecord& record) : previous_(printing) {
    printing = &record;
}

KoltCaptureScope::~KoltCaptureScope() {
    printing = previous_;
}

void capturePrintedLine(std::string_view line) {
    if (printing)
        printing->capture(QString::fromUtf8(line.data(), static_cast<int>(line.size())));
}
