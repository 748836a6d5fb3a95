#pragma once

#include "platform/barcode/code128.h"

#include <QWidget>

namespace vg {

// The Code 128 bars of a text in black, filling the widget's width, and optionally the text
// itself centred 5 units below them. A text the symbology cannot hold leaves the bars out;
// error() says why.
class Code128View : public QWidget {
public:
    Code128View(QString text, bool showText, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    bool showsText() const { return m_showText; }
    QString error() const { return m_symbol.error; }

    // The area the bars take inside the widget.
    QRectF barsRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    static constexpr int kTextGap = 5;
    QString m_text;
    bool m_showText;
    code128::Symbol m_symbol;
};

} // namespace vg
