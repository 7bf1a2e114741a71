#pragma once
// The application's document: one picture with its data model, shown in one
// window through the crop tool. It reads and writes the document file (a keyed
// archive of the model) and takes pictures in by drop, paste, import and
// folder search, naming the window, and itself until saved, after the picture.
//
// Units: TMyDocument.cpp (model, window, file), TMyDocument_intake.cpp
// (pictures from files, folders, pasteboards and the import panel),
// TMyDocument_menus.cpp (the window's menus), TMyDocument_commands.cpp (turns,
// mirrors, nudges, select-all and the advanced-mode toggle, with their menu
// items), TMyDocument_output.cpp (copy, viewer, mail, export, overwrite, print),
// TMyDocument_window.cpp (resizes, the tool selector, the end of a print).

#include "document/model/UDataModel.h"
#include "document/window/PictureIntake.h"
#include "platform/appkit/NSDocument.h"
#include "platform/carbon/Files.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGImage.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

class FileOpenReport;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QWidget;
class TAbstractView;
class TCropControl;
class TCropView;
class TPrintImageObject;
namespace Ui {
class TMyDocument;
}

// The document type, "com.qor.lumavista", in ".lumavista" files that the
// panels call "qo/r luma vista documents".
extern const NSDocumentType kLumaVistaDocumentType;

class TMyDocument : public NSDocument {
    Q_OBJECT
public:
    TMyDocument();
    ~TMyDocument() override;

    // Makes TMyDocument the document controller's document class.
    static void registerDocumentClass();

    void windowControllerDidLoadNib() override;

    // The model as a keyed archive; OS-status error -4 when it cannot be written.
    QByteArray dataOfType(const QString& typeName, NSError* outError) override;
    // Replaces the model by the file's; OS-status error -4, with the reason,
    // for a file that holds no sound model.
    bool readFromData(const QByteArray& data, const QString& typeName, NSError* outError) override;

    // File names, PDF data and bitmap data are taken.
    unsigned draggingEntered(const NSPasteboard& pasteboard) override;
    // The first picture of the dropped files goes into this document, every
    // further one into a new document; folders are searched into new
    // documents; files that give no picture are skipped, and those named like
    // a picture are told in one sheet with their reasons. Without files, the
    // dropped image data becomes the picture ("Dragged Image"), decoded as by
    // takePicture; data that gives none is told in that sheet. False when
    // nothing was taken in.
    bool performDragOperation(const NSPasteboard& pasteboard) override;
    // Where a picture opened from a file goes: a new document, or the
    // transient one (NSDocument::isTransient) while there is one.
    enum class PictureWindow { New, TransientOrNew };
    // Reads the file's picture into a document, shown; false, with the
    // reason added to the report when it is named like a picture, when it
    // gives none.
    static bool openPicture(const FSRef& file, const QString& shownName, FileOpenReport& report, PictureWindow window);
    // One new document per picture in the folder and its subfolders (each
    // folder once, whatever links lead to it); a picture file itself opens in
    // a new document. Other files are passed over; files named like a picture
    // that give none are told in one alert at the end.
    static void processFolder(const FSRef& ref);
    // The same, adding those files to a report of a larger request.
    static void processFolder(const FSRef& ref, FileOpenReport& report, PictureWindow window = PictureWindow::New);
    // A picture, also one still decoding.
    bool hasContents() const override;
    // Installs a picture read from the file, named after it. Its alpha mask is
    // made here, on the window's thread: for a picture no larger than the
    // display, read at once; a larger one comes with its mask from its load.
    void setNewImage(CGImageRef image, const FSRef& WithFile, const QVariantMap& Properties);
    // Takes a picture read for showing at once (openPictureFile): a whole one
    // is installed; while the full picture decodes the window bears its name,
    // its preview, if any, is shown once read, and the commands that need the
    // picture wait, disabled, under a busy cursor.
    // A decode that fails takes the preview away and tells the user; the
    // document then closes when it was made for the picture. A newer picture,
    // or closing the window, stops a decode still running.
    void takePicture(PictureFile read, const FSRef& file, bool madeForIt);
    // The full decode still running; null when none is.
    ImageSourceLoad* pictureLoad() const { return pictureLoad_.get(); }
    void documentWillClose() override;
    // The open-image panel; the chosen file's picture comes as by takePicture,
    // and one that gives none shows the "Unable to read dara" sheet. Cancelling
    // changes nothing.
    void importImage();
    // A picture from the clipboard's files, or else its image data, decoded
    // as by takePicture ("Clipboard"); a first file that gives none says why
    // when the data gives none either, and without either the "No Image on
    // Clipbard" sheet shows.
    void pasteImage();

    // ---- Editing commands (TMyDocument_commands.cpp) ------------------------
    // Quarter turns and mirrors go to the current view; each that changed the
    // picture becomes an undo step without an action name whose undo is the
    // opposite edit, so undo and redo alternate.
    void turnLeft();
    void turnRight();
    void mirrorH();
    void mirrorV();
    // The crop view's undoable nudge by one point.
    void nudgeLeft();
    void nudgeRight();
    void nudgeUp();
    void nudgeDown();
    void selectAllofImage();
    // Flips the model's "useAdvancedMode".
    void toggleProOptions();

