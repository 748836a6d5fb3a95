#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QJsonValue>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QCalendarWidget;

namespace vg::info {

// Info tabs page their lists by ten.
inline constexpr int pageSize = 10;
inline int offsetForPage(int page) {
    return (page - 1) * pageSize;
}

// The local date now, from the installed clock.
QDate today();
// Dates travel to the server as "yyyy-MM-dd" (Western digits), and the tables show "yyyy/MM/dd".
QString sendForm(const QDate& date);
QString slashForm(const QDate& date);

// The first day the history, report and unclaimed pickers offer.
inline QDate firstPickableDay() {
    return QDate(2024, 1, 1);
}

// "PENDING" for the number 0, "LOSS" for the number 2, "WIN" for anything else (a missing
// status included).
QString statusText(const QJsonValue& status);
// A value as the server sent it: a text unchanged, a number in its shortest form (100, 12.5),
// a missing value "null". (The JSON reader keeps no trace of a written "100.0": it reads 100.)
QString plainText(const QJsonValue& value);
// An amount with exactly two decimals; empty for a missing one; a value that is not a number
// shows as the server sent it.
QString twoDecimals(const QJsonValue& amount);

// A bundled picture for a label `height` pixels high at its own proportions, decoded once at
// that size for `label`; null when it is not bundled.
QPixmap pictureForHeight(QWidget* label, const QString& asset, int height);
// Whether a picture is bundled.
bool isBundled(const QString& asset);

// A table cell: the text centred, in `color` (black unless given), "roboto" of `weight`, in a
// box widthFraction of the screen width wide; the size fotSize, or 1 % of the screen width.
QLabel* commonWidget(const QString& text, double widthFraction, std::optional<double> fotSize = std::nullopt,
                     int weight = 600, const QColor& color = Qt::black);

// A button drawn as an image stretched over its box, with an optional centred label.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    ImageButton(const QString& asset, const QString& label = {}, QWidget* parent = nullptr);

    QString asset() const { return m_asset; }
    void setAsset(const QString& asset);
    void setLabelColor(const QColor& color);
    void setLabelFont(const QFont& font);
    void setBoxSize(QSize size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_asset;
    QColor m_labelColor = Qt::black;
    QSize m_boxSize;
};

// The indeterminate progress mark shown while a list loads.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color{33, 150, 243};
};

// A calendar dialog's content. A day counts as chosen only once the operator marked it (or it
// opened on one) and confirmed.
class DatePickerDialog : public QWidget {
    Q_OBJECT
public:
    // initial: the day it opens on, marked; without one it shows `shownMonth` with no day marked.
    DatePickerDialog(QDate first, QDate last, std::optional<QDate> initial, QDate shownMonth,
                     QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    // The marked day, if any.
    std::optional<QDate> marked() const { return m_marked; }

    // Marks `day` (within the range) and confirms; false when the day is outside the range.
    bool choose(QDate day);
    void confirm();
    void cancel();

    QSize sizeHint() const override;

signals:
    void chosen(QDate day);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void mark(QDate day);
    void close();

    QCalendarWidget* m_calendar;
    QDate m_first;
    QDate m_last;
    std::optional<QDate> m_marked;
};

// Opens a modal date picker over the routes and yields the confirmed day; none when it was
// cancelled or confirmed without a day, or when `from` is gone.
QCoro::Task<std::optional<QDate>> pickDate(QWidget* from, QDate first, QDate last,
                                           std::optional<QDate> initial, QDate shownMonth);

// Left arrow, page number (bold black, 1.7 % of the screen width, in a square 3 % wide),
// right arrow.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    void setPage(int page);
    QString pageText() const;
    QAbstractButton* previousButton() const { return m_previous; }
    QAbstractButton* nextButton() const { return m_next; }

signals:
    void previous();
    void next();

private:
    ImageButton* m_previous;
    QLabel* m_number;
    ImageButton* m_next;
};

// A black veil at 30 % over its parent with a centred spinner; it takes every tap.
class Veil : public QWidget {
    Q_OBJECT
public:
    explicit Veil(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    ProgressSpinner* m_spinner;
};

} // namespace vg::info
