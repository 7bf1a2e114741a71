#pragma once
// Every effect, blend and frame panel is built from its type's row in its
// registry (FxRegistry.h, OverlayRegistry.h) instead of a form of its own: a
// title with the family's buttons, labelled sliders "slider1"… on the 0-100
// scale with labels "sName1"…, colour wells "color1Well"…, and the few controls
// of a type's own. Objects find the controls by those names.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QVBoxLayout;

struct FxPanelRow {
    // The interface-file name the type answers from myNibName.
    QString nibName{};
    // The type's readable name.
    QString title{};
    // One slider per label, at most as many as the family's objects hold.
    QStringList sliderLabels{};
    int colourWells = 0;
    // Adds the type's own controls below the sliders and wells; null for none.
    void (*addControls)(QVBoxLayout* panel) = nullptr;
};

// What every panel of a family carries around its row: the title's object
// name, the buttons beside the title, and how many sliders and wells its objects hold.
struct PanelChrome {
    struct Button {
        QString name, symbol, tip;
    };
    QString titleName;
    QList<Button> buttons;
    int maxSliders = 0;
    int maxWells = 0;
    // The panel's root view; a plain widget when null.
    std::unique_ptr<QWidget> (*makeRoot)() = nullptr;
};

// The effects': "fxName", the stack buttons "moveFxUp", "moveFxDown",
// "resetFX" and "removeFX", six sliders and six wells, on a TFxBackground.
const PanelChrome& fxPanelChrome();

// A new panel from the row, named after its interface file.
std::unique_ptr<QWidget> buildPanel(const FxPanelRow& row, const PanelChrome& chrome);

// The effect row for an interface-file name, or null when no effect panel has it.
const FxPanelRow* fxPanelRow(const QString& nibName);
// A new effect panel from its row; null when no effect type has such a row.
std::unique_ptr<QWidget> buildFxPanel(const QString& nibName);
