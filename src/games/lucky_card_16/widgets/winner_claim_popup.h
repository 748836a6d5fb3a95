#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

namespace vg {

class Route;

// The answer of a ticket check that carries "data", shown on a dark grey panel a third of the
// screen width wide and a quarter of it high: "No winning found" when "data"."win_amount" is 0,
// else the winning lines when "success" is true, else the server's error message. Its "Ok"
// closes it a frame later; a tap outside closes it at once.
class WinnerClaimPopup : public QWidget {
    Q_OBJECT
public:
    enum class Kind { NoWin, Won, Error };

    explicit WinnerClaimPopup(QJsonObject answer, QWidget* parent = nullptr);

    // Opens the pop-up over the top route, as a dialog that a tap outside closes.
    static Route* open(QWidget* from, const QJsonObject& answer);

    Kind kind() const { return m_kind; }
    static Kind kindOf(const QJsonObject& answer);
    // The title as painted (capitals), and the error's message.
    QString title() const;
    QString message() const;
    // One label/value line of the winning panel.
    struct InfoRow {
        QString label; // in capitals
        QString value; // empty for the card line, which shows `cardImage`
    };
    QList<InfoRow> rows() const;
    // The board picture of the winning card; empty when "win_number" names none of them.
    QString cardImage() const { return m_cardImage; }
    QRectF okRect() const;

    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    // A press on the panel is its own: it does not reach the barrier beneath.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    // One line: the label in capitals in a box a seventh of the width, the value after it.
    void buildInfoRow(QPainter& p, double y, double height, const QString& label, const QString& value,
                      double valueSize, const QString& image) const;

    QJsonObject m_answer;
    Kind m_kind;
    QString m_cardImage;
};

} // namespace vg
