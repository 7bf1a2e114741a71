#pragma once
// The user's session bus (D-Bus), asked once at start-up whether it answers.
// A bus that takes connections and never answers would hold up the first
// window for good, as Qt's accessibility bridge connects to it on the UI
// thread while the first widgets are made. The question runs on a thread of
// its own from the start, so a bus that answers costs the start nothing.

#include <QByteArray>

#include <chrono>
#include <future>

// The address of the session bus as the D-Bus library finds it:
// DBUS_SESSION_BUS_ADDRESS unless empty, else $XDG_RUNTIME_DIR/bus when that is
// a socket of this user; empty when neither (the library then tries to start
// a bus, which no check here can follow).
QByteArray sessionBusAddress();

class SessionBusCheck {
public:
    // Starts asking the bus at the address, a D-Bus address list as in
    // DBUS_SESSION_BUS_ADDRESS.
    SessionBusCheck(const QByteArray& address, std::chrono::milliseconds deadline);
    // Waits until the bus has answered or the deadline, counted from the
    // question, has passed. False only when the bus took the connection and
    // said nothing by then; true as well where nothing could wait (no bus
    // there, or an address this check cannot reach, such as one that is not a
    // local socket). Asked once.
    bool answered();

private:
    std::future<bool> answered_;
};

// Points this process's session bus at an address no bus has, so that every
// later call fails at once rather than waiting on one that does not answer.
void sessionBusTurnOff();
