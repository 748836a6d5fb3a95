// ./bench: the terminal's figures against floors measured in the same run, ours and the floor
// alternating over several runs. Prints one table: median and spread (min to max over the
// runs) of each, and their ratio. Run it through ./bench at the root, which builds it
// optimised, without sanitizers, and gives it a 1920x1080 virtual display.
//
//   vg_bench [--smoke] [--runs N]     every figure; --smoke: few iterations, short waits, and a
//                                     failure status unless every row got its figures
//   vg_bench --scene ...              one in-process run of the app (started by the above);
//                                     --idle-ms N holds each idle window N ms (for profiling);
//                                     --census: paints per widget in each idle window
//   vg_bench --lobby-only [--runs N]  only the start, splash and lobby rows (and their floors)
//   vg_bench ... --terminal PATH      that executable instead of the build's terminal (A/B)
//   vg_bench --serve SECONDS          the stand-in server with the terminal signed in under a
//                                     fresh home (printed) for that long: profiling by hand
#include "pages.h"
#include "probes.h"
#include "scene.h"

#include "app/allocator.h"
#include "common/async_test.h"
#include "common/stand_in_log.h"
#include "framework/environment.h"
#include "games/common/ticket/card_ticket.h"
#include "games/common/ticket/card_ticket_printer.h"
#include "platform/settings_store.h"
#include "shell/view_model/user_view_model.h"
#include "support/stand_in_server.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace vg;
using namespace vg::bench;

namespace {

struct Settings {
    bool smoke = false;
    bool lobbyOnly = false; // only the start, splash and lobby figures and their floors
    int runs = 5;
    QString terminal = QStringLiteral(VG_TERMINAL_PATH);
    QString emptyWindow = QStringLiteral(VG_EMPTY_WINDOW_PATH);
    QString referenceClient = QStringLiteral(VG_SOURCE_DIR "/benchmarks/reference_client.js");
    int settleMs = 1000; // first frame to the splash's memory reading; the floor's idle start
    int idleMs = 3000;
    // Starts of each (ours and the floor, taking turns) stopped at their first frame, in each
    // run beside the one that goes on to the lobby: a start is short and noisy, so its figure
    // takes more samples than the rest.
    int startsOnly = 4;
    QString home; // HOME of the programs it starts
};

// Every sample of every figure, by key.
using Samples = QMap<QString, QList<double>>;

void add(Samples& s, const QString& key, double v) {
    s[key].append(v);
}

void readKeyValues(const QString& path, Samples& s) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() == 2)
            add(s, QString::fromUtf8(f[0]), f[1].toDouble());
    }
}

QString lastLines(const QByteArray& text, int n) {
    QList<QByteArray> lines = text.trimmed().split('\n');
    if (lines.size() > n)
        lines = lines.mid(lines.size() - n);
    return QString::fromUtf8(lines.join('\n'));
}

// One start of a program that marks its first frame: start to first frame, its peak resident
// memory `settleMs` later, what `then` measures of it afterwards (while it runs), and whatever
// else it marks before it ends or is stopped. A start that is only timed stops at its first
// frame.
struct StartRun {
    bool ok = false;
    QString error;
    double startMs = 0;
    double rssMb = 0;
    Samples marks;
};

using AfterStart = std::function<void(QProcess&, StartRun&)>;
enum class StartEnd { Stop, Settle, SettleAndWaitForExit };

