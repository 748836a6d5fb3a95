#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its header is not installed with the compiler here).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace vg::test {

// The process's resident memory in kB, as the kernel counts it (VmRSS); 0 when unreadable.
inline qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The heap the process holds in live allocations, in kB: what it keeps, without the memory the
// allocator has set aside (the sanitizer's quarantine of freed blocks, free pages not returned).
inline qint64 liveHeapKb() {
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 m = mallinfo2();
    return qint64((m.uordblks + m.hblkhd) / 1024); // every arena's blocks in use, and mapped ones
#endif
}

} // namespace vg::test
