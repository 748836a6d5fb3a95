/*
 * A widget whose labels and button are created in the constructor as its children, so Qt deletes
 * them with it; a press of the button is passed on as a signal for others to act on.
 */
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vg {

// The blocked / expired-session dialog: white, modal, closed only through "OK".
class SessionDialog : public QWidget {
    Q_OBJECT
public:
    SessionDialog(const QString& title, const QString& content, QWidget* parent = nullptr);

    static QString defaultTitle();
    static QString defaultContent();

    QString title() const;
    QString content() const;
    QPushButton* okButton() const { return m_ok; }

signals:
    void okPressed();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_title;
    QLabel* m_content;
    QPushButton* m_ok;
};

} // namespace vg
