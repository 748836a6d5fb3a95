#pragma once

#include <QStringList>
#include <QWidget>

namespace vg {

// "Available printers": one row per printer, its name and an unticked box. Ticking a box
// chooses that printer; there is no other way out.
class AvailablePrintersDialog : public QWidget {
    Q_OBJECT
public:
    explicit AvailablePrintersDialog(const QStringList& printers, QWidget* parent = nullptr);

signals:
    void printerTicked(const QString& printer);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace vg
