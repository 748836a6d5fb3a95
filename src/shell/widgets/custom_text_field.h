#pragma once

#include <QWidget>

class QLineEdit;

namespace vg {

// The dark login field: a rounded box with a grey prefix icon and a borderless one-line input
// (white text, grey hint, red cursor). The page reads and writes the text and moves the focus
// through lineEdit().
class CustomTextField : public QWidget {
    Q_OBJECT
public:
    enum class PrefixIcon { None, Person, Lock };
    enum class KeyboardType { Text, Number };

    CustomTextField(QString hint, PrefixIcon prefixIcon, bool obscure = false,
                    KeyboardType keyboardType = KeyboardType::Text, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString hint() const;
    PrefixIcon prefixIcon() const { return m_icon; }
    bool obscure() const;
    KeyboardType keyboardType() const { return m_keyboardType; }

    // Recomputes the size from the screen metrics.
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QRectF iconBox() const;
    void placeEdit();

    PrefixIcon m_icon;
    KeyboardType m_keyboardType;
    QLineEdit* m_edit = nullptr;
};

} // namespace vg
