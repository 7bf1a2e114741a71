/*
 * Exercises the application delegate from start-up to opened files and menu commands, judging it
 * by the documents, alerts, stored preferences and launcher addresses it leaves. The document
 * controller, the preference globals and the fakes outlive a single test, so the fixture empties
 * them before each one. Modal windows that appear during start-up are answered by a watcher, which
 * has to exist before the delegate is called because that call blocks until the window closes.
 * Tests that skip the agreement store preferences first, and those that open files build them in a
 * sandbox.
 */
#include "document/app/UAppDelegate.h"
#include "document/app/preferences.h"
#include "document/app/prefswriter.h"
#include "document/model/UDataModel.h"
#include "document/model/globals.h"
#include "document/window/TMyDocument.h"
#include "effects/kernels/shadermanager.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/foundation/CFPreferences.h"
#include "support/documents.h"
#include "support/fakes.h"
#include "support/specialfiles.h"
#include "support/standinprograms.h"
#include "support/testutils.h"
#include "support/writefailures.h"
#include "toolkit/commonprocs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QUndoCommand>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Opens the same user-scope INI store that the preferences domain names and empties it; sync
// writes the change out at once instead of leaving it for later.
void clearPreferences()
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                    QString::fromLatin1(kPreferencesDomain));
    store.clear();
    store.sync();
}

// Stores the state of a user who has already agreed, so start-up passes over the agreement. The
// argument decides whether the welcome window is turned off as well. This writes the store and
// leaves the global preferences as they are until something reads them again.
void storeAgreedPreferences(bool neverever)
{
    TPreferences prefs;
    prefs.firstrun = false;
    prefs.neverever = neverever;
    PREFERENCES_WRITEPREFERENCES(prefs);
}

// Acts on the window of that name whenever it is shown.
class WhenShown : public QObject {
public:
    // The name is the window's object name, not its title. Watching starts here and ends with the
    // object, so it must be created before the call that shows the window and kept in scope during
    // it.
    WhenShown(const char* name, std::function<void(QWidget*)> act)
        : name_(QString::fromLatin1(name)), act_(std::move(act))
    {
        // A filter on the application object sees events for every object in its thread, so the
        // window need not exist yet.
        qApp->installEventFilter(this);
    }
    ~WhenShown() override { qApp->removeEventFilter(this); }
    // Counts showings, not completed actions, so a test can also prove that a window stayed away.
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        // Child widgets receive Show events too; isWindow keeps a child with the same name from
        // being counted.
        if (event->type() == QEvent::Show && window && window->isWindow() && window->objectName() == name_) {
            ++count;
            // Acting inside the Show event would come before the modal loop runs. The zero timer
            // lets the showing finish first. It is bound to the window and is dropped if that is
            // destroyed, but it also uses this object, which must still be alive when it fires.
            QTimer::singleShot(0, window, [this, window] { act_(window); });
        }
        // Returning false passes the event on; true would swallow it and disturb the showing of
        // the window.
        return false;
    }

private:
    QString name_;
    std::function<void(QWidget*)> act_;
};

// ASSERT_NE returns from this helper before the null pointer is used, but the caller carries on,
// so a missing button may leave its window open.
void click(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

class AppDelegate : public ::testing::Test {
protected:
    // Puts back what start-up is expected to fill in. With the shader names and default text
    // emptied, finding them filled later proves that the delegate did it, and default preferences
    // stand for a first run.
    void SetUp() override
    {
        testsupport::resetFakes();
        testsupport::closeAllDocumentsNow();
        clearPreferences();
        U_PREFERENCES_GTHEPREFS = TPreferences{};
        U_SHADERMANAGER_GSHADERNAMES.clear();
        U_GLOBALS_GDEFAULTUPPER = NSAttributedString();
        TMyDocument::registerDocumentClass();
    }
    void TearDown() override
    {
        // Documents belong to the shared controller and would otherwise reach the next test. The
        // recipient and web site are unset too, since the menu test expects their commands
        // disabled at first.
        testsupport::closeAllDocumentsNow();
        clearPreferences();
        CFPreferencesSetAppValue(QString::fromLatin1(kFeedbackRecipientKey), QVariant());
        CFPreferencesSetAppValue(QString::fromLatin1(kWebSiteKey), QVariant());
    }
    // Gives null for an index out of range. The cast is unchecked and relies on the controller
    // holding TMyDocument objects.
    TMyDocument* document(int i) const { return static_cast<TMyDocument*>(controller.documents().value(i)); }

    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    TApplicationDelegate delegate;
};

} // namespace

