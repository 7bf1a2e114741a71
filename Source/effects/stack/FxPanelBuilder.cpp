#include "effects/stack/FxPanelBuilder.h"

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

const QList<FxPanelRow>& table()
{
    static const QList<FxPanelRow> rows = [] {
        QList<FxPanelRow> all;
        for (const QList<FxPanelRow>& family : {fxOtherPanelRows(), fxColorPanelRows(), fxBlurSharpenPanelRows(),
                                                fxDistortPanelRows(), fxHalftonePanelRows(), fxColorSpecialPanelRows(),
                                                fxStylizePanelRows()})
            all += family;
        return all;
    }();
    return rows;
}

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

QStringList fxSliderLabels(std::initializer_list<const char*> words)
{
    QStringList labels;
    for (const char* word : words)
        labels << QString::fromLatin1(word);
    return labels;
}

const FxPanelRow* fxPanelRow(const QString& nibName)
{
    const QList<FxPanelRow>& rows = table();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const FxPanelRow& r) { return r.nibName == nibName; });
    return row == rows.end() ? nullptr : &*row;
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