StartRun startOnce(const Settings& st, const QString& program, const QStringList& args, StartEnd end,
                   const AfterStart& then = {}) {
    StartRun run;
    QTemporaryDir scratch;
    const QString marks = scratch.filePath(QStringLiteral("marks"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VG_BENCH_MARKS"), marks);
    // The terminal's settings and caches go to the bench's own home, kept across its runs.
    env.insert(QStringLiteral("HOME"), st.home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), st.home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), st.home + QStringLiteral("/cache"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::MergedChannels);
    endWithBench(p);
    // A program starting while the display still takes down the last one's window (tens of
    // milliseconds after it ended) waits for it: every start begins on a display at rest.
    QThread::msleep(300);
    const qint64 t0 = monotonicNs();
    p.start();
    if (!p.waitForStarted(10000)) {
        run.error = program + QStringLiteral(": ") + p.errorString();
        return run;
    }
    QElapsedTimer limit;
    limit.start();
    qint64 firstFrame = 0;
    const auto readFirstFrame = [&] {
        Samples s;
        readKeyValues(marks, s);
        if (!s.value(QStringLiteral("first-frame")).isEmpty())
            firstFrame = qint64(s.value(QStringLiteral("first-frame")).first());
    };
    while (!firstFrame && limit.elapsed() < 30000 && p.state() == QProcess::Running) {
        QThread::msleep(2);
        readFirstFrame();
    }
    if (!firstFrame)
        readFirstFrame(); // it may have marked it just before it ended
    if (!firstFrame) {
        run.error = program + QStringLiteral(" marked no first frame (VG_BENCH_MARKS) within 30 s\n") +
                    lastLines(p.readAll(), 10);
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.startMs = double(firstFrame - t0) / 1e6;
    if (end != StartEnd::Stop) {
        QThread::msleep(st.settleMs);
        run.rssMb = statusKb(QByteArray::number(p.processId()), "VmHWM") / 1024.0;
        if (then)
            then(p, run);
    }
    if (end == StartEnd::SettleAndWaitForExit && run.error.isEmpty()) {
        if (!p.waitForFinished(30000))
            run.error = program + QStringLiteral(" did not end");
    }
    if (p.state() == QProcess::Running) {
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
        }
    }
    readKeyValues(marks, run.marks);
    run.ok = run.error.isEmpty();
    return run;
}

// The terminal's settings file under the bench's home, where the terminal started with that
// home reads it.
QString terminalSettingsFile(const Settings& st) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(st.home + QStringLiteral("/config")));
    const QString path = QSettingsStore::defaultFilePath();
    if (saved.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
    return path;
}

// The stand-in server on the address the terminal was built to talk to (its default build
// setting is the server's default ports). The ports are the defaults that ./run and any other
// bench's terminal runs use too: a few seconds at a time, so a busy port is waited for.
bool startTerminalServer(StandInServer& server, QString& error) {
    const QUrl wanted(QStringLiteral(VG_TERMINAL_GAME_API_URL));
    // Before its start the server names its addresses at offset 0.
    const int offset = wanted.port() - QUrl(server.mainUrl()).port();
    QElapsedTimer waited;
    waited.start();
    while (!server.start(offset)) {
        if (waited.elapsed() > 30000) {
            error =
                QStringLiteral("the stand-in server did not start on the terminal's address %1 (its ports "
                               "held by another program for 30 s?)")
                    .arg(wanted.toString());
            return false;
        }
        QThread::msleep(1000);
    }
    if (server.mainUrl() != wanted.toString(QUrl::StripTrailingSlash)) {
        error = QStringLiteral("the terminal was built for %1, which the stand-in server (%2) is not")
                    .arg(wanted.toString(), server.mainUrl());
        server.stop();
        return false;
    }
    return true;
}

// User "demo" signed in on this terminal, as a terminal left on at the end of a day: the token
// and device id it stores, its session bound to that device on the server. The splash then opens
// the lobby.
bool signInTerminal(const Settings& st, StandInServer& server, QString& error) {
    QSettingsStore settings(terminalSettingsFile(st));
    Environment e;
    e.settings = &settings;
    installEnvironment(e);
    QString deviceId;
    try {
        deviceId = test::runTask(UserViewModel::getDeviceId());
        test::runTask(UserViewModel().saveUser(QStringLiteral("1")));
    } catch (const std::exception& x) {
        error = QStringLiteral("the terminal's settings: ") + QString::fromUtf8(x.what());
        return false;
    }
    installEnvironment({});
    server.loginElsewhere(QStringLiteral("demo"), deviceId);
    if (server.lastControlStatus() != 200) {
        error = QStringLiteral("the stand-in server did not bind the session");
        return false;
    }
    return true;
}

