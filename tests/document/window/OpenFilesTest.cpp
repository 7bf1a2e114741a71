// File > Open: pictures, PDF documents and the program's documents, chosen in
// the open panel, each picture in a window of its own or in the untouched
// untitled window of the start; the panel's type menu; the recent files, and
// File > Open Recent.

#include "document/window/OpenFiles.h"

#include "document/model/UDataModel.h"
#include "document/model/globalImages.h"
#include "document/model/globals.h"
#include "document/window/TMyDocument.h"
#include "platform/appkit/FileOpenReport.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/imageio/IntakeLimits.h"
#include "support/documents.h"
#include "support/fakes.h"
#include "support/sanitizers.h"
#include "support/testutils.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUndoCommand>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using testsupport::alerts;

namespace {

// Does nothing when undone or redone. Pushing it marks a window as edited without changing what
// the window holds.
class Step : public QUndoCommand {
public:
    void undo() override {}
    void redo() override {}
};

// The window's state when File > Open is chosen in it.
enum class Before { StartWindow, StartWindowEdited, EmptyWindow, WindowWithPicture };

// How the user names files to the program.
enum class Road { OpenPanel, CommandLine, Drop, PasteFile };

// Searches the children at every depth and compares the text exactly, mnemonic ampersand included.
// Gives null when no action matches, which the callers check with an assertion before they trigger
// it.
QAction* actionNamed(const QWidget* window, const QString& text)
{
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// Gives a test a sandbox of files and a document controller with no open windows and no recent
// files. The opening helpers act as the user would, through the menu, the command line, a drop or
// the clipboard, and then call letPicturesArrive(), so that the checks afterwards see loaded
// pictures and no closed windows. The file panel's answers and the alerts go through the fakes,
// which the tests fill and read.
class OpenFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        // The controller is shared by the whole process, so windows and recent files of an earlier
        // test have to go first.
        testsupport::closeAllDocumentsNow();
        GLOBALS_INITGLOBALS();
        GLOBALIMAGES_INITGLOBALIMAGES();
        // newDocument() and newTransientDocument() have to make a TMyDocument, since
        // windowAsBefore() casts their result without checking.
        TMyDocument::registerDocumentClass();
        controller.clearRecentDocuments();
        QDir(box.path()).mkpath(QStringLiteral("sub"));
        testsupport::gradientImage(47, 33).save(box.file(QStringLiteral("a.png")));
        testsupport::gradientImage(20, 10).save(box.file(QStringLiteral("sub/b.png")));
        QFile::copy(testsupport::fixturePath(QStringLiteral("page-842x595.pdf")), box.file(QStringLiteral("page.pdf")));
        // notes.txt is no kind the program opens, bad.lumavista has the right extension but no
        // archive inside, and kept.lumavista is a valid archive of an empty model.
        ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("notes.txt")), "not a picture"));
        ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("bad.lumavista")), "not an archive"));
        ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("kept.lumavista")),
                                                 archiveDataModel(std::make_shared<TDataModel>()).data));
    }
    void TearDown() override { testsupport::closeAllDocumentsNow(); }

    void takeDropped(TMyDocument* document, const QString& name)
    {
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(box.file(name))});
        ASSERT_TRUE(document->performDragOperation(NSPasteboard(&dropped)));
    }

    // A transient document is the untouched window of the start; a plain new one is an empty
    // window of File > New. The remaining states build on these: an edit pushed on the first kind,
    // a picture dropped on the second.
    TMyDocument* windowAsBefore(Before before)
    {
        NSDocument* made = before == Before::StartWindow || before == Before::StartWindowEdited
                               ? controller.newTransientDocument()
                               : controller.newDocument();
        auto* document = static_cast<TMyDocument*>(made);
        if (before == Before::StartWindowEdited)
            document->undoManager()->push(new Step);
        if (before == Before::WindowWithPicture)
            takeDropped(document, QStringLiteral("a.png"));
        return document;
    }

    // Chooses the files in the open panel of File > Open in the window, as
    // the user does.
    void openThroughMenu(TMyDocument* window, const QStringList& names)
    {
        QList<QUrl> chosen;
        for (const QString& name : names)
            chosen << QUrl::fromLocalFile(box.file(name));
        // The answer has to be queued before the trigger, because the panel is answered while the
        // action runs.
        testsupport::filePanels().answers.push_back(chosen);
        QAction* open = actionNamed(window->window(), QStringLiteral("&Open\u2026"));
        ASSERT_NE(open, nullptr);
        open->trigger();
        letPicturesArrive();
    }

    // Chooses the file's entry in File > Open Recent, as the menu shows it when opened.
    void openRecent(TMyDocument* window, const QString& label)
    {
        QMenu* recent = nullptr;
        for (QMenu* menu : window->window()->findChildren<QMenu*>())
            if (menu->title() == QStringLiteral("Open &Recent"))
                recent = menu;
        ASSERT_NE(recent, nullptr);
        // The menu is not popped up here, so the signal that makes it list the current recent
        // files is sent by hand, before the entry is looked up.
        emit recent->aboutToShow();
        QAction* entry = actionNamed(recent, label);
        ASSERT_NE(entry, nullptr) << label.toStdString();
        entry->trigger();
        letPicturesArrive();
    }

    void takeBy(Road road, TMyDocument* window, const QStringList& names)
    {
        QStringList paths;
        QList<QUrl> urls;
        for (const QString& name : names) {
            paths << box.file(name);
            urls << QUrl::fromLocalFile(box.file(name));
        }
        switch (road) {
        case Road::OpenPanel: openThroughMenu(window, names); return;
        case Road::CommandLine: {
            // Failures gather in the report, and present() tells them after the whole list has
            // been tried. The window passed in plays no part on this road.
            FileOpenReport report;
            openNamedFiles(paths, report, OtherFiles::PassedOver);
            report.present();
            break;
        }
        case Road::Drop: {
            QMimeData dropped;
            dropped.setUrls(urls);
            window->performDragOperation(NSPasteboard(&dropped));
            break;
        }
        case Road::PasteFile: {
            auto* copied = new QMimeData; // the clipboard owns it
            copied->setUrls(urls);
            QGuiApplication::clipboard()->setMimeData(copied);
            window->pasteImage();
            break;
        }
        }
        letPicturesArrive();
    }

    // Pictures larger than the screen arrive from their loads; closed windows go.
    void letPicturesArrive()
    {
        for (NSDocument* document : controller.documents())
            if (ImageSourceLoad* load = static_cast<TMyDocument*>(document)->pictureLoad()) {
                // Waits for the loading thread, then delivers the events posted to the document,
                // through which the finished picture reaches it. wait() alone would leave the
                // picture undelivered.
                load->wait();
                QCoreApplication::sendPostedEvents(document);
            }
        // Closed windows go through a deferred delete, which has to be carried out by hand as no
        // event loop runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The recent files by their names inside the sandbox, most recent first.
    QStringList recentNames() const
    {
        QStringList names;
        // Paths stay relative to the sandbox, so a file in the folder reads sub/b.png here, though
        // its menu entry reads b.png.
        for (const QUrl& url : controller.recentDocumentURLs())
            names << QDir(box.path()).relativeFilePath(url.toLocalFile());
        return names;
    }

    // The titles of the open windows, in the order they were made.
    QStringList windowTitles() const
    {
        QStringList titles;
        for (NSDocument* document : controller.documents())
            titles << document->window()->title();
        return titles;
    }

    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    testsupport::Sandbox box;
};

