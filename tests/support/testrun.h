#pragma once
// The start of every test program, whichever application object it makes.

#include <QTemporaryDir>

namespace testsupport {

// Settings, support folders, hand-off folders and the Pictures folder of a test
// run live in a home of its own, never in the user's; the platform is the
// offscreen one unless the run names another. Made before the application.
class TestHome {
public:
    TestHome();

private:
    QTemporaryDir home_;
};

// Names the application as the tests' own, raises the image-reader limit as the
// program does, and runs every test.
int runAllTests(int& argc, char** argv);

} // namespace testsupport
