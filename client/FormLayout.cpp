/*
 * Layout helpers the forms share: handing the window font down to children, centring, tight
 * columns, button bars and status bars split into fixed and stretching panels.
 */
#include "client/FormLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include "client/QtText.h"

void UseFormFont(QWidget& window)
{
    QFont tahoma("Tahoma");
    // A pixel size rather than a point size keeps the text the same height whatever the screen's
    // DPI.
    tahoma.setPixelSize(11);
    window.setFont(tahoma);
}

void PassOnWindowFont(QWidget& window)
{
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Controls given a font of their own keep it, and all others take the window's.
        if (!control->testAttribute(Qt::WA_SetFont))
            control->setFont(window.font());
    }
}

void CentreOnScreen(QWidget& window)
{
    if (const QScreen* display = window.screen())
        window.move(display->availableGeometry().center() - window.rect().center());
}

QVBoxLayout* NewTightColumn(QWidget* widget)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QHBoxLayout* NewButtonBar(QWidget* panel)
{
    // 41 pixels is one 35-pixel button plus the 3-pixel margins above and below.
    panel->setFixedHeight(41);
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(3, 3, 3, 3);
    return bar;
}

QPushButton* AddButton(QBoxLayout* box, const char* caption, int width)
{
    auto* button = new QPushButton(caption);
    button->setFixedSize(width, 35);
    box->addWidget(button);
    return button;
}

void AddStatusPanels(QStatusBar* bar, std::span<QLabel*> panels, std::span<const int> widths)
{
    bar->setSizeGripEnabled(false);
    // widths needs one entry for each panel.
    const size_t last = panels.size() - 1;
    for (size_t i = 0; i < panels.size(); ++i) {
        QLabel* panel = panels[i] = new QLabel(bar);
        // Their texts come from records and replies: markup in them is text like any other.
        panel->setTextFormat(Qt::PlainText);
        // Every panel but the last is centred, and the last is left-aligned.
        panel->setAlignment(i < last ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // A width of 0 or less lets the panel ignore its text's size and, with stretch 1, share
        // the room left over.
        if (widths[i] > 0)
            panel->setFixedWidth(widths[i]);
        else
            panel->setSizePolicy(QSizePolicy::Ignored, panel->sizePolicy().verticalPolicy());
        bar->addWidget(panel, widths[i] > 0 ? 0 : 1);
    }
}

void SetPanelText(QLabel& panel, const UnicodeString& text)
{
    panel.setText(ShownText(text));
}
