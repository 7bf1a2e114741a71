/*
 * Drives documents and their shared controller through creating, editing, saving, closing and
 * opening, with a small text document as the type. Save panels, open panels and alerts are fakes:
 * a test queues the answers first, runs the action, then reads what was shown. The controller and
 * the fakes outlive each test, so the fixture resets them and closes leftover documents before
 * every test. Files live in a sandbox folder that belongs to the fixture.
 */
#include "platform/appkit/NSDocumentController.h"
#include "platform/foundation/PropertyList.h"

#include "support/documents.h"
#include "support/fakes.h"
#include "support/specialfiles.h"
#include "support/testutils.h"
#include "support/writefailures.h"

#include <QFile>
#include <QFileInfo>
#include <QUndoCommand>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

// A document whose data is a text; "bad" is no document.
class TextDocument : public NSDocument {
public:
    QByteArray dataOfType(const QString&, NSError* outError) override
    {
        // Lets a test make the encoding fail before there is any data to write, apart from
        // failures of the file system. The reason set here is the text the alert must show.
        if (failWriting) {
            *outError = {NSOSStatusErrorDomain, -4, QStringLiteral("nothing to write")};
            return {};
        }
        return text;
    }
    bool readFromData(const QByteArray& data, const QString&, NSError* outError) override
    {
        // Refuses before text is assigned, so a failed read leaves the document's earlier text as
        // it was.
        if (data == "bad") {
            *outError = {NSOSStatusErrorDomain, -4, QStringLiteral("damaged")};
            return false;
        }
        text = data;
        return true;
    }
    QByteArray text = "text";
    bool failWriting = false;
};

// An undo step without effect. Pushing it is enough to move the undo stack off its clean state,
// which is how the tests mark a document as edited.
class Step : public QUndoCommand {
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        // The documents belong to the shared controller, so one left open by another test would
        // shift the untitled numbers and the document counts.
        testsupport::closeAllDocumentsNow();
        controller.setDocumentClass(
            {QStringLiteral("com.example.text"), QStringLiteral("txtdoc"), QStringLiteral("Text documents")},
            [] { return std::make_unique<TextDocument>(); });
        controller.clearRecentDocuments();
    }
    void TearDown() override { testsupport::closeAllDocumentsNow(); }

    // The cast holds because the factory registered in SetUp() makes nothing but TextDocument.
    TextDocument* newDocument() { return static_cast<TextDocument*>(controller.newDocument()); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(box.file(name)); }

    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    testsupport::Sandbox box;
};

