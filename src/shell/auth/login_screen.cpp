/*
 * Builds the login page, places its parts by hand in two columns and turns a click on LOGIN or a
 * press of Enter into a call to AuthViewModel::loginApi. The constructor makes the child widgets
 * once; relayout() then sets their fonts and positions, there and on every resize. The device id
 * arrives asynchronously, so the login steps are coroutines, which check after each wait that the
 * page still exists and is mounted before they touch its members. Changes in the view model come
 * back through one connection, which updates the button and repaints.
 */
#include "shell/auth/login_screen.h"

#include "framework/async.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/screen_metrics.h"
#include "shell/utils.h"
#include "shell/view_model/auth_view_model.h"
#include "shell/view_model/user_view_model.h"
#include "shell/widgets/app_btn.h"
#include "shell/widgets/custom_rich_text.h"
#include "shell/widgets/custom_text_field.h"
#include "shell/widgets/icons.h"
#include "shell/widgets/picture_label.h"
#include "shell/widgets/text_widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace vg {

namespace {

// A fixed text, not read from the machine; the button's login sends it as device_name.
const QString kDeviceName = QStringLiteral("Windows PC");

// A dark rounded panel.
class DarkBox : public QWidget {
public:
    explicit DarkBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x3F, 0x3F, 0x42), 1));
        // An alpha of 200 out of 255 lets the page's background show faintly through the panel.
        p.setBrush(QColor(0, 0, 0, 200));
        // The pen is one pixel wide and centred on the path, so the path is pulled in by half a
        // pixel to keep the border whole and sharp. On a panel 100 wide it runs from 0.5 to 99.5
        // and the stroke fills pixel columns 0 and 99.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

class LockIcon : public QWidget {
public:
    explicit LockIcon(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintLockIcon(p, QRectF(rect()), QColor(0x42, 0x42, 0x42));
    }
};

// The promotion text, one list of spans for each line. Text sizes are worked out on every call, so
// relayout() calls it again to get spans that fit the current screen. The colours carry their
// alpha in the top byte, which fromRgba keeps.
QList<QList<CustomTextSpan>> promotionLines() {
    const double white = textSize(0.025, 12);
    const double coloured = textSize(0.03, 14);
    auto w = [white](const QString& t) { return CustomTextSpan{t, QColor(Qt::white), white, std::nullopt}; };
    auto c = [coloured](const QString& t, QRgb rgb) {
        return CustomTextSpan{t, QColor::fromRgba(rgb), coloured, std::nullopt};
    };
    return {
        {w(QStringLiteral("# Register and ")), c(QStringLiteral("PLAY FOR FREE"), 0xFFDAA304)},
        {w(QStringLiteral("# Get ")), c(QStringLiteral("100 FREE CHIPS "), 0xFF93C200),
         w(QStringLiteral("on every login"))},
        {w(QStringLiteral("# Great ")), c(QStringLiteral("PRIZES "), 0xFF88211E), w(QStringLiteral(" and ")),
         c(QStringLiteral("GIFTS "), 0xFF8A7F2A), w(QStringLiteral(" to be won on surprise competition "))},
        {w(QStringLiteral("# ")), c(QStringLiteral("NO DEPOSITS "), 0xFF28500F),
         w(QStringLiteral(" (or) any charges required to play on the site."))},
        {w(QStringLiteral("# No Redemption (or) Cash Winnings"))},
    };
}

} // namespace

