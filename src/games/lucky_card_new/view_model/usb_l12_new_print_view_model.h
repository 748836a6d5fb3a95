#pragma once

#include "framework/observable.h"
#include "games/lucky_card_new/model/lucky_new_models.h"

#include <QList>

#include <optional>

namespace vg {

// Lucky Card New's USB receipt printer: the printers of its latest scan and its own choice
// for the run, independent of Lucky 12's. Nothing is scanned when it is made.
class UsbL12NewPrintViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    lucky_new::PrinterType printerType() const { return lucky_new::PrinterType::Usb; }
    const QList<lucky_new::BluetoothPrinter>& devices() const { return m_devices; }
    // Once chosen, kept for the rest of the run.
    const std::optional<lucky_new::BluetoothPrinter>& selectedPrinter() const { return m_selectedPrinter; }

private:
    QList<lucky_new::BluetoothPrinter> m_devices;
    std::optional<lucky_new::BluetoothPrinter> m_selectedPrinter;
};

} // namespace vg
