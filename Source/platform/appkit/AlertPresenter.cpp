/*
 * Shows alerts through Qt message boxes behind one replaceable presenter. current() and install()
 * share the pointer in slot(), and present() builds a box with configure(), then either opens it
 * as a sheet and returns at once or blocks until the user answers. The item numbers it returns
 * rest on the order of the list that configure() hands back.
 */
#include "platform/appkit/AlertPresenter.h"

#include "platform/appkit/SheetPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

std::unique_ptr<AlertPresenter>& slot()
{
    // Created on first use, so alerts have a presenter before any install().
    static std::unique_ptr<AlertPresenter> presenter = std::make_unique<MessageBoxAlertPresenter>();
    return presenter;
}

QMessageBox::Icon iconFor(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Stop: return QMessageBox::Critical;
    case AlertStyle::Caution: return QMessageBox::Warning;
    case AlertStyle::Note:
    case AlertStyle::Informational: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

AlertPresenter& AlertPresenter::current() { return *slot(); }

std::unique_ptr<AlertPresenter> AlertPresenter::install(std::unique_ptr<AlertPresenter> presenter)
{
    auto old = std::move(slot());
    // The new presenter must not be null, because current() dereferences the slot.
    slot() = std::move(presenter);
    return old;
}

namespace {

// The buttons by item number less one; absent buttons are null.
QList<QAbstractButton*> configure(QMessageBox& box, const AlertRequest& request)
{
    box.setIcon(iconFor(request.style));
    box.setTextFormat(Qt::PlainText);
    box.setText(request.headline);
    box.setInformativeText(request.message);
    // The box applies its text format to the headline only.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    QStringList buttons = request.buttons.mid(0, 3);
    if (buttons.isEmpty())
        buttons.append(QString());
    // The first text is never left empty, so added.first() below is a real button.
    if (buttons.first().isEmpty())
        buttons.first() = QStringLiteral("OK");
    const QMessageBox::ButtonRole roles[] = {QMessageBox::AcceptRole, QMessageBox::RejectRole,
                                             QMessageBox::DestructiveRole};
    QList<QAbstractButton*> added;
    // Null placeholders keep the numbering: with the texts "Save", "" and "Discard" the third
    // button stays at index 2 and counts as item 3.
    for (int i = 0; i < buttons.size(); ++i)
        // A button text's "&" is meant literally, not as a shortcut marker.
        added.append(buttons[i].isEmpty()
                         ? nullptr
                         : box.addButton(QString(buttons[i]).replace(u'&', QStringLiteral("&&")), roles[i]));
    box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
    return added;
}

} // namespace

int MessageBoxAlertPresenter::present(const AlertRequest& request)
{
    // Undoes the latest override cursor, such as a wait cursor, before the alert shows.
    QApplication::restoreOverrideCursor();
    if (request.sheetWindow) {
        // Owned by its window until the user dismisses it.
        auto* sheet = new QMessageBox(request.sheetWindow);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        configure(*sheet, request);
        sheet->setWindowModality(Qt::WindowModal);
        hangAsSheet(*sheet, request.sheetWindow);
        sheet->open();
        // The user has not answered yet, so this 1 does not tell which button they will choose.
        return 1;
    }
    QMessageBox box;
    const auto added = configure(box, request);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // indexOf gives −1 for a button that is not in the list, which becomes 0 and falls through to
    // the closing case.
    const int hit = box.clickedButton() ? static_cast<int>(added.indexOf(box.clickedButton())) + 1 : 0;
    if (hit > 0)
        return hit;
    return added.size() > 1 && added[1] ? 2 : 1; // closed with Escape: the cancel button when there is one
}
