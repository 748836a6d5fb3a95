#include "common/largest_allocation.h"
#include "framework/decoded_copy.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/kept_picture.h"
#include "framework/observable.h"
#include "framework/picture_animation.h"
#include "framework/picture_store.h"
#include "framework/repaint.h"
#include "framework/scheduler.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <memory>
#include <optional>

using namespace vg;

namespace {
// Records what it was asked to repaint.
class PaintProbe : public QWidget {
public:
    int paints = 0;
    QRegion painted;
    std::function<void(QPainter&)> draw;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        painted += e->region();
        QPainter p(this);
        if (draw)
            draw(p);
    }
};

class Model : public Observable {
public:
    int value = 0;
    void set(int v) {
        value = v;
        notifyListeners();
    }
};

// A picture whose neighbouring pixels differ in colour and in alpha.
QPixmap varied(QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor::fromHsv((x * 7 + y * 3) % 360, 200, 255, (x + y) % 256));
    return QPixmap::fromImage(picture);
}

void settle(QWidget& w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
}
} // namespace

// The picture store and the page frame clock: what the screens paint with.
class PaintingTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString red, blue;
    ManualScheduler scheduler;

    QString fixture(const QString& name, QColor colour, QSize size) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }

    // Blue on the left, yellow or translucent red on the right: a picture with and without an
    // alpha channel. Empty when it could not be written.
    QString halves(bool opaque) {
        QImage halves(64, 32, QImage::Format_ARGB32);
        halves.fill(Qt::blue);
        for (int y = 0; y < 32; ++y)
            for (int x = 32; x < 64; ++x)
                halves.setPixelColor(x, y, opaque ? QColor(Qt::yellow) : QColor(255, 0, 0, 100));
        const QString path = dir.filePath(QStringLiteral("halves_%1.png").arg(opaque));
        return halves.save(path) ? path : QString();
    }

