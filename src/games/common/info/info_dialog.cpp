/*
 * Builds the common frame of a tabbed dialog: picture buttons, a close button and one content area
 * that holds a single tab widget at a time. The constructor lays out what needs no subclass; the
 * subclass then calls showFirstTab, which asks the virtual methods for padding, height and the
 * first tab. After that a tap on a tab button runs selectTab, which swaps the tab widget and
 * repaints the buttons from m_selected.
 */
#include "games/common/info/info_dialog.h"

#include "framework/picture_store.h"
#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace vg::info {

namespace {

const QString kSelected = QStringLiteral("assets/lucky_new/green_button.png");
const QString kUnselected = QStringLiteral("assets/lucky_new/dull_green_button.png");

// The content area: its picture stretched behind the tab.
class ContentArea : public QWidget {
public:
    ContentArea() { setObjectName(QStringLiteral("infoContent")); }

protected:
    void paintEvent(QPaintEvent*) override {
        static const QString board = QStringLiteral("assets/lucky_new/result_inside_board.png");
        QPainter p(this);
        if (isBundled(board))
            pictures::draw(p, rect(), board);
        else
            p.fillRect(rect(), QColor(222, 206, 160));
    }
};

} // namespace

// m_contentLayout is built on m_contentArea, so the header must keep declaring the area first. The
// pure virtual methods cannot be called here, as the subclass part does not exist yet; hence no
// tab is built.
InfoDialogFrame::InfoDialogFrame(QStringList tabLabels, QWidget* parent)
    : Page(parent), m_labels(std::move(tabLabels)),
      m_close(new ImageButton(QStringLiteral("assets/lucky_12/close.png"), {}, this)),
      m_contentArea(new ContentArea), m_contentLayout(new QVBoxLayout(m_contentArea)) {
    setObjectName(QStringLiteral("infoDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);

    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->addStretch(1);
    for (int i = 0; i < m_labels.size(); ++i) {
        auto* b = new ImageButton(kUnselected, m_labels[i], this);
        b->setObjectName(QStringLiteral("tabButton"));
        b->setLabelFont(uiFont(QStringLiteral("roboto"), 0.012 * screenWidth, 700));
        connect(b, &QAbstractButton::clicked, this, [this, i] { selectTab(i); });
        m_buttons.append(b);
        tabRow->addWidget(b);
        tabRow->addStretch(1);
    }
    m_close->setObjectName(QStringLiteral("closeButton"));
    const int side = std::max(1, int(std::lround(0.03 * screenWidth)));
    m_close->setBoxSize(QSize(side, side));
    connect(m_close, &QAbstractButton::clicked, this, [this] { close(); });
    tabRow->addWidget(m_close);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(0.03 * screenWidth), int(0.03 * screenHeight), int(0.03 * screenWidth),
                               int(0.03 * screenHeight));
    column->setSpacing(int(0.02 * screenHeight));
    column->addLayout(tabRow);
    column->addWidget(m_contentArea);
    column->addStretch(1);
}

double InfoDialogFrame::verticalPadding() const {
    return 0.03 * screenHeight;
}

void InfoDialogFrame::showFirstTab() {
    // The constructor used the default padding; an override of verticalPadding only takes effect
    // through this second setting of the margins.
    const QMargins m = layout()->contentsMargins();
    layout()->setContentsMargins(m.left(), int(verticalPadding()), m.right(), int(verticalPadding()));
    m_contentArea->setFixedHeight(std::max(1, int(std::lround(contentHeight()))));
    // m_selected starts at 0, so without this reset selectTab(0) would return early and build
    // nothing.
    m_selected = -1;
    selectTab(0);
}

void InfoDialogFrame::selectTab(int index) {
    if (index < 0 || index >= m_labels.size() || index == m_selected)
        return;
    // Set before buildTab runs, so selectedIndex() already gives the new index while the tab is
    // being built.
    m_selected = index;
    if (m_current) {
        m_contentLayout->removeWidget(m_current);
        m_current->hide();
        // The old tab lives until control returns to the event loop, so a handler inside it may
        // itself switch tabs. Until then it is hidden and out of the layout.
        m_current->deleteLater();
    }
    m_current = buildTab(index);
    if (m_current)
        m_contentLayout->addWidget(m_current);
    updateButtons();
}

void InfoDialogFrame::updateButtons() {
    for (int i = 0; i < m_buttons.size(); ++i) {
        const bool selected = i == m_selected;
        m_buttons[i]->setAsset(selected ? kSelected : kUnselected);
        m_buttons[i]->setLabelColor(selected ? Qt::black : Qt::white);
    }
}

QAbstractButton* InfoDialogFrame::tabButton(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void InfoDialogFrame::close() {
    auto* route = qobject_cast<Route*>(parentWidget());
    // Does nothing unless the frame sits directly in a Route and a Navigator is found.
    if (Navigator* nav = Navigator::of(this); nav && route)
        nav->popIfTop(route);
}

QSize InfoDialogFrame::sizeHint() const {
    const int w = int(std::lround(0.94 * screenWidth));
    // The tab labels share one font, so the first button's height stands for the row. On a 1920 x
    // 1080 screen with a content height of 700, the sum below is 700 + 64.8 + 21.6 = 786.4,
    // rounded to 786, plus the taller of this height and the 58-pixel close button.
    const int rowHeight = m_buttons.isEmpty() ? 0 : m_buttons.first()->sizeHint().height();
    // The padding above and below and the gap under the tab row.
    const int h = int(std::lround(contentHeight() + 2 * verticalPadding() + 0.02 * screenHeight)) +
                  std::max(rowHeight, m_close->height());
    return QSize(w, h);
}

void InfoDialogFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 30, 30);
    // Cuts the rectangular picture to the rounded outline; the translucent background lets the
    // corners show what lies behind.
    p.setClipPath(path);
    static const QString board = QStringLiteral("assets/lucky_new/result_board.png");
    if (isBundled(board))
        pictures::draw(p, rect(), board);
    else
        p.fillPath(path, QColor(20, 60, 35));
}

} // namespace vg::info