TEST_F(DocumentTest, UntitledDocumentsTakeTheLowestFreeNumber)
{
    NSDocument* first = newDocument();
    NSDocument* second = newDocument();
    EXPECT_EQ(first->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(second->displayName(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(second->window()->title(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(controller.currentDocument(), second);

    // Closing the first document frees its number while the second stays open. The next new
    // document is therefore "Untitled" again and the one after it "Untitled 3". The pointer first
    // is not used from here on.
    first->close();
    EXPECT_EQ(controller.documents(), QList<NSDocument*>{second});
    EXPECT_EQ(newDocument()->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(newDocument()->displayName(), QStringLiteral("Untitled 3"));
}

TEST_F(DocumentTest, EditedFollowsTheUndoStackAndSurvivesClearing)
{
    NSDocument* document = newDocument();
    QUndoStack* undo = document->undoManager();
    EXPECT_FALSE(document->isDocumentEdited());

    undo->push(new Step);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->window()->isWindowModified());
    // Undoing the only step brings the stack back to its clean position, so the document counts as
    // unedited again.
    undo->undo();
    EXPECT_FALSE(document->isDocumentEdited());
    undo->clear();
    EXPECT_FALSE(document->isDocumentEdited()) << "clearing a clean stack changes nothing";

    undo->push(new Step);
    // QUndoStack::clear() also marks the stack clean, so the stack alone would now report no
    // changes. The document has to remember by itself that it was edited, until
    // updateChangeCount() clears that.
    undo->clear();
    EXPECT_TRUE(document->isDocumentEdited()) << "the cleared changes are still unsaved";
    document->updateChangeCount(NSChangeCleared);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->window()->isWindowModified());
}

TEST_F(DocumentTest, SaveAsWritesTheFileNamesTheWindowAndRemembersIt)
{
    TextDocument* document = newDocument();
    document->undoManager()->push(new Step);
    // Qt reads "[*]" in a window title as the place for its modified mark, so a file name
    // containing it tests that the title keeps it. The Ω tests a name beyond ASCII.
    testsupport::filePanels().saveAnswers.push_back(url(QStringLiteral("Notes [*] Ωmega.txtdoc")));

    EXPECT_TRUE(document->saveDocument());
    ASSERT_EQ(testsupport::filePanels().savesShown.size(), 1);
    const SavePanelRequest& asked = testsupport::filePanels().savesShown.first();
    // The proposed name is the display name plus the extension of the registered type.
    EXPECT_EQ(asked.nameFieldStringValue, QStringLiteral("Untitled.txtdoc"));
    EXPECT_EQ(asked.fileType.name, QStringLiteral("Text documents"));
    EXPECT_EQ(asked.fileType.extensions, QStringList{QStringLiteral("txtdoc")});
    EXPECT_EQ(asked.window, document->window());

    EXPECT_EQ(testsupport::fileContents(box.file(QStringLiteral("Notes [*] Ωmega.txtdoc"))), QByteArray("text"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->window()->title(), QStringLiteral("Notes [*] Ωmega"));
    EXPECT_EQ(controller.recentDocumentURLs(), QList<QUrl>{url(QStringLiteral("Notes [*] Ωmega.txtdoc"))});

    // A later save goes to the same file without asking.
    document->text = "more";
    EXPECT_TRUE(document->saveDocument());
    // Still one panel in total, so the second save took the file URL that the first one set.
    EXPECT_EQ(testsupport::filePanels().savesShown.size(), 1);
    EXPECT_EQ(testsupport::fileContents(box.file(QStringLiteral("Notes [*] Ωmega.txtdoc"))), QByteArray("more"));
}

TEST_F(DocumentTest, AFailedSaveSaysWhyAndKeepsTheOldFile)
{
    ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("kept.txtdoc")), "old"));
    // Opened from a file, the document already has a URL, so saveDocument() goes straight to
    // writing and no panel answer is needed.
    TextDocument* document =
        static_cast<TextDocument*>(controller.openDocumentReportingErrors(url(QStringLiteral("kept.txtdoc"))));
    ASSERT_NE(document, nullptr);
    document->undoManager()->push(new Step);
    document->failWriting = true;

    EXPECT_FALSE(document->saveDocument());
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown.first().message, QStringLiteral("nothing to write"));
    // The encoding failed before the file was touched, so the old content is still there, and the
    // document stays edited because nothing was saved.
    EXPECT_EQ(testsupport::fileContents(box.file(QStringLiteral("kept.txtdoc"))), QByteArray("old"));
    EXPECT_TRUE(document->isDocumentEdited());

    // Into a folder that does not exist: the write itself fails.
    document->failWriting = false;
    testsupport::filePanels().saveAnswers.push_back(url(QStringLiteral("missing/new.txtdoc")));
    EXPECT_FALSE(document->saveDocumentAs());
    // The alerts add up within a test: one for the encoding and one for the missing folder.
    EXPECT_EQ(testsupport::alerts().shown.size(), 2);
    // A failed Save As must not move the document to the new place, or the next plain save would
    // go to a file that was never written.
    EXPECT_EQ(document->fileURL(), url(QStringLiteral("kept.txtdoc")));
}

// The size limit stands in for a full disk.
TEST_F(DocumentTest, AFailedWriteNamesItsStageAndTheSystemsReason)
{
    TextDocument* document = newDocument();
    const QString type = controller.documentType().identifier;
    // One error object serves both calls below and is emptied between them, so the stage read at
    // the end cannot be left over from the first.
    NSError error;
    document->failWriting = true;
    EXPECT_FALSE(document->writeToURL(url(QStringLiteral("a.txtdoc")), type, &error));
    EXPECT_EQ(error.failingStage, WriteStage::Encode);
    EXPECT_EQ(error.localizedFailureReason, QStringLiteral("nothing to write"));

    document->failWriting = false;
    // 100000 bytes are far over the limit of 4096 set below, so the encoding succeeds and the
    // write breaks off.
    document->text = QByteArray(100000, 'x');
    testsupport::filePanels().saveAnswers.push_back(url(QStringLiteral("b.txtdoc")));
    {
        testsupport::FileSizeLimit limit(4096);
        error = {};
        EXPECT_FALSE(document->writeToURL(url(QStringLiteral("b.txtdoc")), type, &error));
        // The document is untitled, so this save asks the panel and takes the queued answer,
        // reaching the same failure through the user's path.
        EXPECT_FALSE(document->saveDocument());
    }
    EXPECT_EQ(error.failingStage, WriteStage::Write);
    EXPECT_EQ(error.localizedFailureReason, qt_error_string(EFBIG));
    // Three attempts failed but only one alert appeared: writeToURL() just fills in the error,
    // while saveDocument() also tells the user.
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown.first().message, qt_error_string(EFBIG));
    // A broken-off write must leave no partial file under the chosen name.
    EXPECT_FALSE(QFileInfo::exists(box.file(QStringLiteral("b.txtdoc"))));
}

