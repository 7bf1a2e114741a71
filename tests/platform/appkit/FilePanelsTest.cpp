// Qt's own save panel, driven as a user would: the name typed is the name chosen.

#include "platform/appkit/FilePanels.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Types the name into the panel's field once it shows, then presses Save.
QUrl saveAs(const QString& folder, const QString& typed)
{
    // runSavePanel() returns only once the panel is closed, so the typing is queued beforehand.
    // The timer fires inside the panel's own event loop, when the panel is the active modal
    // widget.
    QTimer::singleShot(0, [typed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // This is the object name Qt gives the field in its own file dialog, so the lookup relies
        // on the panel being that dialog and not the platform's.
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(typed);
        // QFileDialog declares accept() protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    SavePanelRequest request;
    request.title = QStringLiteral("Export");
    request.nameFieldStringValue = QStringLiteral("proposed.jpg");
    request.directory = folder;
    request.fileType = {QStringLiteral("JPEG pictures"), {QStringLiteral("jpg")}};
    return DialogFilePanels().runSavePanel(request);
}

} // namespace

TEST(FilePanels, TheSavePanelTakesTheNameTypedWhateverItHolds)
{
    testsupport::resetFakes();
    testsupport::Sandbox box;
    // Qt's dialog reads quotation marks in its field as separators between several file names, yet
    // these names must come back whole. The last one has no extension and gains .jpg from the file
    // type.
    const struct {
        QString typed;
        QString chosen;
    } cases[] = {
        {QStringLiteral("a \"quoted\" name.jpg"), QStringLiteral("a \"quoted\" name.jpg")},
        {QStringLiteral("Tom & Jerry.jpg"), QStringLiteral("Tom & Jerry.jpg")},
        {QStringLiteral("\u03A9mega \u65E5\u672C.jpg"), QStringLiteral("\u03A9mega \u65E5\u672C.jpg")},
        {QStringLiteral("\"\u65E5\u672C\" & \"more\""), QStringLiteral("\"\u65E5\u672C\" & \"more\".jpg")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saveAs(box.path(), c.typed).toLocalFile(), box.file(c.chosen)) << c.typed.toStdString();
    // Choosing a name writes nothing, so the folder stays empty and no name can raise the question
    // about replacing.
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());

    // Now a file of that name exists, which must be noticed despite the quotation marks. The
    // question goes through the alert fake, and the path is still returned after it.
    ASSERT_TRUE(testsupport::putFileContents(box.file(QStringLiteral("\"kept\".jpg")), "old"));
    EXPECT_EQ(saveAs(box.path(), QStringLiteral("\"kept\".jpg")).toLocalFile(),
              box.file(QStringLiteral("\"kept\".jpg")));
    ASSERT_EQ(testsupport::alerts().shown.size(), 1) << "replacing asks first";
    EXPECT_EQ(testsupport::alerts().shown.first().buttons.value(0), QStringLiteral("Replace"));
}
