/*
 * Checks how a QVX_QT_Multiplexer routes string-based signals and slots to whichever document is
 * current. A connection is registered once under a class name; making an object of that class
 * current turns the record into a live Qt connection and cuts the one to its predecessor. The
 * tests trigger an action or emit a document's signal, then read the documents' counters. These
 * counters add up over a test, so an expected number includes earlier calls.
 */
#include <qvx/qt/multiplexer.h>

#include <gtest/gtest.h>

#include <QAction>

#include "frame_fixture.h"

using qvx::testing::DerivedDocument;
using qvx::testing::TestDocument;

namespace {

// An action whose triggering reaches slotPing of the current TestDocument.
struct PingWiring {
    QVX_QT_Multiplexer multiplexer{nullptr, "multiplexer"};
    QAction ping{"Ping", nullptr};

    // Signal, slot and class are plain strings here, so a misspelling still compiles and shows up
    // only at run time.
    void wire() { multiplexer.connect(&ping, SIGNAL(triggered()), SLOT(slotPing()), "qvx::testing::TestDocument"); }
};

}  // namespace

// With nothing current the first ping is lost; the second reaches first alone and the third second
// alone. Were the old connection kept on a switch, first would end at 2.
TEST(Multiplexer, ConnectsTheCurrentObjectOfTheClassOnly) {
    PingWiring wiring;
    TestDocument first;
    TestDocument second;
    wiring.wire();  // before any document is current: waits
    wiring.ping.trigger();
    wiring.multiplexer.setCurrentObject(&first);
    wiring.ping.trigger();
    wiring.multiplexer.setCurrentObject(&second);
    wiring.ping.trigger();
    EXPECT_EQ(first.pinged, 1);
    EXPECT_EQ(second.pinged, 1);

    // Uses an action of its own, since the first wiring now serves second; only this trigger takes
    // first from 1 to 2.
    PingWiring late;
    late.multiplexer.setCurrentObject(&first);
    late.wire();  // with a document current: at once
    late.ping.trigger();
    EXPECT_EQ(first.pinged, 2);
}

// Setting the same object again must change nothing: a repeated connection would give pinged 2, a
// repeated request for state emitted 2.
TEST(Multiplexer, AsksANewlyCurrentObjectForItsStateOnce) {
    PingWiring wiring;
    TestDocument document;
    wiring.wire();
    wiring.multiplexer.setCurrentObject(&document);
    wiring.multiplexer.setCurrentObject(&document);
    wiring.ping.trigger();
    EXPECT_EQ(document.emitted, 1);
    EXPECT_EQ(document.pinged, 1) << "the second call connected nothing more";
    EXPECT_EQ(wiring.multiplexer.currentObject(), &document);
}

// The record names TestDocument, so an object of a class derived from it gets no connection.
TEST(Multiplexer, MatchesTheMostDerivedClassName) {
    PingWiring wiring;
    DerivedDocument derived;
    wiring.wire();
    wiring.multiplexer.setCurrentObject(&derived);
    wiring.ping.trigger();
    EXPECT_EQ(derived.pinged, 0);
}

TEST(Multiplexer, ConnectsTheNextObjectAfterTheCurrentOneIsDestroyed) {
    PingWiring wiring;
    wiring.wire();
    {
        // Dies at the end of the block while still current, and nothing tells the multiplexer to
        // let go of it.
        TestDocument gone;
        wiring.multiplexer.setCurrentObject(&gone);
    }
    EXPECT_EQ(wiring.multiplexer.currentObject(), nullptr);
    TestDocument next;
    wiring.multiplexer.setCurrentObject(&next);
    wiring.ping.trigger();
    EXPECT_EQ(next.pinged, 1);
}

// The opposite direction: the current document sends and the receiver stays fixed.
TEST(Multiplexer, ConnectsSignalsOfTheCurrentObjectToAReceiver) {
    QVX_QT_Multiplexer multiplexer(nullptr, "multiplexer");
    TestDocument sender;
    TestDocument receiver;
    multiplexer.connect(SIGNAL(signalPing()), &receiver, SLOT(slotPing()), "qvx::testing::TestDocument");
    multiplexer.setCurrentObject(&sender);
    emit sender.signalPing();
    EXPECT_EQ(receiver.pinged, 1);
    EXPECT_TRUE(multiplexer.disconnect(SIGNAL(signalPing()), &receiver, SLOT(slotPing())));
    emit sender.signalPing();
    EXPECT_EQ(receiver.pinged, 1);
}

