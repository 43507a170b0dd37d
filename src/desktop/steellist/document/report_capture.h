#pragma once
// The lines that the printed lists copy for the text files written beside a steel list. Every document has
// its own record, so that lists printed one after another never mix; the line hook fills the record of the
// document that is printing.

#include <QString>
#include <string_view>
#include <vector>

/// The longest line kept, in characters.
inline constexpr int capturedLineLength = 254;

struct KoltOutputRecord {
    /// Channel A: 1 copies into `steelListText`, 2 into `projectTotalText`, 0 nothing.
    int channelA = 0;
    /// Channel B: 1 copies into `barSchedule`, 2 into `meshList`, 0 nothing.
    int channelB = 0;
    std::vector<QString> steelListText;     ///< written as ".lst"
    std::vector<QString> projectTotalText;  ///< never written
    std::vector<QString> barSchedule;       ///< written as ".tx0" and "kolt.tx0"
    std::vector<QString> meshList;          ///< written as ".tx1" and "kolt.tx1"

    /// Appends `line`, cut to `capturedLineLength`, to the lists that the channels select.
    void capture(const QString& line);
};

/// Makes `record` the one that printed lines go to while it lives, and puts the one before back after.
class KoltCaptureScope {
  public:
    explicit KoltCaptureScope(KoltOutputRecord& record);
    ~KoltCaptureScope();
    KoltCaptureScope(const KoltCaptureScope&) = delete;
    KoltCaptureScope& operator=(const KoltCaptureScope&) = delete;

  private:
    KoltOutputRecord* previous_;
};

/// A line the printer wrote (UTF-8), for the record of the printing document; dropped when none prints.
void capturePrintedLine(std::string_view line);
