#pragma once

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace vg {

class FittedLine;

// The content of a "Yes"/"No" confirmation dialog, 30 % of the window tall and wide: a black
// box with "Confirmation" and a one-line message, over a grey strip with the two buttons. The
// dialog host draws the surface and barrier around it and pops it on closeRequested().
class ConfirmationPopUp : public QWidget {
    Q_OBJECT
public:
    struct Fonts {
        QFont title;
        QFont message;
        QFont button;
        std::optional<QFont> noFont; // when "No" differs from "Yes"
    };

    QString message() const { return m_message; }
    QFont titleFont() const;
    QFont messageFont() const;
    QFont buttonFont() const;
    // The factor the message is drawn at: below 1 when it is wider than its box, else 1.
    double messageScale() const;

    QPushButton* yesButton() const { return m_yes; }
    QPushButton* noButton() const { return m_no; }

    // Recomputes sizes and fonts from the screen metrics.
    void relayout();

signals:
    // "No": the host closes the dialog; nothing else happens.
    void closeRequested();

protected:
    ConfirmationPopUp(std::function<void()> onYes, QString message, std::function<Fonts()> fonts,
                      QWidget* parent);

private:
    std::function<void()> m_onYes;
    QString m_message;
    std::function<Fonts()> m_fonts;
    QWidget* m_box = nullptr;
    QLabel* m_title = nullptr;
    FittedLine* m_messageLine = nullptr;
    QWidget* m_strip = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
};

} // namespace vg