// The real terminal signed in (signInTerminal) against `server`: the splash's figures, then its
// peak resident memory `settleMs` after the lobby has drawn its first frame (`lobbyRssMb`).
StartRun terminalOnce(const Settings& st, StandInServer& server, double& lobbyRssMb) {
    server.clearRequests();
    return startOnce(st, st.terminal, {}, StartEnd::Settle, [&](QProcess& p, StartRun& run) {
        // The splash reads the profile as it opens the lobby, the lobby once its first frame is up.
        const auto lobbyDrawn = [&] {
            return test::requestsUnder(server, QStringLiteral("/api/profile/")).size() >= 2;
        };
        QElapsedTimer limit;
        limit.start();
        while (!lobbyDrawn()) {
            if (limit.elapsed() > 20000 || p.state() != QProcess::Running) {
                run.error = QStringLiteral("the terminal did not open the lobby within 20 s\n") +
                            lastLines(p.readAll(), 10);
                return;
            }
            QThread::msleep(50);
        }
        QThread::msleep(st.settleMs);
        lobbyRssMb = statusKb(QByteArray::number(p.processId()), "VmHWM") / 1024.0;
    });
}

bool runAppScene(const Settings& st, const QStringList& pages, bool lobby, Samples& s, QString& error) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("scene"));
    QStringList args{QStringLiteral("--scene"), QStringLiteral("--out"), out, QStringLiteral("--pages"),
                     pages.join(',')};
    if (!lobby)
        args << QStringLiteral("--no-lobby");
    if (st.smoke)
        args << QStringLiteral("--smoke");
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::MergedChannels);
    endWithBench(p);
    p.start();
    const bool ended = p.waitForFinished(st.smoke ? 120000 : 300000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    readKeyValues(out, s);
    if (!ended || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("app scene (%1) failed:\n").arg(pages.join(',')) + lastLines(p.readAll(), 25);
        return false;
    }
    return true;
}

// A Lucky 12 ticket of a full board: twelve cards, each with its stake.
ticket::CardTicket fullTicket() {
    ticket::CardTicket t;
    t.terminal = QStringLiteral("demo");
    t.gameId = QStringLiteral("1042");
    t.ticketId = QStringLiteral("100000317");
    t.drawTime = QStringLiteral("14:06");
    t.ticketTime = QStringLiteral("16-12-2026 02:04 PM");
    const char* ranks[] = {"K", "Q", "J"};
    const char* suits[] = {"H", "S", "D", "C"};
    for (int card = 0; card < 12; ++card)
        t.bets.append({QStringLiteral("%1-%2").arg(ranks[card / 4], suits[card % 4]), 10 * (card + 1)});
    return t;
}

// Ticket build time against appending the same number of bytes, a receipt line at a time.
void measureTicket(const Settings& st, Samples& s) {
    const ticket::CardTicketLayout& layout = CardTicketPrinter::ticketLayout();
    const ticket::CardTicket t = fullTicket();
    const qsizetype bytes = ticket::buildCardTicket(layout, t).size();
    const QByteArray line(32, 'x');
    const int n = st.smoke ? 20 : 2000;
    const auto ours = [&] {
        qsizetype sink = 0;
        const qint64 t0 = monotonicNs();
        for (int i = 0; i < n; ++i)
            sink += ticket::buildCardTicket(layout, t).size();
        const double us = double(monotonicNs() - t0) / 1e3 / n;
        return sink ? us : 0;
    };
    const auto floor = [&] {
        qsizetype sink = 0;
        const qint64 t0 = monotonicNs();
        for (int i = 0; i < n; ++i) {
            QByteArray out;
            while (out.size() + line.size() + 1 <= bytes)
                out.append(line).append('\n');
            out.append(bytes - out.size(), 'x');
            sink += out.size();
        }
        const double us = double(monotonicNs() - t0) / 1e3 / n;
        return sink ? us : 0;
    };
    for (int r = 0; r < (st.smoke ? 1 : 7); ++r) {
        add(s, QStringLiteral("ticket_us"), ours());
        add(s, QStringLiteral("ticket_floor_us"), floor());
    }
}

