#pragma once
// The Qt application of a program that paints pictures and shows no window.

#include <memory>

class QApplication;

namespace qvx::model::cad {

/// The process's Qt application for painting, on Qt's offscreen platform unless QT_QPA_PLATFORM names
/// another: painting into an image needs no display, and one that is missing, or named but unreachable,
/// would abort the process. It takes none of the program's own arguments. Numbers are read and written in
/// the classic locale again afterwards (LC_NUMERIC is "C"), although the application adopts the user's.
class PaintingApplication {
  public:
    PaintingApplication();
    ~PaintingApplication();
    PaintingApplication(const PaintingApplication&) = delete;
    PaintingApplication& operator=(const PaintingApplication&) = delete;

  private:
    int argument_count_;
    std::unique_ptr<QApplication> application_;
};

}  // namespace qvx::model::cad
