#pragma once
// A view's fade: animates its "alphaValue" property over a quarter second. A
// fade that runs to its end calls the handler; one stopped or replaced by
// another reports nothing, so a view switched back half-way does not act on
// the fade it abandoned.

#include <QPropertyAnimation>

#include <functional>

class QWidget;

class NSViewAlphaFade {
public:
    NSViewAlphaFade(QWidget* view, std::function<void()> didFinish);
    ~NSViewAlphaFade();
    NSViewAlphaFade(const NSViewAlphaFade&) = delete;
    NSViewAlphaFade& operator=(const NSViewAlphaFade&) = delete;

    void fade(double from, double to);

private:
    QPropertyAnimation animation_;
};
