// asset-painter: draws the terminal's images and synthesizes its sounds.
//
//   asset-painter --out DIR [--qrc FILE]   writes DIR/assets/... and a resource list naming them
//   asset-painter --contact-sheet DIR      writes one overview PNG per asset folder
//   asset-painter --list                   prints every asset path
//
// Output is deterministic: the same build gives the same bytes on every run.

#include "catalog.h"
#include "contact_sheet.h"
#include "draw_kit.h"
#include "encoders.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <exception>
#include <optional>
#include <thread>

namespace {

using painter::Catalog;
using painter::Output;

// Turns the command line into one run: it builds the catalog, prints the paths if asked, paints
// every entry in memory, then writes what was requested. Painting comes wholly before writing, so
// a failed entry ends the run with no asset, list or sheet touched. Entries and outputs are
// matched by index throughout, so neither vector may be reordered alone. Messages go to stderr
// through this one stream, leaving stdout to the path list. The exit code is 2 for wrong usage, 1
// for a failure and 0 otherwise.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Makes every entry, spread over `jobs` threads; each entry owns its canvas and seeds, so
// the order of work does not change a byte. Returns nothing after reporting a failure.
std::optional<std::vector<Output>> makeAll(const std::vector<Catalog::Entry> &entries, int jobs)
{
    // Both vectors get their full size before any thread starts. Each worker then writes only the
    // slot of its own index, so no lock is needed; growing them during the work would break that.
    std::vector<Output> outputs(entries.size());
    std::vector<QString> errors(entries.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to exactly one worker. With 3 entries and 2
        // threads, indices 0 to 2 are painted, and the draws of 3 and 4 end the two loops.
        for (size_t i = next++; i < entries.size(); i = next++) {
            // An exception leaving a thread's function would end the process, so it becomes the
            // entry's error text and the worker goes on.
            try {
                outputs[i] = entries[i].make();
                if (outputs[i].bytes.isEmpty())
                    errors[i] = QStringLiteral("produced no data");
            } catch (const std::exception &e) {
                errors[i] = QString::fromUtf8(e.what());
            }
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too: with one job no thread is started.
    for (int t = 1; t < jobs; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();

    // Read only after the joins, and in catalog order, so all failures are reported in the same
    // order whatever the threads did.
    bool failed = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!errors[i].isEmpty()) {
            err() << "asset-painter: " << entries[i].path << ": " << errors[i] << Qt::endl;
            failed = true;
        }
    }
    if (failed)
        return std::nullopt;
    return outputs;
}

bool writeFile(const QString &fileName, const QByteArray &bytes, bool onlyIfChanged)
{
    // An equal file is left alone and keeps its time stamp. The size test comes first to spare
    // reading a file of another length; one that can't be opened falls through to the write.
    if (onlyIfChanged) {
        QFile existing(fileName);
        if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.readAll() == bytes)
            return true;
    }
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        err() << "asset-painter: cannot create the folder of " << fileName << Qt::endl;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the former file whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        err() << "asset-painter: cannot write " << fileName << ": " << file.errorString() << Qt::endl;
        return false;
    }
    return true;
}

QByteArray resourceList(const std::vector<Catalog::Entry> &entries, const QDir &qrcDir, const QDir &outDir)
{
    QByteArray xml = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const Catalog::Entry &entry : entries) {
        // The list names files relative to its own folder: with the list in build and DIR as
        // build/gen, the entry reads gen/assets/..., while the alias stays assets/... wherever DIR
        // is.
        const QString file = qrcDir.relativeFilePath(outDir.absoluteFilePath(entry.path));
        xml += "  <file alias=\"" + entry.path.toUtf8() + "\">" + file.toUtf8() + "</file>\n";
    }
    xml += "</qresource>\n</RCC>\n";
    return xml;
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede the application object, which picks its platform plugin when constructed.
    // Offscreen needs no display; a value the user has set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("asset-painter"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the terminal's images and synthesizes its sounds."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Write DIR/assets/..."), QStringLiteral("DIR"));
    const QCommandLineOption qrcOption(QStringLiteral("qrc"), QStringLiteral("Also write a resource list naming them"),
                                       QStringLiteral("FILE"));
    const QCommandLineOption sheetOption(QStringLiteral("contact-sheet"),
                                         QStringLiteral("Write one overview PNG per asset folder into DIR"),
                                         QStringLiteral("DIR"));
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("Print every asset path"));
    const QCommandLineOption jobsOption(QStringLiteral("jobs"), QStringLiteral("Threads to paint with"),
                                        QStringLiteral("N"));
    parser.addOptions({outOption, qrcOption, sheetOption, listOption, jobsOption});
    parser.process(app);

    const bool writing = parser.isSet(outOption);
    const bool sheets = parser.isSet(sheetOption);
    if (!writing && !sheets && !parser.isSet(listOption)) {
        err() << "asset-painter: nothing to do; give --out DIR, --contact-sheet DIR or --list" << Qt::endl;
        return 2;
    }
    if (parser.isSet(qrcOption) && !writing) {
        err() << "asset-painter: --qrc needs --out" << Qt::endl;
        return 2;
    }
    // hardware_concurrency may return 0 when unknown, hence the floor of 1: 0 gives 1 thread, 4
    // gives 4 and 32 gives 8. An explicit --jobs may go beyond 8.
    int jobs = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    if (parser.isSet(jobsOption)) {
        bool ok = false;
        jobs = parser.value(jobsOption).toInt(&ok);
        if (!ok || jobs < 1 || jobs > 64) {
            err() << "asset-painter: --jobs takes a number from 1 to 64" << Qt::endl;
            return 2;
        }
    }

    std::vector<Catalog::Entry> entries;
    try {
        entries = painter::fullCatalog().entries();
    } catch (const std::exception &e) {
        err() << "asset-painter: " << e.what() << Qt::endl;
        return 1;
    }

    if (parser.isSet(listOption)) {
        QTextStream out(stdout);
        for (const Catalog::Entry &entry : entries)
            out << entry.path << '\n';
    }
    if (!writing && !sheets)
        return 0;

    const QStringList missing = painter::missingFontFamilies();
    if (!missing.isEmpty())
        err() << "asset-painter: warning: font families missing, using fallbacks: " << missing.join(QStringLiteral(", "))
              << Qt::endl;

    const auto outputs = makeAll(entries, jobs);
    if (!outputs)
        return 1;

    if (writing) {
        const QDir outDir(parser.value(outOption));
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!writeFile(outDir.absoluteFilePath(entries[i].path), (*outputs)[i].bytes, true))
                return 1;
        }
        // Comes after all the assets, so a failed asset write returns first and the list's time
        // stamp stays old.
        if (parser.isSet(qrcOption)) {
            const QString qrc = QFileInfo(parser.value(qrcOption)).absoluteFilePath();
            // Always rewritten: the build takes its time stamp as "painted".
            if (!writeFile(qrc, resourceList(entries, QFileInfo(qrc).absoluteDir(), outDir), false))
                return 1;
        }
    }
    // The sheets reuse the previews from the same painting pass, so asking for them together with
    // --out paints nothing twice.
    if (sheets) {
        std::vector<std::pair<QString, QImage>> items;
        for (size_t i = 0; i < entries.size(); ++i)
            items.emplace_back(entries[i].path, (*outputs)[i].preview);
        const QDir sheetDir(parser.value(sheetOption));
        for (const auto &[name, sheet] : painter::contactSheets(items)) {
            if (!writeFile(sheetDir.absoluteFilePath(name), painter::encodePng(sheet), false))
                return 1;
        }
    }
    return 0;
}