TEST_F(AppDelegate, AFirstRunShowsTheAgreementAfterTheGlobalsAndBeforeAnyDocument)
{
    bool readyBeforeAgreement = false;
    // Takes the snapshot before clicking, while awakeFromNib is still blocked in the agreement. At
    // that moment the globals must be filled and no document made; checking after the call could
    // not show that order.
    WhenShown agreement("qorEULA", [&](QWidget* window) {
        readyBeforeAgreement = !U_GLOBALS_GDEFAULTUPPER.isEmpty()
                               && U_SHADERMANAGER_GSHADERNAMES.contains(QStringLiteral("Metallic"))
                               && controller.documents().isEmpty();
        // The box comes first because confirm is disabled until it is ticked.
        click(window, "theAgree");
        click(window, "confirm");
    });
    delegate.awakeFromNib();

    EXPECT_EQ(agreement.count, 1);
    EXPECT_TRUE(readyBeforeAgreement);
    EXPECT_FALSE(U_PREFERENCES_GTHEPREFS.firstrun);
    EXPECT_TRUE(PREFERENCES_PREFSVALID());
    EXPECT_FALSE(PREFSWRITER_PREFSREADBOOL("firstrun")) << "the agreement is written";
    EXPECT_EQ(controller.documents().size(), 1);
}

TEST_F(AppDelegate, DecliningTheAgreementEndsTheProcessBeforeAnyDocument)
{
    for (const char* how : {"decline", "close"}) {
        WhenShown agreement("qorEULA", [how](QWidget* window) {
            if (QString::fromLatin1(how) == QLatin1String("close"))
                window->close();
            else
                click(window, "decline");
        });
        // In the test program, ending the process is an exception, which cuts awakeFromNib short
        // where the real program would quit. As nothing is written, the second way of refusing
        // meets a first run again.
        EXPECT_THROW(delegate.awakeFromNib(), testsupport::Terminated) << how;
        EXPECT_TRUE(controller.documents().isEmpty()) << how;
        EXPECT_FALSE(PREFERENCES_PREFSVALID()) << how << ": nothing is written";
    }
}

TEST_F(AppDelegate, LaterRunsSkipTheAgreementAndOpenOneUntitledDocument)
{
    storeAgreedPreferences(false);
    // Should the agreement appear after all, it is declined, so the test fails with an exception
    // instead of waiting in a modal loop.
    WhenShown agreement("qorEULA", [](QWidget* window) { click(window, "decline"); });
    delegate.awakeFromNib();
    EXPECT_EQ(agreement.count, 0);
    ASSERT_EQ(controller.documents().size(), 1);
    // A second start finds a document already open and must leave it at one.
    delegate.awakeFromNib();
    EXPECT_EQ(controller.documents().size(), 1) << "no second untitled document";
}

TEST_F(AppDelegate, TheWelcomeWindowShowsUnlessTurnedOffAndCanTurnItselfOff)
{
    storeAgreedPreferences(false);
    // Storing does not touch the globals, and awakeFromNib is not called here, so the stored
    // values are loaded by hand.
    PREFERENCES_INITPREFERENCES();
    WhenShown welcome("qorWelcome", [](QWidget* window) {
        window->findChild<QCheckBox*>(QStringLiteral("neverEver"))->click();
        click(window, "done");
    });
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(welcome.count, 1);
    EXPECT_TRUE(U_PREFERENCES_GTHEPREFS.neverever);
    // Reads the store back into the globals; without this the check would see the value still in
    // memory and prove nothing about writing.
    PREFERENCES_INITPREFERENCES();
    EXPECT_TRUE(U_PREFERENCES_GTHEPREFS.neverever) << "the choice is written";

    // The choice now stored must keep the window away, so the count stays at one.
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(welcome.count, 1);
}

