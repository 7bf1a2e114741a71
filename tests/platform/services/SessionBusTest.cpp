/*
 * Runs SessionBusCheck and sessionBusAddress() against sockets that stay silent, refuse or hang
 * up. The check is expected to go unanswered only where a connection is taken and nothing follows;
 * a failed connection, or an address with nothing to try, counts as answered. Rows of a table
 * share one socket path, so each sets up its own bus and clears it away before the next. The last
 * test looks only at the environment that accessibilityWithoutSessionBus() leaves behind.
 */
#include "platform/services/SessionBus.h"

#include "support/fakebus.h"
#include "support/testutils.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <unistd.h>

using namespace std::chrono_literals;

using testsupport::FakeBus;

TEST(SessionBus, OnlyABusThatTakesTheConnectionAndSaysNothingFailsTheCheck)
{
    testsupport::Sandbox box;
    const QByteArray path = QFile::encodeName(box.file(QStringLiteral("bus")));
    // Abstract names have no folder to keep them apart, so the process id keeps test programs that
    // run side by side from claiming the same one.
    const QByteArray abstract = "lumavista-test-bus-" + QByteArray::number(::getpid());
    const QByteArray bus = "unix:path=" + path + ",guid=0123";
    const QByteArray nobody = "unix:path=" + QFile::encodeName(box.file(QStringLiteral("nobody")));
    const struct {
        const char* what;
        std::optional<FakeBus::Kind> kind; // none: nothing listens
        // Where the fake listens, while address is what the check is given; some rows put another
        // address in front of the fake's.
        QByteArray name;
        QByteArray address;
        bool answered;
    } cases[] = {
        {"a silent bus", FakeBus::Kind::Silent, path, bus, false},
        {"a silent bus at an abstract name", FakeBus::Kind::Silent, '\0' + abstract, "unix:abstract=" + abstract,
         false},
        {"a bus that refuses the handshake", FakeBus::Kind::Answering, path, bus, true},
        {"a bus that hangs up", FakeBus::Kind::HangingUp, path, bus, true},
        {"no bus at the path", std::nullopt, path, bus, true},
        {"a silent bus after an address nobody has", FakeBus::Kind::Silent, path, nobody + ';' + bus, false},
        {"a silent bus after a transport the check does not speak", FakeBus::Kind::Silent, path,
         "tcp:host=127.0.0.1,port=1;" + bus, true},
        {"no address", std::nullopt, path, QByteArray(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<FakeBus> fake;
        if (c.kind) {
            fake.emplace(c.name, *c.kind);
            ASSERT_TRUE(fake->listening());
        }
        // A bus that answers does so at once; only silence waits for the deadline.
        SessionBusCheck check(c.address, c.answered ? 20s : 50ms);
        EXPECT_EQ(check.answered(), c.answered);
        // Closing a socket leaves its file behind, and binding to a path that exists fails, so
        // both the bus and the file go before the next row. The row without a bus needs the path
        // empty as well.
        fake.reset();
        QFile::remove(QFile::decodeName(path));
    }
}

// As the D-Bus library finds it: the variable unless empty, else the user's
// own socket in the runtime folder, whose bus is then the one checked.
TEST(SessionBus, TheAddressIsTheOneTheLibraryConnectsTo)
{
    testsupport::Sandbox box;
    const QString runtime = box.file(QStringLiteral("run time"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    const QByteArray socketPath = QFile::encodeName(runtime + QStringLiteral("/bus"));
    // A space is written as %20 in a D-Bus address, so the expected address differs from the plain
    // path.
    const QByteArray atRuntime = "unix:path=" + QFile::encodeName(runtime).replace(" ", "%20") + "/bus";
    enum class There { Silent, File, Nothing };
    const struct {
        const char* what;
        // Absent means unset, an empty array means set to nothing; both rows expect the socket in
        // the runtime folder.
        std::optional<QByteArray> variable;
        std::optional<QString> runtimeFolder;
        There there;
        QByteArray address;
        bool answered;
    } cases[] = {
        {"a named address", QByteArray("unix:path=/nowhere/bus"), runtime, There::Silent, "unix:path=/nowhere/bus",
         true},
        {"no variable", std::nullopt, runtime, There::Silent, atRuntime, false},
        {"an empty variable", QByteArray(), runtime, There::Silent, atRuntime, false},
        {"a file named bus", std::nullopt, runtime, There::File, QByteArray(), true},
        {"nothing in the runtime folder", std::nullopt, runtime, There::Nothing, QByteArray(), true},
        {"no runtime folder", std::nullopt, std::nullopt, There::Silent, QByteArray(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<FakeBus> silent;
        if (c.there == There::Silent)
            silent.emplace(socketPath, FakeBus::Kind::Silent);
        if (c.there == There::File) {
            ASSERT_TRUE(testsupport::putFileContents(QFile::decodeName(socketPath), "bus"));
        }
        const testsupport::EnvironmentVariable variable("DBUS_SESSION_BUS_ADDRESS", c.variable);
        const testsupport::EnvironmentVariable folder(
            "XDG_RUNTIME_DIR",
            c.runtimeFolder ? std::optional<QByteArray>(QFile::encodeName(*c.runtimeFolder)) : std::nullopt);
        EXPECT_EQ(sessionBusAddress(), c.address);
        // In the first row the variable wins over the silent bus in the runtime folder, and since
        // nothing listens at /nowhere/bus the check is answered.
        EXPECT_EQ(SessionBusCheck(sessionBusAddress(), 50ms).answered(), c.answered);
        silent.reset();
        QFile::remove(QFile::decodeName(socketPath));
    }
}

// Programs started later get the user's environment, whatever it held.
TEST(SessionBus, LeavingAccessibilityOffLeavesTheEnvironmentAsItWas)
{
    for (const std::optional<QByteArray>& address :
         {std::optional<QByteArray>("unix:path=/run/user/1000/bus"), std::optional<QByteArray>()}) {
        const testsupport::EnvironmentVariable variable("DBUS_SESSION_BUS_ADDRESS", address);
        accessibilityWithoutSessionBus();
        // qgetenv() gives an empty array for an unset variable and for an empty one, so this line
        // is what tells the two apart.
        EXPECT_EQ(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), address.has_value());
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), address.value_or(QByteArray()));
    }
}