TEST_F(DocumentTest, ClosingAnEditedDocumentAsksFirst)
{
    struct Case {
        const char* what;
        // Answers are button numbers counted from 1 in the order Save, Cancel, Don't Save. The
        // last case answers Save but queues no file for the save panel, which then counts as
        // cancelled.
        std::deque<int> answers;
        bool closes;
    };
    const Case cases[] = {
        {"Cancel keeps it open", {2}, false},
        {"Don't Save closes it", {3}, true},
        {"Save with the panel cancelled keeps it open", {1}, false},
    };
    for (const Case& c : cases) {
        testsupport::resetFakes();
        // Cases that keep their document open would otherwise make the next one "Untitled 2", and
        // the headline below would not match.
        testsupport::closeAllDocumentsNow();
        NSDocument* document = newDocument();
        document->undoManager()->push(new Step);
        testsupport::alerts().answers = c.answers;
        document->performClose();
        EXPECT_EQ(controller.documents().isEmpty(), c.closes) << c.what;
        ASSERT_EQ(testsupport::alerts().shown.size(), 1) << c.what;
        EXPECT_EQ(testsupport::alerts().shown.first().headline,
                  QStringLiteral("Do you want to save the changes made to the document \u201cUntitled\u201d?"));
        EXPECT_EQ(testsupport::alerts().shown.first().buttons,
                  (QStringList{QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")}));
    }

    // An unedited document closes without a question.
    testsupport::resetFakes();
    newDocument()->performClose();
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(DocumentTest, QuittingStopsAtTheFirstCancel)
{
    NSDocument* plain = newDocument();
    NSDocument* edited = newDocument();
    NSDocument* last = newDocument();
    edited->undoManager()->push(new Step);
    last->undoManager()->push(new Step);
    // A single answer, Cancel, is queued for two edited documents. The plain one closes without a
    // question, the second asks and is cancelled, and the last must be neither asked about nor
    // closed.
    testsupport::alerts().answers = {2};

    EXPECT_FALSE(controller.closeAllDocuments());
    // The plain document is gone by now, so its pointer must not be followed any more.
    EXPECT_EQ(controller.documents(), (QList<NSDocument*>{edited, last}));
    EXPECT_EQ(testsupport::alerts().shown.size(), 1);
    Q_UNUSED(plain);
}

TEST_F(DocumentTest, ABadFileGivesAnErrorNoWindowAndNoRecentEntry)
{
    ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("bad.txtdoc")), "bad"));
    NSError error;
    EXPECT_EQ(controller.openDocumentWithContentsOfURL(url(QStringLiteral("bad.txtdoc")), true, &error), nullptr);
    // Domain and code are those set by readFromData(), so the controller passes on the document's
    // own error unchanged.
    EXPECT_EQ(error.domain, NSOSStatusErrorDomain);
    EXPECT_EQ(error.code, -4);
    EXPECT_TRUE(controller.documents().isEmpty());
    EXPECT_TRUE(controller.recentDocumentURLs().isEmpty());

    EXPECT_EQ(controller.openDocumentReportingErrors(url(QStringLiteral("absent.txtdoc"))), nullptr);
    // Only the second attempt shows an alert: the first call returns its error to the caller,
    // while openDocumentReportingErrors() tells the user.
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown.first().headline, QStringLiteral("The document \u201c"
                                                                           "absent.txtdoc\u201d could not be opened."));
    EXPECT_TRUE(controller.recentDocumentURLs().isEmpty());
}

TEST_F(DocumentTest, SpecialFilesNamedLikeADocumentGiveTheirReasonAndNoDocument)
{
    const auto special = testsupport::makeSpecialFiles(box.path(), QStringLiteral("txtdoc"));
    testsupport::PermissionsEnforced enforced;
    for (const testsupport::SpecialFile& file : special) {
        // Emptied for each file, so that the count of one and first() below refer to the current
        // file.
        testsupport::alerts().reset();
        EXPECT_EQ(controller.openDocumentReportingErrors(url(file.name)), nullptr) << file.name.toStdString();
        ASSERT_EQ(testsupport::alerts().shown.size(), 1) << file.name.toStdString();
        EXPECT_EQ(testsupport::alerts().shown.first().headline,
                  QStringLiteral("The document \u201c%1\u201d could not be opened.").arg(file.name));
        // Each special file brings the reason expected for it, so a general message for all of
        // them would not pass.
        EXPECT_EQ(testsupport::alerts().shown.first().message, file.reason);
        EXPECT_TRUE(controller.documents().isEmpty());
    }
}

