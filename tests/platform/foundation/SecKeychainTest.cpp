/*
 * Tests the keychain kept by the desktop's secret service without touching the user's own keyring.
 * The first test starts this same program again under dbus-run-session, with an environment
 * variable that tells the child it is inside; there the round trip does the real writing and
 * reading, and the parent judges it by exit code and output. A separate test points the session
 * bus at a fake that never answers.
 */
#include "platform/foundation/SecKeychain.h"
#include "support/fakebus.h"
#include "support/testutils.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

constexpr const char* kInsideSession = "LUMAVISTA_KEYRING_SESSION";

// Starts this test program again inside a private D-Bus session with a fresh,
// unlocked keyring, running only the round trip below.
TEST(SecretServiceKeychain, KeepsASecretInAnUnlockedKeyring)
{
    // The child carries this variable, so it cannot start a session within the session; the round
    // trip tests the same variable the other way round.
    if (qEnvironmentVariableIsSet(kInsideSession))
        GTEST_SKIP() << "already inside the keyring session";
    const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (session.isEmpty() || keyring.isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";

    testsupport::Sandbox home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kInsideSession), QStringLiteral("1"));
    // Home, data and runtime directories all lie in the sandbox, so the daemon finds no existing
    // keyring and makes its own there.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // After the script, sh becomes $0, the daemon $1 and this program $2. The password goes to the
    // daemon by standard input, and keyring-ready is printed only once the unlocking succeeded.
    // exec then puts the test in the shell's place, so its exit code becomes the shell's. The
    // filter must match the name of the round trip test.
    process.start(session,
                  {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("printf %s test | \"$1\" --unlock --components=secrets >/dev/null || exit 77;"
                                  " echo keyring-ready; exec \"$2\" --gtest_filter="
                                  "SecretServiceKeychain.RoundTripInsideTheSession"),
                   QStringLiteral("sh"), keyring, QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(process.waitForFinished(120000)) << "the keyring session did not end";
    const QByteArray output = process.readAll();
    // Without the marker the session or daemon failed before any test ran, which says nothing
    // about the keychain, so the test is skipped and not failed.
    if (!output.contains("keyring-ready"))
        GTEST_SKIP() << "no D-Bus session with a keyring could be started here:\n" << output.constData();
    EXPECT_EQ(process.exitCode(), 0) << output.constData();
    // An exit code of 0 is not enough: a child that skipped its test, or matched none, can end
    // with 0 as well.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

// A bus that takes the connection and says nothing fails the keyring after
// its deadline rather than holding the Flickr command for good.
TEST(SecretServiceKeychain, ASilentSessionBusFailsTheCall)
{
    testsupport::Sandbox box;
    const QByteArray path = QFile::encodeName(box.file(QStringLiteral("bus")));
    const testsupport::FakeBus silent(path, testsupport::FakeBus::Kind::Silent);
    ASSERT_TRUE(silent.listening());
    // The address must be in place before the keychain first looks for the session bus.
    const testsupport::EnvironmentVariable variable("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
    SecretServiceKeychain keychain;
    EXPECT_EQ(keychain.read(QStringLiteral("com.qor.lumavista.tests"), QStringLiteral("flickrToken")).status,
              KeychainStatus::Failed);
    EXPECT_EQ(keychain.write(QStringLiteral("com.qor.lumavista.tests"), QStringLiteral("flickrToken"),
                             QStringLiteral("secret")),
              KeychainStatus::Failed);
}

TEST(SecretServiceKeychain, RoundTripInsideTheSession)
{
    if (!qEnvironmentVariableIsSet(kInsideSession))
        GTEST_SKIP() << "runs inside the session the test above starts";
    SecretServiceKeychain keychain;
    const QString service = QStringLiteral("com.qor.lumavista.tests");
    const QString account = QStringLiteral("flickrToken");
    EXPECT_EQ(keychain.read(service, account).status, KeychainStatus::NotFound);
    ASSERT_EQ(keychain.write(service, account, QStringLiteral("first")), KeychainStatus::Ok);
    // A second write under the same service and account must replace the first secret, which the
    // read below shows.
    ASSERT_EQ(keychain.write(service, account, QStringLiteral("72157-secret")), KeychainStatus::Ok);
    const KeychainSecret back = keychain.read(service, account);
    EXPECT_EQ(back.status, KeychainStatus::Ok);
    EXPECT_EQ(back.secret, QStringLiteral("72157-secret"));
    EXPECT_EQ(keychain.remove(service, account), KeychainStatus::Ok);
    EXPECT_EQ(keychain.read(service, account).status, KeychainStatus::NotFound);
}

} // namespace
