#pragma once
// The user's session bus (D-Bus), asked on a thread of its own whether it
// answers. A bus that takes connections and never answers would hold up
// whatever connects to it for good: Qt's accessibility bridge connects on the
// UI thread while the first widgets are made, and the keyring, the desktop
// portal and the desktop's tools connect when a command needs them.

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

// The check of the user's bus, asked now, with the windows painted while it waits.
bool sessionBusAnswers(std::chrono::milliseconds deadline);

// Makes Qt's accessibility bridge now, over no bus, and leaves the
// environment as it was, so that the programs the window starts get the
// user's. The D-Bus library keeps the address it found for the whole run:
// after this, only a connection made by address reaches the bus.
void accessibilityWithoutSessionBus();