TEST_F(DocumentTest, AFileLargerThanAnyDocumentIsNotRead)
{
    QFile huge(box.file(QStringLiteral("huge.txtdoc")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Sparse: the size is claimed, not written.
    ASSERT_TRUE(huge.resize(propertylist::kMaxBytes + 1));
    huge.close();
    NSError error;
    EXPECT_EQ(controller.openDocumentWithContentsOfURL(url(QStringLiteral("huge.txtdoc")), true, &error), nullptr);
    // One byte over the limit is enough, and the error code shows that the size was the reason,
    // not the content, which TextDocument would have accepted.
    EXPECT_EQ(error.code, NSFileReadTooLargeError);
    EXPECT_TRUE(error.localizedFailureReason.startsWith(QStringLiteral("It is larger than ")));
}

TEST_F(DocumentTest, DocumentsChosenTogetherThatDoNotOpenAreToldInOneAlert)
{
    ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("good.txtdoc")), "good"));
    ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("bad.txtdoc")), "bad"));
    // The good file stands between two failing ones, which shows that a failure does not stop the
    // files after it.
    testsupport::filePanels().answers.push_back(
        {url(QStringLiteral("bad.txtdoc")), url(QStringLiteral("good.txtdoc")), url(QStringLiteral("absent.txtdoc"))});
    controller.openDocument(nullptr);

    EXPECT_EQ(controller.documents().size(), 1);
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown.first().headline, QStringLiteral("2 files could not be opened."));
    // One line for each failed file, in the order chosen, with its name and its own reason:
    // "damaged" comes from readFromData(), the other from a file that is not there.
    EXPECT_EQ(testsupport::alerts().shown.first().message,
              QStringLiteral("\u201c"
                             "bad.txtdoc\u201d: damaged\n\u201c"
                             "absent.txtdoc\u201d: The file does not exist."));
}

TEST_F(DocumentTest, OpeningAnOpenFileRaisesItsDocument)
{
    ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("a.txtdoc")), "a"));
    NSDocument* opened = controller.openDocumentReportingErrors(url(QStringLiteral("a.txtdoc")));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->window()->title(), QStringLiteral("a"));
    EXPECT_TRUE(opened->window()->isVisible());
    // Makes another document the current one, so the later check on currentDocument() shows that
    // opening the file again brought its document back to the front.
    newDocument();

    // The extra "/./" gives a different spelling of the same path, so comparing the URLs as plain
    // text would open the file twice.
    const QUrl sameFile = QUrl::fromLocalFile(box.path() + QStringLiteral("/./a.txtdoc"));
    EXPECT_EQ(controller.openDocumentReportingErrors(sameFile), opened);
    // The opened document and the untitled one; a third would mean the file was opened again.
    EXPECT_EQ(controller.documents().size(), 2);
    EXPECT_EQ(controller.currentDocument(), opened);
    EXPECT_EQ(controller.recentDocumentURLs(), QList<QUrl>{url(QStringLiteral("a.txtdoc"))});
}

TEST_F(DocumentTest, RecentDocumentsAreMostRecentFirstWithoutRepeats)
{
    // Notes two more files than the list holds. With 11 as the last number the limit is 10, so 0
    // and 1 have dropped out and the list runs from 11 down to 2.
    for (int i = 0; i < NSDocumentController::kMaxRecentDocuments + 2; ++i)
        controller.noteNewRecentDocumentURL(url(QStringLiteral("%1.txtdoc").arg(i)));
    // Number 5 is still in the list, so it moves to the front instead of being added. The length
    // stays at the limit, and 11 comes second.
    controller.noteNewRecentDocumentURL(url(QStringLiteral("5.txtdoc")));
    const QList<QUrl> recent = controller.recentDocumentURLs();
    ASSERT_EQ(recent.size(), NSDocumentController::kMaxRecentDocuments);
    EXPECT_EQ(recent[0], url(QStringLiteral("5.txtdoc")));
    EXPECT_EQ(recent[1], url(QStringLiteral("11.txtdoc")));
    EXPECT_EQ(recent.count(url(QStringLiteral("5.txtdoc"))), 1);
}