TEST_F(OpenFilesTest, FileOpenGivesAPictureAWindowOfItsOwnOrTheUntouchedStartWindow)
{
    // An untouched start window takes the first picture itself, and further ones get windows of
    // their own. A document replaces an untouched start window, and otherwise stands beside the
    // window it was chosen in. With kept.lumavista and sub/b.png from the start window, the
    // document replaces it and the picture then needs its own window, giving kept and b.png.
    // Pictures keep their extension in the title, documents lose it.
    const struct {
        const char* what;
        Before before;
        QStringList chosen;
        QStringList titles; // of the windows afterwards, in the order they were made
        bool windowStays;   // the window File > Open was chosen in is the first of them
    } cases[] = {
        {"a picture from the start's window", Before::StartWindow, {"a.png"}, {"a.png"}, true},
        {"a picture from the start's window with an edit",
         Before::StartWindowEdited,
         {"a.png"},
         {"Untitled", "a.png"},
         true},
        {"a picture from an empty window of File > New", Before::EmptyWindow, {"a.png"}, {"Untitled", "a.png"}, true},
        {"a picture from a window with a picture", Before::WindowWithPicture, {"sub/b.png"}, {"a.png", "b.png"}, true},
        {"pictures and a PDF from the start's window",
         Before::StartWindow,
         {"sub/b.png", "page.pdf", "a.png"},
         {"b.png", "page.pdf", "a.png"},
         true},
        {"a PDF from a window with a picture", Before::WindowWithPicture, {"page.pdf"}, {"a.png", "page.pdf"}, true},
        {"a document in place of the start's window", Before::StartWindow, {"kept.lumavista"}, {"kept"}, false},
        {"a document and a picture from the start's window",
         Before::StartWindow,
         {"kept.lumavista", "sub/b.png"},
         {"kept", "b.png"},
         false},
        {"a document beside a window with a picture",
         Before::WindowWithPicture,
         {"kept.lumavista"},
         {"a.png", "kept"},
         true},
        {"a document beside the start's window with an edit",
         Before::StartWindowEdited,
         {"kept.lumavista"},
         {"Untitled", "kept"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::closeAllDocumentsNow();
        TMyDocument* window = windowAsBefore(c.before);
        openThroughMenu(window, c.chosen);
        EXPECT_EQ(windowTitles(), c.titles);
        // Where the start window has been replaced, window may point to a deleted document, so its
        // address is compared and nothing is read through it.
        EXPECT_EQ(controller.documents().value(0) == window, c.windowStays);
        for (NSDocument* document : controller.documents())
            EXPECT_TRUE(document->window()->isVisible());
        EXPECT_TRUE(alerts().shown.isEmpty()) << alerts().shown.value(0).message.toStdString();
    }
}

TEST_F(OpenFilesTest, FilesThatDoNotOpenAreToldInOneAlertAndLeaveTheStartWindow)
{
    QFile::copy(testsupport::fixturePath(QStringLiteral("truncated.png")), box.file(QStringLiteral("cut.png")));
    TMyDocument* window = windowAsBefore(Before::StartWindow);
    openThroughMenu(window, {"notes.txt", "cut.png", "bad.lumavista"});

    EXPECT_EQ(windowTitles(), QStringList{QStringLiteral("Untitled")});
    // Still transient means that a later picture or document could take this window over, as if
    // nothing had been chosen.
    EXPECT_TRUE(window->isTransient());
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown.first().headline, QStringLiteral("3 files could not be opened."));
    const QStringList lines = alerts().shown.first().message.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              QStringLiteral("\u201cnotes.txt\u201d: It is neither a picture nor a document this program opens."));
    EXPECT_EQ(lines[1], QStringLiteral("\u201c"
                                       "cut.png\u201d: The picture is damaged or incomplete."));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\u201c"
                                                   "bad.lumavista\u201d: ")))
        << lines[2].toStdString();
}

