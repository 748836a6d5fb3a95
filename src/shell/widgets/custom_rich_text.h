#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QTextLayout;

namespace vg {

// One styled run of a CustomRichText. What is left out takes its default when the text is
// laid out: black, the window width / 25, weight 500.
struct CustomTextSpan {
    QString text;
    std::optional<QColor> color = std::nullopt;
    std::optional<double> fontSize = std::nullopt;
    std::optional<int> fontWeight = std::nullopt;

    QColor effectiveColor() const;
    double effectiveFontSize() const;
    int effectiveFontWeight() const;
    // "ubuntu" at the effective size and weight.
    QFont font() const;
};

// One left-aligned paragraph of spans in order, wrapping when its room is narrow; each line is
// 1.5 times the largest text size on it.
class CustomRichText : public QWidget {
    Q_OBJECT
public:
    explicit CustomRichText(QList<CustomTextSpan> spans, QWidget* parent = nullptr);
    ~CustomRichText() override;

    const QList<CustomTextSpan>& spans() const { return m_spans; }
    void setSpans(QList<CustomTextSpan> spans);
    // The font span `index` is drawn with, as of the last relayout.
    QFont spanFont(int index) const;
    QString plainText() const { return m_text; }
    int lineCount() const;

    // Takes the defaults again from the screen metrics.
    void relayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Resolved {
        int start;
        int length;
        QFont font;
        QColor color;
    };
    // Lays the text out at `width` (no limit when negative) and returns the block's height.
    qreal layOut(QTextLayout& layout, qreal width) const;

    QList<CustomTextSpan> m_spans;
    QList<Resolved> m_resolved;
    QString m_text;
};

} // namespace vg
