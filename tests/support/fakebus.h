#pragma once
// A listening socket standing in for a session bus, at a path or at an
// abstract name (one starting with a nul byte): one that never accepts (the
// connection is taken all the same and nothing is said), one that answers the
// first line, one that hangs up.

#include <QByteArray>

#include <thread>

namespace testsupport {

class FakeBus {
public:
    enum class Kind { Silent, Answering, HangingUp };

    FakeBus(const QByteArray& name, Kind kind);
    ~FakeBus();
    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;
    bool listening() const { return listening_; }

private:
    void serveOne(Kind kind);

    int fd_;
    bool listening_ = false;
    std::thread server_;
};

} // namespace testsupport
