/*
 * Builds and paints the scrolling rules page over a background picture. The constructor lays out a
 * back button above a scroll area, whose texts and payout table take their sizes once from
 * screenWidth and screenHeight. The payout table works out its row geometry by hand when it is
 * made and later paints its lines from the stored positions. The picture is requested on resize;
 * the page stays black until its ready signal brings a repaint.
 */
#include "games/timer_36/widgets/game36_rules.h"

#include "framework/picture_store.h"
#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace vg {

namespace {

const QString kBackground = QStringLiteral("assets/timer_36/rules_bg.png");
const QString kSemiBold = QStringLiteral("lora_semi_bold");
const QColor kGold(0xDE, 0x8E, 0x00);

int px(double v) {
    return std::max(1, int(std::lround(v)));
}

// The back button: the word on a plain amber box.
class BackButton : public QAbstractButton {
public:
    explicit BackButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("backButton"));
        setText(QStringLiteral("Back"));
        setCursor(Qt::PointingHandCursor);
        setFont(uiFont(QStringLiteral("lora_bold"), 14, 700));
        setFixedSize(px(0.12 * screenWidth), px(0.05 * screenHeight));
    }

protected:
    // Draws the box and the word without the widget style, so hovering or pressing does not change
    // the look. text() is the button's own label here, not the helper below.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xCD, 0x85, 0x00));
        p.setFont(font());
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// Makes a wrapping label owned by `parent`. Plain text keeps Qt from reading markup in the words,
// and wrapping lets the height follow from the width, which PayoutTable relies on when it measures
// cells. The font size is a fraction of screenWidth: 0.015 at 1000 gives 15.
QLabel* text(const QString& words, double sizeFraction, const QColor& colour, QWidget* parent) {
    auto* l = new QLabel(words, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(uiFont(kSemiBold, sizeFraction * screenWidth, 400));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The payout table: two equal columns with white lines round and between all cells; each row
// as high as its tallest wrapped cell.
class PayoutTable : public QWidget {
public:
    explicit PayoutTable(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("payoutTable"));
        const QStringList header{QStringLiteral("Type"), QStringLiteral("Payout")};
        for (int c = 0; c < 2; ++c) {
            QLabel* cell = text(header[c], 0.015, kGold, this);
            cell->setAlignment(Qt::AlignCenter);
            m_cells.append(cell);
        }
        // Cells are stored left, right, left, right, so row r sits at 2r and 2r + 1, with the
        // header as row 0.
        for (int r = 0; r < Game36Rules::payoutTypes().size(); ++r) {
            m_cells.append(text(Game36Rules::payoutTypes()[r], 0.009, Qt::white, this));
            m_cells.append(text(Game36Rules::payouts()[r], 0.009, Qt::white, this));
        }
        const int width = px(0.38 * screenWidth);
        const int column = std::max(1, (width - 3) / 2);
        int y = 1;
        m_lines = {0};
        for (int r = 0; r < m_cells.size() / 2; ++r) {
            QLabel* left = m_cells[2 * r];
            QLabel* right = m_cells[2 * r + 1];
            // Both cells get the taller one's height, so the line below clears both texts. With
            // rows 20 and 30 high, the first starts at 1 with its line at 21, the second at 22
            // with its line at 52, and the height comes to 53.
            const int h = std::max(left->heightForWidth(column), right->heightForWidth(column));
            left->setGeometry(1, y, column, h);
            right->setGeometry(2 + column, y, width - 3 - column, h);
            y += h;
            m_lines.append(y);
            ++y;
        }
        m_divider = 1 + column;
        setFixedSize(width, y);
    }
    const QList<QLabel*>& cells() const { return m_cells; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int y : m_lines)
            p.fillRect(QRect(0, y, width(), 1), Qt::white);
        for (int x : {0, m_divider, width() - 1})
            p.fillRect(QRect(x, 0, 1, height()), Qt::white);
    }

private:
    QList<QLabel*> m_cells;
    QList<int> m_lines; // rows' top lines, then the bottom one
    int m_divider = 0;
};

// A column of texts whose box holds a white line along its bottom.
class RulesBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), Qt::white);
    }
};

} // namespace

const QStringList& Game36Rules::payoutTypes() {
    static const QStringList types{
        QStringLiteral("10 placed on a number only, called a straight-up play, player get"),
        QStringLiteral("10 placed in between Two numbers, called split play, player gets"),
        QStringLiteral("10 placed in between Three-numbers called street play, player gets"),
        QStringLiteral("10 placed in between four-numbers, called corner play,player gets"),
        QStringLiteral("10 placed on the outside dozen or column, player gets"),
        QStringLiteral("10 placed on Six-numbers, players gets"),
        QStringLiteral("10 placed on Even/odd or red/black, player gets"),
    };
    return types;
}

// Matched by position with payoutTypes(): the third entry, 116.60, belongs to the third type.
// PayoutTable reads both lists with the same index, so they need the same length and order.
const QStringList& Game36Rules::payouts() {
    static const QStringList values{QStringLiteral("350"),   QStringLiteral("175"), QStringLiteral("116.60"),
                                    QStringLiteral("87.50"), QStringLiteral("30"),  QStringLiteral("58.30"),
                                    QStringLiteral("58.30")};
    return values;
}