// A keyring or session bus that does not answer would hold up the first window.
TEST_F(AppDelegate, StartingUpNeverAsksTheKeyring)
{
    storeAgreedPreferences(false);
    // The fake keychain files its items by service and account. Placing one directly lets the end
    // of the test also show that the item was left unchanged.
    const std::pair<QString, QString> item{QString::fromLatin1(kTokenService), QString::fromLatin1(kTokenAccount)};
    testsupport::keychain().items.insert(item, QStringLiteral("kept"));
    // Empties the call record just before start-up, so that whatever appears in it afterwards
    // comes from the start.
    testsupport::keychain().calls.clear();
    // Finishing the welcome window with a changed choice makes the start write preferences as well
    // as read them, so both directions are covered by the empty call record.
    WhenShown welcome("qorWelcome", [](QWidget* window) {
        window->findChild<QCheckBox*>(QStringLiteral("neverEver"))->click();
        click(window, "done");
    });

    delegate.awakeFromNib();
    delegate.applicationDidFinishLaunching();

    EXPECT_EQ(welcome.count, 1) << "the welcome window wrote its choice";
    EXPECT_TRUE(testsupport::keychain().calls.isEmpty()) << testsupport::keychain().calls.join(u' ').toStdString();
    EXPECT_EQ(testsupport::keychain().items.value(item), QStringLiteral("kept"));
}

