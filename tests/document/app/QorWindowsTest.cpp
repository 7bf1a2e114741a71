/*
 * Drives the about, welcome and agreement windows through their real modal loops and checks what
 * each leaves behind. The call that runs a window blocks until it closes, so a test first queues
 * its clicks and keys with whenShown and then starts the window. The queued actions note what the
 * open window shows in local variables, and the expectations follow once the loop has ended. The
 * fakes are reset before each test, so recorded link openings start from none.
 */
#include "document/app/UQorAbout.h"
#include "document/app/UQorEULA.h"
#include "document/app/UQorWelcome.h"
#include "support/fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Acts on the window once its modal loop runs; a loop the actions leave running
// is ended as a failure, so that a fault cannot hang the run.
void whenShown(NSWindowController& controller, std::function<void()> act)
{
    // The zero timer fires once the modal loop handles events, so this must be called before the
    // window is run. The action may refer to the caller's locals because the run call blocks in
    // the same scope.
    QTimer::singleShot(0, &controller, [&controller, act = std::move(act)] {
        act();
        // Queued after the action, so an action that ends the loop is not reported. With the
        // controller as context, a timer still pending when the controller is destroyed never
        // fires.
        QTimer::singleShot(0, &controller, [&controller] {
            if (controller.isRunningModal()) {
                ADD_FAILURE() << "the window is still running";
                controller.stopModalWithCode(-99);
            }
        });
    });
}

template <typename T>
T* control(const NSWindowController& controller, const char* name)
{
    // Looks up descendants by object name; a missing one is recorded as a failure, yet null is
    // still returned to the caller.
    T* found = controller.window()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class QorWindows : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

TEST_F(QorWindows, TheAboutWindowIsBorderlessAndAClickAnywhereClosesIt)
{
    for (const char* target : {"theVersion", "note", "qorAbout"}) {
        TQorAbout about;
        ASSERT_TRUE(about.isWindowLoaded());
        EXPECT_TRUE(about.window()->windowFlags() & Qt::FramelessWindowHint);
        QString shown;
        whenShown(about, [&] {
            shown = about.theVersion->text();
            // findChild searches below the window and never returns the window itself, so the
            // window's own name needs this separate branch.
            QWidget* widget = QString::fromLatin1(target) == QLatin1String("qorAbout")
                                  ? about.window()
                                  : control<QWidget>(about, target);
            QTest::mouseClick(widget, Qt::LeftButton);
        });
        about.runAbout();
        EXPECT_EQ(shown, QStringLiteral("qo/r luma vista 2.1.2")) << target;
    }
}

TEST_F(QorWindows, TheWelcomeWindowOpensWithTheChoiceClearedAndEndsByDoneByClosingOrByKeys)
{
    const struct {
        const char* how; // "done", "close" or the keys pressed
        bool tick;
    } cases[] = {{"done", true}, {"done", false}, {"close", true}, {"Esc", true}, {"Esc", false}, {"Ctrl+W", true}};
    for (const auto& c : cases) {
        TQorWelcome welcome;
        ASSERT_TRUE(welcome.isWindowLoaded());
        // Sets the choice beforehand, so that finding it cleared in the open window shows that
        // running the window resets it.
        welcome.setNeverEver(true);
        bool startedCleared = false;
        QString page;
        whenShown(welcome, [&] {
            startedCleared = !welcome.neverEver() && !control<QCheckBox>(welcome, "neverEver")->isChecked();
            // The page must be read while the window is open, because it is empty once the run
            // returns.
            page = welcome.theWebView->toPlainText();
            if (c.tick)
                control<QCheckBox>(welcome, "neverEver")->click();
            // A failed ASSERT in the key branch leaves just this action; the second timer in
            // whenShown then ends the loop.
            const QString how = QString::fromLatin1(c.how);
            if (how == QLatin1String("done")) {
                control<QAbstractButton>(welcome, "done")->click();
            } else if (how == QLatin1String("close")) {
                welcome.window()->close();
            } else {
                // To whatever has the keyboard, which must be in the window.
                ASSERT_TRUE(QTest::qWaitForWindowActive(welcome.window()));
                QWidget* keyboard = QApplication::focusWidget();
                ASSERT_TRUE(keyboard && keyboard->window() == welcome.window());
                QTest::keySequence(keyboard, QKeySequence(how));
            }
        });
        welcome.runWelcome();
        EXPECT_TRUE(startedCleared) << c.how;
        EXPECT_TRUE(page.contains(QStringLiteral("Welcome to qo/r luma vista"))) << c.how;
        EXPECT_EQ(welcome.neverEver(), c.tick) << c.how;
        EXPECT_TRUE(welcome.theWebView->toPlainText().isEmpty()) << "the page is blanked";
        EXPECT_FALSE(welcome.window()->isVisible());
    }
}

TEST_F(QorWindows, WelcomeLinksOutsideTheResourcesOpenInTheBrowser)
{
    TQorWelcome welcome;
    whenShown(welcome, [&] {
        // The absolute address should reach the launcher, while the relative page name should not,
        // which leaves one recorded address.
        emit welcome.theWebView->anchorClicked(QUrl(QStringLiteral("https://example.org/a?b=c")));
        emit welcome.theWebView->anchorClicked(QUrl(QStringLiteral("Welcomescreen_luma.html")));
        welcome.iAmDone();
    });
    welcome.runWelcome();
    ASSERT_EQ(testsupport::launcher().urls.size(), 1);
    EXPECT_EQ(testsupport::launcher().urls[0], QUrl(QStringLiteral("https://example.org/a?b=c")));
}

TEST_F(QorWindows, TheAgreementIsConfirmedOnlyWithTheBoxTicked)
{
    const struct {
        const char* script;
        bool agreed;
    } cases[] = {
        {"confirm", false}, // the button is disabled: nothing happens, then decline
        {"tick confirm", true}, {"tick untick confirm", false}, {"tick decline", false}, {"tick close", false},
    };
    for (const auto& c : cases) {
        TQorEULA eula;
        ASSERT_TRUE(eula.isWindowLoaded());
        QString text;
        whenShown(eula, [&] {
            text = eula.theEULA->toPlainText();
            auto* confirm = control<QAbstractButton>(eula, "confirm");
            for (const QString& step : QString::fromLatin1(c.script).split(QLatin1Char(' '))) {
                // Both words toggle the same box, so "tick untick confirm" clicks it twice and
                // meets a disabled button again.
                if (step == QLatin1String("tick") || step == QLatin1String("untick"))
                    eula.theAgree->click();
                else if (step == QLatin1String("confirm"))
                    confirm->click();
                else if (step == QLatin1String("decline"))
                    control<QAbstractButton>(eula, "decline")->click();
                else
                    eula.window()->close();
            }
            // Scripts whose confirm click did nothing leave the loop running; declining here ends
            // it, and runEULA then returns false.
            if (eula.isRunningModal())
                eula.iDecline();
        });
        EXPECT_EQ(eula.runEULA(), c.agreed) << c.script;
        EXPECT_TRUE(text.contains(QStringLiteral("licence agreement"))) << c.script;
    }
}
