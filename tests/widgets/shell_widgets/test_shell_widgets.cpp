/*
 * Runs the shell's pop-ups, buttons, text widgets, splash screen and percent ring as real widgets
 * and checks their sizes, fonts, colours, clicks and repaint counts. QTest calls each private slot
 * in turn, once for every row when a slot with the same name plus _data has filled a table. The
 * tests share process-wide state: the screen metrics, which are reset before each run, the picture
 * store, whose decode counts are therefore compared with a starting value, and the installed
 * environment. Many tests also save a picture of the widget, which no test reads back from disk.
 */
#include "common/paint_counter.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "shell/marquee.h"
#include "shell/splash_screen.h"
#include "shell/widgets/app_btn.h"
#include "shell/widgets/app_exit_pop_up.h"
#include "shell/widgets/circular_percent_indicator.h"
#include "shell/widgets/custom_rich_text.h"
#include "shell/widgets/custom_text_field.h"
#include "shell/widgets/exit_pop_up.h"
#include "shell/widgets/picture_label.h"
#include "shell/widgets/stroke_text.h"
#include "shell/widgets/text_widgets.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace vg;

namespace {

// The macro must expand to a string literal, because it is joined to the rest of the path at
// compile time.
const QString kShotDir = QStringLiteral(VG_BINARY_DIR "/screenshots/shell_widgets");

// Grabs `w`, at its current size, over a dark backdrop (most of these widgets draw white text
// for a dark page) and writes the picture for a person to look at.
QImage shoot(QWidget* w, const QString& name, QColor backdrop = QColor(0x20, 0x20, 0x28)) {
    const int margin = 8;
    // The margin goes on both sides, so a 256 by 58 button gives a 272 by 74 picture, and
    // coordinates in the returned image are shifted by 8 from those of the widget.
    QImage image(w->size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
    image.fill(backdrop);
    QPainter painter(&image);
    // DrawChildren without DrawWindowBackground keeps the widget's window background out of the
    // picture, so the backdrop shows wherever the widget paints nothing.
    w->render(&painter, QPoint(margin, margin), QRegion(), QWidget::DrawChildren);
    painter.end();
    // The result of save() is ignored: a picture that can't be written does not fail the test that
    // asked for it.
    image.save(kShotDir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

// Hands back either pop-up through their common base so that one test body can serve both. The
// message reaches only ExitPopUp, and every kind other than "app" yields an ExitPopUp, so a
// mistyped kind in a table is not noticed here.
std::unique_ptr<ConfirmationPopUp> makePopUp(const QString& kind, std::function<void()> onYes,
                                             std::optional<QString> message = {}) {
    if (kind == QLatin1String("app"))
        return std::make_unique<AppExitPopUp>(std::move(onYes));
    return std::make_unique<ExitPopUp>(std::move(onYes), message);
}

// The colours the ring tests tell apart, kept as an enum so that a table row can name the one it
// expects.
enum class Ink { Track, Green, Red };

// The colour at `degrees` clockwise from 12 o'clock, on the ring's mid radius.
QColor ringColour(const QImage& image, double degrees, double midRadius = 35, QPointF centre = {60, 60}) {
    // Sine gives x and minus cosine gives y, because image rows grow downwards and the angle
    // starts at the top. With the defaults, 90 degrees lands on (95, 60), and 45 degrees on (85,
    // 35), from 60 + 24.75 and 60 - 24.75 rounded. The default radius of 35 is halfway between the
    // ring's edges at 10 and 60.
    const double a = degrees * M_PI / 180.0;
    const QPoint p(int(std::lround(centre.x() + midRadius * std::sin(a))),
                   int(std::lround(centre.y() - midRadius * std::cos(a))));
    return image.pixelColor(p);
}

bool looksLike(const QColor& c, Ink ink) {
    // Track and green must match a fixed colour within a few steps per channel, for example a
    // track red between 181 and 187. Red accepts a range of shades, as long as the red channel
    // clearly outweighs the others. The three ranges do not overlap, so no pixel can pass as two
    // inks.
    switch (ink) {
    case Ink::Track:
        return std::abs(c.red() - 0xB8) <= 3 && std::abs(c.green() - 0xC7) <= 3 &&
               std::abs(c.blue() - 0xCB) <= 3;
    case Ink::Green:
        return std::abs(c.red() - 0x4C) <= 6 && std::abs(c.green() - 0xAF) <= 6 &&
               std::abs(c.blue() - 0x50) <= 6;
    case Ink::Red:
        return c.red() > 200 && c.green() < 110 && c.blue() < 110;
    }
    return false;
}

QImage ringImage(double percent) {
    // A radius of 60 makes a widget of 120 by 120 with its centre at (60, 60), which is what the
    // defaults of ringColour() rely on. Converting to one format without alpha lets two of these
    // images be compared directly.
    CircularPercentIndicator ring(percent, 60);
    return ring.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Lets a QTest data column hold an Ink and QFETCH read it back. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace and the class.
Q_DECLARE_METATYPE(Ink)

class TestShellWidgets : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. If the folder can't be made, QTest runs none of them.
    void initTestCase() { QVERIFY(QDir().mkpath(kShotDir)); }
    // Runs before every test and every data row, so that metrics changed by one of them don't
    // carry over into the next.
    void init() { updateScreenMetrics(1280, 720); }

    void exitPopUpDefaultMessage() {
        ExitPopUp plain([] {});
        // Messages are compared character for character, so any change of wording in the widgets
        // has to be made here too.
        QCOMPARE(plain.message(), QStringLiteral("Are you sure you want quit this game?"));
        ExitPopUp logout([] {}, QStringLiteral("Are you sure You want to Logout?"));
        QCOMPARE(logout.message(), QStringLiteral("Are you sure You want to Logout?"));
        AppExitPopUp app([] {});
        QCOMPARE(app.message(), QStringLiteral("Are you sure you want exit this app?"));
        shoot(&plain, QStringLiteral("exit_pop_up"));
        shoot(&logout, QStringLiteral("exit_pop_up_logout"));
        shoot(&app, QStringLiteral("app_exit_pop_up"));
    }

    void popUpTextSizes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("message");
        // A value of -1 means that the pop-up sets no button font of its own, and the test then
        // expects the default font.
        QTest::addColumn<int>("button");
        QTest::newRow("exit below 850") << "exit" << 849 << 700 << 16 << 14 << 14;
        QTest::newRow("exit at 850") << "exit" << 850 << 700 << 21 << 21 << 21;
        // The rows at 849 and 850 sit on either side of the width where ExitPopUp changes its
        // sizes. From 850 up, the expected sizes agree with 3% of the height: 700 gives 21, and
        // 720 gives 21.6, which rounds to 22. The "app" rows keep 16 and 14 on both sides.
        QTest::newRow("exit 1280x720 rounds") << "exit" << 1280 << 720 << 22 << 22 << 22;
        QTest::newRow("app below 850") << "app" << 849 << 700 << 16 << 14 << -1;
        QTest::newRow("app at 850 stays fixed") << "app" << 850 << 700 << 16 << 14 << -1;
    }
    void popUpTextSizes() {
        QFETCH(QString, kind);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, title);
        QFETCH(int, message);
        QFETCH(int, button);
        // The metrics have to be set before the pop-up is built, since this test never calls
        // relayout().
        updateScreenMetrics(width, height);
        auto popUp = makePopUp(kind, [] {});
        QCOMPARE(popUp->titleFont().pixelSize(), title);
        QCOMPARE(popUp->titleFont().weight(), QFont::Black);
        // value(0) yields an empty string for an empty family list, so a font without families
        // fails the comparison instead of stopping the program.
        QCOMPARE(popUp->titleFont().families().value(0), QStringLiteral("roboto"));
        QCOMPARE(popUp->messageFont().pixelSize(), message);
        QCOMPARE(popUp->messageFont().weight(), QFont::DemiBold);
        if (button > 0)
            QCOMPARE(popUp->buttonFont().pixelSize(), button);
        else // the application's default text style
            QCOMPARE(popUp->buttonFont(), QFont());

        // Sizes are fractions of the screen, rounded to the nearest pixel. For 849 by 700 the
        // pop-up is 255 by 210 (from 254.7 and 210) and the Yes button is 110 by 49 (from 110.37
        // and 49).
        QCOMPARE(popUp->size(), QSize(std::lround(0.3 * width), std::lround(0.3 * height)));
        QCOMPARE(popUp->yesButton()->size(), QSize(std::lround(0.13 * width), std::lround(0.07 * height)));
        QCOMPARE(popUp->yesButton()->text(), QStringLiteral("Yes"));
        QCOMPARE(popUp->noButton()->text(), QStringLiteral("No"));
    }

    void popUpRelayoutFollowsMetrics() {
        updateScreenMetrics(800, 600);
        ExitPopUp popUp([] {});
        QCOMPARE(popUp.titleFont().pixelSize(), 16);
        updateScreenMetrics(1000, 800);
        // The same pop-up crosses the 850 limit here, so both its fonts and its size must be
        // worked out again: 3% of 800 is 24, and 30% of 1000 by 800 is 300 by 240.
        popUp.relayout();
        QCOMPARE(popUp.titleFont().pixelSize(), 24);
        QCOMPARE(popUp.size(), QSize(300, 240));
    }

    void exitPopUpMessageFits_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shrinks");
        QTest::newRow("short keeps its size") << QStringLiteral("Quit?") << false;
        QTest::newRow("long shrinks")
            << QStringLiteral("Are you sure you want to quit this game and lose every bet that has not "
                              "been sent to the server yet?")
            << true;
    }
    void exitPopUpMessageFits() {
        QFETCH(QString, message);
        QFETCH(bool, shrinks);
        updateScreenMetrics(1000, 600);
        ExitPopUp popUp([] {}, message);
        // The width is measured in the unscaled message font. The pop-up shrinks a long message
        // through messageScale() and leaves messageFont() as it is, which is why the two are
        // multiplied below.
        const qreal natural = QFontMetricsF(popUp.messageFont()).horizontalAdvance(message);
        // The pop-up is 30% of 1000 wide, and 20 pixels of that are not available to the message,
        // which leaves 280. A message 560 pixels wide would need a scale of 0.5.
        const int room = 300 - 20;
        if (shrinks) {
            QVERIFY(popUp.messageScale() < 1.0);
            QVERIFY(qAbs(natural * popUp.messageScale() - room) < 1.0);
            shoot(&popUp, QStringLiteral("exit_pop_up_long_message"));
        } else {
            // Confirms that the short message really fits in this font; otherwise the scale of 1.0
            // would be the wrong thing to expect.
            QVERIFY(natural <= room);
            QCOMPARE(popUp.messageScale(), 1.0);
        }
    }

    void popUpButtons_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("yesRuns");
        QTest::addColumn<int>("closes");
        // Yes only runs the callback and No only asks to be closed. Whoever shows the pop-up must
        // therefore close it on its own account after a Yes.
        QTest::newRow("exit Yes") << "exit" << true << 1 << 0;
        QTest::newRow("exit No") << "exit" << false << 0 << 1;
        QTest::newRow("app Yes") << "app" << true << 1 << 0;
        QTest::newRow("app No") << "app" << false << 0 << 1;
    }
    void popUpButtons() {
        QFETCH(QString, kind);
        QFETCH(bool, yes);
        QFETCH(int, yesRuns);
        QFETCH(int, closes);
        int runs = 0;
        auto popUp = makePopUp(kind, [&runs] { ++runs; });
        // The signal belongs to the base class, so one spy works for both kinds of pop-up.
        QSignalSpy closed(popUp.get(), &ConfirmationPopUp::closeRequested);
        popUp->show();
        QTest::mouseClick(yes ? popUp->yesButton() : popUp->noButton(), Qt::LeftButton);
        QCOMPARE(runs, yesRuns);
        QCOMPARE(closed.count(), closes);
    }