using OpenFilesDeathTest = OpenFilesTest;

// Under an address-space limit (ulimit -v), a picture whose file the memory
// left cannot hold, read at once or, larger than the screen, on a load's
// thread, is told in the alert that names it, and the program goes on. (A PDF
// is read by the decoder process, under the same limit: its memory is the
// decoder's tests'.) The child answers by its exit status alone.
TEST_F(OpenFilesDeathTest, APictureTheMemoryCannotHoldIsToldAndTheProgramGoesOn)
{
#ifdef UNDER_THE_SANITIZERS
    GTEST_SKIP() << "the sanitizers' shadow memory takes more address space than a limit leaves";
#endif
    // The threadsafe style starts the test program anew for the child, instead of going on in a
    // fork of a process that may have other threads. The child therefore runs SetUp() and the
    // lines up to the EXPECT_EXIT again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 32 << 20 is 33554432 bytes, 32 MiB. Both files below grow by four times that, 128 MiB, so
    // they cannot fit in what the limit leaves.
    constexpr qint64 kLeft = 32 << 20;
    ASSERT_TRUE(testsupport::gradientImage(64, 48).save(box.file(QStringLiteral("small.jpg")), "jpeg"));
    ASSERT_TRUE(testsupport::gradientImage(1700, 1300).save(box.file(QStringLiteral("large.jpg")), "jpeg"));
    for (const QString name : {"small.jpg", "large.jpg"}) {
        SCOPED_TRACE(name.toStdString());
        // Bytes past the picture's end, which the file is read with.
        ASSERT_TRUE(QFile::resize(box.file(name), QFileInfo(box.file(name)).size() + 4 * kLeft));
        TMyDocument* window = windowAsBefore(Before::StartWindow);
        // The statement runs in the child, so the limit does not bind the parent, which goes on to
        // the next name. _Exit() ends the child with the verdict at once, without running
        // destructors or exit handlers under the limit. The message is printed to help when the
        // check fails.
        EXPECT_EXIT(
            {
                testsupport::limitAddressSpaceToWhatIsMappedAnd(kLeft);
                openThroughMenu(window, {name});
                const bool told = alerts().shown.size() == 1
                                  && alerts().shown.first().headline
                                         == QStringLiteral("The file \u201c%1\u201d could not be opened.").arg(name)
                                  && alerts().shown.first().message == ImageIntakeOutOfMemory();
                std::fprintf(stderr, "%s\n", qPrintable(alerts().shown.value(0).message));
                std::_Exit(told ? EXIT_SUCCESS : EXIT_FAILURE);
            },
            ::testing::ExitedWithCode(EXIT_SUCCESS), "");
        testsupport::closeAllDocumentsNow();
    }
}

