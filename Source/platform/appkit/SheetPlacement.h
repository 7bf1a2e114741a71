#pragma once
// Where a sheet or panel shows on its window: hanging from the top of the
// window's content, centred across it, as a sheet does. Centred on the window,
// where a dialog goes by default, a panel would cover the middle of the view,
// and with it all of a picture smaller than the panel.

#include <QPoint>
#include <QSize>

class QWidget;

// The top left corner, on the screen, of a sheet of that size on window (or
// on the window holding it): under its menu bar, centred across it, and on
// the window's screen as far as the sheet fits there.
QPoint sheetPosition(QSize sheet, const QWidget& window);

// Moves dialog there each time it is shown, at the size it has then; nothing
// without a window.
void hangAsSheet(QWidget& dialog, const QWidget* window);
