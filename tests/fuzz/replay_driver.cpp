// Runs a fuzz target without libFuzzer, as a test: every seed of its corpus, then a fixed
// number of deterministic pseudo-random mutations of them (the same inputs on every run).
// `fuzz_x FILE...` runs only those files, e.g. a crash that libFuzzer saved.
//
// On a crash, a sanitizer report or a failed check, the input under test is printed and
// written to fuzz-failures/<target> in the build tree, where both builds can replay it.

#include "fuzz_target.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// Present when the sanitizers are linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

constexpr int kMutations = 2000;
constexpr qsizetype kMaxInput = 64 * 1024;

QByteArray g_input;        // the input under test
std::string g_failurePath; // where it goes when the target dies
volatile sig_atomic_t g_dying = 0;
// Set only while the target runs: the leak check dies at exit, after g_input is destroyed, and
// a leak there belongs to no one input.
volatile sig_atomic_t g_running = 0;

void writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0)
            return;
        p += w;
        n -= size_t(w);
    }
}

// Prints the input C-escaped and keeps it in a file; only calls that are safe while dying.
void reportInput() {
    if (g_dying)
        return;
    g_dying = 1;
    if (!g_running) {
        static const char note[] = "\nfuzz: died after the inputs ran (a leak found then is theirs together)\n";
        writeAll(2, note, sizeof note - 1);
        return;
    }
    static const char hex[] = "0123456789abcdef";
    writeAll(2, "\nfuzz input under test: \"", 25);
    for (const char c : std::as_const(g_input)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            const char esc[2] = {'\\', c};
            writeAll(2, esc, 2);
        } else if (u >= 0x20 && u < 0x7f) {
            writeAll(2, &c, 1);
        } else {
            const char esc[4] = {'\\', 'x', hex[u >> 4], hex[u & 15]};
            writeAll(2, esc, 4);
        }
    }
    writeAll(2, "\"\n", 2);
    const int fd = ::open(g_failurePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        writeAll(fd, g_input.constData(), size_t(g_input.size()));
        ::close(fd);
        writeAll(2, "kept as ", 8);
        writeAll(2, g_failurePath.c_str(), g_failurePath.size());
        writeAll(2, "\n", 1);
    }
}

void onAbort(int sig) {
    reportInput();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void run(const QByteArray& input) {
    g_input = input;
    g_running = 1;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
    g_running = 0;
}

// splitmix64: small, and the same sequence everywhere.
struct Random {
    quint64 state;
    quint64 next() {
        quint64 z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    qsizetype below(qsizetype n) { return n <= 0 ? 0 : qsizetype(next() % quint64(n)); }
};

// The libFuzzer dictionary format: one "token" a line, optionally name="token", with \\, \"
// and \xHH escapes; # starts a comment.
QList<QByteArray> readDictionary(const QString& path) {
    QList<QByteArray> tokens;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return tokens;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        const qsizetype open = line.indexOf('"');
        if (line.startsWith('#') || open < 0 || !line.endsWith('"') || line.size() - open < 2)
            continue;
        const QByteArray body = line.mid(open + 1, line.size() - open - 2);
        QByteArray token;
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] == '\\' && i + 1 < body.size()) {
                if (body[i + 1] == 'x' && i + 3 < body.size()) {
                    token.append(char(body.mid(i + 2, 2).toInt(nullptr, 16)));
                    i += 3;
                } else {
                    token.append(body[++i]);
                }
            } else {
                token.append(body[i]);
            }
        }
        tokens.append(token);
    }
    return tokens;
}

QByteArray mutate(const QList<QByteArray>& seeds, const QList<QByteArray>& tokens, Random& r) {
    static const char interesting[] = "\"\\{}[],:-+.0159eE \n\t\x00\x7f\x80\xbf\xc3\xe2\xef\xff/";
    const qsizetype nInteresting = qsizetype(sizeof interesting - 1);
    QByteArray s = seeds[r.below(seeds.size())];
    const int steps = 1 + int(r.below(4));
    for (int k = 0; k < steps; ++k) {
        const qsizetype at = r.below(s.size() + 1);
        switch (r.below(8)) {
        case 0: // flip a bit
            if (!s.isEmpty()) {
                const qsizetype i = r.below(s.size());
                s[i] = char(s[i] ^ (1 << r.below(8)));
            }
            break;
        case 1: // an interesting byte in place of one
            if (!s.isEmpty())
                s[r.below(s.size())] = interesting[r.below(nInteresting)];
            break;
        case 2: // an interesting byte more
            s.insert(at, interesting[r.below(nInteresting)]);
            break;
        case 3: // a few bytes fewer
            s.remove(at, 1 + r.below(8));
            break;
        case 4: { // a piece repeated
            const qsizetype len = 1 + r.below(16);
            s.insert(at, s.mid(at, len));
            break;
        }
        case 5: // a token of the dictionary
            if (!tokens.isEmpty())
                s.insert(at, tokens[r.below(tokens.size())]);
            break;
        case 6: { // the end of another seed
            const QByteArray& other = seeds[r.below(seeds.size())];
            s = s.left(at) + other.mid(r.below(other.size() + 1));
            break;
        }
        case 7: // digits over a piece: numbers at their edges
            for (qsizetype i = at, n = 1 + r.below(20); i < s.size() && n > 0; ++i, --n)
                s[i] = char('0' + r.below(10));
            break;
        }
    }
    return s.left(kMaxInput);
}

} // namespace

int main(int argc, char** argv) {
    const QString target = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    const QString failures = QStringLiteral(VG_BINARY_DIR "/fuzz-failures");
    QDir().mkpath(failures);
    g_failurePath = (failures + u'/' + target).toStdString();
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(reportInput);
    std::signal(SIGABRT, onAbort);
    std::signal(SIGSEGV, onAbort);

    QList<QByteArray> seeds;
    const auto readInto = [&seeds](const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return false;
        }
        seeds.append(f.readAll());
        return true;
    };

    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            if (!readInto(QString::fromLocal8Bit(argv[i])))
                return 2;
            run(seeds.last());
        }
        std::printf("%s: %d inputs ran\n", qPrintable(target), argc - 1);
        return 0;
    }

    const QDir corpus(QStringLiteral(VG_FUZZ_CORPUS));
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name)) {
        if (!readInto(corpus.filePath(name)))
            return 2;
    }
    if (seeds.isEmpty()) {
        std::fprintf(stderr, "no seeds in %s\n", VG_FUZZ_CORPUS);
        return 2;
    }
    const QList<QByteArray> tokens = readDictionary(QStringLiteral(VG_FUZZ_DICT));

    QElapsedTimer clock;
    clock.start();
    for (const QByteArray& seed : std::as_const(seeds))
        run(seed);
    Random random{0x5eed};
    for (int i = 0; i < kMutations; ++i)
        run(mutate(seeds, tokens, random));
    std::printf("%s: %lld seeds and %d mutations ran in %lld ms\n", qPrintable(target),
                static_cast<long long>(seeds.size()), kMutations, static_cast<long long>(clock.elapsed()));
    return 0;
}
