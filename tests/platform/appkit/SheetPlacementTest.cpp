// Sheets and panels on a window hang from the top of its content, centred
// across it, leaving the middle of the view, where the picture is, in sight.

#include "platform/appkit/SheetPlacement.h"

#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/FilePanels.h"
#include "platform/appkit/NSPrintOperation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

// A document window as the program makes it: a menu bar over its content.
class DocumentWindow : public QMainWindow {
public:
    // Shown at once so that the layout is done and contentTop() gives the real place of the
    // content under the menu bar. The main window owns its central widget.
    explicit DocumentWindow(QRect geometry)
    {
        menuBar()->addMenu(QStringLiteral("File"));
        setCentralWidget(new QWidget);
        setGeometry(geometry);
        show();
    }

    int contentTop() const { return centralWidget()->mapToGlobal(QPoint(0, 0)).y(); }
};

// The part of the primary screen that the desktop leaves to windows.
QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

} // namespace

TEST(SheetPlacement, HangsUnderTheMenuBarAcrossTheWindow)
{
    const DocumentWindow window(QRect(40, 30, 600, 400));
    ASSERT_GT(window.contentTop(), 30) << "the menu bar takes the top of the window";
    // Centred: the window is 600 wide and the sheet 300, which leaves (600 - 300) / 2 = 150 on
    // either side of it.
    EXPECT_EQ(sheetPosition(QSize(300, 200), window), QPoint(40 + 150, window.contentTop()));
    EXPECT_EQ(sheetPosition(QSize(300, 200), *window.centralWidget()), QPoint(190, window.contentTop()))
        << "a widget's sheet hangs on the window that holds it";

    QWidget plain;
    plain.setGeometry(60, 50, 400, 300);
    EXPECT_EQ(sheetPosition(QSize(100, 100), plain), QPoint(60 + 150, 50)) << "without a menu bar, from the top";
}

TEST(SheetPlacement, StaysOnTheScreen)
{
    const QRect screen = screenArea();
    // Expected positions after the sheet is moved back onto the screen. For the first row,
    // centring would put the left edge at right - 200 + 150 = right - 50, far too close for 300
    // pixels, so the sheet ends at the screen's edge instead. QRect's right() and bottom() are the
    // last pixels inside, hence the + 1. A sheet too large to fit keeps its top left corner in
    // sight.
    const struct {
        const char* what;
        QRect window;
        QSize sheet;
        int x;
        std::optional<int> y; // none: the content's top
    } cases[] = {
        {"a window past the right edge",
         QRect(screen.right() - 200, 40, 600, 400),
         QSize(300, 200),
         screen.right() + 1 - 300,
         {}},
        {"a window past the left edge", QRect(screen.left() - 500, 40, 600, 400), QSize(300, 200), screen.left(), {}},
        {"a window low on the screen", QRect(100, screen.bottom() - 100, 600, 400), QSize(300, 200), 100 + 150,
         screen.bottom() + 1 - 200},
        {"a sheet larger than the screen", QRect(100, 100, 600, 400), screen.size() + QSize(50, 50), screen.left(),
         screen.top()},
    };
    for (const auto& c : cases) {
        const DocumentWindow window(c.window);
        EXPECT_EQ(sheetPosition(c.sheet, window), QPoint(c.x, c.y.value_or(window.contentTop()))) << c.what;
    }
}

TEST(SheetPlacement, EveryPanelOnAWindowHangsFromItsTop)
{
    DocumentWindow window(QRect(20, 20, 700, 500));
    // An empty rectangle means that no panel was seen, and counts as a failure. Otherwise the
    // panel must be centred on the window, which starts at 20 and is 700 wide, with its top at the
    // content's top.
    const auto hangsFromTop = [&window](QRect shown) {
        return !shown.isEmpty() && shown.topLeft() == QPoint(20 + (700 - shown.width()) / 2, window.contentTop());
    };
    // Each holds the caller until its panel, looked at once it is up, is dismissed.
    const struct {
        const char* what;
        std::function<void()> run;
    } panels[] = {
        {"the save panel",
         [&] {
             SavePanelRequest request;
             request.window = &window;
             DialogFilePanels().runSavePanel(request);
         }},
        {"the open panel",
         [&] {
             OpenPanelRequest request;
             request.window = &window;
             DialogFilePanels().runOpenPanel(request);
         }},
        {"the print panel",
         [&] {
             QPrinter printer;
             DialogPrintPanel().runPrintPanel(printer, &window);
         }},
    };
    for (const auto& panel : panels) {
        QRect shown;
        // Queued before the panel runs, because run() does not return while the panel is up; the
        // timer fires inside the panel's own event loop. The frame is read before close(), which
        // lets run() return.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* up = QApplication::activeModalWidget()) {
                shown = up->frameGeometry();
                up->close();
            }
        });
        panel.run();
        EXPECT_TRUE(hangsFromTop(shown)) << panel.what << " at " << shown.x() << ", " << shown.y();
    }

    // An alert sheet returns at once, up.
    AlertRequest alert;
    alert.sheetWindow = &window;
    MessageBoxAlertPresenter().present(alert);
    // The box is a child of the window, and this pointer takes over deleting it. Declared after
    // the window, it goes first, and a deleted child leaves its parent's list, so it is not
    // deleted twice.
    const std::unique_ptr<QMessageBox> sheet(window.findChild<QMessageBox*>());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(hangsFromTop(sheet->frameGeometry()));
}
