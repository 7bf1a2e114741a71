#include "effects/stack/FxPanelBuilder.h"

#include "effects/stack/FxRegistry.h"
#include "platform/appkit/NSColorWell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMaxSliders = 6;
constexpr int kMaxWells = 6;
constexpr int kPanelWidth = 260;

template <class T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QToolButton* stackButton(const char* name, const QString& symbol, const QString& tip)
{
    auto* button = named(new QToolButton, QString::fromLatin1(name));
    button->setText(symbol);
    button->setToolTip(tip);
    return button;
}

QHBoxLayout* titleRow(const QString& title)
{
    auto* row = new QHBoxLayout;
    auto* label = named(new QLabel(title), QStringLiteral("fxName"));
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    row->addStretch();
    row->addWidget(stackButton("moveFxUp", QStringLiteral("▲"), QStringLiteral("Move up")));
    row->addWidget(stackButton("moveFxDown", QStringLiteral("▼"), QStringLiteral("Move down")));
    row->addWidget(stackButton("resetFX", QStringLiteral("↺"), QStringLiteral("Reset")));
    row->addWidget(stackButton("removeFX", QStringLiteral("✕"), QStringLiteral("Remove")));
    return row;
}

QGridLayout* sliderRows(const QStringList& labels)
{
    auto* grid = new QGridLayout;
    const int count = std::min(int(labels.size()), kMaxSliders);
    for (int i = 0; i < count; ++i) {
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
    for (int i = 1; i <= std::min(wells, kMaxWells); ++i)
        row->addWidget(named(new NSColorWell, QStringLiteral("color%1Well").arg(i)));
    row->addStretch();
    return row;
}

} // namespace

const FxPanelRow* fxPanelRow(const QString& nibName)
{
    const FxTypeRow* row = fxRegistry().byNibName(nibName);
    return row ? &row->panel : nullptr;
}

std::unique_ptr<QWidget> buildFxPanel(const QString& nibName)
{
    const FxPanelRow* row = nibName.isEmpty() ? nullptr : fxPanelRow(nibName);
    if (!row)
        return nullptr;
    auto panel = std::make_unique<QWidget>();
    panel->setObjectName(row->nibName);
    panel->setMinimumWidth(kPanelWidth);
    auto* layout = new QVBoxLayout(panel.get());
    layout->addLayout(titleRow(row->title));
    if (!row->sliderLabels.isEmpty())
        layout->addLayout(sliderRows(row->sliderLabels));
    if (row->colourWells > 0)
        layout->addLayout(wellRow(row->colourWells));
    if (row->addControls)
        row->addControls(layout);
    return panel;
}
