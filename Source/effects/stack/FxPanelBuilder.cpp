/*
 * Builds effect panels from registry rows. buildFxPanel finds the row by its interface-file name
 * and passes it with the shared chrome to buildPanel, which stacks the title, sliders, wells and
 * the type's own controls from top to bottom. The row helpers return layouts without a parent;
 * their widgets join the panel when buildPanel adds those layouts to its own.
 */
#include "effects/stack/FxPanelBuilder.h"

#include "effects/stack/FxRegistry.h"
#include "effects/stack/TFxBackground.h"
#include "platform/appkit/NSColorWell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPanelWidth = 260;

// Returns its argument with its own type, so a widget can be created, named and kept in one
// expression.
template <class T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QHBoxLayout* titleRow(const QString& title, const PanelChrome& chrome)
{
    auto* row = new QHBoxLayout;
    auto* label = named(new QLabel(title), chrome.titleName);
    // QLabel guesses the format by default and could take a title with tags for rich text.
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    // The stretch takes up the spare width, which keeps the title left and the buttons right.
    row->addStretch();
    for (const PanelChrome::Button& b : chrome.buttons) {
        auto* button = named(new QToolButton, b.name);
        button->setText(b.symbol);
        button->setToolTip(b.tip);
        row->addWidget(button);
    }
    return row;
}

QGridLayout* sliderRows(const QStringList& labels, int maxSliders)
{
    auto* grid = new QGridLayout;
    // Labels past the limit get no slider: eight labels with a limit of 6 make six rows.
    const int count = std::min(int(labels.size()), maxSliders);
    for (int i = 0; i < count; ++i) {
        // Names count from 1 and grid rows from 0, so row 0 holds "sName1" and "slider1".
        auto* label = named(new QLabel(labels.at(i)), QStringLiteral("sName%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        auto* slider = named(new QSlider(Qt::Horizontal), QStringLiteral("slider%1").arg(i + 1));
        slider->setRange(0, 100);
        grid->addWidget(label, i, 0);
        grid->addWidget(slider, i, 1);
    }
    return grid;
}

QHBoxLayout* wellRow(int wells)
{
    auto* row = new QHBoxLayout;
    for (int i = 1; i <= wells; ++i)
        row->addWidget(named(new NSColorWell, QStringLiteral("color%1Well").arg(i)));
    row->addStretch();
    return row;
}

} // namespace

const PanelChrome& fxPanelChrome()
{
    // The two numbers are maxSliders and then maxWells. The function at the end makes a new root
    // for each panel, since every panel owns its own.
    static const PanelChrome chrome{QStringLiteral("fxName"),
                                    {{QStringLiteral("moveFxUp"), QStringLiteral("▲"), QStringLiteral("Move up")},
                                     {QStringLiteral("moveFxDown"), QStringLiteral("▼"), QStringLiteral("Move down")},
                                     {QStringLiteral("resetFX"), QStringLiteral("↺"), QStringLiteral("Reset")},
                                     {QStringLiteral("removeFX"), QStringLiteral("✕"), QStringLiteral("Remove")}},
                                    6,
                                    6,
                                    [] { return std::unique_ptr<QWidget>(std::make_unique<TFxBackground>()); }};
    return chrome;
}

std::unique_ptr<QWidget> buildPanel(const FxPanelRow& row, const PanelChrome& chrome)
{
    std::unique_ptr<QWidget> panel = chrome.makeRoot ? chrome.makeRoot() : std::make_unique<QWidget>();
    panel->setObjectName(row.nibName);
    panel->setMinimumWidth(kPanelWidth);
    // Given the panel as parent, the layout is owned by it, and so are the widgets added below;
    // deleting the panel frees them all.
    auto* layout = new QVBoxLayout(panel.get());
    layout->addLayout(titleRow(row.title, chrome));
    if (!row.sliderLabels.isEmpty())
        layout->addLayout(sliderRows(row.sliderLabels, chrome.maxSliders));
    // A count of zero or less adds no row, so no empty strip is left in the panel.
    if (const int wells = std::min(row.colourWells, chrome.maxWells); wells > 0)
        layout->addLayout(wellRow(wells));
    // Called last, when the layout already belongs to the panel and the common rows stand above.
    if (row.addControls)
        row.addControls(layout);
    return panel;
}

const FxPanelRow* fxPanelRow(const QString& nibName)
{
    const FxTypeRow* row = fxRegistry().byNibName(nibName);
    // Points into the row the registry found, so the caller must not delete it.
    return row ? &row->panel : nullptr;
}

std::unique_ptr<QWidget> buildFxPanel(const QString& nibName)
{
    // An empty name is turned away before the lookup, so it cannot match a row whose nibName was
    // left empty.
    const FxPanelRow* row = nibName.isEmpty() ? nullptr : fxPanelRow(nibName);
    return row ? buildPanel(*row, fxPanelChrome()) : nullptr;
}