TEST_F(AppDelegate, FilesOnTheCommandLineBecomeDocuments)
{
    testsupport::Sandbox box;
    // Creates "tree" along with "deeper", so the pictures below can be saved in either.
    QDir(box.path()).mkpath(QStringLiteral("tree/deeper"));
    testsupport::gradientImage(30, 20).save(box.file(QStringLiteral("one.png")));
    testsupport::gradientImage(20, 30).save(box.file(QStringLiteral("two.png")));
    testsupport::gradientImage(10, 10).save(box.file(QStringLiteral("tree/three.png")));
    testsupport::gradientImage(12, 10).save(box.file(QStringLiteral("tree/deeper/four.png")));
    // The link points from inside the tree back to its top. A walk that followed it would never
    // end or would find the same pictures again; the expected result names each picture once.
    ASSERT_TRUE(QFile::link(box.file(QStringLiteral("tree")), box.file(QStringLiteral("tree/deeper/loop"))));
    QFile text(box.file(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    const struct {
        const char* what;
        bool documentOpen;
        QStringList paths;
        QStringList names; // of the documents afterwards, in the order they were made
    } cases[] = {
        {"one picture replaces the open document's", true, {"one.png"}, {"one.png"}},
        {"three pictures without a document",
         false,
         {"one.png", "two.png", "tree/three.png"},
         {"one.png", "two.png", "three.png"}},
        {"the first picture goes into the open document", true, {"one.png", "two.png"}, {"one.png", "two.png"}},
        {"unusable paths are skipped", false, {"gone.png", "notes.txt", "two.png"}, {"two.png"}},
        {"a folder tree with a link loop", true, {"tree"}, {"four.png", "three.png"}},
    };
    for (const auto& c : cases) {
        testsupport::closeAllDocumentsNow();
        // Makes the document that the first picture is expected to fill, so one picture still
        // leaves one document. Without it each usable picture gets a document of its own.
        if (c.documentOpen)
            controller.newTransientDocument();
        QStringList paths;
        for (const QString& path : c.paths)
            paths << box.file(path);
        delegate.openFiles(paths);
        // Names are gathered in the controller's order. For the folder this puts "deeper/four.png"
        // ahead of "three.png".
        QStringList names;
        for (NSDocument* open : controller.documents())
            names << static_cast<TMyDocument*>(open)->theData->theName;
        // An empty first name means the open document received no picture; the label makes such a
        // mismatch readable.
        if (!names.isEmpty() && names.first().isEmpty())
            names.first() = QStringLiteral("Untitled");
        EXPECT_EQ(names, c.names) << c.what;
    }
    // Nothing resets the alerts between the cases, so this one check covers them together, the
    // missing file and the text file included.
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(AppDelegate, TheUntitledWindowOfTheStartGivesWayToWhatOpensUntilTouched)
{
    // Turns the welcome window off and marks the agreement as given, so awakeFromNib comes back
    // without a modal window.
    storeAgreedPreferences(true);
    testsupport::Sandbox box;
    QDir(box.path()).mkpath(QStringLiteral("shore"));
    testsupport::gradientImage(30, 20).save(box.file(QStringLiteral("shore/shore.png")));
    testsupport::gradientImage(30, 20).save(box.file(QStringLiteral("one.png")));
    testsupport::gradientImage(20, 30).save(box.file(QStringLiteral("two.png")));
    ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("kept.lumavista")),
                                             archiveDataModel(std::make_shared<TDataModel>()).data));
    ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("notes.txt")), "not a picture"));
    // Larger than the screen: it arrives from a load, which the test leaves running.
    testsupport::gradientImage(1700, 1300).save(box.file(QStringLiteral("large.png")));
    // What happens to the start's window before the files open: nothing, an entry on its undo
    // stack, or a picture already in it. Either of the last two makes it the user's own, and it
    // must then stay as it is.
    enum class Touched { No, Edited, Picture };

    const struct {
        const char* what;
        Touched touched;
        QStringList paths;
        QStringList titles; // of the windows afterwards, in the order they were made
        // False where a saved document opens into an untouched start: that window is replaced, not
        // filled, so the first document is another object.
        bool startStays;    // the start's window is the first of them
    } cases[] = {
        {"a folder holding one picture", Touched::No, {"shore"}, {"shore.png"}, true},
        {"a document of the program's", Touched::No, {"kept.lumavista"}, {"kept"}, false},
        {"several pictures", Touched::No, {"one.png", "two.png"}, {"one.png", "two.png"}, true},
        {"several pictures, the first still loading",
         Touched::No,
         {"large.png", "two.png"},
         {"large.png", "two.png"},
         true},
        {"a single picture goes into it", Touched::No, {"one.png"}, {"one.png"}, true},
        {"a document, then a picture", Touched::No, {"kept.lumavista", "one.png"}, {"kept", "one.png"}, false},
        {"nothing that opens", Touched::No, {"notes.txt"}, {"Untitled"}, true},
        {"a document beside an edit", Touched::Edited, {"kept.lumavista"}, {"Untitled", "kept"}, true},
        {"a picture beside an edit", Touched::Edited, {"one.png"}, {"Untitled", "one.png"}, true},
        {"a folder beside a picture", Touched::Picture, {"shore"}, {"two.png", "shore.png"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::closeAllDocumentsNow();
        delegate.awakeFromNib();
        ASSERT_EQ(controller.documents().size(), 1);
        // Kept for comparing identity only. The document may be deleted by openFiles, so the
        // pointer must not be followed after that call.
        TMyDocument* start = document(0);
        // An empty command changes nothing in the picture, yet it is enough to make the undo stack
        // non-empty.
        if (c.touched == Touched::Edited)
            start->undoManager()->push(new QUndoCommand);
        // Sets the picture without going through openFiles. The file reference supplies the name
        // that the title is expected to show, "two.png".
        if (c.touched == Touched::Picture)
            start->setNewImage(CGImageCreateWithQImage(testsupport::gradientImage(20, 30)),
                               FSRef{box.file(QStringLiteral("two.png"))}, {});
        QStringList paths;
        for (const QString& path : c.paths)
            paths << box.file(path);
        delegate.openFiles(paths);
        // Deletion by deleteLater waits for an event loop, and none runs here. Delivering those
        // events now finishes off a start window that gave way before the remaining ones are
        // listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QStringList titles;
        for (NSDocument* open : controller.documents()) {
            // The title is compared, not the data's name, so a picture still loading counts as
            // well: "large.png" must already be shown.
            titles << open->window()->title();
            EXPECT_TRUE(open->window()->isVisible());
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(document(0) == start, c.startStays);
    }
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

// A folder named like a document is walked as a folder; the table leaves it out.
TEST_F(AppDelegate, SpecialFilesNamedLikeAPictureOrADocumentGiveTheirReasonAndNoDocument)
{
    // The suffix decides which headline is expected, the one for pictures or the one for
    // documents; %1 takes the file's name.
    const struct {
        QString suffix;
        QString headline;
    } kinds[] = {
        {QStringLiteral("jpg"), QStringLiteral("The file \u201c%1\u201d could not be opened.")},
        {QStringLiteral("lumavista"), QStringLiteral("The document \u201c%1\u201d could not be opened.")},
    };
    for (const auto& kind : kinds) {
        testsupport::Sandbox box;
        const auto special = testsupport::makeSpecialFiles(box.path(), kind.suffix);
        // Declared after the sandbox, so it is destroyed first and the folder is cleared away once
        // it no longer applies.
        testsupport::PermissionsEnforced enforced;
        for (const testsupport::SpecialFile& file : special) {
            // The exception holds for the document suffix alone; an entry of the same name with
            // the picture suffix is still checked.
            if (kind.suffix == QStringLiteral("lumavista") && file.name.startsWith(QStringLiteral("folder")))
                continue;
            SCOPED_TRACE(file.name.toStdString());
            // Starts each file from no alerts, so the count of one below belongs to that file
            // alone.
            testsupport::alerts().reset();
            delegate.openFiles({box.file(file.name)});
            EXPECT_TRUE(controller.documents().isEmpty());
            ASSERT_EQ(testsupport::alerts().shown.size(), 1);
            EXPECT_EQ(testsupport::alerts().shown.first().headline, kind.headline.arg(file.name));
            EXPECT_EQ(testsupport::alerts().shown.first().message, file.reason);
        }
    }
}

// Five paths give one document and four failures. One failure lies inside the folder, so the walk
// must report into the same list as the paths given directly.
TEST_F(AppDelegate, FilesThatDoNotOpenAreToldInOneAlert)
{
    testsupport::Sandbox box;
    testsupport::gradientImage(30, 20).save(box.file(QStringLiteral("good.png")));
    QFile::copy(testsupport::fixturePath(QStringLiteral("truncated.png")), box.file(QStringLiteral("cut.png")));
    ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("empty.jpg")), {}));
    ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("bad.lumavista")), "not an archive"));
    QDir(box.path()).mkpath(QStringLiteral("walk/inner"));
    QFile::copy(testsupport::fixturePath(QStringLiteral("claims-100000x100000.png")),
                box.file(QStringLiteral("walk/inner/huge.png")));

    delegate.openFiles({box.file(QStringLiteral("cut.png")), box.file(QStringLiteral("good.png")),
                        box.file(QStringLiteral("empty.jpg")), box.file(QStringLiteral("bad.lumavista")),
                        box.file(QStringLiteral("walk"))});

    ASSERT_EQ(controller.documents().size(), 1);
    EXPECT_EQ(document(0)->theData->theName, QStringLiteral("good.png"));
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    const AlertRequest& alert = testsupport::alerts().shown.first();
    EXPECT_EQ(alert.headline, QStringLiteral("4 files could not be opened."));
    // One line for each failure, in the order the paths were given. The last is named relative to
    // the opened folder, as "inner/huge.png", while the others show the bare file name.
    const QStringList lines = alert.message.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("\u201c"
                                       "cut.png\u201d: The picture is damaged or incomplete."));
    EXPECT_EQ(lines[1], QStringLiteral("\u201c"
                                       "empty.jpg\u201d: The file is empty."));
    // Compared by its beginning only: the file and the separator are fixed here, the wording of
    // the reason is not.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\u201c"
                                                   "bad.lumavista\u201d: ")))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\u201cinner/huge.png\u201d: The picture is too large")))
        << lines[3].toStdString();
}

