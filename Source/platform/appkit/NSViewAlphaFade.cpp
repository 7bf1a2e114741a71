/*
 * Runs fades on one reusable animation, bound to the view at construction.
 */
#include "platform/appkit/NSViewAlphaFade.h"

#include <QWidget>

NSViewAlphaFade::NSViewAlphaFade(QWidget* view, std::function<void()> didFinish) : animation_(view, "alphaValue")
{
    animation_.setDuration(250);
    QObject::connect(&animation_, &QPropertyAnimation::finished, view, std::move(didFinish));
}

NSViewAlphaFade::~NSViewAlphaFade() { animation_.stop(); }

void NSViewAlphaFade::fade(double from, double to)
{
    // start() does nothing on a running animation, so one under way must be stopped first.
    animation_.stop();
    animation_.setStartValue(from);
    animation_.setEndValue(to);
    animation_.start();
}
