#include "platform/services/Launcher.h"

#include <gtest/gtest.h>

// The real launcher, on programs every system has.
TEST(DesktopLauncher, ArgumentsReachTheProgramIntactAndFailuresAreAnswered)
{
    DesktopLauncher launcher;
    const QStringList arguments{"%s|", "a'b", "\"c\" \\", "-d", "$HOME;", "\n", QString::fromUtf8("caf\u00e9")};
    EXPECT_EQ(launcher.programOutput("printf", arguments), QByteArray("a'b|\"c\" \\|-d|$HOME;|\n|caf\xC3\xA9|"));
    EXPECT_TRUE(launcher.runProgram("true", {}));
    EXPECT_FALSE(launcher.runProgram("false", {}));
    EXPECT_EQ(launcher.programOutput("false", {}), std::nullopt);
    EXPECT_FALSE(launcher.runProgram("lumavista-no-such-program", {}));
    EXPECT_FALSE(launcher.startProgram("lumavista-no-such-program", {}));
    EXPECT_TRUE(launcher.startProgram("true", {}));
}
