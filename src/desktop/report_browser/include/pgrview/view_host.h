#pragma once
// What the page views need of the report window that holds them: whether its actions exist yet, its status
// fields, tool-bar combo and actions, and the slots the views call back. The report window implements it.

class JvxView;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QSlider;

class ViewHost {
  public:
    virtual ~ViewHost() = default;
    /// False until the window's actions are made; the views then leave status and actions alone.
    virtual bool actionsAvailable() const = 0;
    virtual QLabel* zoomStatus() const = 0;
    virtual QSlider* zoomSlider() const = 0;
    virtual QLabel* pageStatus() const = 0;
    /// The picture's size and its paper.
    virtual QLabel* pictStatus() const = 0;
    virtual QLabel* formatStatus() const = 0;
    virtual QComboBox* boxPictures() const = 0;
    virtual QActionGroup* actionGroupRpq() const = 0;
    virtual QAction* actionZoom() const = 0;
    virtual QAction* actionViewRegister() const = 0;
    virtual QAction* actionViewContents() const = 0;
    virtual QAction* actionZoomBack() const = 0;
    virtual QAction* actionZoomPage() const = 0;
    virtual QAction* actionRotateLeft() const = 0;
    virtual QAction* actionRotateRight() const = 0;
    virtual QAction* actionEditCopy() const = 0;
    virtual QAction* actionAnimationStart() const = 0;
    virtual QAction* actionAnimationStop() const = 0;

    /// Refreshes the window's actions.
    virtual void slotUpdateGUI() = 0;
    /// Makes the graphic view the current one.
    virtual void slotActivated(JvxView* view) = 0;
    /// Selects picture `index` (from 0) in the picture tree.
    virtual void slotSetPicture(int index) = 0;
};