    // A picture label decodes its picture once for its size, scaled when read rather than on
    // every paint; a size it showed lately costs nothing to go back to.
    void pictureLabelDecodesOncePerSize() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plate.png"));
        // The file is one solid colour, so the pixel check further down holds whatever scaling
        // method is used.
        QImage file(300, 100, QImage::Format_ARGB32);
        file.fill(QColor(0x20, 0x90, 0x40));
        QVERIFY(file.save(path));
        PictureStore& store = PictureStore::instance();
        // The store is shared by the whole process and may have decoded pictures for earlier
        // tests, so only the difference from this count means anything.
        const int before = store.decodeCount();
        {
            PictureLabel label(path);
            // The size is set before show() so that the first paint already has it; painting at
            // another size first would add a decode.
            label.resize(150, 50);
            label.show();
            QVERIFY(QTest::qWaitForWindowExposed(&label));
            for (int i = 0; i < 5; ++i)
                label.repaint();
            QCOMPARE(store.decodeCount(), before + 1);
            const qreal dpr = label.devicePixelRatioF();
            // The store files a picture under its size in device pixels, so the label's size is
            // multiplied by the screen's pixel ratio.
            QVERIFY(store.holds(path, QSize(150, 50) * dpr));
            QCOMPARE(label.grab().toImage().pixelColor(75, 25), QColor(0x20, 0x90, 0x40));
            label.resize(60, 20);
            label.repaint();
            label.resize(150, 50);
            label.repaint();
            // Only 60 by 20 was new. The return to 150 by 50 found the earlier picture still kept,
            // so the total is two and not three.
            QCOMPARE(store.decodeCount(), before + 2);
            // A missing picture paints nothing and is not looked for on every paint.
            label.setAsset(dir.filePath(QStringLiteral("none.png")));
            label.repaint();
            label.repaint();
            // Allows one more decode at most, so the failed attempt may or may not be counted, but
            // the second repaint must not add another.
            QVERIFY(store.decodeCount() <= before + 3);
        }
        // By now the label has changed to another asset and been destroyed, and the store must not
        // go on holding the picture for it.
        QVERIFY(!store.holds(path, QSize(150, 50)));
    }

    // A banner painting the page's background under its text itself shows what it shows over
    // the page's own painting, and its repaints reach the banner alone.
    void bannerOnItsOwnBackdropLooksTheSame() {
        class Page : public QWidget {
        public:
            // Kept apart from paintEvent() and public, so that the banner's backdrop can run
            // exactly the same painting as the page.
            void paintBackground(QPainter& p) const {
                QLinearGradient g(0, 0, width(), height());
                g.setColorAt(0, QColor(0x60, 0x08, 0x10));
                g.setColorAt(1, QColor(0xd0, 0x30, 0x20));
                p.fillRect(rect(), g);
            }

        protected:
            void paintEvent(QPaintEvent*) override {
                QPainter p(this);
                paintBackground(p);
            }
        };
        QFont font(QStringLiteral("roboto"));
        font.setPixelSize(15);
        font.setWeight(QFont::Bold);
        QImage shots[2];
        // The first pass leaves the banner see-through over the page; the second gives it its own
        // backdrop. Everything else is equal, so the two pictures can be compared pixel by pixel.
        for (int own = 0; own < 2; ++own) {
            Page page;
            // Tells Qt that the page fills all its pixels itself, so nothing is erased before its
            // paint event.
            page.setAttribute(Qt::WA_OpaquePaintEvent);
            page.resize(500, 80);
            // The page owns the banner and deletes it at the end of each pass.
            auto* banner = new Marquee(QStringLiteral("Welcome to Vorta Games"), font, Qt::white, &page);
            banner->setGeometry(0, 50, 500, 30);
            if (own)
                banner->setBackdrop([&page, banner](QPainter& p) {
                    // The gradient is drawn in page coordinates, but the painter starts at the
                    // banner's corner. With the banner at (0, 50), moving by (0, -50) puts row 50
                    // of the page on row 0 of the banner; without it the gradient would start
                    // afresh there.
                    p.translate(-banner->pos());
                    page.paintBackground(p);
                });
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            // Attached only after the window has been exposed, so that the first paint of the page
            // is not counted.
            test::PaintCounter pagePaints(&page);
            banner->update(banner->textBand());
            QCoreApplication::processEvents();
            // Without its own backdrop the banner needs the page painted beneath it, so the page
            // must see a paint; with one, the page must see none.
            QCOMPARE(pagePaints.paints > 0, !own);
            // Taken after the count has been checked, because grab() paints the page as well.
            shots[own] = page.grab().toImage();
        }
        QCOMPARE(shots[1], shots[0]);
    }

    // The splash draws the pictures it decoded ahead at the size they were made for; covered by
    // the page it opened, it lets go of them (the page on top has the store decode what it
    // shows), and shown again it draws them from the store.
    void splashLetsGoOfItsPicturesOnceCovered() {
        PictureStore& store = PictureStore::instance();
        const QString background = QStringLiteral("assets/bg_plain.png");
        // Must come before the splash is built, so that there are pictures decoded ahead for it to
        // take.
        SplashScreen::prefetchPictures();
        const QSize made = store.naturalSize(background);
        QVERIFY(!made.isEmpty());
        QWidget window;
        auto* splash = new SplashScreen(&window);
        // Dividing by the pixel ratio makes the window cover as many device pixels as the picture
        // has: at a ratio of 2, a picture 1000 wide needs a window 500 wide. At another size the
        // pictures decoded ahead would not fit.
        window.resize(made / window.devicePixelRatioF());
        splash->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        splash->repaint();
        QVERIFY(splash->showsPicturesDecodedAhead());
        const QImage shown = splash->grab().toImage();
        // Hiding stands in for being covered by the next page and is what makes the splash drop
        // its pictures.
        splash->hide();
        QVERIFY(!splash->showsPicturesDecodedAhead());
        splash->show();
        // The picture must be identical although it now comes from the store, and the check after
        // it makes sure that the splash has not taken up the early pictures again.
        QCOMPARE(splash->grab().toImage(), shown);
        QVERIFY(!splash->showsPicturesDecodedAhead());
        QVERIFY(store.holds(background, made));
    }

    void appBtnLoading_data() {
        QTest::addColumn<bool>("loading");
        QTest::newRow("idle") << false;
        QTest::newRow("loading") << true;
    }
    void appBtnLoading() {
        QFETCH(bool, loading);
        int taps = 0;
        AppBtn button(
            QStringLiteral("LOGIN"), [&taps] { ++taps; }, loading);
        button.show();
        QCOMPARE(button.size(), QSize(256, 58));
        QCOMPARE(button.isTitleShown(), !loading);
        QCOMPARE(button.isSpinnerRunning(), loading);
        // The tap is expected in both rows: a button that is loading still calls its callback, so
        // a caller that wants to ignore repeated taps has to do that itself.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 1);
        // A press that ends outside the button is no tap.
        QTest::mousePress(&button, Qt::LeftButton);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(taps, 1);
        shoot(&button, loading ? QStringLiteral("app_btn_loading") : QStringLiteral("app_btn"));
    }

    void appBtnSetLoading() {
        ManualScheduler scheduler;
        Environment e;
        e.scheduler = &scheduler;
        // Installed before the button exists, so that its frame clock runs on the manual scheduler
        // and time moves only when the test advances it.
        installEnvironment(e);
        // Puts a default environment back even when a failed QVERIFY leaves the function early. It
        // is declared after the scheduler and so destroyed before it, which means that the
        // environment never points to a scheduler that is gone; the button, declared later still,
        // goes first.
        struct Restore {
            ~Restore() { installEnvironment({}); }
        } restore;
        AppBtn button(QStringLiteral("LOGIN"), [] {});
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        button.setLoading(true);
        QVERIFY(!button.isTitleShown());
        QVERIFY(button.isSpinnerRunning());
        // The spinner turns on the frame clock, each frame repainting only its ring.
        QCoreApplication::processEvents();
        test::PaintCounter counter(&button);
        FrameClock* clock = FrameClock::of(&button);
        for (int i = 0; i < 20; ++i) {
            // Moves the time on by exactly one frame, then lets Qt deliver the repaint which that
            // frame asked for.
            scheduler.advance(clock->interval());
            QCoreApplication::processEvents();
        }
        // Half of the 20 frames is enough, since the test does not insist on a paint for every
        // frame.
        QVERIFY(counter.paints >= 10);
        // What remains after taking the spinner's area from the painted region is whatever was
        // painted outside it, and that must be nothing.
        QVERIFY(counter.painted.subtracted(button.spinnerArea()).isEmpty());
        // If the spinner's area were as wide as the button, the check before this one would prove
        // little.
        QVERIFY(button.spinnerArea().width() < button.width());
        // Hiding stops the clock and the spinner even though loading is still on, so an unseen
        // button causes no frames.
        button.hide();
        QVERIFY(!clock->isRunning());
        QVERIFY(!button.isSpinnerRunning());
        button.show();
        button.setLoading(false);
        QVERIFY(button.isTitleShown());
        QVERIFY(!button.isSpinnerRunning());
        QCOMPARE(button.titleFont().pixelSize(), 20);
        QCOMPARE(button.titleFont().weight(), QFont::Bold);
    }

    void customTextField_data() {
        QTest::addColumn<bool>("obscure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << false << QStringLiteral("abc");
        // One bullet for each character typed. Only the displayed text is masked; text() still
        // returns "abc".
        QTest::newRow("obscured") << true << QStringLiteral("\u2022\u2022\u2022");
    }
    void customTextField() {
        QFETCH(bool, obscure);
        QFETCH(QString, shown);
        CustomTextField field(
            obscure ? QStringLiteral("Password") : QStringLiteral("User Name"),
            obscure ? CustomTextField::PrefixIcon::Lock : CustomTextField::PrefixIcon::Person, obscure);
        QCOMPARE(field.size(), QSize(320, 58));
        // The edit must end inside the field and start away from its left edge.
        QVERIFY(field.lineEdit()->geometry().bottom() < field.height());
        QVERIFY(field.lineEdit()->geometry().left() > 0);
        shoot(&field, obscure ? QStringLiteral("custom_text_field_password_empty")
                              : QStringLiteral("custom_text_field_user_empty"));
        field.lineEdit()->setText(QStringLiteral("abc"));
        QCOMPARE(field.lineEdit()->displayText(), shown);
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("abc"));
        shoot(&field, obscure ? QStringLiteral("custom_text_field_password")
                              : QStringLiteral("custom_text_field_user"));
    }

    void customTextFieldCursorIsRed() {
        // No prefix icon, since its pixels could be counted along with those of the cursor.
        CustomTextField field(QStringLiteral("User Name"), CustomTextField::PrefixIcon::None);
        field.show();
        field.activateWindow();
        // A text cursor is drawn only in the active window's focused widget, so both states are
        // waited for before the picture is taken.
        QVERIFY(QTest::qWaitForWindowActive(&field));
        field.lineEdit()->setFocus();
        QTRY_VERIFY(field.lineEdit()->hasFocus());
        const QImage image = shoot(&field, QStringLiteral("custom_text_field_focused"));
        int red = 0, light = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Each comparison adds 1 or 0, so these are counts of pixels.
                red += c.red() > 200 && c.green() < 100 && c.blue() < 100;
                light += c.red() > 200 && c.green() > 200 && c.blue() > 200;
            }
        }
        QVERIFY(red > 10);
        QCOMPARE(light, 0); // an empty field shows no text and no second, white cursor
    }

    void customTextSpanDefaults_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<std::optional<double>>("size");
        QTest::addColumn<int>("pixels");
        // With no size given, the expected font is 4% of the screen width: 40 at 1000 and 34 at
        // 850. A given size is used as it is.
        QTest::newRow("default at 1000 wide") << 1000.0 << std::optional<double>() << 40;
        QTest::newRow("default at 850 wide") << 850.0 << std::optional<double>() << 34;
        QTest::newRow("given size") << 1000.0 << std::optional<double>(14.0) << 14;
    }
    void customTextSpanDefaults() {
        QFETCH(double, width);
        QFETCH(std::optional<double>, size);
        QFETCH(int, pixels);
        updateScreenMetrics(width, 700);
        CustomRichText text({{.text = QStringLiteral("# Get "), .fontSize = size}});
        const QFont font = text.spanFont(0);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.weight(), QFont::Medium);
        QCOMPARE(font.families().value(0), QStringLiteral("ubuntu"));
        QCOMPARE(text.spans().first().effectiveColor(), QColor(Qt::black));
        // One line, 1.5 times its size.
        QCOMPARE(text.sizeHint().height(), int(std::ceil(1.5 * pixels)));
    }

    void customRichTextWraps() {
        updateScreenMetrics(1000, 700);
        CustomRichText text(
            {{.text = QStringLiteral("# Great "), .color = QColor(Qt::white), .fontSize = 17.5},
             {.text = QStringLiteral("PRIZES "), .color = QColor(0xFF88211E), .fontSize = 21},
             {.text = QStringLiteral(" to be won on surprise competition "),
              .color = QColor(Qt::white),
              .fontSize = 17.5}});
        // The spans are joined with nothing added or trimmed, so the space after PRIZES and the
        // one before "to" both remain.
        QCOMPARE(text.plainText(), QStringLiteral("# Great PRIZES  to be won on surprise competition "));
        const QSize natural = text.sizeHint();
        text.resize(natural);
        QCOMPARE(text.lineCount(), 1);
        // The largest span sets the height of the line: 1.5 times 21 is 31.5, rounded up to 32.
        QCOMPARE(natural.height(), int(std::ceil(1.5 * 21)));
        // Text cut to a third of its natural width can't fit on fewer than three lines.
        const int narrow = natural.width() / 3;
        text.resize(narrow, text.heightForWidth(narrow));
        QVERIFY(text.lineCount() >= 3);
        QVERIFY(text.heightForWidth(narrow) > natural.height() * 2);
        text.resize(natural);
        shoot(&text, QStringLiteral("custom_rich_text"));
    }

    void textWidgetElides_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("elided");
        const QString longText = QStringLiteral("FOR AMUSEMENT ONLY and a good deal more text than fits");
        QTest::newRow("one line, too wide") << longText << 1 << 120 << 1 << true;
        QTest::newRow("two lines, too wide") << longText << 2 << 120 << 2 << true;
        QTest::newRow("one line, fits") << QStringLiteral("MEMBER") << 1 << 400 << 1 << false;
        // Both letters would fit in 400 pixels, but the second line exceeds the limit of one. Text
        // dropped for that reason counts as elided too and must end in an ellipsis.
        QTest::newRow("hard break beyond the limit") << QStringLiteral("A\nB") << 1 << 400 << 1 << true;
    }
    void textWidgetElides() {
        QFETCH(QString, text);
        QFETCH(int, maxLines);
        QFETCH(int, width);
        QFETCH(int, lines);
        QFETCH(bool, elided);
        // textWidget() returns a label with no parent, so the test has to own and delete it.
        std::unique_ptr<QLabel> label(luck_12_exit_pop_up::textWidget(text, 16, {.maxLines = maxLines}));
        // Giving maxLines is what selects the eliding label; textWidgetStyles() checks that a
        // plain label comes back without it.
        auto* eliding = qobject_cast<ElidedLabel*>(label.get());
        QVERIFY(eliding);
        label->resize(width, label->heightForWidth(width));
        const QStringList shown = eliding->displayedLines();
        QCOMPARE(shown.size(), lines);
        QCOMPARE(eliding->isElided(), elided);
        QCOMPARE(shown.last().endsWith(QStringLiteral("\u2026")), elided);
        for (const QString& line : shown)
            QVERIFY(QFontMetricsF(label->font()).horizontalAdvance(line) <= width);
        // The height is rounded up once for all the lines together, not for each line, which
        // matters when the line spacing is not a whole number.
        QCOMPARE(label->heightForWidth(width),
                 int(std::ceil(lines * QFontMetricsF(label->font()).lineSpacing())));
        if (QTest::currentDataTag() == QByteArrayLiteral("one line, too wide"))
            shoot(label.get(), QStringLiteral("text_widget_elided"));
    }

    void textWidgetStyles() {
        std::unique_ptr<QLabel> plain(
            luck_12_exit_pop_up::textWidget(QStringLiteral("<b>MEMBER LOGIN</b>"), 25.6));
        // A fractional size goes to the nearest pixel, here from 25.6 to 26.
        QCOMPARE(plain->font().pixelSize(), 26);
        QCOMPARE(plain->font().weight(), QFont::Normal);
        QCOMPARE(plain->font().families().value(0), QStringLiteral("roboto"));
        QCOMPARE(plain->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(plain->textFormat(), Qt::PlainText); // markup from a server stays text
        QVERIFY(plain->alignment() & Qt::AlignLeft);
        QVERIFY(!qobject_cast<ElidedLabel*>(plain.get()));

        std::unique_ptr<QLabel> styled(luck_12_exit_pop_up::textWidget(
            QStringLiteral("x"), 12,
            {.color = QColor(0xFFDAA304), .fontFamily = QStringLiteral("ubuntu"), .fontWeight = 700}));
        QCOMPARE(styled->font().families().value(0), QStringLiteral("ubuntu"));
        QCOMPARE(styled->font().weight(), QFont::Bold);
        QCOMPARE(styled->palette().color(QPalette::WindowText), QColor(0xFFDAA304));

        std::unique_ptr<QLabel> l16(
            luck_16_exit_pop_up::textWidget(QColor(Qt::yellow), 600, QStringLiteral("Draw"), 18));
        QCOMPARE(l16->text(), QStringLiteral("Draw"));
        QCOMPARE(l16->font().pixelSize(), 18);
        QCOMPARE(l16->font().weight(), QFont::DemiBold);
        QCOMPARE(l16->font().families().value(0), QStringLiteral("roboto"));
        QCOMPARE(l16->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        l16->adjustSize();
        shoot(l16.get(), QStringLiteral("text_widget_16"));
    }

    void strokeText_data() {
        QTest::addColumn<double>("strokeWidth");
        QTest::newRow("outlined") << 6.0;
        QTest::newRow("no outline") << 0.0;
    }
    void strokeText() {
        QFETCH(double, strokeWidth);
        StrokeText text({.text = QStringLiteral("WIN"),
                         .strokeWidth = strokeWidth,
                         .textColor = QColor(Qt::yellow),
                         .fontSize = 60});
        QCOMPARE(text.params().strokeColor, QColor(Qt::black));
        QCOMPARE(text.textFont().weight(), QFont::Black);
        QCOMPARE(text.textFont().pixelSize(), 60);
        text.adjustSize();
        // The backdrop is blue because blue passes neither of the counts below, so every yellow or
        // dark pixel comes from the text.
        const QImage image = shoot(
            &text, strokeWidth > 0 ? QStringLiteral("stroke_text") : QStringLiteral("stroke_text_plain"),
            QColor(Qt::blue));
        int yellow = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 240 && c.green() > 240 && c.blue() < 20)
                    ++yellow;
                if (c.red() < 20 && c.green() < 20 && c.blue() < 20)
                    ++dark;
            }
        }
        // Counts the fill in both rows; an outline painted over it would eat into this number.
        QVERIFY(yellow > 200);
        // The outline shows only when it has a width; the fill lies above it.
        QCOMPARE(dark > 100, strokeWidth > 0);
    }

    void ringRejects_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above") << 1.2 << "1.2";
        QTest::newRow("below") << -0.1 << "-0.1";
        QTest::newRow("whole") << 2.0 << "2.0";
        // The message spells numbers in a fixed way: a whole number keeps its ".0" and infinity is
        // written out as a word.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "Infinity";
    }
    void ringRejects() {
        QFETCH(double, percent);
        QFETCH(QString, shown);
        const std::string expected =
            ("Percent value must be a double between 0.0 and 1.0, but it's " + shown).toStdString();
        QWidget parent;
        try {
            CircularPercentIndicator ring(percent, 60, &parent);
            // QFAIL records the failure and returns, so an accepted value ends the test here.
            QFAIL("accepted");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(std::string(e.what()), expected);
        }
        // A constructor that throws must leave no half-built child behind in the parent.
        QVERIFY(parent.children().isEmpty());

        CircularPercentIndicator ring(0.5, 60);
        try {
            ring.setPercent(percent);
            QFAIL("accepted");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(std::string(e.what()), expected);
        }
        // A refused value must leave the old one in place, so setPercent() has to check before it
        // stores.
        QCOMPARE(ring.percent(), 0.5);
    }

    void ringAccepts_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("sweep");
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("one") << 1.0 << 360.0;
        // NaN is neither below 0 nor above 1, so it is accepted, unlike infinity, and must give an
        // empty sweep.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }
    void ringAccepts() {
        QFETCH(double, percent);
        QFETCH(double, sweep);
        CircularPercentIndicator ring(percent, 60);
        QCOMPARE(ring.size(), QSize(120, 120));
        QCOMPARE(ring.sweepDegrees(), sweep);
    }

    void ringNotANumberPaintsTheTrackOnly() {
        QCOMPARE(ringImage(std::numeric_limits<double>::quiet_NaN()), ringImage(0.0));
        CircularPercentIndicator ring(0.5, 60);
        // Starting from 0.5 shows that NaN also clears an arc that was already there.
        ring.setPercent(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(ring.grab().toImage().convertToFormat(QImage::Format_RGB32), ringImage(0.0));
    }

    void ringPixels_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("degrees"); // clockwise from 12 o'clock
        QTest::addColumn<Ink>("ink");
        // addRow() formats its name like printf, so a percent sign has to be doubled; newRow()
        // below takes the name as it is.
        for (double at : {0.0, 90.0, 180.0, 270.0})
            QTest::addRow("0%% at %g", at) << 0.0 << at << Ink::Track;
        QTest::newRow("25% at 1:30") << 0.25 << 45.0 << Ink::Green;
        // A quarter sweeps 90 degrees, so 85 must be green and 95 still track. The distance of 5
        // degrees keeps both samples off the blurred edge of the arc.
        QTest::newRow("25% just before 3") << 0.25 << 85.0 << Ink::Green;
        QTest::newRow("25% just after 3") << 0.25 << 95.0 << Ink::Track;
        QTest::newRow("25% at 6") << 0.25 << 180.0 << Ink::Track;
        QTest::newRow("25% at 10:30") << 0.25 << 315.0 << Ink::Track;
        QTest::newRow("50% at 6 is green") << 0.5 << 180.0 << Ink::Green;
        QTest::newRow("50% at 7:30") << 0.5 << 225.0 << Ink::Track;
        // The colour depends on the place along the ring: samples up to 180 degrees are green and
        // those from 240 on are red, provided that the sweep, 270 degrees at 75%, reaches them.
        QTest::newRow("75% at 8") << 0.75 << 240.0 << Ink::Red;
        QTest::newRow("75% just before 9") << 0.75 << 265.0 << Ink::Red;
        QTest::newRow("75% just after 9") << 0.75 << 275.0 << Ink::Track;
        QTest::newRow("75% at 10:30") << 0.75 << 315.0 << Ink::Track;
        QTest::newRow("100% at 3") << 1.0 << 90.0 << Ink::Green;
        QTest::newRow("100% at 9") << 1.0 << 270.0 << Ink::Red;
        QTest::newRow("100% at 10:30") << 1.0 << 315.0 << Ink::Red;
    }
    void ringPixels() {
        QFETCH(double, percent);
        QFETCH(double, degrees);
        QFETCH(Ink, ink);
        const QImage image = ringImage(percent);
        // Also guards the sampling: on a screen with a pixel ratio of 2 the grab would be 240 by
        // 240, and ringColour() would read the wrong pixels.
        QCOMPARE(image.size(), QSize(120, 120));
        const QColor c = ringColour(image, degrees);
        QVERIFY2(looksLike(c, ink), qPrintable(c.name()));
    }

    void ringLineCoversRadiiTenToSixty() {
        const QImage image = ringImage(0.0);
        // Radii 11 and 59 lie one pixel inside the line's edges at 10 and 60, clear of their
        // smoothing, while 8 and the centre lie in the hole.
        QVERIFY(looksLike(ringColour(image, 0, 11), Ink::Track));
        QVERIFY(looksLike(ringColour(image, 0, 59), Ink::Track));
        QVERIFY(!looksLike(ringColour(image, 0, 8), Ink::Track));
        QVERIFY(!looksLike(image.pixelColor(60, 60), Ink::Track));
    }

    void ringSetPercentRepaints() {
        CircularPercentIndicator ring(0.0, 60);
        // The point at 45 degrees lies inside the first quarter, so it must turn from track to
        // green when the percent goes from 0 to 0.25.
        QVERIFY(looksLike(ringColour(ring.grab().toImage(), 45), Ink::Track));
        ring.setPercent(0.25);
        QCOMPARE(ring.percent(), 0.25);
        QVERIFY(looksLike(ringColour(ring.grab().toImage(), 45), Ink::Green));
        for (double p : {0.0, 0.25, 0.75, 1.0}) {
            ring.setPercent(p);
            // These four values are exact in binary, so cutting off the product gives the file
            // names 0, 25, 75 and 100.
            shoot(&ring, QStringLiteral("circular_percent_indicator_%1").arg(int(p * 100)));
        }
    }
};

// Writes a main() that creates the application object the widgets need and runs the slots. The
// include after it brings in the moc code, which a Q_OBJECT class declared in a .cpp file needs.
QTEST_MAIN(TestShellWidgets)
#include "test_shell_widgets.moc"
