#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace vg::timer36 {

// Timer 36's leave dialog (not the shell's ExitPopUp): a box .6h high and .5w wide with its
// picture stretched over it, the question in white and the "Yes" and "No" pictures below it,
// each shown at 1/1.2 of its pixel size. "Yes" runs its action; "No" asks the host to close.
class ExitPopUp : public QWidget {
    Q_OBJECT
public:
    static const QString question; // "Are you sure You want to\ngoto Lobby?"
    static constexpr const char* yesImage = "assets/timer_36/yes_btn.png";
    static constexpr const char* noImage = "assets/timer_36/no_btn.png";

    ExitPopUp(QString text, std::function<void()> onYes, QString background, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QString background() const { return m_background; }
    // In the widget's coordinates.
    QRectF textRect() const;
    QRectF yesRect() const;
    QRectF noRect() const;

    QSize sizeHint() const override;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSizeF buttonSize(const char* image) const;
    double textHeight() const;

    QString m_text;
    std::function<void()> m_onYes;
    QString m_background;
};

} // namespace vg::timer36
