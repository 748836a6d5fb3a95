#pragma once

#include "common/lucky16_window.h"
#include "shell/model/points.h"

#include <QJsonObject>
#include <QList>
#include <QPair>

namespace vg::test {

// The Lucky 16 window with the receipt printer "POS-58" chosen, terminal "TERM-0016", 1000
// points and 100 s left in the betting phase.
struct Lucky16Stage : Lucky16Window {
    explicit Lucky16Stage(QString apiUrl = QStringLiteral("http://127.0.0.1:1"), bool choosePrinter = true)
        : Lucky16Window(std::move(apiUrl)) {
        if (choosePrinter)
            appInstance<UsbL16PrintViewModel>().selectPrinter(QStringLiteral("POS-58"));
        profile().setUserName(QStringLiteral("TERM-0016"));
        profile().setBalance(Points::integer(1000));
        controller().setData(100, 1);
    }

    Lucky16Controller& controller() { return appInstance<Lucky16Controller>(); }
    PrintingL16Controller& printing() { return appInstance<PrintingL16Controller>(); }
    Lucky16BetViewModel& bet() { return *controller().betViewModel(); }
    QString downloadsFolder() const { return env().downloadsFolder; }

    // Places `amount` on each card id, as taps on the board do.
    void place(const QList<QPair<int, int>>& bets) {
        for (const auto& [id, amount] : bets)
            controller().luckyAddBet(id, amount, id - 1, context());
    }
    // Runs what the hand-overs have left for the event loop's next turn.
    void settle() {
        QCoreApplication::processEvents();
        manual.advance(Millis(0));
        QCoreApplication::processEvents();
    }
};

inline QJsonObject ticketAnswer(const QString& ticketId = QStringLiteral("583")) {
    return QJsonObject{{"success", true},
                       {"message", "Bet placed"},
                       {"period_no", 812},
                       {"ticket_id", ticketId},
                       {"ticket_time", "2024-05-01T14:58:31.000Z"}};
}

} // namespace vg::test
