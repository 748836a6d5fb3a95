#include "app/allocator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
constexpr qsizetype MiB = 1024 * 1024;

// The process's resident memory in bytes, as the kernel counts it.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// `total` bytes in blocks of `block`, every page of them written.
std::vector<void*> allocate(qsizetype total, qsizetype block) {
    std::vector<void*> blocks;
    for (qsizetype n = 0; n < total; n += block) {
        void* b = std::malloc(size_t(block));
        std::memset(b, 1, size_t(block));
        blocks.push_back(b);
    }
    return blocks;
}

void release(const std::vector<void*>& blocks) {
    for (void* b : blocks)
        std::free(b);
}
} // namespace

// glibc's allocator as the terminal sets it up.
class AllocatorTest : public QObject {
    Q_OBJECT

private slots:
    void freedMemoryGoesBack_data() {
        QTest::addColumn<qsizetype>("block");
        QTest::newRow("a decoded picture") << 8 * MiB;
        QTest::newRow("blocks just past the mapping threshold") << qsizetype(160 * 1024);
        QTest::newRow("blocks from the heap") << qsizetype(16 * 1024);
    }
    // What is freed goes back to the system, also after a larger block has been freed before (a
    // full-screen picture once decoded): left to itself, glibc raises its thresholds to that
    // block's size and keeps up to twice as much afterwards.
    void freedMemoryGoesBack() {
        QFETCH(qsizetype, block);
        release(allocate(16 * MiB, 16 * MiB));
        const qsizetype total = 8 * MiB;
        const qint64 before = residentBytes();
        const std::vector<void*> blocks = allocate(total, block);
        const qint64 held = residentBytes();
        QVERIFY2(held - before >= total * 3 / 4, qPrintable(QString::number(held - before)));
        release(blocks);
        const qint64 after = residentBytes();
        QVERIFY2(held - after >= total * 3 / 4,
                 qPrintable(QStringLiteral("%1 of %2 bytes still resident").arg(after - before).arg(total)));
    }

    // A worker thread allocates from the one arena, so what it frees is trimmed with the rest
    // instead of staying in an arena of its own.
    void threadsShareOneArena() {
        std::thread([] { release(allocate(MiB, 16 * 1024)); }).join();
        char* text = nullptr;
        size_t size = 0;
        FILE* info = open_memstream(&text, &size);
        QVERIFY(info);
        QVERIFY(malloc_info(0, info) == 0);
        std::fclose(info);
        const QByteArray xml(text, qsizetype(size));
        std::free(text);
        QCOMPARE(xml.count("<heap nr="), 1);
    }
};

// Set up first thing, as the terminal's main() does: before Qt Test starts its watchdog thread.
int main(int argc, char** argv) {
    vg::configureAllocator();
    QCoreApplication app(argc, argv);
    AllocatorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_allocator.moc"