// Where nothing opens a PDF, xdg-open says so on its standard error only: the
// alert gives its reason and where the manual is, to open it some other way.
TEST_F(AppDelegate, AManualThatNothingOpensIsToldWithWhereItIs)
{
    const testsupport::StandInPrograms programs;
    // The script repeats its argument on standard error and exits with 3, so the alert must carry
    // the program's own words and the path it was handed.
    programs.add(QStringLiteral("xdg-open"), "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    const testsupport::DesktopLauncherInPlace desktop;
    delegate.showManual();
    // The failure becomes known after showManual has returned, so events are processed until the
    // alert arrives. Both helper objects must stay in scope until then.
    ASSERT_TRUE(testsupport::eventsUntil([] { return !testsupport::alerts().shown.isEmpty(); }));
    const AlertRequest& alert = testsupport::alerts().shown.first();
    EXPECT_EQ(alert.headline, QStringLiteral("Unable to open the manual"));
    const QString message = alert.message;
    // The manual's path depends on the machine, so it is cut out of the message. The marker is 12
    // characters long, and the text after it ends in a quote and a full stop, the two that chopped
    // removes.
    const qsizetype at = message.indexOf(QStringLiteral(": it is at \""));
    ASSERT_GT(at, 0) << message.toStdString();
    const QString manual = message.mid(at + 12).chopped(2);
    // Both %1 places are filled by the one arg call, so the path the program reported and the path
    // given to the user must be the same.
    EXPECT_EQ(message,
              QStringLiteral("I was unable to open the manual: xdg-open reported \"xdg-open: no method available for "
                             "opening '%1'\". Please install or choose a PDF viewer, or open the manual yourself: it "
                             "is at \"%1\".")
                  .arg(manual));
    // Reads the file at the path from the alert, which proves that the user is sent to a real PDF.
    EXPECT_TRUE(testsupport::fileContents(manual).startsWith("%PDF-"));
}

TEST_F(AppDelegate, TheApplicationMenuCommands)
{
    QMenuBar bar;
    delegate.addMenuTo(&bar);
    // value(0) yields null if no menu was added, which the next line turns into a failure.
    QMenu* help = bar.findChildren<QMenu*>().value(0);
    ASSERT_NE(help, nullptr);
    // Finds an item by the start of its text with the mnemonic ampersands removed, so a moved
    // shortcut letter or trailing dots do not matter. The cast at the end gives both returns the
    // same type, as the lambda's deduced result needs.
    const auto action = [help](const char* text) {
        for (QAction* item : help->actions())
            if (item->text().remove(QLatin1Char('&')).startsWith(QString::fromLatin1(text)))
                return item;
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_FALSE(action("Send Feedback")->isEnabled()) << "no recipient set";
    EXPECT_FALSE(action("qo/r Web Site")->isEnabled()) << "no site set";

    CFPreferencesSetAppValue(QString::fromLatin1(kFeedbackRecipientKey), QStringLiteral("feedback@example.org"));
    CFPreferencesSetAppValue(QString::fromLatin1(kWebSiteKey), QStringLiteral("https://example.org/luma"));
    // The commands are called directly, not through the menu, and their order fixes the indexes
    // used below: mail, web site, manual.
    delegate.sendFeedbackToQor();
    delegate.qorSoftware();
    delegate.showManual();
    const QList<QUrl>& urls = testsupport::launcher().urls;
    ASSERT_EQ(urls.size(), 3);
    EXPECT_EQ(urls[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(urls[0].path(), QStringLiteral("feedback@example.org"));
    // The subject travels percent-encoded in the address; full decoding gives back its spaces and
    // slash for the comparison.
    EXPECT_EQ(QUrlQuery(urls[0]).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("qo/r luma vista 2.1.2 feedback"));
    EXPECT_EQ(urls[1], QUrl(QStringLiteral("https://example.org/luma")));
    EXPECT_TRUE(urls[2].isLocalFile());
    EXPECT_TRUE(urls[2].toLocalFile().endsWith(QStringLiteral("manual.pdf")));
    QFile manual(urls[2].toLocalFile());
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    EXPECT_TRUE(manual.read(5) == "%PDF-");
}
