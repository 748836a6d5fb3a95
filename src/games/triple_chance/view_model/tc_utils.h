#pragma once

#include "framework/picture_store.h"
#include "framework/registry.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vg::triple_chance {

// What the win notice says: the amount won and what each wheel's bets brought, as texts.
struct WinNotice {
    QString winAmount;
    QString singleAmount;
    QString doubleAmount;
    QString tripleAmount;

    // The three labelled amounts of its bottom row, left to right.
    QStringList rowTexts() const;
};

// The win notice on screen: a box of half the screen width by 45 % of its height in the
// middle of the window, the notice picture stretched over it with "YOU HAVE WON", the amount
// and the wheels' amounts. It takes the taps that land on it; the rest of the screen works.
class WinNoticeEntry : public QWidget {
    Q_OBJECT
public:
    explicit WinNoticeEntry(WinNotice notice, QWidget* parent = nullptr);

    const WinNotice& notice() const { return m_notice; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    WinNotice m_notice;
};

// Triple Chance's own transient messages: the win notice, one at a time, for 10 s.
class Utils {
public:
    // Replaces a notice on screen by a new one over the window of `context`; each notice's
    // 10 s timer removes whichever notice is up when it fires (timers are not cancelled).
    static void showTrChWinToast(const QString& winAmount, const QString& singleAmount,
                                 const QString& doubleAmount, const QString& tripleAmount,
                                 PageContext context);

    static QPointer<QWidget> winToastEntry;
    static bool isWinToastShown;

    // The notice's picture at the size it shows at `dpr`: the page asks for it as it opens, so
    // that a notice finds its picture decoded.
    static PictureRequest pictureRequest(qreal dpr);

private:
    static void _startWinTimer();
};

} // namespace vg::triple_chance
