#pragma once
// Every effect panel is built from its type's row in the registry
// (FxRegistry.h) instead of a form of its own: the title with the stack
// buttons ("moveFxUp", "moveFxDown", "resetFX", "removeFX"), labelled sliders
// "slider1"… on the 0-100 scale with labels "sName1"…, colour wells
// "color1Well"…, and the few controls of a type's own. Effect types find the
// controls by those names.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QVBoxLayout;

struct FxPanelRow {
    // The interface-file name the effect type answers from myNibName.
    QString nibName{};
    // The type's readable name.
    QString title{};
    // One slider per label, at most six.
    QStringList sliderLabels{};
    int colourWells = 0;
    // Adds the type's own controls below the sliders and wells; null for none.
    void (*addControls)(QVBoxLayout* panel) = nullptr;
};

// The row for an interface-file name, or null when no effect panel has it.
const FxPanelRow* fxPanelRow(const QString& nibName);
// A new panel from the row; null when no type has such a row.
std::unique_ptr<QWidget> buildFxPanel(const QString& nibName);
