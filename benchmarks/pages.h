#pragma once

#include "common/app_stage.h"
#include "games/common/card_board/card_board_controller.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"

#include <QList>
#include <QString>

#include <functional>

namespace vg::bench {

class BenchStage;

// A game page the bench visits from the lobby. A game that lands adds one entry below and
// every per-page figure gets its row.
struct BenchPage {
    QString key;       // its rows' name in the results
    QString title;     // as the table prints it
    int tile;          // lobby tile that opens it
    QString control;   // stand-in control prefix of its round clock
    QString tickEvent; // its ticks on the lobby Socket.IO server
    // Taps the tile and waits for the page; null when it did not open.
    std::function<QWidget*(BenchStage&)> open;
    // The model its ticks change (connected socket, last tick); null before the page's start.
    std::function<CardBoardController*(QWidget*)> controller;
};

// The real app against the stand-in server, as the end-to-end tests run it; the scene that
// measures it derives from this.
class BenchStage : public QObject, public test::AppRunStage {
public:
    BenchStage() : AppRunStage(QStringLiteral("bench")) {}
    using AppRunStage::openGame;
};

template <class Page>
BenchPage cardGamePage(QString key, QString title, int tile, QString control, QString event) {
    return {std::move(key),
            std::move(title),
            tile,
            std::move(control),
            std::move(event),
            [tile](BenchStage& stage) -> QWidget* { return stage.openGame<Page>(tile); },
            [](QWidget* page) -> CardBoardController* {
                auto* p = qobject_cast<Page*>(page);
                return p ? p->controller() : nullptr;
            }};
}

inline const QList<BenchPage>& benchPages() {
    static const QList<BenchPage> pages{
        cardGamePage<LuckyCard12>(QStringLiteral("lucky12"), QStringLiteral("Lucky 12"), 0,
                                  QStringLiteral("/control/lucky12"), Lucky12Controller::tickEvent),
        cardGamePage<LuckyCardNew>(QStringLiteral("luckynew"), QStringLiteral("Lucky Card New"), 1,
                                   QStringLiteral("/control/luckycard"), LuckyCardNewController::tickEvent),
    };
    return pages;
}

} // namespace vg::bench
