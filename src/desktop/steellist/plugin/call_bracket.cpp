#include "plugin/call_bracket.h"

#include <QString>

#include "document/report_capture.h"
#include "print/core_settings.h"
#include "qvx/q/settings.h"
#include "qvx/report/workstations.h"
#include "qvx/t/user_dialogs.h"
#include "settings/string_table.h"

using kolt::reportUnit;
using kolt::reportUnitSetting;

namespace {

constexpr int callFailedText = 259;

void showCoreMessage(const qvx::q::Message& message) {
    qvx_t_userDialogs().message(QString::fromStdString(qvx::q::format_message(message)), QVX_T_UserDialogs::Ok);
}

void showCallFailure(const QString& reason) {
    QString text = koltString(callFailedText);
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    qvx_t_userDialogs().message(text, QVX_T_UserDialogs::Ok);
}

}  // namespace

KoltCallBracket::KoltCallBracket()
    : savedHook_(qvx::report::set_line_hook(capturePrintedLine)),
      savedSink_(qvx::q::set_line_sink([](std::string_view) {})),
      savedMessages_(qvx::q::set_message_sink(showCoreMessage)),
      savedStrings_(currentStringTable()) {
    setCurrentStringTable(moduleStringTable());
}

KoltCallBracket::~KoltCallBracket() {
    setCurrentStringTable(std::move(savedStrings_));
    qvx::q::set_message_sink(std::move(savedMessages_));
    qvx::q::set_line_sink(std::move(savedSink_));
    qvx::report::set_line_hook(std::move(savedHook_));
}

void closeOpenReport() {
    auto& stations = qvx::report::workstations();
    if (!stations.writer(reportUnit))
        return;
    // As at the end of a finished report the printer stops sending lines to the unit; the unfinished file is
    // given up, so that the report of the call before stays.
    qvx::q::settings().set_value(reportUnitSetting, -reportUnit);
    stations.discard(reportUnit);
}

bool inKoltBracket(const std::function<bool()>& work) {
    const KoltCallBracket bracket;
    try {
        return work();
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
        // What a checked table gives for an index outside it.
    } catch (const std::exception& failure) {
        // Whatever else ends a call (memory that cannot be had, a number that no record holds) must not end the
        // host with it.
        showCallFailure(QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        showCallFailure(QString());
    }
    closeOpenReport();
    return false;
}