    // ---- Output commands (TMyDocument_output.cpp) ---------------------------
    // The export image goes to the clipboard, the image viewer or a new mail
    // message under the picture's name without its image extension, or to the
    // export sheet under the name as it is. Without a picture, or when no export
    // image can be made, an alert and nothing else.
    void copyToClipboard();
    void exportToPreview();
    void exportAsEmail();
    void exportImage();
    // Writes the export image over the picture's source file in its own format
    // after a confirmation, then shows it as the new picture with no undo steps.
    // A failed write leaves the document as it was.
    void overWriteOriginal();
    // Prints the export image on one page, landscape when wider than high.
    void printShowingPrintPanel(bool showPanels);

    // Tool switching does nothing: only the crop tool is installed.
    void switchView() {}
    void nextView() {}
    void previousView() {}

    // ---- Window handling (TMyDocument_window.cpp) ---------------------------
    // Qt reports no start or end of a live resize: the crop view emulates them
    // from its own resizes and reports through these three, as the window would.
    void liveResizeBegan();
    void windowResized();
    void liveResizeEnded();
    bool inLiveResize() const { return inLiveResize_; }
    // The crop view keeps its crop's place for the resize.
    void windowWillStartLiveResize();
    // The window may take the size proposed.
    QSize windowWillResize(QSize toSize) const { return toSize; }
    // Outside a live resize: the other tool views are parked, the crop view
    // follows the model and redraws.
    void windowDidResize();
    // After a live resize: the other tool views are parked, the crop view
    // carries its crop to the new size and renders.
    void windowDidEndLiveResize();
    // Shows the tool selector again; nothing without one.
    void reEnableViewSelector();
    // The end of a print, whatever its outcome: the print view and its copy of
    // the export image go.
    void printOperationDidRun(bool success, std::unique_ptr<TPrintImageObject> contextInfo);

    // The tool view the commands go to; null before the window is set up.
    TAbstractView* currentToolView() const;

    // Outlets, set up with the window.
    QPointer<TCropView> theCropView;
    QPointer<QWidget> theControlViews;
    QPointer<TCropControl> theCropControl;
    QPointer<QLabel> theCropText;
    TDataModelRef theData;
    SInt16 currentView = 0;
    QList<QPointer<TAbstractView>> theViews;
    QList<QPointer<QWidget>> theControls;
    // The window installs no tool selector; stays null.
    QPointer<QWidget> theViewSelector;

protected:
    // The picture's name, also of one still decoding: an unsaved document is
    // called by it.
    QString contentsName() const override;
    // The picture's name without its image extension, as the export names it.
    QString contentsBaseName() const override;

private:
    // The window's contents from the form "TMyDocument".
    void loadForm();
    void buildMenus();
    // The command menus' items: File (export, output), Edit (copy, select all)
    // and the Image menu.
    void addOutputItems(QMenu* file);
    void addEditItems(QMenu* edit);
    void addImageMenu(QMenuBar* bar);
    // Ends an edit in progress in the window's controls.
    void endEditing();
    bool confirmOverwrite();
    // Picture, mask, metadata and source without reset; name and title; the
    // undo stack is cleared and the view rebuilt.
    void installPicture(CGImageRef image, CGImageRef alpha, const QVariantMap& properties, const QUrl& url,
                        const QString& name);
    void setNewImage(CGImageRef image, CGImageRef alpha, const FSRef& WithFile, const QVariantMap& Properties);
    // Tells why a picture on its way gave none, after the window has gone back
    // to what it showed before.
    using FailureTeller = std::function<void(const QString& failure)>;
    // A picture still decoding: where it goes once decoded, and who tells its failure.
    struct PictureArrival {
        QString name;
        QUrl url;
        QVariantMap properties;
        FailureTeller failed;
    };
    // takePicture, with the failure of a late decode told by failed.
    void takeFilePicture(PictureFile read, const FSRef& file, FailureTeller failed);
    // The picture data of a pasteboard, decoded by a load under the name;
    // false when it offers none.
    bool takePasteboardPicture(const NSPasteboard& pasteboard, const QString& name, FailureTeller failed);
    // Shows the load's preview when there is one, and installs the picture it
    // decodes with the mask it makes.
    void awaitPicture(std::unique_ptr<ImageSourceLoad> load, const CGImageRef& preview, CGSize pictureSize,
                      PictureArrival arrival);
    void pictureArrived(CGImageRef image, CGImageRef alpha, const QString& failure, const PictureArrival& arrival);
    // The file's alert, a sheet unless the window goes with the picture it was made for.
    void tellOpenFailure(const QString& name, const QString& failure, bool madeForIt);
    // The preview (null: none) and, while a decode runs, the commands that
    // need the whole picture disabled and the busy cursor.
    void showPictureLoading(const CGImageRef& preview, CGSize pictureSize);
    // Added to the commands that stay disabled while the picture decodes.
    QAction* needsPicture(QAction* action);

    // Every tool view but the current one moves out of the window, with no size.
    void parkOtherViews();

    std::unique_ptr<Ui::TMyDocument> form_;
    bool inLiveResize_ = false;
    QList<QPointer<QAction>> pictureActions_;
    // The name of the picture that pictureLoad_ decodes.
    QString loadingName_;
    // Last: it ends, stopping its thread, before anything it reports to.
    std::unique_ptr<ImageSourceLoad> pictureLoad_;
};
