#pragma once

#include "common/app_stage.h"
#include "framework/observable.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/widgets/lucky_card_16.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/widgets/spin_to_win.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/widgets/timer36_view.h"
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
    QString tickEvent; // its ticks on its Socket.IO server
    // That server's address; empty: the lobby games' server.
    std::function<QString(const StandInServer&)> realtimeUrl;
    // Taps the tile and waits for the page; null when it did not open.
    std::function<QWidget*(BenchStage&)> open;
    // Its round; empty before the page's start.
    std::function<RoundProbe(QWidget*)> round;
    // It prints tickets: a receipt printer is picked when it opens.
    bool printsTickets = true;
    // Ticks sent before the draw's (2, 10), a second apart: for a page whose wheels start in
    // the betting phase.
    QList<std::pair<int, int>> beforeDraw = {};
    // A betting tick with no action of its own on this page, for the tick burst.
    int quietTick = 60;
};

// The real app against the stand-in server, as the end-to-end tests run it; the scene that
// measures it derives from this.
class BenchStage : public QObject, public test::AppRunStage {
public:
    BenchStage() : AppRunStage(QStringLiteral("bench")) {}
    using AppRunStage::openGame;

    // Pushes the page of `route` over the lobby and waits for it.
    template <class Page> Page* openRoute(const QString& route) {
        if (!nav()->pushNamed(route) || !test::spinUntil([&] { return topContent<Page>() != nullptr; }))
            return nullptr;
        return topContent<Page>();
    }
};

// A page whose controller() holds the round: socket() and timerBetTime(). A tile below 0: the
// page is opened by its route name.
template <class Page>
BenchPage roundGamePage(QString key, QString title, int tile, QString control, QString event,
                        QString route = {}, std::function<QString(const StandInServer&)> realtimeUrl = {}) {
    return {std::move(key),
            std::move(title),
            tile,
            std::move(control),
            std::move(event),
            std::move(realtimeUrl),
            [tile, route](BenchStage& stage) -> QWidget* {
                return tile >= 0 ? stage.openGame<Page>(tile) : stage.openRoute<Page>(route);
            },
            [](QWidget* page) -> RoundProbe {
                auto* p = qobject_cast<Page*>(page);
                auto* c = p ? p->controller() : nullptr;
                if (!c)
                    return {};
                const QPointer model(c);
                return {c,
                        [model] { return model ? qobject_cast<SocketIoClient*>(model->socket()) : nullptr; },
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
        roundGamePage<LuckyCard16>(QStringLiteral("lucky16"), QStringLiteral("Lucky 16"), -1,
                                   QStringLiteral("/control/lucky16"), Lucky16Controller::tickEvent,
                                   QStringLiteral("/lucky16"),
                                   [](const StandInServer& s) { return s.realtimeLucky16Url(); }),
        [] {
            BenchPage p = roundGamePage<Timer36View>(
                QStringLiteral("timer36"), QStringLiteral("Timer 36"), -1, QStringLiteral("/control/timer36"),
                Timer36Controller::tickEvent, QStringLiteral("/game36View"),
                [](const StandInServer& s) { return s.realtimeSpinUrl(); });
            p.printsTickets = false;
            p.beforeDraw = {{1, 1}}; // the wheel and the ball start a second after it
            p.quietTick = 59;        // betting opens at 60 with a banner
            return p;
        }(),
        [] {
            BenchPage p = roundGamePage<SpinToWin>(
                QStringLiteral("spin"), QStringLiteral("Spin to Win"), -1, QStringLiteral("/control/spin"),
                SpinController::tickEvent, QStringLiteral("/zivu2Dod"),
                [](const StandInServer& s) { return s.realtimeSpinUrl(); });
            p.printsTickets = false;
            // The wheel starts at (2, 15); without the (2, 13) tick no result stops it, so it
            // turns through the timed draw ticks.
            p.beforeDraw = {{15, 2}};
            return p;
        }(),
    };
    return pages;
}

} // namespace vg::bench