// One table row: a figure, the samples of ours and of its floor (empty key: none), its target.
struct Row {
    QString figure;
    QString ours;
    QString floor;
    QString unit;
    QString target;
    // Whether the medians meet the target (ours, floor).
    std::function<bool(double, double)> meets;
    QString how;
};

QList<Row> tableRows() {
    const auto ratioAtMost = [](double r) { return [r](double o, double f) { return f > 0 && o / f <= r; }; };
    const auto atMost = [](double v) { return [v](double o, double) { return o <= v; }; };
    QList<Row> rows{
        {"start to first frame (splash)", "start_ms", "start_floor_ms", "ms", "<= 1.3x", ratioAtMost(1.3),
         "process start to its first painted frame flushed (CLOCK_MONOTONIC mark), several starts of "
         "each per run taking turns (one goes on to the lobby, the others stop there); floor: empty "
         "full-screen window"},
        {"peak RSS, splash",
         "splash.rss_mb",
         "rss_floor_mb",
         "MB",
         "",
         {},
         "VmHWM of the real executable 1 s after its first frame; floor: the empty window likewise"},
        {"peak RSS, lobby", "lobby.rss_mb", "rss_floor_mb", "MB", "<= 2x", ratioAtMost(2),
         "VmHWM of the real executable signed in (its splash opens the lobby, against the stand-in server) "
         "1 s after the lobby's first frame (its profile read); floor: the empty window"},
    };
    for (const BenchPage& p : benchPages())
        rows.append({"peak RSS, " + p.title,
                     p.key + ".rss_mb",
                     "rss_floor_mb",
                     "MB",
                     "",
                     {},
                     "VmHWM of a fresh app process, page settled in its betting phase"});
    for (const BenchPage& p : benchPages())
        rows.append(
            {"peak RSS, " + p.title + ", against the lobby and its pictures", p.key + ".rss_mb",
             p.key + ".rss_page_floor_mb", "MB", "<= 1x", ratioAtMost(1),
             "as above; floor: the same process's VmHWM in the lobby before the page opened, plus the "
             "decoded bytes (w x h x depth) of the pictures the store holds for the page alone once it "
             "has settled"});
    rows.append({"idle CPU, lobby", "lobby.idle_pct", "idle_floor_pct", "% core", "<= 1 %", atMost(1),
                 "getrusage over the idle window; floor: the empty window idle"});
    rows.append({"idle CPU, lobby, against its banner's floor",
                 "lobby.idle_pct",
                 "idle_band_floor_pct",
                 "% core",
                 "",
                 {},
                 "as above; floor: the empty window repainting a band of the banner's size as often as the "
                 "lobby did"});
    for (const BenchPage& p : benchPages())
        rows.append({"idle CPU, " + p.title + " betting", p.key + ".idle_pct", "idle_floor_pct", "% core",
                     "<= 3 %", atMost(3),
                     "getrusage over the idle window, the server's clock ticking once a second"});
    rows.append({"window repaints, lobby", "lobby.repaints_per_s", "repaints_floor_per_s", "/s", "<= 60/s",
                 atMost(60), "QEvent::UpdateRequest handled by the top-level window, per second idle"});
    for (const BenchPage& p : benchPages())
        rows.append({"window repaints, " + p.title + " betting", p.key + ".repaints_per_s",
                     "repaints_floor_per_s", "/s", "<= 60/s", atMost(60),
                     "as the lobby's, in the betting phase"});
    for (const BenchPage& p : benchPages()) {
        rows.append(
            {"draw frame median, " + p.title,
             p.key + ".frame_median_ms",
             "",
             "ms",
             "",
             {},
             "handling of each top-level UpdateRequest (paint + flush) at 1920x1080 while wheels turn"});
        rows.append({"draw frame p99, " + p.title, p.key + ".frame_p99_ms", "", "ms", "<= 8 ms", atMost(8),
                     "as above, 99th percentile of the run's frames"});
    }
    for (const BenchPage& p : benchPages())
        rows.append({"CPU per tick, " + p.title, p.key + ".tick_us", p.key + ".tick_ref_us", "us", "<= 1x",
                     ratioAtMost(1),
                     "process CPU over a burst of one tick to the controller, per tick, less the page's idle "
                     "load and the bench's control calls; floor: socket.io-client in Node, same burst"});
    rows.append({"ticket build (12 cards)", "ticket_us", "ticket_floor_us", "us", "< 100 us",
                 [](double o, double) { return o < 100; },
                 "buildCardTicket of a full board; floor: appending as many bytes a line at a time"});
    for (const BenchPage& p : benchPages())
        rows.append(
            {"wheel frame, " + p.title, p.key + ".wheel_us", p.key + ".wheel_floor_us", "us", "<= 1.1x",
             ratioAtMost(1.1),
             "WheelWidget::render of its wheels at their size, turning; floor: one smooth drawPixmap of a "
             "picture of that size turned by the same angle"});
    return rows;
}

