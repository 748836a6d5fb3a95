/*
 * Builds a white panel of printer rows and reports a ticked box's printer through a signal. The
 * panel neither closes itself nor remembers a choice; whoever listens to the signal acts on it.
 */
#include "games/common/ticket/available_printers_dialog.h"

#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vg {

AvailablePrintersDialog::AvailablePrintersDialog(const QStringList& printers, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("availablePrintersDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 10, 15, 10);
    layout->setSpacing(0);

    auto heading = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setFont(uiFont(QString(), 20, 600));
        label->setStyleSheet(QStringLiteral("color: black;"));
        return label;
    };
    layout->addWidget(heading(QStringLiteral("Available printers")));
    layout->addWidget(heading(QStringLiteral("Select 1 of them to continue")));
    layout->addSpacing(15);

    for (const QString& name : printers) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(name, this);
        label->setTextFormat(Qt::PlainText); // a queue's name is not ours: never markup
        label->setObjectName(QStringLiteral("printerName"));
        label->setStyleSheet(QStringLiteral("color: black;"));
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("printerBox"));
        // The box carries its printer's name as a property, so a box found by object name can be
        // matched to its printer.
        box->setProperty("printer", name);
        row->addWidget(label, 1);
        row->addWidget(box, 0, Qt::AlignRight);
        layout->addLayout(row);
        // The boxes form no exclusive group: ticking a second one emits again with its own name,
        // while unticking emits nothing.
        connect(box, &QCheckBox::toggled, this, [this, name](bool ticked) {
            if (ticked)
                emit printerTicked(name);
        });
    }

    // A third of the screen, rounded down and at least 1: a width of 1000 gives 333.
    const int width = std::max(1, int(screenWidth / 3));
    setFixedWidth(width);
    // A layout without height-for-width items answers -1, and the size hint then supplies the
    // height.
    resize(width, layout->heightForWidth(width) > 0 ? layout->heightForWidth(width) : sizeHint().height());
}

void AvailablePrintersDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), 4, 4);
}

} // namespace vg
