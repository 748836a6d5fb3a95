/*
 * Draws a rounded frame and an optional icon around a frameless QLineEdit, which does the text
 * handling. The outer widget fixes its size from the screen metrics and places the edit beside the
 * icon; clicks on the frame and focus given to the widget are passed to the edit. A private proxy
 * style removes the edit's native cursor and sets the mask character, and the edit's subclass
 * paints a coloured cursor over the finished text. The edit has to exist before relayout or a
 * resize, since both position it.
 */
#include "shell/widgets/custom_text_field.h"

#include "framework/screen_metrics.h"
#include "shell/widgets/icons.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>

#include <cmath>

namespace vg {

namespace {

constexpr QRgb kFill = 0xFF0C0201;
constexpr QRgb kBorder = 0xFF3F3F42;
constexpr QRgb kGrey = 0xFF9E9E9E;
constexpr QRgb kCursorRed = 0xFFF44336;
constexpr int kBorderWidth = 2;
constexpr int kRadius = 5;

// Hides the line edit's own cursor (which takes the text colour) so that a red one can be
// drawn, and masks obscured text with "•".
class FieldStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return 0x2022;
        // With no delay, a typed character is masked at once instead of showing briefly.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

class FieldLineEdit : public QLineEdit {
public:
    explicit FieldLineEdit(QWidget* parent) : QLineEdit(parent) {
        // A child of this edit: the widget's style pointer is guarded, so it never dangles.
        auto* style = new FieldStyle(QApplication::style()->name());
        style->setParent(this);
        setStyle(style);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        // Nothing is drawn without focus, in a read-only edit or over a selection. The blink phase
        // is not consulted, so the cursor is steady.
        if (!hasFocus() || isReadOnly() || hasSelectedText())
            return;
        // The cursor rectangle is centred on the insertion point.
        const QRect r = cursorRect();
        QPainter painter(this);
        painter.fillRect(QRect(r.center().x(), r.top(), 2, r.height()), QColor::fromRgba(kCursorRed));
    }
};

} // namespace

CustomTextField::CustomTextField(QString hint, PrefixIcon prefixIcon, bool obscure, KeyboardType keyboardType,
                                 QWidget* parent)
    : QWidget(parent), m_icon(prefixIcon), m_keyboardType(keyboardType) {
    m_edit = new FieldLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setTextMargins(0, 0, 0, 0);
    m_edit->setPlaceholderText(hint);
    m_edit->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
    QPalette pal = m_edit->palette();
    // Lets the box painted by the outer widget show through behind the text.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(kGrey));
    m_edit->setPalette(pal);
    m_edit->setAutoFillBackground(false);
    // A hint to the input method only: start with capitals.
    Qt::InputMethodHints hints = Qt::ImhPreferUppercase;
    // Input method hints choose the on-screen keyboard; they do not stop other characters from
    // being typed or pasted, so callers still have to check a number.
    if (keyboardType == KeyboardType::Number)
        hints |= Qt::ImhFormattedNumbersOnly;
    if (obscure)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    m_edit->setInputMethodHints(hints);
    // Calling setFocus on the field itself puts the focus in the edit.
    setFocusProxy(m_edit);
    relayout();
}

QString CustomTextField::hint() const {
    return m_edit->placeholderText();
}

bool CustomTextField::obscure() const {
    return m_edit->echoMode() == QLineEdit::Password;
}

void CustomTextField::relayout() {
    setFixedSize(int(std::lround(0.25 * screenWidth)), int(std::lround(0.08 * screenHeight)));
    // A hidden widget gets its resize event only when it is shown, so the edit is placed here
    // directly as well.
    placeEdit();
    update();
}

QRectF CustomTextField::iconBox() const {
    if (m_icon == PrefixIcon::None)
        return {};
    // A square the height of the box, the glyph in its middle.
    const qreal side = height();
    // In a field 80 high the glyph is 36 across and starts 22 from the left and top.
    const qreal glyph = 0.45 * side;
    return {(side - glyph) / 2, (height() - glyph) / 2, glyph, glyph};
}

void CustomTextField::placeEdit() {
    // With an icon, the text starts after a square as wide as the field is high; without one, it
    // clears just the border and corner radius, 7 pixels.
    const int left = m_icon == PrefixIcon::None ? kBorderWidth + kRadius : height();
    const int editHeight = std::min(m_edit->sizeHint().height(), std::max(0, height() - 2 * kBorderWidth));
    // A field of 250 by 80 with an icon leaves 250 - 80 - 7 = 163 for the edit. The floor of 0
    // covers a field too narrow for its icon.
    const int width = std::max(0, this->width() - left - kBorderWidth - kRadius);
    m_edit->setGeometry(left, (height() - editHeight) / 2, width, editHeight);
}

void CustomTextField::resizeEvent(QResizeEvent*) {
    placeEdit();
}

void CustomTextField::mousePressEvent(QMouseEvent*) {
    m_edit->setFocus(Qt::MouseFocusReason);
}

void CustomTextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = kBorderWidth / 2.0;
    // The pen is centred on the path, so insetting by half its width keeps the whole border inside
    // the widget.
    const QRectF frame = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath path;
    path.addRoundedRect(frame, kRadius, kRadius);
    painter.fillPath(path, QColor::fromRgba(kFill));
    painter.setPen(QPen(QColor::fromRgba(kBorder), kBorderWidth));
    painter.drawPath(path);

    const QColor grey = QColor::fromRgba(kGrey);
    if (m_icon == PrefixIcon::Person)
        paintPersonIcon(painter, iconBox(), grey);
    else if (m_icon == PrefixIcon::Lock)
        paintLockIcon(painter, iconBox(), grey);
}

} // namespace vg
