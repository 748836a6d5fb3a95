/*
 * Supplies the small parts that info tabs are put together from: date and value texts, pictures
 * scaled to a height, table cells, and the button, spinner, date picker, pager and veil widgets.
 * The widgets keep only display state and report taps through signals, leaving paging and loading
 * to their owner. The date picker runs as a coroutine: pickDate opens a DatePickerDialog on a
 * route, stores the day its chosen signal carries, and resumes once that route has closed.
 */
#include "games/common/info/info_kit.h"

#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "shell/model/json_text.h"
#include "shell/widgets/text_widgets.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace vg::info {

QDate today() {
    // An installed clock takes precedence over the system date, so the day follows the time that
    // clock reports.
    if (Clock* c = env().clock)
        return c->now().date();
    return QDate::currentDate();
}

QString sendForm(const QDate& date) {
    // The fixed locale keeps the machine's own locale from changing the digits: 5 March 2024 gives
    // "2024-03-05".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("yyyy-MM-dd"));
}

QString slashForm(const QDate& date) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("yyyy/MM/dd"));
}

QString statusText(const QJsonValue& status) {
    // Only JSON numbers are compared, so the text "0" gives "WIN", as do the number 1 and null.
    if (status.isDouble()) {
        if (status.toDouble() == 0)
            return QStringLiteral("PENDING");
        if (status.toDouble() == 2)
            return QStringLiteral("LOSS");
    }
    return QStringLiteral("WIN");
}

QString plainText(const QJsonValue& value) {
    return jsonTextForm(value);
}

QString twoDecimals(const QJsonValue& amount) {
    if (amount.isUndefined() || amount.isNull())
        return {};
    // 12.5 gives "12.50" and 100 gives "100.00", with a point as the decimal mark in every locale.
    if (amount.isDouble())
        return QString::number(amount.toDouble(), 'f', 2);
    return plainText(amount);
}

bool isBundled(const QString& asset) {
    return !asset.isEmpty() && PictureStore::instance().naturalSize(asset).isValid();
}

QPixmap pictureForHeight(QWidget* label, const QString& asset, int height) {
    const QSize natural = asset.isEmpty() ? QSize() : PictureStore::instance().naturalSize(asset);
    // Also keeps the division below from meeting a natural height of zero.
    if (natural.width() <= 0 || natural.height() <= 0 || height <= 0)
        return {};
    // A 200 x 80 picture at height 30 becomes 75 wide; a very narrow one still gets one pixel.
    const int width = std::max(1, int(std::lround(double(natural.width()) * height / natural.height())));
    return pictures::forWidget(label, asset, QSizeF(width, height));
}

QLabel* commonWidget(const QString& text, double widthFraction, std::optional<double> fotSize, int weight,
                     const QColor& color) {
    // Created without a parent, so the caller must put it into a layout or delete it.
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("cell"));
    // Cells hold server values: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(uiFont(QStringLiteral("roboto"), fotSize.value_or(0.01 * screenWidth), weight));
    // HexArgb carries the alpha too, so a half-transparent colour stays so in the style sheet.
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    label->setFixedWidth(std::max(1, int(std::lround(widthFraction * screenWidth))));
    // With the width fixed, a long value wraps and the cell grows downwards.
    label->setWordWrap(true);
    return label;
}

// ---------------------------------------------------------------------------------------------

