#include "common/resident_memory.h"
#include "common/six_games_stage.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

#include <algorithm>

using namespace vg;
using test::Game;

// The sanitizer sets freed memory aside before reusing it; a small quarantine lets resident
// memory show what the terminal keeps rather than how full the quarantine is.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

namespace {

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

constexpr int kRoundsPerVisit = 2;
constexpr qint64 kGrowthLimitKb = 10 * 1024;
constexpr qint64 kStallLimitMs = 250;

} // namespace

// Round after round of all six games through the real app against the stand-in server, on a
// clock several times faster than the wall clock: a pass visits every game from the lobby and
// plays two rounds in it (bets sent and printed, draws, claims, info dialogs, Lucky 16's ticket
// check and reprint). Afterwards every bet the terminal sent is a ticket the stand-in holds and
// every ticket of a printing game reached its printer, the balance is the server's wallet, and
// the live heap has not grown by 10 MB since the warm-up (the first pass; two in a run by hand);
// resident memory and the UI's longest stall are reported.
//
// VG_SOAK_ROUNDS=N plays N rounds of each game (a run by hand; without it, a short run of four)
// and then also holds resident memory (without a sanitizer) and the stall to their limits;
// VG_SOAK_SPEED=F runs the terminal's clock F times the wall clock (8 unless given).
class E2ESoakTest : public QObject, test::SixGamesStage {
    Q_OBJECT

public:
    E2ESoakTest() : SixGamesStage(QStringLiteral("soak")) {
        // A run by hand lasts longer than a test function may by default (5 min).
        if (longRun && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT",
                    QByteArray::number(std::max(300, roundsPerGame * 6 * 30) * 1000));
    }

private:
    const bool longRun = qEnvironmentVariableIsSet("VG_SOAK_ROUNDS");
    const int roundsPerGame = std::max(2 * kRoundsPerVisit, fromEnvironment("VG_SOAK_ROUNDS", 4));
    const int speed = fromEnvironment("VG_SOAK_SPEED", 8);

    // Each ticket a printing game has sold (all of this operator's) appears on its printer's paper.
    void everyTicketPrinted(Game g) {
        if (!test::namesOf(g).queue)
            return;
        const QByteArray paper = printedBytes(g);
        for (const QJsonValue& t : server.tickets(test::namesOf(g).tickets)) {
            const QByteArray id = t.toObject().value("ticket_id").toVariant().toString().toLatin1();
            QVERIFY2(!id.isEmpty() && paper.contains(id), id.constData());
        }
    }

private slots:
    void initTestCase() { startSixGames(speed); }
    void cleanupTestCase() { closeApp(); }

