#pragma once
// The two dialogs of the animation of pictures: which pictures play, and the interval between frames.

#include <vector>

#include "qvx/qt/dialog.h"

class JvxView;
class RpqNode;
class QVX_QT4_ComboBox;
class QVX_QT_AdvancedSlider;
class QVX_QT_IntEdit;
class QVX_QT_RadioButton;

/// "Animation Selection": all pictures, a range of picture numbers, or the pictures of one entry.
class AnimationSelectionDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    AnimationSelectionDialog(JvxView& view, QWidget* parent);
    /// The frames the chosen selection plays; none for all pictures, as many as the report holds at each start.
    std::vector<int> frames() const;
    /// The entry chosen, or null where none is.
    RpqNode* entry() const;

  private:
    JvxView& view_;
    QVX_QT_RadioButton* all_;
    QVX_QT_RadioButton* range_;
    QVX_QT_RadioButton* entry_;
    QVX_QT_IntEdit* from_;
    QVX_QT_IntEdit* to_;
    QVX_QT4_ComboBox* entries_;
};

/// "Animation Settings": the interval between frames in ms.
class AnimationSettingsDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    explicit AnimationSettingsDialog(QWidget* parent);
    int pause() const;

  private:
    QVX_QT_AdvancedSlider* pause_;
};

/// Runs the selection dialog; on OK the view plays the selection.
void runAnimationSelection(JvxView& view, QWidget* parent);
/// Runs the settings dialog; on OK the options take the interval.
void runAnimationSettings(QWidget* parent);