Game36Rules::Game36Rules(QWidget* parent)
    : Page(parent), m_back(new BackButton(this)), m_pictures(new PagePictures(this)) {
    setObjectName(QStringLiteral("game36Rules"));
    // The picture may arrive after the first paint; without this the page would stay black until
    // something else repainted it.
    connect(m_pictures, &PagePictures::ready, this, qOverload<>(&QWidget::update));
    connect(m_back, &QAbstractButton::clicked, this, [this] { close(); });

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_back, 0, Qt::AlignLeft | Qt::AlignTop);

    // Below the back button the page scrolls, so a short window loses no text.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("rulesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's size; otherwise the stretches below would have no
    // spare room to place the box.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    // setWidget takes ownership of the content and turns its autoFillBackground on, so the
    // switch-off below has to come after it.
    scroll->setWidget(content);
    // The rules picture shows through.
    content->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget { background: transparent; }"));
    page->addWidget(scroll, 1);

    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addSpacing(px(0.18 * screenHeight));

    auto* box = new RulesBox(content);
    box->setObjectName(QStringLiteral("rulesBox"));
    box->setFixedWidth(px(0.7 * screenWidth));
    // The leading stretch pushes the box against a right margin of a tenth: with screenWidth 1000
    // and a viewport as wide, the box runs from 200 to 900.
    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(0, 0, px(0.1 * screenWidth), 0);
    boxRow->addStretch(1);
    boxRow->addWidget(box);
    outer->addLayout(boxRow);
    outer->addStretch(1);

    auto* column = new QVBoxLayout(box);
    // The one-pixel bottom margin keeps the labels off the row where RulesBox paints its line;
    // children are drawn over their parent and could cover it.
    column->setContentsMargins(0, 0, 0, 1);
    column->setSpacing(0);
    column->addWidget(
        text(QStringLiteral("The goal of the Zuzar36 Mini Timer game is to make a  gamble on the result of "
                            "a ball spin around a wheel, which is divided into Zuzar36 Timer sections, "
                            "Each Zuzar36 Mini Timer section has a precise number and a specific color. "
                            "You can play on a particular number being landed on by the ball, or that it "
                            "will be odd or even, or downfall within a column of figures on the Zuzar36 "
                            "Mini 36 Timer layout."),
             0.0085, Qt::white, box));
    column->addSpacing(px(0.02 * screenHeight));
    column->addWidget(text(QStringLiteral("Payouts:"), 0.015, kGold, box));
    column->addSpacing(px(0.01 * screenHeight));
    column->addWidget(new PayoutTable(box), 0, Qt::AlignLeft);
    column->addSpacing(px(0.01 * screenHeight));
    column->addWidget(
        text(QStringLiteral("There are 2 categories of Zuzar36 Mini Timer Play that you can put, and you "
                            "may do so in whatever combination or arrangement you wish.\nThese two types "
                            "of Zuzar36 Mini Timer play include:"),
             0.008, Qt::white, box));
    column->addSpacing(px(0.02 * screenHeight));
    const QString blocks[] = {
        QStringLiteral(
            "Zuzar36 Mini Timer inside play- Zuzar36 Mini Timer inside play are the figures on the internal "
            "area of the Zuzar36  Mini Timer table layout, where you play for each particular number."),
        QStringLiteral(
            "Zuzar36 Mini Timer outside play- Around the outside of the board lie a figure of other "
            "playing alternatives, and those are collectively referred to as Zuzar36 Mini Timer outside "
            "play."),
    };
    for (const QString& words : blocks) {
        QLabel* block = text(words, 0.008, Qt::white, box);
        // Narrower than the box by 0.04 of screenWidth; the stretch before it turns that into a
        // left indent, 40 pixels at 1000.
        block->setFixedWidth(px(0.66 * screenWidth));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(block);
        column->addLayout(row);
    }
    column->addSpacing(px(0.02 * screenHeight));
    column->addWidget(
        text(QStringLiteral("The winners are those play that are on or around the number that comes up. "
                            "Also the play on the outside of the layout win if the winning number is "
                            "represented"),
             0.008, Qt::white, box));
    column->addSpacing(px(0.01 * screenHeight));
}

QStringList Game36Rules::texts() const {
    // Depth first in the order made: the table's cells come right after "Payouts:".
    QStringList out;
    for (const QLabel* l : findChildren<QLabel*>())
        out.append(l->text());
    return out;
}

// The page has to sit directly inside its Route: with another parent, or with no Navigator found,
// a click on the back button does nothing.
void Game36Rules::close() {
    auto* route = qobject_cast<Route*>(parentWidget());
    if (Navigator* nav = Navigator::of(this); nav && route)
        nav->popIfTop(route);
}

bool Game36Rules::isReady() const {
    return m_pictures->isReady();
}

// A new size asks for the picture again. Qt also delivers a resize event before a widget is first
// shown, which makes the first request.
void Game36Rules::resizeEvent(QResizeEvent*) {
    m_pictures->want({pictures::requestFor(this, kBackground)});
}

void Game36Rules::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_pictures->isReady()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    pictures::draw(p, rect(), kBackground);
}

} // namespace vg
