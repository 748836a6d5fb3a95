#pragma once

#include <QPointer>
#include <QWidget>

namespace vg {

class LuckyCardNewController;
class Lucky12NewResultViewModel;
class ProfileViewModel;

// The top bar: "LOBBY :" with the next game's number and a close control, the greeting, the
// point balance, and the minimize and close controls. Either close control asks for the quit
// dialog; the page that places the bar opens it.
class Lucky12NewTop : public QWidget {
    Q_OBJECT
public:
    // It repaints when the next game's number, the user name or the balance changes.
    Lucky12NewTop(LuckyCardNewController* controller, Lucky12NewResultViewModel* results,
                  ProfileViewModel* profile, QWidget* parent = nullptr);

    // "LOBBY :" and, on a line of its own, the next game's number (empty while no results).
    QString lobbyText() const;
    QString periodText() const;
    QString userName() const;
    // The balance with exactly two decimals.
    QString balanceText() const;

    QRectF lobbyRect() const;
    QRectF lobbyCloseRect() const;
    QRectF welcomeRect() const;
    QRectF balanceRect() const;
    QRectF minimizeRect() const;
    QRectF closeRect() const;

    void relayout();

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPointer<LuckyCardNewController> m_controller;
    QPointer<Lucky12NewResultViewModel> m_results;
    QPointer<ProfileViewModel> m_profile;
};

} // namespace vg