TEST(Multiplexer, DisconnectCutsFromTheCurrentObjectOfTheRecordsClass) {
    PingWiring wiring;
    TestDocument document;
    DerivedDocument other;  // another class, touched last
    wiring.wire();
    wiring.multiplexer.setCurrentObject(&document);
    // An object of another class does not displace document, so disconnect has to find the object
    // by the record's class, not take the one set last.
    wiring.multiplexer.setCurrentObject(&other);
    EXPECT_TRUE(wiring.multiplexer.disconnect(&wiring.ping, SIGNAL(triggered()), SLOT(slotPing())));
    wiring.ping.trigger();
    EXPECT_EQ(document.pinged, 0) << "the connection is gone, not only its record";
    EXPECT_FALSE(wiring.multiplexer.disconnect(&wiring.ping, SIGNAL(triggered()), SLOT(slotPing())));
}

// A connection registered twice is made twice; removing one of them leaves the other connected.
TEST(Multiplexer, DisconnectOfOneOfTwoAlikeKeepsTheOther) {
    PingWiring wiring;
    TestDocument document;
    TestDocument receiver;
    wiring.wire();
    wiring.wire();
    wiring.multiplexer.connect(SIGNAL(signalPing()), &receiver, SLOT(slotPing()), "qvx::testing::TestDocument");
    // The space inside the parentheses makes no difference: this record counts as alike, and each
    // disconnect below removes just one of the two.
    wiring.multiplexer.connect(SIGNAL(signalPing()), &receiver, SLOT(slotPing( )), "qvx::testing::TestDocument");
    wiring.multiplexer.setCurrentObject(&document);
    wiring.ping.trigger();
    emit document.signalPing();
    EXPECT_EQ(document.pinged, 2);
    EXPECT_EQ(receiver.pinged, 2);

    EXPECT_TRUE(wiring.multiplexer.disconnect(&wiring.ping, SIGNAL(triggered()), SLOT(slotPing())));
    EXPECT_TRUE(wiring.multiplexer.disconnect(SIGNAL(signalPing()), &receiver, SLOT(slotPing())));
    wiring.ping.trigger();
    emit document.signalPing();
    EXPECT_EQ(document.pinged, 3);
    EXPECT_EQ(receiver.pinged, 3);

    EXPECT_TRUE(wiring.multiplexer.disconnect(&wiring.ping, SIGNAL(triggered()), SLOT(slotPing())));
    wiring.ping.trigger();
    EXPECT_EQ(document.pinged, 3);
    EXPECT_FALSE(wiring.multiplexer.disconnect(&wiring.ping, SIGNAL(triggered()), SLOT(slotPing())));
}

TEST(Multiplexer, DisconnectAllLeavesNothingActiveUntilTheNextObject) {
    PingWiring wiring;
    TestDocument document;
    wiring.wire();
    wiring.multiplexer.setCurrentObject(&document);
    // The records survive this, but the current object does not: setting the same document again
    // reconnects it and asks for its state a second time.
    wiring.multiplexer.disconnectAll();
    wiring.ping.trigger();
    EXPECT_EQ(document.pinged, 0);
    wiring.multiplexer.setCurrentObject(&document);
    wiring.ping.trigger();
    EXPECT_EQ(document.pinged, 1);
    EXPECT_EQ(document.emitted, 2);
}

// Removing one of three alike while their signal is being sent leaves the other two to be called in that very
// emission, and connected to the next document made current.
TEST(Multiplexer, DisconnectOfOneOfThreeAlikeWhileTheSignalIsSentKeepsTheOthers) {
    PingWiring wiring;
    TestDocument document;
    bool removed = false;
    // Qt calls slots in the order of their connection, and this one is connected before
    // setCurrentObject makes the three pings. It therefore removes one before any of them has run,
    // leaving 3 - 1 = 2 for the same emission.
    QObject::connect(&wiring.ping, &QAction::triggered, [&wiring, &removed] {
        if (!removed) {
            removed = true;
            EXPECT_TRUE(wiring.multiplexer.disconnect(&wiring.ping, SIGNAL(triggered()), SLOT(slotPing())));
        }
    });
    for (int alike = 0; alike < 3; ++alike) {
        wiring.wire();
    }
    wiring.multiplexer.setCurrentObject(&document);
    wiring.ping.trigger();
    EXPECT_EQ(document.pinged, 2) << "in the emission that removed one";
    wiring.ping.trigger();
    EXPECT_EQ(document.pinged, 4);

    TestDocument next;
    wiring.multiplexer.setCurrentObject(&next);
    wiring.ping.trigger();
    EXPECT_EQ(next.pinged, 2);
    EXPECT_EQ(document.pinged, 4);
}
