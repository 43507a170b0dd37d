#pragma once
// Connections that follow the current object of a class: menus and tool bars wired once to "the active
// document" instead of to one document.

#include <QObject>
#include <memory>

/// Mixed into the objects that a multiplexer makes current (documents, views, sub-windows). Right after the
/// multiplexer has connected a newly current object it calls emitAllSignals, so that the object can bring
/// the freshly connected receivers up to its state.
class QVX_QT_MultiplexerObject {
  public:
    QVX_QT_MultiplexerObject() = default;
    QVX_QT_MultiplexerObject(const QVX_QT_MultiplexerObject&) {}
    QVX_QT_MultiplexerObject& operator=(const QVX_QT_MultiplexerObject&) { return *this; }
    virtual ~QVX_QT_MultiplexerObject() = default;
    virtual void emitAllSignals() = 0;
};
Q_DECLARE_INTERFACE(QVX_QT_MultiplexerObject, "QVX_QT_MultiplexerObject")

/// Keeps one current object per class name (the most derived class of the object) and the connections
/// registered for each class. Signal and slot texts are those of SIGNAL() and SLOT(): "2clicked()",
/// "1slotFileSave()".
class QVX_QT_Multiplexer : public QObject {
    Q_OBJECT

  public:
    explicit QVX_QT_Multiplexer(QObject* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_Multiplexer() override;

    /// `sender`'s signal goes to `slot` of the current object of class `className`, from now on.
    void connect(QObject* sender, const char* signal, const char* slot, const char* className);
    /// The current object's signal goes to `receiver`'s slot, from now on.
    void connect(const char* signal, QObject* receiver, const char* slot, const char* className);
    /// Forgets the first matching connection and cuts it from the current object of its class. False when
    /// none matched.
    bool disconnect(QObject* sender, const char* signal, const char* slot);
    bool disconnect(const char* signal, QObject* receiver, const char* slot);

    /// The object last connected or cut; null once destroyed.
    QObject* currentObject() const;

  public slots:
    /// Makes `newObject` the current object of its class: the connections of that class are cut from the
    /// one before and made to it, and it is asked to emit its state. The object current already changes
    /// nothing; null is ignored.
    void setCurrentObject(QObject* newObject);
    /// Cuts every connection from every current object and forgets them all; the next setCurrentObject of
    /// each class connects again.
    void disconnectAll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
