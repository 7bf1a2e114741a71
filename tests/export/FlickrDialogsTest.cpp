#include "export/pub2flickrDLOG.h"
#include "export/setupflickrDLOG.h"
#include "export/wait4flickrDLOG.h"
#include "platform/carbon/Controls.h"
#include "support/fakes.h"
#include "toolkit/carbonmacros.h"
#include "toolkit/commonprocs_windows.h"

#include <QAbstractButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr OSType kUserName = FOUR_CHAR_CODE("Flkr");
constexpr OSType kTitle = FOUR_CHAR_CODE("Name");
constexpr OSType kPrivacy = FOUR_CHAR_CODE("View");

// Acts on the dialog once its modal loop runs.
void whenShown(std::function<void(WindowRef)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] { act(FrontNonFloatingWindow()); });
}

void clickButtonSending(WindowRef window, const char* command)
{
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (GetControlCommandID(button) == FOUR_CHAR_CODE(command)) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button sends " << command;
    QuitAppModalLoopForWindow(window);
}

// Records the commands that reach the application, that is, those a window left unhandled.
class ApplicationCommands {
public:
    ApplicationCommands()
    {
        static constexpr EventTypeSpec kCommandEvents[] = {{kEventClassCommand, kEventCommandProcess}};
        CARBONMACROS_INSTALLAPPLICATIONEVENTHANDLER(
            [this](EventRef event, void*) {
                HICommand command;
                GetEventParameter(event, kEventParamDirectObject, typeHICommand, &command);
                received.append(COMMONPROCS_COMMAND2STRING(command.commandID));
                return noErr;
            },
            1, kCommandEvents, nullptr, &ref_);
    }
    ~ApplicationCommands() { RemoveEventHandler(ref_); }
    QList<std::string> received;

private:
    EventHandlerRef ref_;
};

class FlickrDialogs : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

TEST_F(FlickrDialogs, ConfirmDialogsAnswerTrueOnlyForOk)
{
    const struct {
        const char* name;
        bool (*show)();
    } dialogs[] = {{"setupflickr", SETUPFLICKRDLOG_SHOWSETUPFLICKRDIALOG},
                   {"wait4flickrauth", WAIT4FLICKRDLOG_WAIT4FLICKRDIALOG}};
    for (const auto& dialog : dialogs) {
        whenShown([](WindowRef window) { clickButtonSending(window, "ok  "); });
        EXPECT_TRUE(dialog.show()) << dialog.name;

        whenShown([](WindowRef window) { clickButtonSending(window, "not!"); });
        EXPECT_FALSE(dialog.show()) << dialog.name;

        // "xxxx" is taken and leaves the dialog open; other commands go on to the application.
        ApplicationCommands application;
        whenShown([](WindowRef) {
            COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("xxxx");
            COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("Acct");
            COMMONPROCS_POSTCOMMANDTOCURRENTWINDOW("ok  ");
        });
        EXPECT_TRUE(dialog.show()) << dialog.name;
        EXPECT_EQ(application.received, QList<std::string>{"Acct"}) << dialog.name;
        EXPECT_EQ(FrontNonFloatingWindow(), nullptr) << dialog.name << " is disposed of";
    }
}

