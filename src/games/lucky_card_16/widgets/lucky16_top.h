#pragma once

#include "framework/picture_store.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace vg {

class Lucky16Controller;
class Lucky16ResultViewModel;
class Lucky12Btn;
class ProfileViewModel;
class Route;

// The bar across the top of the Lucky 16 page: "GAME ID :", "DRAW TIME :" and "BALANCE:" in
// three boxes, the claim icon that opens the ticket check and the close icon that asks to
// leave (the page opens the exit dialog on closeRequested). The check dialog's field keeps its
// text for as long as the bar lives.
class Lucky16Top : public QWidget {
    Q_OBJECT
public:
    Lucky16Top(Lucky16Controller* controller, Lucky16ResultViewModel* results, ProfileViewModel* profile,
               QWidget* parent = nullptr);

    // The coming game: the latest result's "period_no" plus 1; empty without a result.
    QString gameIdText() const;
    QString drawTimeText() const;
    // The balance with exactly two decimals.
    QString balanceText() const;
    // The size of the bar's texts.
    static double textPixelSize();

    QRectF boxRect(int box) const; // 0 game, 1 draw time, 2 balance
    QRectF claimRect() const;
    QRectF closeRect() const;

    // The check dialog: opened over the page, closed only by its own close button.
    Route* claimPopUp();
    const QString& ticketText() const { return m_ticketText; }
    Route* claimDialog() const;

    void relayout();
    // The pictures it paints, at its present layout.
    QList<PictureRequest> pictureRequests() const;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPointer<Lucky16Controller> m_controller;
    QPointer<Lucky16ResultViewModel> m_results;
    QPointer<ProfileViewModel> m_profile;
    QString m_ticketText;
    QPointer<Route> m_claimDialog;
};

namespace lucky16 {

// The check dialog's content: "Claim Ticket Id" with a round close button, the ticket field
// and CHECK. CHECK runs the check with the dialog's context and the field's text.
class ClaimDialog : public QWidget {
    Q_OBJECT
public:
    ClaimDialog(QString text, std::function<void(const QString&)> textChanged, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    Lucky12Btn* checkButton() const { return m_check; }
    QRectF closeRect() const;
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    QLineEdit* m_field;
    Lucky12Btn* m_check;
};

// The ticket field of the check dialog and the page: white with a thin border, the
// placeholder "Enter your Ticket I'd", digits expected.
QLineEdit* ticketField(QWidget* parent);

} // namespace lucky16

} // namespace vg
