#pragma once
// Pictures of a packing result: one PNG for each sheet, or all sheets side by side in a dialog.

#include <memory>
#include <vector>

#include "qvx/bin_packing/records.h"

class QDialog;
class QHBoxLayout;

namespace qvx::bin_packing {

/// Writes one PNG of each sheet of `result` into the temporary folder, named "refMatte_", the sheet number,
/// "_ID" and "_" with each piece name, and ".png" ("refMatte_3_ID_12_38.png"). The longer side of the sheet
/// has about 1000 pixels; pieces are grey with black edges on white. Separators and control characters in
/// piece names become "_" and the name is cut to fit a file name; a picture that cannot be saved is logged. No link
/// at the name is followed, and another user's entry there stays untouched: the picture then goes to a new owner-only
/// file beside it ("refMatte_3_ID_12_38-1a2B3c.png"), which is logged.
/// A sheet is a run of consecutive entries with the same sheet number. A sheet without a positive, finite size, or
/// one too thin beside its length for a pixel across, gets no pictures, which is logged. Needs a Qt application.
void draw(const double& width, const double& height, std::vector<quorvex::model::bin_packing::RectsOutput> result);

/// A dialog that shows packing results in the NanoVG viewer. Copies share the dialog, which goes with the
/// last of them.
class ShowPictureOutput {
  public:
    ShowPictureOutput();

    /// Shows every sheet of `result` (sheet 0 alone in the first row, then rows of eight) in one more viewer
    /// of the dialog, modally; returns when the user closes it. Adds the program's "data/font",
    /// "data/dialog_style" and "../../z_inst/all/base/support" folders to the data search list, where the viewer
    /// finds its font. Throws std::runtime_error "Could not determine path to executable." when the program's
    /// folder is unknown.
    void show_distribution(const quorvex::model::bin_packing::ReferenceRectangle& sheet,
                           const std::vector<quorvex::model::bin_packing::RectsOutput>& result);

  private:
    std::shared_ptr<QDialog> dialog_;
    QHBoxLayout* layout_;
};

}  // namespace qvx::bin_packing
