#include "pgrview/picture_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "document/written_file.h"
#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/rpq_node.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/painter.h"
#include "qvx/qt/save_file.h"
#include "qvx/t/print.h"

namespace {

constexpr double dotsPerInch = 300.0;
constexpr int dotsPerMetre = 11811;
// A picture of more pixels than this is drawn at a lower resolution: A0 still takes its full 300 dots per inch,
// while a picture of metres stays within what one image and the memory of a desktop can hold.
constexpr double largestImagePixels = 150e6;
// The widest side the raster painter draws without losing precision.
constexpr double widestImageSide = 32767.0;

}  // namespace

PictureRaster pictureRaster(double widthMM, double heightMM) {
    const double width = std::max(widthMM, 0.0) / 25.4 * dotsPerInch;
    const double height = std::max(heightMM, 0.0) / 25.4 * dotsPerInch;
    double reduction = 1.0;
    if (width * height > largestImagePixels)
        reduction = std::sqrt(largestImagePixels / (width * height));
    reduction = std::min({reduction, widestImageSide / std::max(width, 1.0), widestImageSide / std::max(height, 1.0)});
    const auto pixels = [&](double side) { return std::max(1, static_cast<int>(side * reduction)); };
    const int resolution = std::max(1, static_cast<int>(std::lround(dotsPerMetre * reduction)));
    return {QSize(pixels(width), pixels(height)), resolution};
}

QImage renderedPicture(BaseView& view, RpqNode& picture, const PictureRaster& raster) {
    const QSize size = raster.size;
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(raster.dotsPerMetre);
    image.setDotsPerMeterY(raster.dotsPerMetre);
    QVX_QT_Painter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    QVX_T_Print* print = view.print();
    if (print)
        print->setPainter(&painter);
    painter.resetTransform();
    view.drawPicture(painter, QRectF(QPoint(0, 0), size), &picture, view.currentPage(), true);
    if (print)
        print->setPainter(nullptr);
    return image;
}

QString proposedExportPath(const QString& reportFile, const QString& exportFolder) {
    if (exportFolder.isEmpty())
        return reportFile;
    return QDir(exportFolder).filePath(QFileInfo(reportFile).fileName());
}

QString rememberedExportFolder(const QString& chosenPath, const QString& reportFile) {
    const QString folder = QFileInfo(chosenPath).path();
    if (qvx_qt_compareFileName(folder, QFileInfo(reportFile).path(), qvx_qt_as_written))
        return {};
    return folder;
}

bool isRasterExport(int type) {
    return (type & ExportType::raster) != 0;
}

QString exportBaseName(const QString& path, int type) {
    QString base = path;
    if (type & ExportType::png)
        base = qvx_qt_changeExtension(base, QStringLiteral(".png"), qvx_qt_as_written);
    if (type & ExportType::bmp)
        base = qvx_qt_changeExtension(base, QStringLiteral(".bmp"), qvx_qt_as_written);
    if (type & ExportType::tif)
        base = qvx_qt_changeExtension(base, QStringLiteral(".tif"), qvx_qt_as_written);
    return base;
}

QString numberedExportName(const QString& baseName, int number) {
    const int split = std::max(0, static_cast<int>(baseName.size()) - 4);
    return baseName.left(split) + QString::asprintf("%03d", number) + baseName.mid(split);
}

PictureRaster exportRaster(const RpqNode& picture) {
    double width = pictureWidthMM(picture);
    double height = pictureHeightMM(picture);
    if (picture.graphicRotation == 90 || picture.graphicRotation == 270)
        std::swap(width, height);
    return pictureRaster(width, height);
}

std::vector<int> selectedPictureNumbers(const JvxView& view, const std::vector<RpqNode*>& selected) {
    std::vector<int> numbers;
    for (RpqNode* node : selected) {
        if (!node || !node->is(RpqFlag::picture))
            continue;
        const int number = view.pictureIndex(node);
        if (view.nthPicture(number) == node)
            numbers.push_back(number);
    }
    return numbers;
}