ImageButton::ImageButton(const QString& asset, const QString& label, QWidget* parent)
    : QAbstractButton(parent) {
    setText(label);
    setAsset(asset);
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::setAsset(const QString& asset) {
    m_asset = asset;
    update();
}

void ImageButton::setLabelColor(const QColor& color) {
    m_labelColor = color;
    update();
}

void ImageButton::setLabelFont(const QFont& font) {
    setFont(font);
    // The size hint is measured from the font, so the layout has to ask for it again.
    updateGeometry();
}

void ImageButton::setBoxSize(QSize size) {
    // Until this is set m_boxSize is invalid, and sizeHint measures the label instead.
    m_boxSize = size;
    setFixedSize(size);
}

QSize ImageButton::sizeHint() const {
    if (m_boxSize.isValid())
        return m_boxSize;
    const QFontMetrics fm(font());
    // The label keeps 12 units to the left and right and 6 above and below.
    return QSize(fm.horizontalAdvance(text()) + 24, fm.height() + 12);
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isBundled(m_asset)) {
        // Decoded once at the button's size.
        pictures::draw(p, rect(), m_asset);
    } else {
        // Without its picture the button still reads as one.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(255, 255, 255, 160));
        p.setBrush(QColor(40, 110, 60));
        // The half-pixel inset keeps the one-pixel outline, which is centred on the path, inside
        // the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    if (!text().isEmpty()) {
        p.setPen(m_labelColor);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
}

// ---------------------------------------------------------------------------------------------

ProgressSpinner::ProgressSpinner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("progressSpinner"));
    // Taps pass through to the widget underneath, so the spinner never blocks or handles them
    // itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize ProgressSpinner::sizeHint() const {
    return QSize(40, 40);
}

void ProgressSpinner::setColor(const QColor& color) {
    m_color = color;
    update();
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin of 4 on each side leaves room for the pen, which reaches 2 units beyond the arc.
    // At the hinted 40 x 40 the arc's box is 32 wide and starts at (4, 4).
    const int side = std::min(width(), height()) - 8;
    if (side <= 0)
        return;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    p.setPen(QPen(m_color, 4, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc starts
    // at twelve o'clock and runs 270 degrees clockwise to nine o'clock, leaving the top left
    // quarter open.
    p.drawArc(box, 90 * 16, -270 * 16);
}

// ---------------------------------------------------------------------------------------------

DatePickerDialog::DatePickerDialog(QDate first, QDate last, std::optional<QDate> initial, QDate shownMonth,
                                   QWidget* parent)
    : QWidget(parent), m_calendar(new QCalendarWidget(this)), m_first(first), m_last(last) {
    setObjectName(QStringLiteral("datePicker"));
    m_calendar->setMinimumDate(first);
    m_calendar->setMaximumDate(last);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (initial && initial->isValid()) {
        mark(*initial);
    } else {
        // Nothing marked: the selection is drawn like any other day until one is tapped.
        QPalette pal = m_calendar->palette();
        // QCalendarWidget has a selected date of its own even before a tap, so its highlight is
        // made invisible rather than removed. m_marked, not the calendar's selection, tells
        // whether a day was picked.
        pal.setColor(QPalette::Highlight, Qt::transparent);
        pal.setColor(QPalette::HighlightedText, pal.color(QPalette::Text));
        m_calendar->setPalette(pal);
        m_calendar->setCurrentPage(shownMonth.year(), shownMonth.month());
    }
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) { mark(day); });
    // Sent on a double-click or the Enter key, which therefore marks and confirms in one step.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate day) {
        mark(day);
        confirm();
    });

    auto* cancelButton = new QPushButton(QStringLiteral("CANCEL"), this);
    cancelButton->setObjectName(QStringLiteral("pickerCancel"));
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("pickerOk"));
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(okButton, &QPushButton::clicked, this, [this] { confirm(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->addWidget(m_calendar, 1);
    column->addLayout(buttons);
}

// Days outside m_first to m_last, both included, are ignored and leave the earlier mark in place.
// Setting the selected date from code does not emit clicked, so this does not call itself again.
void DatePickerDialog::mark(QDate day) {
    if (!day.isValid() || day < m_first || day > m_last)
        return;
    // The first mark drops the palette that hid the highlight; an empty palette falls back to the
    // inherited one.
    if (!m_marked)
        m_calendar->setPalette(QPalette());
    m_marked = day;
    m_calendar->setSelectedDate(day);
    m_calendar->setCurrentPage(day.year(), day.month());
}

bool DatePickerDialog::choose(QDate day) {
    // The range is tested here as well because mark ignores a bad day silently, and confirm would
    // then send the earlier mark. With a first day of 2024-01-01, choosing 2023-12-31 returns
    // false and the dialog stays open.
    if (!day.isValid() || day < m_first || day > m_last)
        return false;
    mark(day);
    confirm();
    return true;
}

void DatePickerDialog::confirm() {
    // The signal must go out before close(), since pickDate reads the result once the route has
    // closed. With no day marked nothing is emitted, and the caller gets no date.
    if (m_marked)
        emit chosen(*m_marked);
    close();
}

void DatePickerDialog::cancel() {
    close();
}

void DatePickerDialog::close() {
    auto* route = qobject_cast<Route*>(parentWidget());
    if (Navigator* nav = Navigator::of(this); nav && route)
        nav->popIfTop(route);
}

QSize DatePickerDialog::sizeHint() const {
    // The floors keep the calendar usable on small screens: 1920 x 1080 gives 480 x 432, while
    // 1000 x 600 would give 250 x 240 and is raised to 320 x 300.
    const int w = std::max(320, int(0.25 * screenWidth));
    const int h = std::max(300, int(0.4 * screenHeight));
    return QSize(w, h);
}

void DatePickerDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), 8, 8);
}

