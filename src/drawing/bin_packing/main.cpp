// Packs a real cutting job of 91 fabric pieces onto mats of 2.301 x 6.001, shows the layout and writes one
// picture of each mat into the temporary folder.

#include <QApplication>

#include "qvx/bin_packing/bin_packing.h"
#include "qvx/bin_packing/picture_output.h"
#include "sample_pieces.h"

int main(int argc, char** argv) {
    using namespace qvx::bin_packing;
    std::vector<Rectangle> pieces = sample_pieces();
    QApplication application(argc, argv);
    const ReferenceRectangle sheet{0, 0, 0, sample_sheet_width, sample_sheet_height, false};
    const std::vector<RectsOutput> result = pack(Width(sheet.width), Height(sheet.height), pieces);
    ShowPictureOutput output;
    output.show_distribution(sheet, result);
    draw(sheet.width, sheet.height, result);
    return 0;
}
