/*
 * Keeps signal and slot connections pointed at the current object of a class, so that callers
 * connect once by class name and the object behind it can change. Each connect call stores a
 * record with one fixed end; the other end is filled by the current object whose class name
 * matches exactly. setCurrentObject moves the records of that one class from the old object to the
 * new and leaves other classes as they are, so objects of several classes can be linked at once.
 */
#include <qvx/qt/multiplexer.h>

#include <QByteArray>
#include <QPointer>
#include <vector>

namespace {

// One entry per class name, added by setCurrentObject. It outlives its object: the pointer turns
// null when the object is destroyed or disconnectAll runs, and the next object of the class reuses
// the entry.
struct Current {
    QPointer<QObject> object;
    QByteArray class_name;
};

struct Connection {
    QPointer<QObject> sender;    // null for a record of the current object's signal
    QPointer<QObject> receiver;  // null for a record of the current object's slot
    bool sender_side = true;
    QByteArray signal;
    QByteArray slot;
    QByteArray class_name;
    // The Qt connection the record made, so that cutting it leaves every other alike connected, even while the
    // signal is being sent.
    QMetaObject::Connection made;
};

// Makes or cuts the Qt connection of one record. Cutting needs just the stored handle and ignores
// `working`; connecting does nothing while an end is gone, and the record stays for a later
// object.
void link(QObject* working, Connection& record, bool connect) {
    if (!connect) {
        QObject::disconnect(record.made);
        record.made = {};
        return;
    }
    if (working == nullptr) {
        return;
    }
    QObject* from = record.sender_side ? record.sender.data() : working;
    QObject* to = record.sender_side ? working : record.receiver.data();
    if (from != nullptr && to != nullptr) {
        record.made = QObject::connect(from, record.signal.constData(), to, record.slot.constData());
    }
}

}  // namespace

struct QVX_QT_Multiplexer::Impl {
    // The object last touched, not necessarily the last one set: add, remove and disconnectAll
    // move it too.
    QPointer<QObject> working;
    std::vector<Current> current;
    std::vector<Connection> connections;

    Current* entry_of(const QByteArray& class_name) {
        for (Current& entry : current) {
            if (entry.class_name == class_name) {
                return &entry;
            }
        }
        return nullptr;
    }

    void link_class(const QByteArray& class_name, bool connect) {
        for (Connection& record : connections) {
            if (record.class_name == class_name) {
                link(working, record, connect);
            }
        }
    }

    void add(Connection record) {
        connections.push_back(std::move(record));
        const Current* entry = entry_of(connections.back().class_name);
        if (entry != nullptr && entry->object != nullptr) {
            working = entry->object;
            link(working, connections.back(), true);
        }
    }

    bool remove(QObject* end, bool sender_side, const char* signal, const char* slot) {
        for (auto record = connections.begin(); record != connections.end(); ++record) {
            QObject* recorded = sender_side ? record->sender.data() : record->receiver.data();
            // Signal and slot are compared by content, so the caller's pointers may differ from
            // those given to connect. Of equal records the first goes; each further one needs its
            // own call.
            if (record->sender_side != sender_side || recorded != end || record->signal != signal ||
                record->slot != slot) {
                continue;
            }
            // Cut the connection the record made, whichever object was touched last.
            const Current* entry = entry_of(record->class_name);
            if (entry != nullptr && entry->object != nullptr) {
                working = entry->object;
            }
            link(working, *record, false);
            // The cut comes first because the handle goes with the record. Erasing invalidates the
            // iterator, hence the immediate return.
            connections.erase(record);
            return true;
        }
        return false;
    }
};

QVX_QT_Multiplexer::QVX_QT_Multiplexer(QObject* parent, const char* name)
    : QObject(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_Multiplexer::~QVX_QT_Multiplexer() = default;

void QVX_QT_Multiplexer::connect(QObject* sender, const char* signal, const char* slot, const char* className) {
    impl_->add({sender, nullptr, true, signal, slot, className, {}});
}

void QVX_QT_Multiplexer::connect(const char* signal, QObject* receiver, const char* slot, const char* className) {
    impl_->add({nullptr, receiver, false, signal, slot, className, {}});
}

bool QVX_QT_Multiplexer::disconnect(QObject* sender, const char* signal, const char* slot) {
    return impl_->remove(sender, true, signal, slot);
}

bool QVX_QT_Multiplexer::disconnect(const char* signal, QObject* receiver, const char* slot) {
    return impl_->remove(receiver, false, signal, slot);
}

QObject* QVX_QT_Multiplexer::currentObject() const {
    return impl_->working;
}

void QVX_QT_Multiplexer::setCurrentObject(QObject* newObject) {
    if (newObject == nullptr) {
        return;
    }
    const QByteArray class_name = newObject->metaObject()->className();
    Current* entry = impl_->entry_of(class_name);
    // Setting the same object again stops here, which avoids doubled connections and a second
    // emitAllSignals.
    if (entry != nullptr && entry->object == newObject) {
        return;
    }
    if (entry != nullptr) {
        impl_->working = entry->object;
        impl_->link_class(class_name, false);
    } else {
        impl_->current.push_back({nullptr, class_name});
        entry = &impl_->current.back();
    }
    impl_->working = newObject;
    entry->object = newObject;
    impl_->link_class(class_name, true);
    // Called after the linking, so that the receivers just connected get what the new object
    // emits.
    if (auto* target = qobject_cast<QVX_QT_MultiplexerObject*>(newObject)) {
        target->emitAllSignals();
    }
}

void QVX_QT_Multiplexer::disconnectAll() {
    // The records stay, so setting an object later, even the same one, links its class again.
    for (Current& entry : impl_->current) {
        if (entry.object == nullptr) {
            continue;
        }
        impl_->working = entry.object;
        impl_->link_class(entry.class_name, false);
        entry.object = nullptr;
    }
}
