#pragma once
// What the page views need of the report window that holds them: whether its actions exist yet, its status
// fields and the action group of the text pages. The report window implements it.

class QActionGroup;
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
    virtual QActionGroup* actionGroupRpq() const = 0;
};