TEST_F(FlickrDialogs, PublishOpensWithTheNamesAndLevelAndHandsBackWhatWasSet)
{
    const struct {
        SInt16 stored;
        SInt32 shown;
    } levels[] = {{1, 1}, {3, 3}, {5, 5}, {0, 1}, {6, 1}, {-2, 1}};
    for (const auto& level : levels) {
        QString title = QString::fromUtf8("Caf\u00e9 \u4e2d\u6587");
        SInt16 privacy = level.stored;
        bool accountChange = true;
        QString shownUser, shownTitle;
        SInt32 shownLevel = 0;
        whenShown([&](WindowRef window) {
            shownUser = CARBONMACROS_GETEDITTEXTFROMCONTROLASCFSTRING(window, kUserName, 1);
            shownTitle = CARBONMACROS_GETEDITTEXTFROMCONTROLASCFSTRING(window, kTitle, 1);
            shownLevel = CARBONMACROS_SIMPLEGETCONTROLVALUEBYID(window, kPrivacy, 1);
            CARBONMACROS_SETEDITTEXTFORCONTROLASCFSTRING("Harbour", window, kTitle, 1);
            CARBONMACROS_SIMPLESETCONTROLVALUEBYID(window, kPrivacy, 1, 4);
            clickButtonSending(window, "ok  ");
        });
        EXPECT_TRUE(
            PUB2FLICKRDLOG_SHOWPUB2FLICKRDIALOG(QString::fromUtf8("\u5c71\u7530 <b>"), title, privacy, accountChange));
        EXPECT_EQ(shownUser, QString::fromUtf8("\u5c71\u7530 <b>"));
        EXPECT_EQ(shownTitle, QString::fromUtf8("Caf\u00e9 \u4e2d\u6587"));
        EXPECT_EQ(shownLevel, level.shown) << "stored " << level.stored;
        EXPECT_EQ(title, "Harbour");
        EXPECT_EQ(privacy, 4);
        EXPECT_FALSE(accountChange);
    }
}

TEST_F(FlickrDialogs, AccountChangeHandsBackTheInputsAndCancelLeavesThemAsTheyWere)
{
    const struct {
        const char* command;
        bool accountChange;
        QString title;
        SInt16 privacy;
    } cases[] = {
        {"Acct", true, "Boats", 2}, {"not!", false, "Harbour", 0}, // not even the level shown for 0 is written back
    };
    for (const auto& c : cases) {
        QString title = "Harbour";
        SInt16 privacy = 0;
        bool accountChange = !c.accountChange;
        whenShown([&](WindowRef window) {
            CARBONMACROS_SETEDITTEXTFORCONTROLASCFSTRING("Boats", window, kTitle, 1);
            CARBONMACROS_SIMPLESETCONTROLVALUEBYID(window, kPrivacy, 1, 2);
            clickButtonSending(window, c.command);
        });
        EXPECT_FALSE(PUB2FLICKRDLOG_SHOWPUB2FLICKRDIALOG("someone", title, privacy, accountChange)) << c.command;
        EXPECT_EQ(accountChange, c.accountChange) << c.command;
        EXPECT_EQ(title, c.title) << c.command;
        EXPECT_EQ(privacy, c.privacy) << c.command;
    }
}

TEST_F(FlickrDialogs, LongTitleIsCutAt255BytesBetweenWholeCharacters)
{
    const struct {
        QString typed;
        QString expected;
    } cases[] = {
        {QString(300, 'a'), QString(255, 'a')},
        // 254 bytes and a two-byte character: it would end on byte 256.
        {QString(254, 'a') + QString::fromUtf8("\u00e9") + "b", QString(254, 'a')},
        // 253 bytes and a four-byte character (a surrogate pair in UTF-16).
        {QString(253, 'a') + QString::fromUtf8("\U0001F600"), QString(253, 'a')},
        {QString(251, 'a') + QString::fromUtf8("\U0001F600") + "b",
         QString(251, 'a') + QString::fromUtf8("\U0001F600")},
        {QString(85, QChar(0x4e2d)), QString(85, QChar(0x4e2d))}, // exactly 255 bytes
    };
    for (const auto& c : cases) {
        QString title = "Harbour";
        SInt16 privacy = 1;
        bool accountChange = false;
        whenShown([&](WindowRef window) {
            CARBONMACROS_SETEDITTEXTFORCONTROLASCFSTRING(c.typed, window, kTitle, 1);
            clickButtonSending(window, "ok  ");
        });
        EXPECT_TRUE(PUB2FLICKRDLOG_SHOWPUB2FLICKRDIALOG("someone", title, privacy, accountChange));
        EXPECT_EQ(title, c.expected) << c.typed.size();
        EXPECT_LE(title.toUtf8().size(), 255);
    }
}