QString figure(const QList<double>& v) {
    if (v.isEmpty())
        return QStringLiteral("missing");
    const double m = median(v);
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    const auto fmt = [](double x) {
        const double a = std::abs(x);
        return QString::number(x, 'f', a >= 100 ? 0 : a >= 10 ? 1 : a >= 0.1 || a == 0 ? 2 : 3);
    };
    if (v.size() == 1)
        return fmt(m);
    return QStringLiteral("%1 [%2-%3]").arg(fmt(m), fmt(*lo), fmt(*hi));
}

// Prints the table; yields how many rows lack a figure they should have.
int printTable(const Samples& s, int runs) {
    struct Cells {
        QString figure, ours, floor, ratio, target, meets, how;
    };
    QList<Cells> cells;
    int missing = 0;
    for (const Row& r : tableRows()) {
        const QList<double> ours = s.value(r.ours);
        const QList<double> floor = r.floor.isEmpty() ? QList<double>{} : s.value(r.floor);
        if (ours.isEmpty() || (!r.floor.isEmpty() && floor.isEmpty()))
            ++missing;
        Cells c;
        c.figure = r.figure + QStringLiteral(" (") + r.unit + ')';
        c.ours = figure(ours);
        c.floor = r.floor.isEmpty() ? QStringLiteral("-") : figure(floor);
        const double mo = median(ours), mf = median(floor);
        c.ratio = !ours.isEmpty() && !floor.isEmpty() && mf > 0 ? QString::number(mo / mf, 'f', 2) + 'x'
                                                                : QStringLiteral("-");
        c.target = r.target.isEmpty() ? QStringLiteral("-") : r.target;
        c.meets = !r.meets || ours.isEmpty() ? QStringLiteral("-")
                  : r.meets(mo, mf)          ? QStringLiteral("yes")
                                             : QStringLiteral("no");
        c.how = r.how;
        cells.append(c);
    }
    const Cells head{"figure", "ours", "floor", "ratio", "target", "met", "how measured"};
    QList<int> w(6, 0);
    for (const Cells& c : QList<Cells>{head} + cells) {
        const QString v[] = {c.figure, c.ours, c.floor, c.ratio, c.target, c.meets};
        for (int i = 0; i < 6; ++i)
            w[i] = std::max(w[i], int(v[i].size()));
    }
    const auto line = [&](const Cells& c) {
        const QString v[] = {c.figure, c.ours, c.floor, c.ratio, c.target, c.meets};
        QString out = QStringLiteral("|");
        for (int i = 0; i < 6; ++i)
            out += ' ' + v[i].leftJustified(w[i]) + QStringLiteral(" |");
        return out + ' ' + c.how + QStringLiteral(" |");
    };
    std::printf("%s\n", qPrintable(line(head)));
    QString rule = QStringLiteral("|");
    for (int i = 0; i < 6; ++i)
        rule += QString(w[i] + 2, '-') + '|';
    std::printf("%s---|\n", qPrintable(rule));
    for (const Cells& c : cells)
        std::printf("%s\n", qPrintable(line(c)));
    std::printf("\nmedian [min-max] over %d run(s); ratio = median ours / median floor.\n", runs);
    return missing;
}

