/*
 * Checks how an alert request turns into a QMessageBox, using the sheet form because it does not
 * block the test. Each test fills in a request, has it shown on its own window and then inspects
 * the box found among the window's children. The window must outlive the checks, since the box
 * belongs to it.
 */
#include "platform/appkit/AlertPresenter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Shows a request as a sheet (which returns at once) and hands back its box.
QMessageBox* showSheet(QWidget& window, AlertRequest request)
{
    // The request came by value, so the caller's copy keeps its own sheetWindow.
    request.sheetWindow = &window;
    MessageBoxAlertPresenter presenter;
    EXPECT_EQ(presenter.present(request), 1);
    return window.findChild<QMessageBox*>();
}

QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (const auto* button : box.buttons())
        texts.append(button->text());
    // Sorted, so the expected lists do not depend on the order in which the box hands out its
    // buttons.
    texts.sort();
    return texts;
}

} // namespace

TEST(MessageBoxAlertPresenter, ShowsHeadlineAndMessageAsPlainText)
{
    QWidget window;
    AlertRequest request;
    // Qt's automatic text format would take these tags as markup, so a file name holding them
    // would be shown altered.
    request.headline = QStringLiteral("<b>file.jpg</b>");
    request.message = QStringLiteral("<i>could not</i> be read");
    QMessageBox* box = showSheet(window, request);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    for (const auto* label : box->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
    // The request named no buttons, and a single OK stands in for them.
    EXPECT_EQ(buttonTexts(*box), QStringList{"OK"});
}

TEST(MessageBoxAlertPresenter, AnEmptyButtonTextLeavesThatButtonOut)
{
    QWidget window;
    AlertRequest request;
    request.buttons = {QStringLiteral("Yes"), QString(), QStringLiteral("Maybe")};
    QMessageBox* box = showSheet(window, request);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(buttonTexts(*box), (QStringList{"Maybe", "Yes"}));
}
