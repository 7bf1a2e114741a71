#include "platform/appkit/SheetPlacement.h"

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// at, moved so that a length from it ends by high and starts at low or after:
// what does not fit is cut at the end.
int fitted(int at, int length, int low, int high) { return std::max(low, std::min(at, high - length)); }

class SheetHanger : public QObject {
public:
    SheetHanger(QWidget& dialog, const QWidget& window) : QObject(&dialog), window_(&window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Shown, sized and not yet on screen.
        if (event->type() == QEvent::Show && window_) {
            auto* dialog = static_cast<QWidget*>(watched);
            dialog->move(sheetPosition(dialog->frameGeometry().size(), *window_));
        }
        return false;
    }

private:
    QPointer<const QWidget> window_;
};

} // namespace

QPoint sheetPosition(QSize sheet, const QWidget& window)
{
    const QWidget& top = *window.window();
    const auto* main = qobject_cast<const QMainWindow*>(&top);
    const QWidget& content = main && main->centralWidget() ? *main->centralWidget() : top;
    QPoint at(top.mapToGlobal(QPoint(0, 0)).x() + (top.width() - sheet.width()) / 2,
              content.mapToGlobal(QPoint(0, 0)).y());
    if (const QScreen* screen = top.screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(fitted(at.x(), sheet.width(), area.left(), area.right() + 1));
        at.setY(fitted(at.y(), sheet.height(), area.top(), area.bottom() + 1));
    }
    return at;
}

void hangAsSheet(QWidget& dialog, const QWidget* window)
{
    if (window)
        dialog.installEventFilter(new SheetHanger(dialog, *window));
}
