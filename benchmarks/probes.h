#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>

namespace vg::bench {

// CLOCK_MONOTONIC in ns: the clock the terminal's start mark is written on.
inline qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// CPU time of this process so far (all threads, user + system), in ns.
inline qint64 processCpuNs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ns = [](const timeval& t) { return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_usec) * 1000; };
    return ns(u.ru_utime) + ns(u.ru_stime);
}

// A field of /proc/<pid>/status in kB ("VmHWM" is the peak resident set, "VmRSS" the current
// one); 0 when the process or the field is gone.
inline qint64 statusKb(const QByteArray& pid, const QByteArray& field) {
    QFile status("/proc/" + pid + "/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// A program the bench starts ends with the bench, however the bench ends.
inline void endWithBench(QProcess& p) {
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

inline double median(QList<double> v) {
    if (v.isEmpty())
        return NAN;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nearest-rank percentile, p in (0, 100].
inline double percentile(QList<double> v, double p) {
    if (v.isEmpty())
        return NAN;
    std::sort(v.begin(), v.end());
    const auto rank = qsizetype(std::ceil(p / 100.0 * double(v.size())));
    return v[std::clamp<qsizetype>(rank - 1, 0, v.size() - 1)];
}

} // namespace vg::bench
