#pragma once

#include "framework/navigator.h"
#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace vg {
class Code128View;
class Lucky16Btn;
class Route;
namespace info {
class ProgressSpinner;
}
} // namespace vg

namespace vg::lucky16 {

// A past ticket as its preview shows and re-prints it: the ticket map {"period_no",
// "ticket_id", "ticket_time", "betData"} and its bets {"game_id", "amount"} in the answer's
// order.
struct PreviewTicket {
    QJsonObject ticket;
    QList<JsonMap> bets;
};

// The ticket read from a ticket-detail answer; none without "data", without "bets" or with an
// empty or malformed bet list.
std::optional<PreviewTicket> previewTicketFrom(const QJsonValue& answer);

// A past ticket laid out like the printed one, with its barcode and "Print". A tap outside it
// and Backspace close it; Enter re-prints only while the board holds bets.
class TicketPreview : public Page {
    Q_OBJECT
public:
    TicketPreview(QJsonObject ticket, QList<JsonMap> bets, QWidget* parent = nullptr);

    const QJsonObject& ticket() const { return m_ticket; }
    const QList<JsonMap>& bets() const { return m_bets; }

    // The value shown beside a row's label ("Ticket Time"), or an empty text.
    QString rowValue(const QString& label) const;
    // The bet rows, each with the icon asset and the amount text of its one or two cells.
    QList<QStringList> betRowTexts() const;
    QAbstractButton* closeButton() const { return m_close; }
    Lucky16Btn* printButton() const { return m_print; }
    bool spinnerShown() const;
    Code128View* barcode() const { return m_barcode; }

    // The hand-over of this ticket as a re-print; the dialog stays open.
    void reprint();
    void close();

    bool onKey(QKeyEvent* event) override;
    void onFirstFrame() override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* buildRow(const QString& label, const QString& value);
    QWidget* betHeading();
    QWidget* buildCardItem(const QString& iconPath, const QString& amount);
    void refresh();
    QRect panelRect() const;

    QJsonObject m_ticket;
    QList<JsonMap> m_bets;
    QWidget* m_panel;
    QAbstractButton* m_close;
    QLabel* m_terminal = nullptr;
    Lucky16Btn* m_print = nullptr;
    info::ProgressSpinner* m_spinner = nullptr;
    Code128View* m_barcode = nullptr;
    QList<QPair<QString, QLabel*>> m_rows;
    QList<QStringList> m_betRows;
};

// Opens the preview over `over`'s navigator; a tap outside it closes it.
Route* openTicketPreview(QWidget* over, QJsonObject ticket, QList<JsonMap> bets);

} // namespace vg::lucky16
