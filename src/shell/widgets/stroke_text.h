#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vg {

// Outlined text: the letters' outline stroked underneath, the filled letters on top, both at
// the same size and weight.
class StrokeText : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString text;
        double strokeWidth = 1;
        QColor textColor = Qt::white;
        QColor strokeColor = Qt::black;
        double fontSize = 14;
        int fontWeight = 900;
    };

    explicit StrokeText(Params params, QWidget* parent = nullptr);

    const Params& params() const { return m_params; }
    QString text() const { return m_params.text; }
    void setText(const QString& text);
    // The application's family at the given size and weight.
    QFont textFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    Params m_params;
};

} // namespace vg
