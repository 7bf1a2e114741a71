#pragma once
// Printing a view. The print information chooses the page's orientation and
// whether the view is scaled down to fit the page; the operation shows the
// print panel (window-modal on the document window, through the PrintPanel
// seam) and then prints the view's own painting, made at the view's size (a
// point to a pixel), into the printable area of one page, centred. The view's
// size is taken in points.

#include <QSize>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

enum NSPrintingOrientation { NSPortraitOrientation, NSLandscapeOrientation };
enum NSPrintingPaginationMode { NSAutoPagination, NSFitPagination };

struct NSPrintInfo {
    NSPrintingOrientation orientation = NSPortraitOrientation;
    // Fit in both directions scales the view down, never up, to the page.
    NSPrintingPaginationMode horizontalPagination = NSAutoPagination;
    NSPrintingPaginationMode verticalPagination = NSAutoPagination;
};

// The seam for the print panel; tests install one that answers from a script.
class PrintPanel {
public:
    virtual ~PrintPanel() = default;
    // Lets the user choose a printer (or a PDF file) for the printer set up
    // from the print information; false when cancelled.
    virtual bool runPrintPanel(QPrinter& printer, QWidget* window) = 0;

    static PrintPanel& current();
    // Replaces the panel; returns the one replaced.
    static std::unique_ptr<PrintPanel> install(std::unique_ptr<PrintPanel> panel);
};

// QPrintDialog, window-modal on the window, waited for in a nested loop.
class DialogPrintPanel : public PrintPanel {
public:
    bool runPrintPanel(QPrinter& printer, QWidget* window) override;
};

class NSPrintOperation {
public:
    // The view is not owned and must live while the operation runs.
    NSPrintOperation(QWidget& view, const NSPrintInfo& info);

    // False prints on the default printer without asking.
    void setShowsPrintPanel(bool shows) { showsPrintPanel_ = shows; }
    // Runs the operation; didRun gets whether a page was printed, also when
    // the user cancelled or printing failed. Returns the same.
    bool runOperationModalForWindow(QWidget* window, const std::function<void(bool success)>& didRun);

    // The scale from the view's points to the page's points: 1, or smaller to
    // fit the page when fitting is asked in both directions.
    static double scaleToFit(QSizeF view, QSizeF page, const NSPrintInfo& info);

private:
    bool print(QWidget* window);

    QWidget& view_;
    NSPrintInfo info_;
    bool showsPrintPanel_ = true;
};
