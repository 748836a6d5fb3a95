#pragma once

#include "framework/navigator.h"

#include <QStringList>

class QAbstractButton;

namespace vg {

class PagePictures;

// Timer 36's rules page ("/game36Rules"): what the game is and what each kind of play pays, as
// fixed text over the rules picture; its back button closes it. The terminal computes no
// payout: the table is text. The picture is decoded off the UI thread once the page has its
// size; until it is in, the texts show on black.
class Game36Rules : public Page {
    Q_OBJECT
public:
    explicit Game36Rules(QWidget* parent = nullptr);

    QAbstractButton* backButton() const { return m_back; }

    // The page's texts, top to bottom (the table's cells row by row, the header first).
    QStringList texts() const;

    static const QStringList& payoutTypes();
    static const QStringList& payouts();

    // The rules picture is in.
    bool isReady() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void close();

    QAbstractButton* m_back;
    PagePictures* m_pictures;
};

} // namespace vg
