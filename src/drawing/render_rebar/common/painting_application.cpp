/*
 * Starts Qt with its offscreen platform, or, when QT_QPA_PLATFORM is set, with an argument count
 * of 1 that hides the platform option so that the environment decides.
 */
#include "qvx/model/cad/painting_application.h"

#include <QApplication>
#include <clocale>
#include <cstdlib>

namespace qvx::model::cad {
namespace {

char program[] = "qvx_render_rebar";
char platform_option[] = "-platform";
char offscreen[] = "offscreen";
char* arguments[] = {program, platform_option, offscreen, nullptr};

}  // namespace

PaintingApplication::PaintingApplication()
    : argument_count_(std::getenv("QT_QPA_PLATFORM") == nullptr ? 3 : 1),
      application_(std::make_unique<QApplication>(argument_count_, arguments)) {
    // On Unix the QApplication constructor adopts the environment's locale, so this has to come
    // after it to keep the point as decimal separator.
    std::setlocale(LC_NUMERIC, "C");
}

PaintingApplication::~PaintingApplication() = default;

}  // namespace qvx::model::cad
