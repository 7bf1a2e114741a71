#pragma once
// A colour well: a button that shows a colour and, when clicked, lets the user
// choose another in the colour dialog. Its action (colorChosen) follows every
// choice; setColor only shows a colour. Interface files name it by its class.

#include "platform/appkit/NSColor.h"

#include <QPushButton>

class NSColorWell : public QPushButton {
    Q_OBJECT

public:
    explicit NSColorWell(QWidget* parent = nullptr);

    // Nil until a colour is set.
    NSColorRef color() const { return color_; }
    // A nil colour changes nothing.
    void setColor(const NSColorRef& color);
    // The user's choice: shows the colour and sends the action.
    void chooseColor(const NSColorRef& color);

signals:
    void colorChosen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void runColorDialog();
    NSColorRef color_;
};
