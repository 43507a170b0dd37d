#pragma once
// Pictures exported as images that the report browser renders itself: PNG, BMP and TIFF at 300 dots per
// inch (less for a picture too large for one image), one file a picture, its number inserted before the
// extension of the chosen name.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class BaseView;
class JvxView;
class RpqNode;

/// The graphics types of the export that the report browser renders itself.
namespace ExportType {
inline constexpr int png = 0x200;
inline constexpr int bmp = 0x40000;
inline constexpr int tif = 0x80000;
inline constexpr int raster = png | bmp | tif;
}  // namespace ExportType

/// The path the export dialog proposes: the report's file name, in the remembered export folder when there is one.
QString proposedExportPath(const QString& reportFile, const QString& exportFolder);
/// The export folder to remember after a raster export to `chosenPath`: empty when it is the report's own
/// folder, so that the next export follows the report.
QString rememberedExportFolder(const QString& chosenPath, const QString& reportFile);
/// Whether `type` has one of the raster bits; any other type goes to the graphics export.
bool isRasterExport(int type);
/// The chosen path with the extension of the type: ".png", ".bmp" or ".tif" (the last bit set wins).
QString exportBaseName(const QString& path, int type);
/// The file of picture `number`: the number as "%03d" before the base name's last four characters.
QString numberedExportName(const QString& baseName, int number);
/// The pixels of an image of a picture, and the resolution they stand for.
struct PictureRaster {
    QSize size;
    int dotsPerMetre = 0;
};
/// A picture of `widthMM` x `heightMM` at 300 dots per inch, truncated and at least one pixel a side. A picture
/// too large for one image (more than 150 million pixels, or a side beyond 32767) keeps its proportions at the
/// lower resolution that fits.
PictureRaster pictureRaster(double widthMM, double heightMM);
/// The raster of a picture's export; the sides exchange for a graphic rotation of 90 or 270 degrees.
PictureRaster exportRaster(const RpqNode& picture);
/// The picture drawn by the view on a white image of the raster's size and resolution.
QImage renderedPicture(BaseView& view, RpqNode& picture, const PictureRaster& raster);
/// The numbers of the selected picture pages in the view's numbering; other nodes and pictures outside the
/// numbering are left out.
std::vector<int> selectedPictureNumbers(const JvxView& view, const std::vector<RpqNode*>& selected);
/// What a picture export wrote.
struct ExportedPictures {
    int saved = 0;
    QStringList unwritten;  ///< the files of pictures that were asked for and not written
};
/// Renders and saves the pictures of the view's numbering under `numbers` (format by the base name's
/// extension); numbers that name no picture page are skipped. An image whose file is a report of the view's
/// document is refused, which is said; an image whose name is a link to the file of another picture of the export
/// (its own name, or the file an earlier link of the export leads to), and one that cannot be written whole (a
/// missing or read-only folder, a full disk), are not counted; all are listed as unwritten. Every image goes into the
/// folder that the base name's folder led to as the export began, whatever is put under that name meanwhile.
ExportedPictures exportPictures(JvxView& view, const QString& baseName, const std::vector<int>& numbers);
/// The message of an export: how many pictures it wrote and, when it left some out, which files (the first
/// twenty, and how many more).
QString exportedPicturesText(const ExportedPictures& exported);