QCoro::Task<std::optional<QDate>> pickDate(QWidget* from, QDate first, QDate last,
                                           std::optional<QDate> initial, QDate shownMonth) {
    Navigator* nav = from && isMounted(from) ? Navigator::of(from) : nullptr;
    if (!nav)
        co_return std::nullopt;
    // Shared by the coroutine and the signal handler, so the value stays valid for whichever of
    // them lasts longer. It stays empty unless chosen is emitted.
    auto result = std::make_shared<std::optional<QDate>>();
    auto* picker = new DatePickerDialog(first, last, initial, shownMonth);
    QObject::connect(picker, &DatePickerDialog::chosen, picker, [result](QDate day) { *result = day; });
    Route* route = nav->showDialog(picker, QColor(0, 0, 0, 138), true);
    // Suspends until the dialog's route has closed. Neither `from` nor the picker is touched
    // afterwards, as either may be gone by then.
    co_await route->whenClosed();
    co_return *result;
}

// ---------------------------------------------------------------------------------------------

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), m_previous(new ImageButton(QStringLiteral("assets/lucky_new/l_button.png"), {}, this)),
      m_number(new QLabel(QStringLiteral("1"), this)),
      m_next(new ImageButton(QStringLiteral("assets/lucky_new/r_button.png"), {}, this)) {
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_number->setObjectName(QStringLiteral("pageNumber"));
    const int arrow = std::max(12, int(std::lround(0.025 * screenWidth)));
    m_previous->setBoxSize(QSize(arrow, arrow));
    m_next->setBoxSize(QSize(arrow, arrow));
    const int box = std::max(12, int(std::lround(0.03 * screenWidth)));
    m_number->setFixedSize(box, box);
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setFont(uiFont(QStringLiteral("roboto"), 0.017 * screenWidth, 700));
    m_number->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    // The arrows only pass the tap on; the number does not change until the owner calls setPage.
    // No page limits are kept here, so the owner has to check them.
    connect(m_previous, &QAbstractButton::clicked, this, [this] { emit previous(); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { emit next(); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_previous);
    row->addWidget(m_number);
    row->addWidget(m_next);
}

void PageControl::setPage(int page) {
    m_number->setText(QString::number(page));
}

QString PageControl::pageText() const {
    return m_number->text();
}

// ---------------------------------------------------------------------------------------------

Veil::Veil(QWidget* parent) : QWidget(parent), m_spinner(new ProgressSpinner(this)) {
    setObjectName(QStringLiteral("loadingVeil"));
    // Keeps mouse events from travelling up to the covered parent.
    setAttribute(Qt::WA_NoMousePropagation);
    if (parent) {
        // The filter reports later resizes only, so the present size is taken over directly. A
        // veil added to a parent that is already visible must still be shown by its creator.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
}

bool Veil::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // Brings the veil back above siblings that were added or raised since.
        raise();
    }
    // The event is only observed; returning true would keep the parent from handling its own
    // resize.
    return false;
}

void Veil::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The alpha is 76, from 76.5 cut to a whole number, so the parent's content stays visible
    // underneath.
    p.fillRect(rect(), QColor(0, 0, 0, int(0.3 * 255)));
}

void Veil::mousePressEvent(QMouseEvent* e) {
    e->accept();
}
void Veil::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}

} // namespace vg::info
