#include "common/app_stage.h"
#include "common/resident_memory.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"
#include "helper/network/network_api_services.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace vg;

namespace {

// What differs between the two card games' visits.
struct Lucky12Visit {
    using Page = LuckyCard12;
    using Results = Lucky12ResultViewModel;
    static constexpr int tile = 0;
    static constexpr const char* control = "/control/lucky12";
    static constexpr const char* claimPath = "/api/claim_winning";
    static constexpr const char* resultPath = "/api/lucky12/result";
};
struct LuckyNewVisit {
    using Page = LuckyCardNew;
    using Results = Lucky12NewResultViewModel;
    static constexpr int tile = 1;
    static constexpr const char* control = "/control/luckycard";
    static constexpr const char* claimPath = "/api/luckycard/claim_winning";
    static constexpr const char* resultPath = "/api/luckycard/result";
};

using test::residentKb;

// The UI event loop's longest gap while it is watched: a 10 ms timer notes the time between its
// firings, and samples whatever the test wants to follow on each.
class StallWatch {
public:
    explicit StallWatch(std::function<void()> sample) : m_sample(std::move(sample)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            m_sample();
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestGapMs() const { return m_longest; }

private:
    std::function<void()> m_sample;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

constexpr int kBurst = 2000;

} // namespace

// A server that repeats one tick thousands of times in one go, against a game page opened from
// the lobby: each tick-driven request (the claim at (1, 120), the result load at (2, 8)) starts
// once, the UI keeps turning and memory stays put.
class E2ETickBurstTest : public QObject, test::AppRunStage {
    Q_OBJECT

public:
    E2ETickBurstTest() : AppRunStage(QStringLiteral("tick_burst")) {}

private:
    template <class Visit> void tick(const char* route, int seconds, int status, int count = 0) {
        QJsonObject body{{"timerBetTime", seconds}, {"timerStatus", status}};
        if (count)
            body.insert("count", count);
        const QJsonValue answer = server.control("POST", QString(Visit::control) + route, body);
        QVERIFY2(answer.toObject().value("success").toBool(), qPrintable(server.errorOutput()));
    }

    template <class Visit> void burstOnePage() {
        QVERIFY(openLobby());
        auto* page = openGame<typename Visit::Page>(Visit::tile);
        QVERIFY(page);
        QVERIFY(test::spinUntil([&] { return page->controller() != nullptr; }));
        auto* c = page->controller();
        QVERIFY(test::spinUntil([&] { return c->socket() && c->socket()->connected(); }));
        QVERIFY(pickPrinter("BURST", page));
        // The page's own first load has ended (its 4 s follow-up and balance read included).
        QVERIFY(test::spinUntil([&] {
            return !appInstance<typename Visit::Results>().results().isEmpty() &&
                   NetworkApiServices::requestsInFlight() == 0;
        }));

        server.clearRequests();
        int mostTickRequests = 0, mostOfOneKind = 0, mostRequests = 0;
        const qint64 rssBefore = residentKb();
        StallWatch watch([&] {
            const TickRequests& r = c->tickRequests();
            mostTickRequests = std::max(mostTickRequests, r.inFlightCount());
            mostOfOneKind = std::max({mostOfOneKind, int(r.inFlight("claim")), int(r.inFlight("result"))});
            mostRequests = std::max(mostRequests, NetworkApiServices::requestsInFlight());
        });
        QSignalSpy changed(c, &Observable::changed);

        // Betting opens 2,000 times over, then a distinct tick marks the burst's end.
        tick<Visit>("/burst", 120, 1, kBurst);
        tick<Visit>("/tick", 119, 1);
        QVERIFY(test::spinUntil([&] { return c->timerBetTime() == 119; }, 30000));
        QVERIFY(changed.count() >= kBurst);
        // The draw's result is asked for 2,000 times over.
        tick<Visit>("/burst", 8, 2, kBurst);
        tick<Visit>("/tick", 7, 2);
        QVERIFY(test::spinUntil([&] { return c->timerBetTime() == 7 && c->timerStatus() == 2; }, 30000));
        QVERIFY(changed.count() >= 2 * kBurst);
        // The load ends after its 4 s follow-up and the balance read.
        QVERIFY(test::spinUntil([&] { return c->tickRequests().inFlightCount() == 0; }, 40000));
        QVERIFY(test::spinUntil([&] { return NetworkApiServices::requestsInFlight() == 0; }));
        const qint64 growthKb = residentKb() - rssBefore;
        qInfo("longest UI gap %lld ms, resident memory grew by %lld kB, at most %d requests at once",
              watch.longestGapMs(), growthKb, mostRequests);

        // One of each kind at a time. A request that has ended before the burst has been read
        // out may be followed by the next (a slow machine reads 2,000 ticks in seconds), but
        // never by one per tick.
        const auto claims = requestsTo(Visit::claimPath).size();
        const auto loads = requestsTo(Visit::resultPath).size();
        QVERIFY2(claims >= 1 && claims <= 3, qPrintable(QString::number(claims)));
        QVERIFY2(loads >= 1 && loads <= 3, qPrintable(QString::number(loads)));
        QCOMPARE(mostOfOneKind, 1);
        QVERIFY(mostTickRequests <= 2);
        // The claim and the load, or the load's balance read: nothing piles up.
        QVERIFY(mostRequests <= 2);
        // Hang guards, not timings: a stall of a second, or growth in the hundreds of MB (the
        // storm once cost gigabytes; the sanitizer's quarantine keeps some freed memory), is a
        // fault.
        QVERIFY2(watch.longestGapMs() < 1000, qPrintable(QString::number(watch.longestGapMs())));
        QVERIFY2(growthKb < 192 * 1024, qPrintable(QString::number(growthKb)));
        QVERIFY(topContent<typename Visit::Page>() == page);
        screenshot(QStringLiteral("after_burst_%1").arg(Visit::tile));
        closeApp();
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start());
        server.control("POST", "/control/lucky12/manual", QJsonObject{{"manual", true}});
        server.control("POST", "/control/luckycard/manual", QJsonObject{{"manual", true}});
        prepare("BURST");
    }

    void cleanupTestCase() { closeApp(); }

    void lucky12() { burstOnePage<Lucky12Visit>(); }
    void luckyCardNew() { burstOnePage<LuckyNewVisit>(); }
};

QTEST_MAIN(E2ETickBurstTest)
#include "test_e2e_tick_burst.moc"
