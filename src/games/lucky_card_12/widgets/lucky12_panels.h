#pragma once

#include "games/common/widgets/card_paint.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <tuple>

namespace vg {

class Lucky12Controller;
class Lucky12ResultViewModel;
class ProfileViewModel;
namespace lucky12 {
struct Result16;
}

// The pictures a result stands for; none where an index is missing.
using Lucky12ResultPictures = CardResultPictures;
Lucky12ResultPictures picturesOf(const Lucky12Controller& controller, const lucky12::Result16& result);

// "LOBBY :" and the coming period, the greeting, the balance, minimize and close.
class Lucky12Top : public QWidget {
    Q_OBJECT
public:
    Lucky12Top(Lucky12Controller* controller, Lucky12ResultViewModel* results, ProfileViewModel* profile,
               QWidget* parent = nullptr);

    QString lobbyText() const;
    QString welcomeName() const;
    QString balanceText() const;
    QRect closeRect() const;
    QRect secondCloseRect() const;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPointer<Lucky12Controller> m_controller;
    QPointer<Lucky12ResultViewModel> m_results;
    QPointer<ProfileViewModel> m_profile;
};

// The recent results, newest at the left.
class Lucky12Result : public QWidget {
    Q_OBJECT
public:
    Lucky12Result(Lucky12Controller* controller, Lucky12ResultViewModel* results, QWidget* parent = nullptr);

    int cellCount() const;
    QRectF cellRect(int position) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // What the cells show, newest first: rank, suit, badge and time.
    using ShownCell = std::tuple<QString, QString, std::optional<QString>, QString>;
    QList<ShownCell> shownCells() const;

    QPointer<Lucky12Controller> m_controller;
    QPointer<Lucky12ResultViewModel> m_results;
};

} // namespace vg