LoginScreen::LoginScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("login"));
    // Black, then the background over it: every pixel is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FrameClock::install(this);
    setFocusPolicy(Qt::StrongFocus);
    m_auth = &lookup<AuthViewModel>(this);
    // The null check covers a change that arrives before the button is made further down.
    connect(m_auth, &AuthViewModel::changed, this, [this] {
        if (m_loginBtn)
            m_loginBtn->setLoading(m_auth->loading());
        redraw();
    });

    using luck_12_exit_pop_up::textWidget;
    m_loginBox = new DarkBox(this);
    m_amusement = textWidget(QStringLiteral("FOR AMUSEMENT ONLY"), 0.02 * screenWidth);
    m_amusement->setParent(m_loginBox);
    m_amusement->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_memberLogin = textWidget(QStringLiteral("MEMBER LOGIN"), 0.02 * screenWidth);
    m_memberLogin->setParent(m_loginBox);
    m_lockIcon = new LockIcon(m_loginBox);
    m_userName = new CustomTextField(QStringLiteral("User Name"), CustomTextField::PrefixIcon::Person, false,
                                     CustomTextField::KeyboardType::Text, m_loginBox);
    m_userName->setObjectName(QStringLiteral("userNameField"));
    m_password = new CustomTextField(QStringLiteral("Password"), CustomTextField::PrefixIcon::Lock, true,
                                     CustomTextField::KeyboardType::Text, m_loginBox);
    m_password->setObjectName(QStringLiteral("passwordField"));
    // loading() gives the button its state at this moment; later changes reach it through the
    // connection above.
    m_loginBtn = new AppBtn(
        QStringLiteral("LOGIN"), [this] { submitFromButton(); }, m_auth->loading(), m_loginBox);
    m_loginBtn->setObjectName(QStringLiteral("loginButton"));
    // "Sign up here" is a link that leads nowhere.
    m_signUp = new QLabel(QStringLiteral("<b><span style='color:white'>New User? </span>"
                                         "<span style='color:#E53935'>Sign up here</span></b>"),
                          m_loginBox);
    m_signUp->setTextFormat(Qt::RichText);

    auto* boxLayout = new QVBoxLayout(m_loginBox);
    boxLayout->addWidget(m_amusement);
    auto* memberRow = new QHBoxLayout;
    // The stretch of 1 gives the label all the spare width, which pushes the lock to the right end
    // of the row.
    memberRow->addWidget(m_memberLogin, 1);
    memberRow->addWidget(m_lockIcon);
    boxLayout->addLayout(memberRow);
    boxLayout->addWidget(m_userName, 0, Qt::AlignHCenter);
    boxLayout->addWidget(m_password, 0, Qt::AlignHCenter);
    boxLayout->addWidget(m_loginBtn, 0, Qt::AlignHCenter);
    boxLayout->addWidget(m_signUp, 0, Qt::AlignHCenter);

    m_plus18 = new PictureLabel(QStringLiteral("assets/18_plus.png"), this);

    m_promoBox = new DarkBox(this);
    auto* promoLayout = new QVBoxLayout(m_promoBox);
    for (const auto& spans : promotionLines()) {
        auto* line = new CustomRichText(spans, m_promoBox);
        m_promoLines.append(line);
        promoLayout->addWidget(line);
        // A stretch after each line shares the box's spare height equally between them.
        promoLayout->addStretch(1);
    }
    m_freeToPlay = new PictureLabel(QStringLiteral("assets/free_to_play_img.png"), this);
    m_logo = new PictureLabel(QStringLiteral("assets/logo/zq_logo.png"), this);

    // Has to come last: relayout() uses the child widgets without null checks.
    relayout();
}

QLineEdit* LoginScreen::userNameController() const {
    return m_userName->lineEdit();
}
QLineEdit* LoginScreen::passwordController() const {
    return m_password->lineEdit();
}
QWidget* LoginScreen::signUpLink() const {
    return m_signUp;
}

void LoginScreen::onFirstFrame() {
    redraw();
    detach(loadDeviceInfo());
}

// Fetches the device id and stores it together with the name, so the two members are either both
// empty or both set. Runs once from onFirstFrame() and again from the button if they are still
// empty.
QCoro::Task<> LoginScreen::loadDeviceInfo() {
    QPointer<LoginScreen> self(this);
    const QString name = kDeviceName;
    const QString id = co_await UserViewModel::getDeviceId();
    // The page can be destroyed during the wait; self is then null and no member may be touched.
    if (!self || !isMounted(self))
        co_return;
    m_deviceName = name;
    m_deviceId = id;
    redraw();
}

void LoginScreen::submitFromButton() {
    detach(submitFromButtonTask());
}

// Logs in with the text of the two fields. If the device info is not there yet it is loaded first,
// and the login goes on by itself once it arrives.
QCoro::Task<> LoginScreen::submitFromButtonTask() {
    QPointer<LoginScreen> self(this);
    if (!m_deviceId || !m_deviceName) {
        // A failed load is swallowed here, so that it ends in the message below and not in an
        // exception leaving the task.
        try {
            co_await loadDeviceInfo();
        } catch (const std::exception&) {
        }
        // loadDeviceInfo() returns normally even when the page has gone, so its return alone does
        // not show that the members can be used.
        if (!self || !isMounted(self))
            co_return;
    }
    if (!m_deviceId || !m_deviceName) {
        Utils::show(QStringLiteral("Device info not loaded yet. Please wait..."), this);
        co_return;
    }
    JsonMap body;
    // Blanks at both ends are dropped: " bob " is sent as "bob".
    body.insert(QStringLiteral("username"), userNameController()->text().trimmed());
    body.insert(QStringLiteral("password"), passwordController()->text().trimmed());
    body.insert(QStringLiteral("device_id"), *m_deviceId);
    body.insert(QStringLiteral("device_name"), *m_deviceName);
    appInstance<AuthViewModel>().loginApi(std::move(body), PageContext(this));
}

// The key, the press flag and the repeat flag are copied out now, because the coroutine may resume
// after Qt has destroyed the event.
bool LoginScreen::onKey(QKeyEvent* event) {
    detach(handleKey(event->key(), event->type() == QEvent::KeyPress, event->isAutoRepeat()));
    return false;
}

