#pragma once
// A picture turned about its centre, each pixel taken from the nearest one of
// the source: several times faster than the smooth turn a context draws, for
// the steps of a turn still being made, which the smooth one follows.

#include <QImage>

// Draws source into target turned by radians about both centres, y up as the
// contexts draw (a positive angle turns counter-clockwise), at the same scale;
// target pixels the turned source leaves uncovered become transparent. False,
// with nothing drawn, unless both hold the working format (Format_ARGB32_Premultiplied).
bool drawTurnedNearest(QImage& target, const QImage& source, double radians);
