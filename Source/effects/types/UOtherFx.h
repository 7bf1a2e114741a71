#pragma once
// Effect types that are neither colour, blur, stylize, halftone, distortion nor
// combined looks.

#include "effects/stack/UFxGeneric.h"

#include <QPointer>

class IKImageView;
class QCheckBox;

// Shows the bitmap's histogram in its panel and leaves the pixels as they are.
// The check boxes "red", "green", "blue" and "brt" choose the curves drawn.
class TFxHistogram : public TFxGeneric {
    Q_OBJECT

public:
    // The side of the histogram picture and of its view.
    static constexpr SInt32 kSide = 220;

    // No parameters; the image view shows the no-data image until the first run.
    void setDefaultValues() override;
    void applyFxToContext(CGContext* context) override;

    QPointer<IKImageView> theImageView;
    QPointer<QCheckBox> red, green, blue, brt;

protected:
    void viewDidLoad() override;
};