int orchestrate(const Settings& st) {
    Samples s;
    QStringList errors;
    const auto note = [&](const QString& e) {
        errors.append(e);
        std::fprintf(stderr, "bench: %s\n", qPrintable(e));
    };
    if (!QFile::exists(st.terminal))
        note(QStringLiteral("no terminal at %1").arg(st.terminal));
    QStringList pageKeys;
    for (const BenchPage& p : benchPages())
        pageKeys.append(p.key);
    const QStringList floorArgs{QStringLiteral("--settle-ms"), QString::number(st.settleMs),
                                QStringLiteral("--idle-ms"), QString::number(st.idleMs)};

    // Every run's starts come before any page stage: the first programs started after a page
    // stage are slow for seconds, whichever they are, which made the start's ratio depend on
    // which of the two went first after one.
    for (int run = 0; run < st.runs; ++run) {
        std::fprintf(stderr, "bench: start and lobby, run %d of %d\n", run + 1, st.runs);
        // The terminal's server runs through both turns, so that the floor starts beside it too.
        StandInServer server;
        QString serverError;
        const bool serverUp =
            startTerminalServer(server, serverError) && signInTerminal(st, server, serverError);
        if (!serverUp)
            note(serverError);
        // The floor and ours take turns at going first, from one pair of starts to the next.
        const auto floorsTurn = [&](int pair, int turn) { return (turn == 0) == ((run + pair) % 2 == 0); };
        for (int turn = 0; turn < 2; ++turn) {
            if (floorsTurn(0, turn)) {
                const StartRun f = startOnce(st, st.emptyWindow, floorArgs, StartEnd::SettleAndWaitForExit);
                if (!f.ok) {
                    note(f.error);
                    continue;
                }
                add(s, QStringLiteral("start_floor_ms"), f.startMs);
                add(s, QStringLiteral("rss_floor_mb"), f.rssMb);
                const double wall = f.marks.value(QStringLiteral("idle-wall-ns")).value(0);
                if (wall > 0) {
                    add(s, QStringLiteral("idle_floor_pct"),
                        100.0 * f.marks.value(QStringLiteral("idle-cpu-ns")).value(0) / wall);
                    add(s, QStringLiteral("repaints_floor_per_s"),
                        f.marks.value(QStringLiteral("repaints")).value(0) / (wall / 1e9));
                }
            } else {
                double lobbyRss = 0;
                if (!serverUp)
                    continue;
                const StartRun t = terminalOnce(st, server, lobbyRss);
                if (!t.ok) {
                    note(t.error);
                    continue;
                }
                add(s, QStringLiteral("start_ms"), t.startMs);
                add(s, QStringLiteral("splash.rss_mb"), t.rssMb);
                add(s, QStringLiteral("lobby.rss_mb"), lobbyRss);
            }
        }
        for (int i = 0; i < st.startsOnly && serverUp; ++i) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool floorNow = floorsTurn(i + 1, turn);
                const StartRun r = floorNow ? startOnce(st, st.emptyWindow, floorArgs, StartEnd::Stop)
                                            : startOnce(st, st.terminal, {}, StartEnd::Stop);
                if (!r.ok)
                    note(r.error);
                else
                    add(s, floorNow ? QStringLiteral("start_floor_ms") : QStringLiteral("start_ms"),
                        r.startMs);
            }
        }
        server.stop();
    }
    for (int run = 0; run < st.runs && !st.lobbyOnly; ++run) {
        std::fprintf(stderr, "bench: pages, run %d of %d\n", run + 1, st.runs);
        QString error;
        const qsizetype lobbyRuns = s.value(QStringLiteral("lobby.band_height")).size();
        if (st.smoke) {
            // One app process visits every page: the smoke run checks rows, not memory.
            if (!runAppScene(st, pageKeys, true, s, error))
                note(error);
        } else {
            for (int i = 0; i < pageKeys.size(); ++i)
                if (!runAppScene(st, {pageKeys[i]}, i == 0, s, error))
                    note(error);
        }
        // The floor of the lobby's one animation: a window repainting a band of the banner's
        // size as often as this run's lobby did, and nothing else.
        if (s.value(QStringLiteral("lobby.band_height")).size() > lobbyRuns &&
            !s.value(QStringLiteral("lobby.repaints_per_s")).isEmpty()) {
            QStringList bandArgs = floorArgs;
            bandArgs << QStringLiteral("--band-rate")
                     << QString::number(s.value(QStringLiteral("lobby.repaints_per_s")).last())
                     << QStringLiteral("--band-width")
                     << QString::number(s.value(QStringLiteral("lobby.band_width")).last())
                     << QStringLiteral("--band-height")
                     << QString::number(s.value(QStringLiteral("lobby.band_height")).last());
            const StartRun f = startOnce(st, st.emptyWindow, bandArgs, StartEnd::SettleAndWaitForExit);
            const double wall = f.marks.value(QStringLiteral("idle-wall-ns")).value(0);
            if (!f.ok)
                note(f.error);
            else if (wall > 0)
                add(s, QStringLiteral("idle_band_floor_pct"),
                    100.0 * f.marks.value(QStringLiteral("idle-cpu-ns")).value(0) / wall);
        }
    }
    if (!st.lobbyOnly)
        measureTicket(st, s);

    const int missing = printTable(s, st.runs);
    if (missing)
        std::printf("%d row(s) without figures: see the messages above.\n", missing);
    return st.smoke && (missing || !errors.isEmpty()) ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    // The scene measures the terminal's pages in this process: its allocator is set up as the
    // terminal sets up its own, before anything allocates.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--scene") == 0)
            configureAllocator();
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const auto value = [&](const QString& name, const QString& fallback = {}) {
        const qsizetype i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    const bool smoke = args.contains(QStringLiteral("--smoke"));

    if (args.contains(QStringLiteral("--scene"))) {
        SceneOptions o;
        o.pages = value(QStringLiteral("--pages")).split(',', Qt::SkipEmptyParts);
        o.lobby = !args.contains(QStringLiteral("--no-lobby"));
        o.out = value(QStringLiteral("--out"));
        o.referenceClient = QStringLiteral(VG_SOURCE_DIR "/benchmarks/reference_client.js");
        // A longer idle window, for profiling a screen at rest.
        o.idleMs = value(QStringLiteral("--idle-ms"), QString::number(o.idleMs)).toInt();
        o.census = args.contains(QStringLiteral("--census"));
        if (smoke) {
            o.settleMs = 1500;
            o.idleMs = 500;
            o.burst = 100;
            o.tickRounds = 1;
            o.drawSeconds = 1;
            o.wheelFrames = 3;
            o.wheelRounds = 1;
        }
        QApplication app(argc, argv);
        return runScene(argc, argv, o);
    }

    QCoreApplication app(argc, argv);
    Settings st;
    st.smoke = smoke;
    st.lobbyOnly = args.contains(QStringLiteral("--lobby-only"));
    st.terminal = value(QStringLiteral("--terminal"), st.terminal);
    if (smoke) {
        st.runs = 1;
        st.settleMs = 300;
        st.idleMs = 300;
        st.startsOnly = 1;
    }
    st.runs = value(QStringLiteral("--runs"), QString::number(st.runs)).toInt();
    if (st.runs < 1) {
        std::fprintf(stderr, "usage: vg_bench [--smoke] [--runs N]\n");
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "bench: no temporary directory: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    st.home = home.path();
    if (args.contains(QStringLiteral("--serve"))) {
        // For profiling the terminal by hand: the stand-in server on the terminal's address and
        // the terminal signed in under this home, for the given seconds.
        StandInServer server;
        QString error;
        if (!startTerminalServer(server, error) || !signInTerminal(st, server, error)) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("HOME=%s XDG_CONFIG_HOME=%s/config XDG_CACHE_HOME=%s/cache\n", qPrintable(st.home),
                    qPrintable(st.home), qPrintable(st.home));
        std::fflush(stdout);
        QThread::sleep(value(QStringLiteral("--serve")).toInt());
        return 0;
    }
    return orchestrate(st);
}