namespace {

/// The closing message names at most this many files not written, so that it still fits on a screen.
constexpr int mostUnwrittenNamed = 20;

/// Saves the image in the format that the name's extension names, unless `refused` keeps the file the name
/// reaches; an earlier file of the name is replaced only by an image written whole.
bool saveWhole(const QImage& image, const QString& name, const std::function<bool(const QString&)>& refused) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format.constData()) &&
           !qvx_qt_saveWholeUnlessRefused(name, bytes, refused);
}

/// The folder of an export's images, found once as its name leads then, so that every image goes there whatever
/// another program puts under that name meanwhile.
class ImageFolder {
  public:
    // Found, not read: a folder that this user may only write into takes the images too.
    explicit ImageFolder(const QString& baseName)
        : folder_(::open(QFile::encodeName(QFileInfo(baseName).absolutePath()).constData(),
                         O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    ~ImageFolder() {
        if (folder_ >= 0)
            ::close(folder_);
    }
    ImageFolder(const ImageFolder&) = delete;
    ImageFolder& operator=(const ImageFolder&) = delete;

    /// Whether the folder was there.
    bool found() const { return folder_ >= 0; }
    /// A name of the file that `name` names in the folder, which leads there whatever the folder's name leads to.
    QString through(const QString& name) const {
        return QStringLiteral("/proc/self/fd/%1/").arg(folder_) + QFileInfo(name).fileName();
    }

  private:
    int folder_;
};

/// A picture asked for, the name it is exported under and the file that writing the name would replace.
struct PictureFile {
    int number;
    RpqNode* picture;
    QString name;
    QString file;
};

/// Whether each picture keeps the file it would write: a file is kept by the picture whose own name it is, else
/// by the first whose link leads there. Any other picture would write over it through a link, so that a file
/// named for one picture would hold another.
std::vector<bool> keptFiles(const std::vector<PictureFile>& pictures) {
    std::map<QString, int> keepers;
    std::set<QString> ownNames;
    for (const PictureFile& picture : pictures) {
        const auto keeper = keepers.emplace(picture.file, picture.number).first;
        if (!QFileInfo(picture.name).isSymLink() && ownNames.insert(picture.file).second)
            keeper->second = picture.number;
    }
    std::vector<bool> kept;
    for (const PictureFile& picture : pictures)
        kept.push_back(keepers.at(picture.file) == picture.number);
    return kept;
}

}  // namespace

ExportedPictures exportPictures(JvxView& view, const QString& baseName, const std::vector<int>& numbers) {
    std::vector<PictureFile> pictures;
    for (int number : numbers) {
        RpqNode* picture = view.nthPicture(number);
        if (!picture || !picture->is(RpqFlag::picture))
            continue;
        const QString name = numberedExportName(baseName, number);
        pictures.push_back({number, picture, name, writtenFile(name)});
    }
    const std::vector<bool> kept = keptFiles(pictures);
    const ImageFolder folder(baseName);
    ExportedPictures exported;
    for (std::size_t at = 0; at < pictures.size(); ++at) {
        const PictureFile& file = pictures[at];
        const auto refused = [&](const QString& path) {
            return view.document() && view.document()->writesOverKeptFile(path);
        };
        bool saved = false;
        if (kept[at] && folder.found() && !refused(file.name)) {
            const QImage image = renderedPicture(view, *file.picture, exportRaster(*file.picture));
            // Another program may have put a link under the name while the picture was drawn, or does so now.
            saved = saveWhole(image, folder.through(file.name), refused);
        }
        if (saved)
            ++exported.saved;
        else
            exported.unwritten << file.name;
    }
    return exported;
}

QString exportedPicturesText(const ExportedPictures& exported) {
    QString text = QCoreApplication::translate("PgrView", "There are %1 picture(s) exported.").arg(exported.saved);
    if (exported.unwritten.isEmpty())
        return text;
    text += QStringLiteral("\n\n") + QCoreApplication::translate("PgrView", "These files could not be written:") +
            QLatin1Char('\n') + exported.unwritten.mid(0, mostUnwrittenNamed).join(QLatin1Char('\n'));
    if (exported.unwritten.size() > mostUnwrittenNamed)
        text +=
            QLatin1Char('\n') +
            QCoreApplication::translate("PgrView", "and %1 more").arg(exported.unwritten.size() - mostUnwrittenNamed);
    return text;
}