private slots:
    void initTestCase() {
        red = fixture(QStringLiteral("red.png"), Qt::red, {400, 200});
        blue = fixture(QStringLiteral("blue.png"), Qt::blue, {100, 100});
    }
    void init() {
        Environment e;
        e.scheduler = &scheduler;
        installEnvironment(e);
    }

    // One decode per picture and size, however many widgets show it or how often they paint.
    void decodesOncePerPictureAndSize() {
        PictureStore store;
        auto a = std::make_unique<QObject>();
        auto b = std::make_unique<QObject>();
        for (int paint = 0; paint < 5; ++paint) {
            QCOMPARE(store.picture(red, {200, 100}, a.get()).size(), QSize(200, 100));
            QCOMPARE(store.picture(red, {200, 100}, b.get()).size(), QSize(200, 100));
        }
        QCOMPARE(store.decodeCount(), 1);
        // Decoded at the size asked for, not at its own.
        const QImage shown = store.picture(red, {200, 100}, a.get()).toImage();
        QCOMPARE(shown.pixelColor(100, 50), QColor(Qt::red));
        store.picture(red, {400, 200}, a.get());
        store.picture(blue, {200, 100}, a.get());
        QCOMPARE(store.decodeCount(), 3);
        QCOMPARE(store.heldCount(), 3);
    }

    // A picture stays while any of its users lives and goes with the last one.
    void releasesWhenTheLastUserGoes() {
        PictureStore store;
        auto page1 = std::make_unique<QWidget>();
        auto page2 = std::make_unique<QWidget>();
        auto* label = new QWidget(page1.get());
        store.picture(red, {40, 20}, label);
        store.picture(red, {40, 20}, page2.get());
        store.picture(blue, {10, 10}, page1.get());
        page1.reset(); // the label goes with its page
        QVERIFY(store.holds(red, {40, 20}));
        QVERIFY(!store.holds(blue, {10, 10}));
        page2.reset();
        QCOMPARE(store.heldCount(), 0);
        QCOMPARE(store.heldBytes(), 0);
    }

    // What the store holds in bytes, in all and of what a page alone holds: the pictures its
    // widgets hold and no one else does, each once.
    void countsTheBytesItHolds() {
        PictureStore store;
        QWidget lobby;
        QWidget page;
        auto* label = new QWidget(&page);
        auto* other = new QWidget(&page);
        store.picture(red, {40, 20}, label);
        store.picture(red, {40, 20}, other); // held twice, counted once
        store.picture(blue, {10, 10}, &page);
        store.picture(blue, {20, 20}, &page);
        store.picture(blue, {20, 20}, &lobby); // the lobby's too: not the page's alone
        QCOMPARE(store.heldBytes(), qint64(40 * 20 + 10 * 10 + 20 * 20) * 4);
        QCOMPARE(store.heldBytesOnlyBeneath(&page), qint64(40 * 20 + 10 * 10) * 4);
        QCOMPARE(store.heldBytesOnlyBeneath(label), 0);
        QCOMPARE(store.heldBytesOnlyBeneath(&lobby), 0);
        delete other;
        QCOMPARE(store.heldBytesOnlyBeneath(label), qint64(40 * 20) * 4);
    }

    // A widget being resized holds only its latest few sizes of a picture; going back to one of
    // those decodes nothing.
    void resizingKeepsTheLatestSizes() {
        PictureStore store;
        QObject user;
        for (int w = 1; w <= 6; ++w)
            store.picture(red, {w * 10, 10}, &user);
        QCOMPARE(store.heldCount(), PictureStore::sizesPerUser);
        QVERIFY(!store.holds(red, {10, 10}));
        QVERIFY(!store.holds(red, {20, 10}));
        const int before = store.decodeCount();
        store.picture(red, {30, 10}, &user); // oldest held, now most recent
        store.picture(red, {70, 10}, &user); // pushes out 40
        QCOMPARE(store.decodeCount(), before + 1);
        QVERIFY(store.holds(red, {30, 10}));
        QVERIFY(!store.holds(red, {40, 10}));
        // A size another user holds stays when this one lets go of it.
        QObject other;
        store.picture(red, {50, 10}, &other);
        store.picture(red, {80, 10}, &user);
        store.picture(red, {90, 10}, &user);
        QVERIFY(store.holds(red, {50, 10}));
    }

    void refusedRequests_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("margin");
        QTest::newRow("not bundled") << QStringLiteral("assets/none.png") << QSize(10, 10) << 0;
        QTest::newRow("empty path") << QString() << QSize(10, 10) << 0;
        QTest::newRow("empty size") << QStringLiteral("red") << QSize(0, 10) << 0;
        QTest::newRow("negative size") << QStringLiteral("red") << QSize(-5, 10) << 0;
        QTest::newRow("absurd size") << QStringLiteral("red") << QSize(100000, 100000) << 0;
        QTest::newRow("empty size in a margin") << QStringLiteral("red") << QSize(0, 0) << 1;
        QTest::newRow("negative margin") << QStringLiteral("red") << QSize(10, 10) << -1;
        QTest::newRow("absurd with its margin") << QStringLiteral("red") << QSize(16384, 10) << 1;
        QTest::newRow("absurd margin") << QStringLiteral("red") << QSize(10, 10) << 2000000000;
    }
    // Nothing to draw, nothing crashes, and a missing picture is not read again on every paint.
    void refusedRequests() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(int, margin);
        if (path == QLatin1String("red"))
            path = red;
        PictureStore store;
        QObject user;
        QVERIFY(store.picture(path, size, &user, margin).isNull());
        store.picture(path, size, &user, margin);
        QVERIFY(store.decodeCount() <= 1);
        bool done = false;
        store.prepare({{path, size, margin}}, &user, [&] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(store.preparedCount(), 0);
    }

    // A picture's pixels bundled beside it serve at their size instead of the PNG; pixels that
    // do not fill that size are no copy of it, and other sizes decode the PNG.
    void decodedCopies_data() {
        QTest::addColumn<qsizetype>("copyBytes");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<bool>("fromCopy");
        const qsizetype whole = 40 * 20 * 4;
        QTest::newRow("at the copy's size") << whole << QSize(40, 20) << true;
        QTest::newRow("at another size") << whole << QSize(20, 10) << false;
        QTest::newRow("cut short") << whole - 4 << QSize(40, 20) << false;
        QTest::newRow("too long") << whole + 4 << QSize(40, 20) << false;
        QTest::newRow("empty") << qsizetype(0) << QSize(40, 20) << false;
    }
    void decodedCopies() {
        QFETCH(qsizetype, copyBytes);
        QFETCH(QSize, asked);
        QFETCH(bool, fromCopy);
        QTemporaryDir here;
        const QString png = here.filePath(QStringLiteral("shot.png"));
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(png));
        QFile copy(decodedCopyPath(png, {40, 20}));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        QImage green(40, 20, QImage::Format_RGB32);
        green.fill(Qt::green);
        QByteArray bytes(reinterpret_cast<const char*>(green.constBits()), green.sizeInBytes());
        bytes.resize(copyBytes, '\xff');
        copy.write(bytes);
        copy.close();

        const QColor expected = fromCopy ? QColor(Qt::green) : QColor(Qt::red);
        QImage pixels = PictureStore::decodedCopy(png, asked);
        QCOMPARE(pixels.isNull(), !fromCopy);
        if (fromCopy) {
            // Read into memory of its own, the copy is drawn on where it lies, not copied again.
            const uchar* at = pixels.constBits();
            QPainter(&pixels).fillRect(0, 0, 1, 1, Qt::blue);
            QCOMPARE(pixels.constBits(), at);
        }
        const QImage decoded = PictureStore::decode(png, asked);
        QCOMPARE(decoded.size(), asked);
        QCOMPARE(decoded.pixelColor(asked.width() - 1, asked.height() - 1), expected);
        // Handed an image to fill, the store fills it either way.
        QImage into(asked, QImage::Format_ARGB32_Premultiplied);
        into.fill(Qt::transparent);
        const uchar* intoBits = into.constBits();
        const QImage filled = PictureStore::decode(png, asked, std::move(into));
        QCOMPARE(filled.constBits(), intoBits);
        QCOMPARE(filled.pixelColor(0, 0), expected);
        PictureStore store;
        QObject user;
        QCOMPARE(store.picture(png, asked, &user).toImage().pixelColor(0, 0), expected);
    }

    // A picture's own size from its file's header: a PNG's read directly, any other through the
    // image readers; none from a file cut short or no picture at all.
    void sizeOnFile_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("keepBytes"); // of the file written, -1 for all
        QTest::addColumn<QSize>("expected");
        QTest::newRow("png") << QByteArray("PNG") << -1 << QSize(30, 20);
        QTest::newRow("jpeg") << QByteArray("JPEG") << -1 << QSize(30, 20);
        QTest::newRow("png cut in its header") << QByteArray("PNG") << 20 << QSize();
        QTest::newRow("no picture") << QByteArray() << -1 << QSize();
    }
    void sizeOnFile() {
        QFETCH(QByteArray, format);
        QFETCH(int, keepBytes);
        QFETCH(QSize, expected);
        QByteArray bytes = "not a picture at all, but long enough to hold a header";
        if (!format.isEmpty()) {
            QImage image(30, 20, QImage::Format_RGB32);
            image.fill(Qt::gray);
            QBuffer buffer(&bytes);
            bytes.clear();
            QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format.constData()));
        }
        if (keepBytes >= 0)
            bytes.truncate(keepBytes);
        const QString path = dir.filePath(QStringLiteral("header.") + QString::fromLatin1(format.toLower()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QCOMPARE(PictureStore::sizeOnFile(path), expected);
        PictureStore store;
        QCOMPARE(store.naturalSize(path), expected);
    }

    // Fitting reads the picture's header only; drawing decodes at the fitted size.
    void fittedDrawing() {
        QWidget widget;
        widget.resize(300, 300);
        const QRectF fit = pictures::fitted(QRectF(0, 0, 300, 300), red);
        QCOMPARE(fit, QRectF(0, 75, 300, 150));
        QCOMPARE(pictures::fitted(QRectF(1, 2, 3, 4), QStringLiteral("assets/none.png")), QRectF(1, 2, 3, 4));
        PictureStore& store = PictureStore::instance();
        const int before = store.decodeCount();
        for (int i = 0; i < 3; ++i) {
            QPixmap canvas(300, 300);
            QPainter p(&canvas);
            QCOMPARE(pictures::forPainter(p, fit, red).size(), QSize(300, 150));
        }
        // Painting into a pixmap has no widget to hold the picture for: it decodes each time.
        QCOMPARE(store.decodeCount(), before + 3);
        QCOMPARE(pictures::forWidget(&widget, red, QSizeF(300, 150)).size(), QSize(300, 150));
        pictures::forWidget(&widget, red, QSizeF(300, 150));
        QCOMPARE(store.decodeCount(), before + 4);
    }

    // Drawing a part of a picture puts there exactly what drawing it whole does, and nothing
    // elsewhere.
    void drawingAPart() {
        QImage quarters(200, 100, QImage::Format_ARGB32);
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                quarters.setPixelColor(x, y, colours[(x / 100) + 2 * (y / 50)]);
        const QString path = dir.filePath(QStringLiteral("quarters.png"));
        QVERIFY(quarters.save(path));
        const QRectF where(10, 20, 400, 200); // stretched to twice its size
        auto canvas = [] {
            QImage c(450, 250, QImage::Format_ARGB32);
            c.fill(Qt::black);
            return c;
        };
        QImage whole = canvas(), part = canvas();
        {
            QPainter p(&whole);
            pictures::draw(p, where, path);
        }
        const QRect inside(187, 93, 60, 40); // across all four quarters
        {
            QPainter p(&part);
            pictures::drawPart(p, where, path, inside);
        }
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                QCOMPARE(part.pixelColor(x, y),
                         inside.contains(x, y) ? whole.pixelColor(x, y) : QColor(Qt::black));
    }

    // Pictures prepared off the UI thread are held for their user as painting would hold them:
    // the paint that follows decodes nothing, and shows what a decode on the UI thread shows.
    void preparedPicturesServeThePaint_data() {
        QTest::addColumn<bool>("opaque");
        QTest::newRow("opaque") << true;
        QTest::newRow("translucent") << false;
    }
    void preparedPicturesServeThePaint() {
        QFETCH(bool, opaque);
        const QString path = halves(opaque);
        QVERIFY(!path.isEmpty());

        PictureStore store;
        QObject page, other;
        store.picture(red, {40, 20}, &other); // held already: held for the page too, not decoded again
        const QList<PictureRequest> wanted{{path, {48, 24}}, {red, {40, 20}}, {path, {48, 24}}};
        bool done = false;
        store.prepare(wanted, &page, [&] { done = true; });
        QVERIFY(!done);
        QTRY_VERIFY(done);
        QCOMPARE(store.preparedCount(), 1);
        QCOMPARE(store.decodeCount(), 1);
        QVERIFY(store.holds(path, {48, 24}));
        const QImage shown = store.picture(path, {48, 24}, &page).toImage();
        QCOMPARE(store.decodeCount(), 1);
        PictureStore plain;
        QObject user;
        const QImage decodedHere = plain.picture(path, {48, 24}, &user).toImage();
        QCOMPARE(shown.hasAlphaChannel(), !opaque);
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                 decodedHere.convertToFormat(QImage::Format_ARGB32));
        // Each user lets go of its own hold.
        store.release(&other);
        QVERIFY(store.holds(red, {40, 20}));
        store.release(&page);
        QCOMPARE(store.heldCount(), 0);
    }

    // A picture inside a margin: clear round it, the picture's own pixels within, decoded alike
    // on the worker and here, and held apart from the picture without one.
    void picturesInsideAMargin_data() {
        QTest::addColumn<bool>("opaque");
        QTest::addColumn<int>("margin");
        QTest::newRow("opaque, one pixel") << true << 1;
        QTest::newRow("translucent, one pixel") << false << 1;
        QTest::newRow("opaque, three pixels") << true << 3;
    }
    void picturesInsideAMargin() {
        QFETCH(bool, opaque);
        QFETCH(int, margin);
        const QString path = halves(opaque);
        QVERIFY(!path.isEmpty());
        const QSize size(48, 24), outer = size + QSize(2 * margin, 2 * margin);

        PictureStore store;
        QObject page, painter;
        bool done = false;
        store.prepare({{path, size, margin}}, &page, [&] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(store.preparedCount(), 1);
        QVERIFY(store.holds(path, size, margin));
        QVERIFY(!store.holds(path, size));
        const QImage prepared = store.picture(path, size, &page, margin).toImage();
        QCOMPARE(store.decodeCount(), 0);
        QCOMPARE(prepared.size(), outer);
        QCOMPARE(store.heldBytes(), qint64(outer.width()) * outer.height() * 4);

        const QImage plain =
            store.picture(path, size, &painter).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(store.decodeCount(), 1);
        const QImage framed = prepared.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(framed.copy(margin, margin, size.width(), size.height()), plain);
        for (int y = 0; y < outer.height(); ++y)
            for (int x = 0; x < outer.width(); ++x)
                if (x < margin || y < margin || x >= outer.width() - margin || y >= outer.height() - margin)
                    QCOMPARE(framed.pixel(x, y), 0u);
        // Decoded on this thread, the same.
        PictureStore here;
        QCOMPARE(here.picture(path, size, &painter, margin).toImage().convertToFormat(QImage::Format_ARGB32),
                 framed);
        // A survey notes the margin with the picture.
        {
            PictureStore::Survey survey;
            QVERIFY(here.picture(path, size + QSize(2, 2), &painter, margin).isNull());
            QVERIFY((survey.wanted() ==
                     QList<PictureRequest>{{PictureStore::resourcePath(path), size + QSize(2, 2), margin}}));
        }
    }

    // A user that goes before its pictures are in holds nothing and is not called back; work
    // whose context has gone is dropped.
    void preparingForAUserThatGoes() {
        PictureStore store;
        auto page = std::make_unique<QObject>();
        bool done = false;
        store.prepare({{red, {30, 30}}, {blue, {30, 30}}}, page.get(), [&] { done = true; });
        auto gone = std::make_unique<QObject>();
        bool ran = false;
        store.offUiThread(
            gone.get(), [] { return QImage(8, 8, QImage::Format_RGB32); }, [&](QImage) { ran = true; });
        page.reset();
        gone.reset();
        QTRY_VERIFY(store.busyWorkers() == 0);
        QCoreApplication::processEvents();
        QVERIFY(!done);
        QVERIFY(!ran);
        QCOMPARE(store.heldCount(), 0);
        QCOMPARE(store.preparedCount(), 0);
    }

    // A widget that must not wait for a decode shows nothing until its picture is in, then is
    // repainted with it; it never decodes on the UI thread, nor asks again for a missing one.
    void drawnWhenPrepared() {
        PaintProbe w;
        w.resize(50, 40);
        QList<bool> drawn;
        QString path = blue;
        w.draw = [&](QPainter& p) {
            drawn.append(pictures::drawWhenPrepared(p, QRectF(0, 0, 50, 40), path));
        };
        PictureStore& store = PictureStore::instance();
        const int decodes = store.decodeCount();
        settle(w);
        QTRY_VERIFY(drawn.contains(true));
        QCOMPARE(drawn.first(), false);
        QCOMPARE(w.grab().toImage().pixelColor(25, 20), QColor(Qt::blue));
        QCOMPARE(store.decodeCount(), decodes);
        path = QStringLiteral("assets/none.png");
        drawn.clear();
        w.repaint();
        QTRY_VERIFY(store.busyWorkers() == 0);
        QCoreApplication::processEvents();
        w.repaint();
        QCOMPARE(drawn.last(), true);
        QCOMPARE(store.decodeCount(), decodes);
    }

    // A page that has never been shown paints itself once onto nothing: what it would ask for is
    // noted, each picture and size once, what the store holds is served, and nothing is decoded.
    // A child it hides asks for nothing; a child far from the first pixel is not left out.
    void surveyNotesWhatAPaintWouldDecode() {
        PictureStore& store = PictureStore::instance();
        QObject holder;
        store.picture(blue, {30, 30}, &holder);
        PaintProbe page;
        page.resize(400, 300);
        page.draw = [&](QPainter& p) {
            pictures::draw(p, QRectF(0, 0, 30, 30), blue);
            pictures::draw(p, QRectF(0, 0, 77, 33), red);
        };
        auto* farChild = new PaintProbe;
        farChild->setParent(&page);
        farChild->setGeometry(300, 250, 60, 40);
        farChild->draw = [&](QPainter& p) {
            pictures::draw(p, QRectF(0, 0, 61, 21), red);
            pictures::draw(p, QRectF(0, 0, 77, 33), red);
        };
        auto* hiddenChild = new PaintProbe;
        hiddenChild->setParent(&page);
        hiddenChild->setGeometry(10, 10, 40, 40);
        hiddenChild->draw = [&](QPainter& p) { pictures::draw(p, QRectF(0, 0, 13, 13), blue); };
        hiddenChild->hide();

        const int decodes = store.decodeCount();
        QList<PictureRequest> wanted;
        {
            PictureStore::Survey survey;
            pictures::paintUnseen(&page);
            wanted = survey.wanted();
        }
        QCOMPARE(store.decodeCount(), decodes);
        const QString redResource = PictureStore::resourcePath(red);
        QVERIFY((wanted == QList<PictureRequest>{{redResource, {77, 33}}, {redResource, {61, 21}}}));
        QVERIFY(!page.isVisible());
        QCOMPARE(farChild->paints, 1);
        // Outside a survey the pictures decode again as they are painted.
        page.grab();
        QCOMPARE(store.decodeCount(), decodes + 2);
    }

    // A page asks for the set its layout needs: the same set again prepares nothing, another one
    // (after a resize) is ready only once its own pictures are in.
    void pagePicturesFollowTheLayout() {
        QObject page;
        PagePictures pictures(&page);
        int readies = 0;
        connect(&pictures, &PagePictures::ready, &page, [&] { ++readies; });
        PictureStore& store = PictureStore::instance();
        const int prepared = store.preparedCount();
        pictures.want({{red, {101, 51}}});
        QVERIFY(!pictures.isReady());
        QTRY_VERIFY(pictures.isReady());
        pictures.want({{red, {101, 51}}});
        QVERIFY(pictures.isReady());
        pictures.want({{red, {103, 53}}});
        QVERIFY(!pictures.isReady());
        pictures.want({{red, {105, 55}}});
        QTRY_VERIFY(pictures.isReady());
        QCoreApplication::processEvents();
        QCOMPARE(readies, 2);
        QVERIFY((pictures.wanted() == QList<PictureRequest>{{red, {105, 55}}}));
        QVERIFY(store.holds(red, {105, 55}));
        QCOMPARE(store.preparedCount() - prepared, 3);
    }

    // What a worker draws with: each picture and size decoded once, drawn as the store draws it.
    void decodedPicturesDrawAsTheStore() {
        DecodedPictures decoded;
        const QImage first = decoded.image(red, {20, 10});
        QCOMPARE(first.size(), QSize(20, 10));
        QCOMPARE(decoded.image(red, {20, 10}).constBits(), first.constBits());
        QVERIFY(decoded.image(QStringLiteral("assets/none.png"), {20, 10}).isNull());
        const QRectF where(3.4, 5.6, 80, 40);
        QImage fromStore(100, 60, QImage::Format_ARGB32_Premultiplied), fromWorker = fromStore;
        fromStore.fill(Qt::black);
        fromWorker.fill(Qt::black);
        {
            QPainter p(&fromStore);
            pictures::draw(p, where, blue);
        }
        {
            QPainter p(&fromWorker);
            decoded.draw(p, where, blue);
        }
        QCOMPARE(fromWorker, fromStore);
    }

    void animationFrames_data() {
        QTest::addColumn<int>("loops");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<int>("frame");
        QTest::newRow("first") << -1 << qint64(0) << 0;
        QTest::newRow("second") << -1 << qint64(100) << 1;
        QTest::newRow("third") << -1 << qint64(349) << 2;
        QTest::newRow("wraps") << -1 << qint64(350) << 0;
        QTest::newRow("once: ends on the last") << 0 << qint64(5000) << 2;
        QTest::newRow("twice: second pass") << 1 << qint64(450) << 1;
        QTest::newRow("before the start") << -1 << qint64(-5) << 0;
    }
    void animationFrames() {
        QFETCH(int, loops);
        QFETCH(qint64, at);
        QFETCH(int, frame);
        PictureFrames f;
        for (int i = 0; i < 3; ++i) {
            QPixmap pm(i + 1, 1);
            f.frames.append(pm);
        }
        f.delaysMs = {100, 100, 150};
        f.totalMs = 350;
        f.loopCount = loops;
        QCOMPARE(f.frameAt(at).width(), frame + 1);
    }

    // A bundled GIF decodes every frame once, at the size shown.
    void gifFramesDecodedOnce() {
        PictureStore store;
        QObject user;
        const QString gif = QStringLiteral("assets/lucky_new/blinking_light.gif");
        const auto frames = store.frames(gif, {60, 30}, &user);
        QVERIFY(frames->frames.size() > 1);
        QCOMPARE(frames->frames.first().size(), QSize(60, 30));
        QVERIFY(frames->totalMs > 0);
        QCOMPARE(store.frames(gif, {60, 30}, &user).get(), frames.get());
        QCOMPARE(store.decodeCount(), 1);
        // A still and an animated request for one file are different pictures.
        store.picture(gif, {60, 30}, &user);
        QCOMPARE(store.decodeCount(), 2);
    }

    // The clock runs only while someone listens, on whole frames.
    void clockRunsOnlyWhileSubscribed() {
        FrameClock clock;
        QCOMPARE(clock.interval(), Millis(17)); // 60 Hz, rounded up to whole milliseconds
        const Millis frame = clock.interval();
        QVERIFY(!clock.isRunning());
        int frames = 0;
        auto s = clock.subscribe([&] { ++frames; });
        QVERIFY(clock.isRunning());
        scheduler.advance(frame * 10 - Millis(scheduler.now().count() % frame.count()));
        QCOMPARE(frames, 10);
        s.stop();
        QVERIFY(!clock.isRunning());
        scheduler.advance(Millis(1000));
        QCOMPARE(frames, 10);
        QCOMPARE(scheduler.pending(), 0);
        // A new subscription starts at the next frame boundary, not 16 ms after it subscribed.
        scheduler.advance(frame - Millis(scheduler.now().count() % frame.count()) + Millis(5));
        auto again = clock.subscribe([&] { ++frames; });
        scheduler.advance(frame - Millis(5));
        QCOMPARE(frames, 11);
    }

    // On the application's timers as well: frames while someone listens, none once nobody
    // does, and a sleeper told to wake sooner wakes then.
    void clockRunsOnTheApplicationsTimers() {
        TimerScheduler timers;
        env().scheduler = &timers;
        const auto virtualTime = qScopeGuard([this] { env().scheduler = &scheduler; });
        FrameClock clock;
        int frames = 0;
        auto s = clock.subscribe([&] { ++frames; });
        QVERIFY(QTest::qWaitFor([&] { return frames >= 3; }));
        s.stop();
        QVERIFY(!clock.isRunning());
        const quint64 stopped = clock.frameCount();
        QTest::qWait(int(clock.interval().count()) * 4);
        QCOMPARE(clock.frameCount(), stopped);
        int woken = 0;
        FrameClock::Subscription sleeper = clock.subscribeAt(timers.now() + Millis(60000), [&] { ++woken; });
        sleeper.sleepUntil(timers.now() + Millis(20));
        QVERIFY(QTest::qWaitFor([&] { return woken > 0; }));
    }

    // Subscribers may stop themselves, each other, or subscribe anew during a frame.
    void subscribersChangeDuringAFrame() {
        FrameClock clock;
        const Millis frame = clock.interval();
        QStringList log;
        FrameClock::Subscription a, b, c;
        a = clock.subscribe([&] {
            log << QStringLiteral("a");
            b.stop();
            c = clock.subscribe([&] { log << QStringLiteral("c"); });
        });
        b = clock.subscribe([&] { log << QStringLiteral("b"); });
        scheduler.advance(frame);
        QCOMPARE(log, QStringList{QStringLiteral("a")});
        a.stop();
        scheduler.advance(frame);
        QCOMPARE(log, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
        // Moved subscriptions keep listening; the moved-from one stops nothing.
        FrameClock::Subscription moved = std::move(c);
        c.stop();
        scheduler.advance(frame);
        QCOMPARE(log.size(), 3);
        moved.stop();
        QVERIFY(!clock.isRunning());
    }

    // A subscriber asleep is passed by until its time, and a clock with only sleepers wakes
    // only when one is due: on the first frame boundary at or after it.
    void sleepersWakeOnlyWhenDue() {
        FrameClock clock;
        const Millis frame = clock.interval();
        scheduler.advance(frame - Millis(scheduler.now().count() % frame.count())); // on a boundary
        const Millis start = scheduler.now();
        QList<Millis> calls;
        FrameClock::Subscription s;
        s = clock.subscribe([&] {
            calls << clock.now() - start;
            s.sleepUntil(clock.now() + Millis(200));
        });
        const quint64 frames0 = clock.frameCount();
        scheduler.advance(Millis(1000));
        // 17, then every 200 ms rounded up to a frame: 221, 425, 629, 833 (ms after the start).
        QCOMPARE(calls, (QList<Millis>{Millis(17), Millis(221), Millis(425), Millis(629), Millis(833)}));
        QCOMPARE(clock.frameCount() - frames0, quint64(calls.size()));
        // Another subscriber on every frame does not wake the sleeper early.
        int every = 0;
        calls.clear();
        auto each = clock.subscribe([&] { ++every; });
        scheduler.advance(Millis(400));
        QCOMPARE(calls.size(), 2); // at 1037 and 1241
        QVERIFY(every >= 23);
        each.stop();
        // Told to wake sooner, a sleeper wakes then.
        s.sleepUntil(scheduler.now() + Millis(5000));
        calls.clear();
        s.sleepUntil(scheduler.now() + Millis(30));
        scheduler.advance(Millis(60));
        QCOMPARE(calls.size(), 1);
        s.stop();
        QVERIFY(!clock.isRunning());
        // subscribeAt: first called on the boundary at or after its time.
        bool called = false;
        const Millis at = scheduler.now() + Millis(100);
        auto later = clock.subscribeAt(at, [&] {
            called = true;
            QVERIFY(clock.now() >= at);
            QVERIFY(clock.now() < at + frame);
        });
        scheduler.advance(Millis(99));
        QVERIFY(!called);
        scheduler.advance(frame);
        QVERIFY(called);
    }

    void nextFrameChange_data() {
        QTest::addColumn<int>("loops");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<qint64>("next");
        // Three frames of 100, 200 and 300 ms: changes at 100, 300, 600 (then 700, 900, ...).
        QTest::newRow("start") << -1 << qint64(0) << qint64(100);
        QTest::newRow("inside the first") << -1 << qint64(99) << qint64(100);
        QTest::newRow("at a change") << -1 << qint64(100) << qint64(300);
        QTest::newRow("last frame") << -1 << qint64(450) << qint64(600);
        QTest::newRow("second pass") << -1 << qint64(650) << qint64(700);
        QTest::newRow("before start") << -1 << qint64(-20) << qint64(100);
        QTest::newRow("one loop, last frame stays") << 0 << qint64(450) << qint64(-1);
        QTest::newRow("one loop, before the last") << 0 << qint64(150) << qint64(300);
        QTest::newRow("one loop done") << 0 << qint64(600) << qint64(-1);
        QTest::newRow("two passes, in the second") << 1 << qint64(650) << qint64(700);
        QTest::newRow("two passes, the last frame") << 1 << qint64(1000) << qint64(-1);
    }
    // When a GIF's shown frame changes next: the time its clock sleeps until.
    void nextFrameChange() {
        QFETCH(int, loops);
        QFETCH(qint64, elapsed);
        QFETCH(qint64, next);
        PictureFrames f;
        for (int delay : {100, 200, 300}) {
            f.frames.append(QPixmap(2, 2));
            f.delaysMs.append(delay);
            f.totalMs += delay;
        }
        f.loopCount = loops;
        QCOMPARE(f.nextChangeAfter(elapsed), next);
        // Consistent with the frame shown: it changes there and not before.
        if (next > 0) {
            QCOMPARE(&f.frameAt(next - 1), &f.frameAt(std::max<qint64>(0, elapsed)));
            QVERIFY(&f.frameAt(next) != &f.frameAt(next - 1));
        }
        PictureFrames still;
        still.frames.append(QPixmap(2, 2));
        still.delaysMs.append(100);
        still.totalMs = 100;
        QCOMPARE(still.nextChangeAfter(elapsed), qint64(-1));
    }

    // A GIF wakes its clock only at its changes of frame, not on every display frame.
    void animationWakesOnlyAtItsFrameChanges() {
        QWidget w;
        w.resize(100, 100);
        FrameClock* clock = FrameClock::install(&w);
        PictureAnimation gif(&w, QStringLiteral("assets/lucky_new/blinking_light.gif"));
        QVERIFY(gif.isValid());
        gif.showIn({QRectF(0, 0, 40, 40)});
        const quint64 frames0 = clock->frameCount();
        int changes = 0;
        int shown = gif.currentFrameNumber();
        for (int i = 0; i < 2000 / 17; ++i) {
            scheduler.advance(Millis(17));
            if (gif.currentFrameNumber() != shown) {
                shown = gif.currentFrameNumber();
                ++changes;
            }
        }
        QVERIFY(changes >= 8); // 200 ms a frame
        // One wake per change (the latest change may be just ahead of its frame).
        const auto wakes = int(clock->frameCount() - frames0);
        QVERIFY2(wakes <= changes && wakes >= changes - 1, qPrintable(QString::number(wakes)));
        gif.stop();
        QVERIFY(!clock->isRunning());
    }

    // A kept picture is drawn once per key and size; repaints in between copy it, with the very
    // pixels of drawing directly, and its pictures stay decoded for the widget.
    void keptPictureDrawsOncePerKey() {
        struct Panel : QWidget {
            KeptPicture<int> kept;
            int key = 0;
            QString picture;
            void drawDirect(QPainter& p) {
                p.setRenderHint(QPainter::Antialiasing);
                pictures::draw(p, QRectF(10, 10, 60, 30), picture);
                p.setBrush(QColor(0, 200, 0, 128));
                p.drawEllipse(QRectF(5.5, 5.5, 50, 40));
            }
            void paintEvent(QPaintEvent* e) override {
                QPainter p(this);
                kept.paint(this, p, e->region(), key, [this](QPainter& k) { drawDirect(k); });
            }
        };
        Panel panel;
        panel.picture = blue;
        panel.resize(80, 50);
        PictureStore& store = PictureStore::instance();
        auto render = [&](const QRegion& region) {
            QImage out(panel.size(), QImage::Format_ARGB32_Premultiplied);
            out.fill(QColor(90, 20, 20));
            panel.render(&out, QPoint(), region, QWidget::DrawChildren);
            return out;
        };
        const QImage first = render(QRegion(panel.rect()));
        const int decodes = store.decodeCount();
        // A part, rendered at the image's origin: copied from the kept picture.
        QCOMPARE(render(QRegion(20, 10, 30, 20)).copy(0, 0, 30, 20), first.copy(20, 10, 30, 20));
        render(QRegion(panel.rect()));
        QCOMPARE(panel.kept.drawCount(), 1);
        QCOMPARE(store.decodeCount(), decodes); // held for the panel while it lives
        QVERIFY(store.holds(blue, {60, 30}));
        // The same pixels as drawing straight onto the background.
        QImage direct(panel.size(), QImage::Format_ARGB32_Premultiplied);
        direct.fill(QColor(90, 20, 20));
        {
            QPainter p(&direct);
            panel.drawDirect(p);
        }
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const QColor a = first.pixelColor(x, y), b = direct.pixelColor(x, y);
                QVERIFY2(std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
                             std::abs(a.blue() - b.blue()) <= 2,
                         qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
            }
        panel.key = 1;
        render(QRegion(0, 0, 5, 5));
        QCOMPARE(panel.kept.drawCount(), 2);
        panel.resize(90, 50);
        render(QRegion(0, 0, 5, 5));
        QCOMPARE(panel.kept.drawCount(), 3);
    }

    // With a key of its inputs, a widget's shown values are worked out only when the inputs
    // changed, and it repaints only when the shown values changed too.
    void shownValuesWorkedOutOnlyForNewInputs() {
        PaintProbe w;
        w.resize(50, 50);
        Model model;
        int input = 0, workedOut = 0;
        repaintWhenShownChanges(
            &w, &model, [&] { return input; },
            [&] {
                ++workedOut;
                return input / 10;
            });
        settle(w);
        model.set(0);
        QCoreApplication::processEvents();
        const int paints = w.paints;
        QCOMPARE(workedOut, 1);
        for (int i = 0; i < 5; ++i)
            model.set(i); // ticks: the inputs stay
        QCoreApplication::processEvents();
        QCOMPARE(workedOut, 1);
        QCOMPARE(w.paints, paints);
        input = 3; // new inputs, the same shown value
        model.set(0);
        QCoreApplication::processEvents();
        QCOMPARE(workedOut, 2);
        QCOMPARE(w.paints, paints);
        input = 42;
        model.set(0);
        QCoreApplication::processEvents();
        QCOMPARE(workedOut, 3);
        QCOMPARE(w.paints, paints + 1);
    }

    // A page's own clock serves every widget inside it; a subscription outliving its clock is
    // harmless.
    void pageClocks() {
        auto page = std::make_unique<QWidget>();
        auto* inner = new QWidget(new QWidget(page.get()));
        QWidget loose;
        FrameClock* clock = FrameClock::install(page.get());
        QCOMPARE(FrameClock::install(page.get()), clock);
        QCOMPARE(FrameClock::of(inner), clock);
        QVERIFY(FrameClock::of(&loose) != clock);
        QCOMPARE(FrameClock::of(&loose), FrameClock::of(nullptr));
        auto s = clock->subscribe([] {});
        page.reset();
        QVERIFY(!s.isActive());
        s.stop();
        scheduler.advance(Millis(100));
    }

    void rowBandsDrawAlike_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QRectF>("where");
        QTest::newRow("copy, whole pixels") << 0.0 << QRectF(10, 7, 120, 150);
        QTest::newRow("copy, fractional") << 0.0 << QRectF(10.4, 7.6, 119.3, 150.2);
        QTest::newRow("turned") << 33.0 << QRectF(20, 20, 160, 160);
        QTest::newRow("one band") << 12.0 << QRectF(20, 20, 40, 40);
        QTest::newRow("large, left to Qt") << 0.0 << QRectF(0, 0, 200, 300);
    }
    // Drawing in bands of rows gives the very pixels of one draw: no seam, nothing lost.
    void rowBandsDrawAlike() {
        QFETCH(double, degrees);
        QFETCH(QRectF, where);
        const QPixmap pm = varied(QSize(160, 160));
        auto paint = [&](bool banded) {
            QImage out(220, 320, QImage::Format_ARGB32_Premultiplied);
            out.fill(Qt::darkGreen);
            QPainter p(&out);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            auto draw = [&] {
                p.translate(where.center());
                p.rotate(degrees);
                p.drawPixmap(QRectF(-where.width() / 2, -where.height() / 2, where.width(), where.height()),
                             pm, QRectF(pm.rect()));
            };
            if (banded) {
                pictures::inRowBands(p, where.adjusted(-40, -40, 40, 40), draw);
            } else {
                p.save();
                draw();
                p.restore();
            }
            // The painter's state is as it was.
            p.fillRect(QRect(0, 0, 4, 4), Qt::red);
            return out;
        };
        QCOMPARE(paint(true), paint(false));
    }

    void clipBandsDrawAlike_data() {
        QTest::addColumn<QRegion>("mask");
        QTest::addColumn<QString>("how");
        QRegion ring(-1, -1, 302, 302, QRegion::Ellipse);
        ring -= QRegion(50, 50, 200, 200, QRegion::Ellipse);
        // Scattered cells: many rectangles on every row.
        QRegion cells;
        for (int y = 0; y < 300; y += 6)
            for (int x = y / 6 % 2 * 5; x < 300; x += 10)
                cells += QRect(x, y, 4, 5);
        QTest::newRow("ring, turned") << ring << "turned";
        QTest::newRow("ring, copied") << ring << "copied";
        QTest::newRow("ring, filled") << ring << "filled";
        QTest::newRow("cells, turned") << cells << "turned";
        QTest::newRow("cells, copied") << cells << "copied";
    }
    // Under a mask of many rectangles (a wheel's ring), what is drawn in bands of its rows is
    // what one draw through the mask shows, and no paint allocates the engine's layout of the
    // whole mask at once (megabytes for a ring, on every frame).
    void clipBandsDrawAlike() {
        QFETCH(QRegion, mask);
        QFETCH(QString, how);
        const QPixmap pm = varied(QSize(300, 300));
        PaintProbe w;
        w.resize(300, 300);
        w.setMask(mask);
        const QRectF all(w.rect());
        const auto paint = [&](bool banded, QImage& out) {
            w.draw = [&](QPainter& p) {
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                if (how == "copied") {
                    if (banded)
                        pictures::copyRegion(p, mask, pm);
                    else
                        for (const QRect& r : mask)
                            p.drawPixmap(r, pm, r);
                    return;
                }
                const auto draw = [&] {
                    if (how == "filled") {
                        p.fillRect(all, QColor(200, 30, 60, 140));
                        return;
                    }
                    p.translate(150, 150);
                    p.rotate(33);
                    p.drawPixmap(QRectF(-150, -150, 300, 300), pm, QRectF(pm.rect()));
                };
                if (banded) {
                    pictures::inClipBands(p, all, draw);
                } else {
                    p.save();
                    draw();
                    p.restore();
                }
            };
            out.fill(Qt::darkGreen);
            w.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
        };
        QImage whole(w.size(), QImage::Format_ARGB32_Premultiplied);
        QImage banded(w.size(), QImage::Format_ARGB32_Premultiplied);
        paint(false, whole);
        const std::optional<size_t> largest = test::largestAllocationDuring([&] { paint(true, banded); });
        QCOMPARE(banded, whole);
        if (largest)
            QVERIFY2(*largest <= 128 * 1024, qPrintable(QStringLiteral("%1 bytes at once").arg(*largest)));
    }

    // A GIF on the clock repaints only its own areas, once per change of frame, and stops
    // waking anyone when it stops.
    void animationRepaintsOnlyItsAreas() {
        PaintProbe w;
        w.resize(400, 300);
        FrameClock* clock = FrameClock::install(&w);
        PictureAnimation gif(&w, QStringLiteral("assets/lucky_new/blinking_light.gif"));
        w.draw = [&](QPainter& p) {
            for (const QRectF& r : gif.areas())
                gif.paint(p, r);
        };
        settle(w);
        QVERIFY(gif.isValid());
        const QList<QRectF> areas{QRectF(10, 10, 40, 20), QRectF(300, 200, 40, 20)};
        gif.showIn(areas);
        QVERIFY(gif.isRunning());
        QCoreApplication::processEvents();
        w.paints = 0;
        w.painted = {};
        int changes = 0;
        int shown = gif.currentFrameNumber();
        for (int i = 0; i < 120; ++i) { // two seconds of frames
            scheduler.advance(clock->interval());
            if (gif.currentFrameNumber() != shown) {
                shown = gif.currentFrameNumber();
                ++changes;
            }
            QCoreApplication::processEvents();
        }
        QVERIFY(changes > 0);
        QVERIFY(w.paints <= changes);
        QVERIFY(w.paints > 0);
        const QRegion own = QRegion(areas.first().toAlignedRect()).united(areas.last().toAlignedRect());
        QVERIFY(w.painted.subtracted(own).isEmpty());
        gif.stop();
        QVERIFY(!clock->isRunning());
        QVERIFY(gif.currentFrame().isNull());
        gif.showIn({}); // no areas: stays stopped
        QVERIFY(!gif.isRunning());
    }

    // A change of the model repaints a widget only when a value it shows changed.
    void repaintsOnlyWhenShownValuesChange() {
        PaintProbe w;
        w.resize(50, 50);
        Model model;
        repaintWhenShownChanges(&w, &model, [&] { return model.value / 10; });
        settle(w);
        const int before = w.paints;
        for (int v : {1, 2, 3, 9}) { // all show 0
            model.set(v);
            QCoreApplication::processEvents();
        }
        QVERIFY(w.paints <= before + 1); // the first change has nothing to compare with
        const int settled = w.paints;
        model.set(25);
        QCoreApplication::processEvents();
        QCOMPARE(w.paints, settled + 1);
        model.set(27);
        QCoreApplication::processEvents();
        QCOMPARE(w.paints, settled + 1);
    }

    // A widget on several models compares with what it last showed, whichever model changed:
    // a value changed through one and back through another still repaints.
    void repaintsOnWhatItShowsAcrossModels() {
        PaintProbe w;
        w.resize(50, 50);
        Model a, b;
        repaintWhenShownChanges(&w, {&a, &b, nullptr}, [&] { return a.value + b.value; });
        settle(w);
        a.set(0);
        QCoreApplication::processEvents();
        const int settled = w.paints;
        b.set(5);
        QCoreApplication::processEvents();
        QCOMPARE(w.paints, settled + 1);
        a.set(-5); // shows 0 again, as when `a` last changed
        QCoreApplication::processEvents();
        QCOMPARE(w.paints, settled + 2);
        b.set(5);
        a.set(-5);
        QCoreApplication::processEvents();
        QCOMPARE(w.paints, settled + 2);
    }
};

QTEST_MAIN(PaintingTest)
#include "test_painting.moc"
