#pragma once
// Every effect panel is built from its row in one table instead of a form of
// its own: the title with the stack buttons ("moveFxUp", "moveFxDown",
// "resetFX", "removeFX"), labelled sliders "slider1"… on the 0-100 scale with
// labels "sName1"…, colour wells "color1Well"…, and the few controls of a
// type's own. Effect types find the controls by those names.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <memory>

class QVBoxLayout;

struct FxPanelRow {
    // The interface-file name the effect type answers from myNibName.
    QString nibName;
    QString title;
    // One slider per label, at most six.
    QStringList sliderLabels;
    int colourWells = 0;
    // Adds the type's own controls below the sliders and wells; null for none.
    void (*addControls)(QVBoxLayout* panel) = nullptr;
};

// Slider labels from plain words, for the families' rows.
QStringList fxSliderLabels(std::initializer_list<const char*> words);

// Each family of effect types lists its panels' rows in its own unit.
const QList<FxPanelRow>& fxOtherPanelRows();
const QList<FxPanelRow>& fxColorPanelRows();
const QList<FxPanelRow>& fxBlurSharpenPanelRows();
const QList<FxPanelRow>& fxDistortPanelRows();
const QList<FxPanelRow>& fxHalftonePanelRows();
const QList<FxPanelRow>& fxColorSpecialPanelRows();
const QList<FxPanelRow>& fxStylizePanelRows();

// The row for an interface-file name, or null when no effect panel has it.
const FxPanelRow* fxPanelRow(const QString& nibName);
// A new panel from the row; null when the table has no such row.
std::unique_ptr<QWidget> buildFxPanel(const QString& nibName);
