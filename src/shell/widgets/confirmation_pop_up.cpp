/*
 * Builds a two-part dialog body from plain child widgets and places them by hand, without a Qt
 * layout. The constructor creates the children once; relayout then asks the stored font function
 * for fresh fonts, sizes the dialog from the screen metrics and positions everything inside it.
 * The message is drawn by a small widget that shrinks its text to the width it has, and relayout
 * uses the same scale to reserve the line's height. "Yes" runs the stored action, while "No" only
 * emits closeRequested.
 */
#include "shell/widgets/confirmation_pop_up.h"

#include "framework/screen_metrics.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace vg {

// One line of text drawn scaled down as a whole when it is wider than the widget, never enlarged;
// it sits at the bottom left of its rectangle.
class FittedLine : public QWidget {
public:
    FittedLine(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text)) {}

    // The width is a parameter so that relayout can ask for the scale before the widget has its
    // geometry. Text 400 wide in a room of 300 gives 0.75; text 200 wide gives 1. Empty text also
    // gives 1, which avoids a division by zero.
    double scaleFor(int width) const {
        const qreal natural = QFontMetricsF(font()).horizontalAdvance(m_text);
        if (natural <= 0 || natural <= width)
            return 1.0;
        return std::max(0, width) / natural;
    }
    double scale() const { return scaleFor(width()); }
    int naturalHeight() const { return int(std::ceil(QFontMetricsF(font()).height())); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetricsF fm(font());
        const double s = scale();
        // The origin moves to the bottom left corner before scaling, so the text shrinks towards
        // that corner. The baseline lies one descent above it, in scaled units, which keeps
        // descenders inside the widget.
        painter.translate(0, height());
        painter.scale(s, s);
        painter.drawText(QPointF(0, -fm.descent()), m_text);
    }

private:
    QString m_text;
};

namespace {

constexpr QRgb kStripGrey = 0xFF9E9E9E;

void setColours(QWidget* w, QColor background, QColor text) {
    // The children inherit these palette colours: the title and the message line get their white
    // text from the box.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
}

} // namespace

ConfirmationPopUp::ConfirmationPopUp(std::function<void()> onYes, QString message,
                                     std::function<Fonts()> fonts, QWidget* parent)
    : QWidget(parent), m_onYes(std::move(onYes)), m_message(std::move(message)), m_fonts(std::move(fonts)) {
    m_box = new QWidget(this);
    m_box->setAutoFillBackground(true);
    setColours(m_box, Qt::black, Qt::white);

    m_title = new QLabel(QStringLiteral("Confirmation"), m_box);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_messageLine = new FittedLine(m_message, m_box);

    m_strip = new QWidget(this);
    m_strip->setAutoFillBackground(true);
    setColours(m_strip, QColor::fromRgba(kStripGrey), Qt::black);

    auto makeButton = [this](const QString& word) {
        auto* button = new QPushButton(word, m_strip);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background-color: white; color: black; border: none; }"));
        return button;
    };
    m_yes = makeButton(QStringLiteral("Yes"));
    m_no = makeButton(QStringLiteral("No"));

    connect(m_yes, &QPushButton::clicked, this, [this] {
        // onYes may take this dialog down: call a copy and touch nothing afterwards.
        if (auto action = m_onYes)
            action();
    });
    connect(m_no, &QPushButton::clicked, this, &ConfirmationPopUp::closeRequested);

    // Comes last because it uses the font function and the child widgets made above.
    relayout();
}

QFont ConfirmationPopUp::titleFont() const {
    return m_title->font();
}
QFont ConfirmationPopUp::messageFont() const {
    return m_messageLine->font();
}
QFont ConfirmationPopUp::buttonFont() const {
    return m_yes->font();
}
double ConfirmationPopUp::messageScale() const {
    return m_messageLine->scale();
}

void ConfirmationPopUp::relayout() {
    // Called on each relayout, so fonts whose sizes depend on the screen metrics follow a change
    // of size.
    const Fonts fonts = m_fonts();
    m_title->setFont(fonts.title);
    m_messageLine->setFont(fonts.message);
    m_yes->setFont(fonts.button);
    m_no->setFont(fonts.noFont.value_or(fonts.button));

    const int width = int(std::lround(0.3 * screenWidth));
    const int height = int(std::lround(0.3 * screenHeight));
    const int boxHeight = int(std::lround(0.2 * screenHeight));
    setFixedSize(width, height);

    // Inner margins of the box: 10 left, 13 top, 10 right, 10 bottom.
    m_box->setGeometry(0, 0, width, boxHeight);
    const int inner = std::max(0, width - 20);
    m_title->setGeometry(10, 13, inner, m_title->sizeHint().height());
    // The height shrinks with the text: a natural height of 20 at scale 0.75 reserves 15. The
    // minimum of 1 keeps the widget from collapsing when there is no width left.
    const int lineHeight =
        std::max(1, int(std::ceil(m_messageLine->naturalHeight() * m_messageLine->scaleFor(inner))));
    m_messageLine->setGeometry(10, boxHeight - 10 - lineHeight, inner, lineHeight);

    // The strip fills the rest; its two buttons are spread evenly across it.
    const int stripHeight = height - boxHeight;
    // Taking the remainder instead of rounding a share of its own leaves no seam. For a screen
    // height of 723 the dialog is 217 and the box 145, so the strip gets 72.
    m_strip->setGeometry(0, boxHeight, width, stripHeight);
    const int buttonWidth = int(std::lround(0.13 * screenWidth));
    const int buttonHeight = int(std::lround(0.07 * screenHeight));
    // Three equal gaps: left, between and right. With a screen width of 1000 the dialog is 300 and
    // each button 130, so the gap is 13.33; "Yes" starts at 13 and "No" at 157, leaving 13 at the
    // right.
    const double gap = (width - 2.0 * buttonWidth) / 3.0;
    const int y = (stripHeight - buttonHeight) / 2;
    m_yes->setGeometry(int(std::lround(gap)), y, buttonWidth, buttonHeight);
    m_no->setGeometry(int(std::lround(2 * gap + buttonWidth)), y, buttonWidth, buttonHeight);
    update();
}

} // namespace vg
