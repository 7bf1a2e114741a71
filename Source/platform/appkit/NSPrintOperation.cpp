/*
 * Prints a widget as one centred picture on one page. The operation sets up a printer, lets the
 * installed panel adjust it, and then reads the page size and maps the widget's grabbed pixmap
 * onto it. The panel sits in a single process-wide slot, which starts with the dialog version and
 * can be swapped. Failure or cancelling at any step before drawing ends the run with false.
 */
#include "platform/appkit/NSPrintOperation.h"

#include "platform/appkit/SheetPlacement.h"

#include <QEventLoop>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

namespace {

std::unique_ptr<PrintPanel>& slot()
{
    static std::unique_ptr<PrintPanel> panel = std::make_unique<DialogPrintPanel>();
    return panel;
}

} // namespace

PrintPanel& PrintPanel::current() { return *slot(); }

std::unique_ptr<PrintPanel> PrintPanel::install(std::unique_ptr<PrintPanel> panel)
{
    auto old = std::move(slot());
    // The slot must not be left null, as current() dereferences it unchecked.
    slot() = std::move(panel);
    return old;
}

bool DialogPrintPanel::runPrintPanel(QPrinter& printer, QWidget* window)
{
    QPrintDialog dialog(&printer, window);
    dialog.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    hangAsSheet(dialog, window);
    QEventLoop loop;
    bool accepted = false;
    QObject::connect(&dialog, &QDialog::finished, &loop, [&](int result) {
        accepted = result == QDialog::Accepted;
        loop.quit();
    });
    // open() returns at once, so the nested loop keeps this frame alive; the finished handler
    // writes to its locals by reference.
    dialog.open();
    loop.exec();
    return accepted;
}

NSPrintOperation::NSPrintOperation(QWidget& view, const NSPrintInfo& info) : view_(view), info_(info) {}

double NSPrintOperation::scaleToFit(QSizeF view, QSizeF page, const NSPrintInfo& info)
{
    if (info.horizontalPagination != NSFitPagination || info.verticalPagination != NSFitPagination || view.isEmpty()
        || page.isEmpty())
        return 1.0;
    // A view of 1000 × 500 on a page of 500 × 700 gives min(1, 0.5, 1.4) = 0.5.
    return std::min({1.0, page.width() / view.width(), page.height() / view.height()});
}

bool NSPrintOperation::runOperationModalForWindow(QWidget* window, const std::function<void(bool)>& didRun)
{
    const bool printed = print(window);
    if (didRun)
        didRun(printed);
    return printed;
}

bool NSPrintOperation::print(QWidget* window)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the panel runs, so the dialog starts from it; the page is measured after the
    // panel, since the user may change the paper there.
    printer.setPageOrientation(info_.orientation == NSLandscapeOrientation ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    if (showsPrintPanel_ && !PrintPanel::current().runPrintPanel(printer, window))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSizeF page = printer.pageLayout().paintRect(QPageLayout::Point).size();
    const QSizeF view = view_.size();
    const double scale = scaleToFit(view, page, info_);
    const double devicePerPoint = printer.resolution() / 72.0;
    const QSizeF drawn = view * scale;
    // The view paints once at its own size, a point to a pixel, and the page
    // takes that picture whole: painting it straight into the printer would
    // make Qt go through a bitmap at the printer's resolution.
    const QPixmap picture = view_.grab();
    // From here on coordinates are points: at 600 dots per inch one point is 600 / 72 ≈ 8.33
    // device units.
    painter.scale(devicePerPoint, devicePerPoint);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // For that 1000 × 500 view, drawn at 500 × 250, the offset is (0, 225). The source is the
    // pixmap's own pixel rectangle, so a grab with more pixels than points still lands whole.
    painter.drawPixmap(QRectF(QPointF((page.width() - drawn.width()) / 2, (page.height() - drawn.height()) / 2), drawn),
                       picture, QRectF(picture.rect()));
    return painter.end();
}