TEST_F(OpenFilesTest, ThePanelNamesEachFilterForWhatItLists)
{
    TMyDocument* window = windowAsBefore(Before::StartWindow);
    // Choosing no files stands for cancelling; the request is recorded all the same and can be
    // read below.
    openThroughMenu(window, {});
    ASSERT_EQ(testsupport::filePanels().shown.size(), 1);
    const OpenPanelRequest& request = testsupport::filePanels().shown.first();
    EXPECT_EQ(request.title, QStringLiteral("Open"));
    EXPECT_TRUE(request.allowsMultipleSelection);
    EXPECT_EQ(request.window, window->window());

    QStringList names;
    for (const FileTypeFilter& filter : request.typeFilters)
        names << filter.name;
    EXPECT_EQ(names, (QStringList{"Pictures and documents", "Pictures", "PDF documents", "qo/r luma vista documents",
                                  "All files"}));
    ASSERT_EQ(request.typeFilters.size(), 5);
    const QStringList pictures = request.typeFilters[1].extensions;
    // The first filter joins the pictures, PDF and document extensions in that order, so an
    // extension added to the pictures has to show up there too.
    EXPECT_EQ(request.typeFilters[0].extensions, (pictures + QStringList{"pdf", "lumavista"}));
    for (const char* read : {"jpg", "png", "tif", "gif", "bmp", "psd", "jp2", "webp", "cr2"})
        EXPECT_TRUE(pictures.contains(QLatin1String(read))) << read;
    for (const char* other : {"pdf", "lumavista", "txt"})
        EXPECT_FALSE(pictures.contains(QLatin1String(other))) << other;
    EXPECT_EQ(request.typeFilters[2].extensions, QStringList{"pdf"});
    EXPECT_EQ(request.typeFilters[3].extensions, QStringList{"lumavista"});
    EXPECT_TRUE(request.typeFilters[4].extensions.isEmpty());
    // The filter lists the extension in lower and upper case, so that a case-sensitive match finds
    // page.pdf and PAGE.PDF alike. An empty extension list turns into a lone star.
    EXPECT_EQ(FilePanelNameFilter(request.typeFilters[2]), QStringLiteral("PDF documents (*.pdf *.PDF)"));
    EXPECT_EQ(FilePanelNameFilter(request.typeFilters[4]), QStringLiteral("All files (*)"));
    EXPECT_EQ(windowTitles(), QStringList{QStringLiteral("Untitled")}) << "cancelled, nothing changes";
}

