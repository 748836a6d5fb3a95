#pragma once

#include "common/app_stage.h"
#include "framework/observable.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/widgets/triple_chance.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace vg::bench {

class BenchStage;

// What the bench reads of a page's round: the model its ticks change, its Socket.IO client and
// the seconds of the last tick it took.
struct RoundProbe {
    Observable* model = nullptr;
    std::function<SocketIoClient*()> socket;
    std::function<int()> seconds;
    explicit operator bool() const { return model != nullptr; }
};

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
    // Its round; empty before the page's start.
    std::function<RoundProbe(QWidget*)> round;
};

// The real app against the stand-in server, as the end-to-end tests run it; the scene that
// measures it derives from this.
class BenchStage : public QObject, public test::AppRunStage {
public:
    BenchStage() : AppRunStage(QStringLiteral("bench")) {}
    using AppRunStage::openGame;
};

// A page whose controller() holds the round: socket() and timerBetTime().
template <class Page>
BenchPage roundGamePage(QString key, QString title, int tile, QString control, QString event) {
    return {std::move(key),
            std::move(title),
            tile,
            std::move(control),
            std::move(event),
            [tile](BenchStage& stage) -> QWidget* { return stage.openGame<Page>(tile); },
            [](QWidget* page) -> RoundProbe {
                auto* p = qobject_cast<Page*>(page);
                auto* c = p ? p->controller() : nullptr;
                if (!c)
                    return {};
                const QPointer model(c);
                return {c, [model] { return model ? model->socket() : nullptr; },
                        [model] { return model ? model->timerBetTime() : 0; }};
            }};
}

inline const QList<BenchPage>& benchPages() {
    static const QList<BenchPage> pages{
        roundGamePage<LuckyCard12>(QStringLiteral("lucky12"), QStringLiteral("Lucky 12"), 0,
                                   QStringLiteral("/control/lucky12"), Lucky12Controller::tickEvent),
        roundGamePage<LuckyCardNew>(QStringLiteral("luckynew"), QStringLiteral("Lucky Card New"), 1,
                                    QStringLiteral("/control/luckycard"), LuckyCardNewController::tickEvent),
        roundGamePage<TripleChance>(QStringLiteral("triplechance"), QStringLiteral("Triple Chance"), 2,
                                    QStringLiteral("/control/triplechance"),
                                    TripleChanceController::tickEvent),
    };
    return pages;
}

} // namespace vg::bench