QCoro::Task<> LoginScreen::handleKey(int key, bool press, bool repeat) {
    QPointer<LoginScreen> self(this);
    // Every key event reads the device id first; only a fresh press of Enter then logs in.
    const QString id = co_await UserViewModel::getDeviceId();
    if (!self || !isMounted(self))
        co_return;
    // Key_Return is the main key and Key_Enter the keypad's. Releases and auto-repeats are
    // dropped, so holding the key down logs in once.
    if (!press || repeat || (key != Qt::Key_Return && key != Qt::Key_Enter))
        co_return;
    JsonMap body;
    body.insert(QStringLiteral("username"), userNameController()->text());
    body.insert(QStringLiteral("password"), passwordController()->text());
    body.insert(QStringLiteral("device_id"), id);
    appInstance<AuthViewModel>().loginApi(std::move(body), PageContext(this));
}

// Back ends the program. quit() only asks the event loop to stop, so the function still returns to
// its caller.
bool LoginScreen::onBackRequested() {
    QApplication::quit();
    return true;
}

void LoginScreen::redraw() {
    // Each redraw gives the keyboard to the page-wide listener, so Enter works at once.
    setFocus(Qt::OtherFocusReason);
    update();
}

void LoginScreen::resizeEvent(QResizeEvent*) {
    relayout();
}

// Computes every position from the screen size, or from the widget's own size while the screen's
// is not set. With neither known it leaves everything as it was.
void LoginScreen::relayout() {
    const double w = screenWidth > 0 ? screenWidth : width();
    const double h = screenHeight > 0 ? screenHeight : height();
    if (w <= 0 || h <= 0)
        return;

    const QFont small = uiFont(QStringLiteral("roboto"), 0.02 * w, 400);
    m_amusement->setFont(small);
    m_memberLogin->setFont(small);
    m_lockIcon->setFixedSize(int(0.02 * w), int(0.02 * w));
    m_userName->relayout();
    m_password->relayout();
    m_loginBtn->relayout();
    QFont signUp = uiFont(QStringLiteral("roboto"), textSize(0.022, 12), 700);
    m_signUp->setFont(signUp);
    const auto lines = promotionLines();
    // Reuses the labels made in the constructor; checking both counts keeps the index inside both
    // lists.
    for (int i = 0; i < m_promoLines.size() && i < lines.size(); ++i)
        m_promoLines[i]->setSpans(lines[i]);

    // Two columns spread evenly across the window.
    const int colW = int(w / 3);
    const int boxH = int(0.62 * h);
    const int plusH = int(0.09 * h);
    // The space left by the columns is split in three: left, between and right. With w = 1200,
    // colW is 400 and gap is 133, so the columns start at 133 and 666.
    const int gap = int((w - 2 * colW) / 3);
    const int leftX = gap;
    const int rightX = 2 * gap + colW;
    // Centres the box, the picture below it and the space between them as one block. With h = 1000
    // that is 620 + 90 + 20, so the box starts at 135 and the picture at 775, leaving 135 below.
    const int leftTop = int((h - boxH - plusH - 0.02 * h) / 2);
    m_loginBox->setGeometry(leftX, leftTop, colW, boxH);
    m_loginBox->layout()->setContentsMargins(int(0.02 * w), int(0.03 * h), int(0.02 * w), int(0.03 * h));
    m_plus18->setGeometry(leftX + (colW - plusH) / 2, leftTop + boxH + int(0.02 * h), plusH, plusH);

    const int promoH = int(0.5 * h);
    const int freeH = int(0.16 * h);
    const int freeW = int(colW * 0.8);
    // The same centring for the right column: with h = 1000, 500 + 160 + 20 gives a top of 160.
    const int rightTop = int((h - promoH - freeH - 0.02 * h) / 2);
    m_promoBox->setGeometry(rightX, rightTop, colW, promoH);
    m_promoBox->layout()->setContentsMargins(int(0.015 * w), int(0.02 * h), int(0.015 * w), int(0.02 * h));
    m_freeToPlay->setGeometry(rightX + (colW - freeW) / 2, rightTop + promoH + int(0.02 * h), freeW, freeH);
    const int logo = int(0.16 * h);
    // The logo sits across the promotion box's top right corner, a quarter of its width beyond the
    // edge. With h = 1000 it is 160 wide, 40 of that outside, and its top is at 160 - 96 = 64.
    // qMax keeps it from starting above the page.
    m_logo->setGeometry(rightX + colW - int(logo * 0.75), qMax(0, rightTop - int(logo * 0.6)), logo, logo);
    m_logo->raise();
}

void LoginScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Qt does not clear an opaque widget before painting, so without this fill old pixels would
    // stay wherever the picture does not cover.
    p.fillRect(rect(), Qt::black);
    // Decoded once at the page's size.
    pictures::draw(p, rect(), QStringLiteral("assets/auth_bg.png"));
}

} // namespace vg