TEST_F(OpenFilesTest, PicturesTheUserNamesJoinTheRecentFilesThoseFoundInAFolderDoNot)
{
    QFile::copy(testsupport::fixturePath(QStringLiteral("truncated.png")), box.file(QStringLiteral("cut.png")));
    // A file joins when the user names it and it opens. So notes.txt, the damaged cut.png, the
    // folder sub and the b.png found inside it stay out. Files are noted in the order they are
    // given, which leaves the last one on top: sub/b.png, kept.lumavista, page.pdf, a.png reads
    // back in reverse.
    const struct {
        const char* what;
        Road road;
        QStringList names;
        QStringList recent; // most recent first
    } cases[] = {
        {"pictures and a document chosen in File > Open",
         Road::OpenPanel,
         {"sub/b.png", "kept.lumavista", "page.pdf", "a.png"},
         {"a.png", "page.pdf", "kept.lumavista", "sub/b.png"}},
        {"a folder and a damaged picture chosen in File > Open", Road::OpenPanel, {"sub", "cut.png"}, {}},
        {"files named at the start", Road::CommandLine, {"notes.txt", "a.png", "sub"}, {"a.png"}},
        {"pictures dropped", Road::Drop, {"a.png", "sub/b.png"}, {"sub/b.png", "a.png"}},
        {"a folder dropped", Road::Drop, {"sub"}, {}},
        {"a picture file pasted", Road::PasteFile, {"sub/b.png"}, {"sub/b.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::closeAllDocumentsNow();
        controller.clearRecentDocuments();
        takeBy(c.road, windowAsBefore(Before::StartWindow), c.names);
        EXPECT_EQ(recentNames(), c.recent);
    }
}

TEST_F(OpenFilesTest, ARecentFileOpensAsFileOpenWouldAndOneGoneSinceIsToldAndLeavesTheList)
{
    // Noted in this order, the list starts out as a.png, sub/b.png, kept.lumavista, gone.png.
    // Opening an entry moves it to the front and keeps the others in order; gone.png is not in the
    // sandbox, so choosing it takes it off the list.
    const QStringList noted = {"gone.png", "kept.lumavista", "sub/b.png", "a.png"};
    const struct {
        const char* what;
        Before before;
        const char* chosen; // as the menu shows it
        QStringList titles;
        QStringList recent;
        QString alert;
    } cases[] = {
        {"a picture into the start's window",
         Before::StartWindow,
         "b.png",
         {"b.png"},
         {"sub/b.png", "a.png", "kept.lumavista", "gone.png"},
         {}},
        {"a picture beside a window with a picture",
         Before::WindowWithPicture,
         "b.png",
         {"a.png", "b.png"},
         {"sub/b.png", "a.png", "kept.lumavista", "gone.png"},
         {}},
        {"a document in place of the start's window",
         Before::StartWindow,
         "kept.lumavista",
         {"kept"},
         {"kept.lumavista", "a.png", "sub/b.png", "gone.png"},
         {}},
        {"a file gone since",
         Before::StartWindow,
         "gone.png",
         {"Untitled"},
         {"a.png", "sub/b.png", "kept.lumavista"},
         QStringLiteral("The file \u201cgone.png\u201d could not be opened.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::closeAllDocumentsNow();
        TMyDocument* window = windowAsBefore(c.before);
        // Follows windowAsBefore(), whose dropped a.png joins the recent files, so that the list
        // holds just the four noted below.
        controller.clearRecentDocuments();
        for (const QString& name : noted)
            controller.noteNewRecentDocumentURL(QUrl::fromLocalFile(box.file(name)));
        // Drops alerts raised while the row was set up, so the counts below belong to the chosen
        // entry.
        alerts().reset();

        openRecent(window, QString::fromUtf8(c.chosen));
        EXPECT_EQ(windowTitles(), c.titles);
        EXPECT_EQ(recentNames(), c.recent);
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(alerts().shown.isEmpty()) << alerts().shown.value(0).message.toStdString();
        } else {
            ASSERT_EQ(alerts().shown.size(), 1);
            EXPECT_EQ(alerts().shown.first().headline, c.alert);
            EXPECT_FALSE(alerts().shown.first().message.isEmpty());
        }
    }
}