    void roundsOfAllSixGames() {
        QVERIFY(openLobby());
        QElapsedTimer clock;
        clock.start();
        watchdog.reset();
        const int passes = (roundsPerGame + kRoundsPerVisit - 1) / kRoundsPerVisit;
        const int warmUpPasses = longRun && passes > 3 ? 2 : 1;
        std::array<int, 6> played{};
        // The UI's longest stall in each game's visits, rounds and leavings, measured apart.
        struct Stalls {
            qint64 visit = 0, round = 0, leave = 0;
            qint64 longest() const { return std::max({visit, round, leave}); }
        };
        std::array<Stalls, 6> stalls{};
        const auto note = [&](qint64& longest) {
            longest = std::max(longest, watchdog.longestGapMs());
            watchdog.reset();
        };
        qint64 warmKb = 0, lastKb = 0, peakKb = 0, warmHeapKb = 0, lastHeapKb = 0, warmUpStallMs = 0;
        for (int pass = 0; pass < passes; ++pass) {
            for (Game g : test::kAllGames) {
                Stalls& stall = stalls[size_t(g)];
                visit(g);
                if (QTest::currentTestFailed())
                    return;
                note(stall.visit);
                for (int r = 0; r < kRoundsPerVisit; ++r) {
                    playRound(g, played[size_t(g)]++, r == 0);
                    if (QTest::currentTestFailed())
                        return;
                    note(stall.round);
                }
                leave(g);
                if (QTest::currentTestFailed())
                    return;
                note(stall.leave);
            }
            lastKb = test::residentKb();
            lastHeapKb = test::liveHeapKb();
            peakKb = std::max(peakKb, lastKb);
            if (pass == warmUpPasses - 1) {
                // Every page, picture and connection has been made (twice over in a run by hand,
                // whose resident memory settles only then).
                warmKb = lastKb;
                warmHeapKb = lastHeapKb;
                for (const Stalls& st : stalls)
                    warmUpStallMs = std::max(warmUpStallMs, st.longest());
                stalls = {};
            }
            qInfo("pass %d of %d: %lld s, resident memory %lld kB, live heap %lld kB", pass + 1, passes,
                  static_cast<long long>(clock.elapsed() / 1000), static_cast<long long>(lastKb),
                  static_cast<long long>(lastHeapKb));
        }
        qint64 stallMs = 0;
        for (const Stalls& st : stalls)
            stallMs = std::max(stallMs, st.longest());
        const qint64 growthKb = lastKb - warmKb;
        const qint64 heapGrowthKb = lastHeapKb - warmHeapKb;

        int rounds = 0;
        qInfo("%-15s %6s %6s %9s %8s %7s %6s %6s %8s %5s  %s", "game", "rounds", "bought", "bets sent",
              "tickets", "printed", "claims", "checks", "reprints", "infos",
              "longest stall (ms) after the warm-up: visit/round/leave");
        for (Game g : test::kAllGames) {
            const test::GameTally& t = tallyOf(g);
            rounds += t.rounds;
            const Stalls& st = stalls[size_t(g)];
            qInfo("%-15s %6d %6d %9d %8d %7d %6d %6d %8d %5d  %lld/%lld/%lld", test::namesOf(g).title,
                  t.rounds, t.ticketsBought, t.betRequests,
                  int(server.tickets(test::namesOf(g).tickets).size()), ticketsPrinted(g), t.claims, t.checks,
                  t.reprints, t.infoDialogs, static_cast<long long>(st.visit),
                  static_cast<long long>(st.round), static_cast<long long>(st.leave));
        }
        qInfo(
            "%d rounds in %lld s at %dx; warm-up %d pass(es); resident memory %lld kB after the warm-up, "
            "%lld kB "
            "at the end (growth %lld kB, peak %lld kB); live heap %lld kB after the warm-up, growth %lld kB; "
            "longest UI stall %lld ms after the warm-up (%lld ms in it)",
            rounds, static_cast<long long>(clock.elapsed() / 1000), speed, warmUpPasses,
            static_cast<long long>(warmKb), static_cast<long long>(lastKb), static_cast<long long>(growthKb),
            static_cast<long long>(peakKb), static_cast<long long>(warmHeapKb),
            static_cast<long long>(heapGrowthKb), static_cast<long long>(stallMs),
            static_cast<long long>(warmUpStallMs));

        // Nothing lost on the way: sent = held = printed.
        for (Game g : test::kAllGames) {
            const test::GameTally& t = tallyOf(g);
            const auto* name = test::namesOf(g).title;
            QVERIFY2(t.rounds == passes * kRoundsPerVisit, name);
            QVERIFY2(t.ticketsBought == t.rounds, name);
            QVERIFY2(t.betRequests == t.ticketsBought, name);
            QVERIFY2(server.tickets(test::namesOf(g).tickets).size() == t.ticketsBought, name);
            QVERIFY2(ticketsPrinted(g) == (test::namesOf(g).queue ? t.ticketsBought + t.reprints : 0), name);
            everyTicketPrinted(g);
        }
        QCOMPARE(pdfCopies(), tallyOf(Game::Lucky16).ticketsBought + tallyOf(Game::Lucky16).reprints);
        QVERIFY(tallyOf(Game::Lucky16).checks > 0 && tallyOf(Game::Lucky16).reprints > 0);
        for (Game g : test::kAllGames)
            QVERIFY2(tallyOf(g).infoDialogs > 0, test::namesOf(g).title);
        QVERIFY(test::spinUntil([&] { return balance() == wallet(); }, 10000));

        // What the terminal keeps: its live heap, which the sanitizer's quarantine does not
        // inflate. In a run by hand also its resident memory where no sanitizer runs (under one
        // it grows with the allocator's own reserves), and the stall, a timing.
        QVERIFY2(heapGrowthKb < kGrowthLimitKb, qPrintable(QString::number(heapGrowthKb)));
        if (longRun) {
#if !defined(__SANITIZE_ADDRESS__)
            QVERIFY2(growthKb < kGrowthLimitKb, qPrintable(QString::number(growthKb)));
#endif
            QVERIFY2(stallMs < kStallLimitMs, qPrintable(QString::number(stallMs)));
        }
    }
};

QTEST_MAIN(E2ESoakTest)
#include "test_e2e_soak.moc"
