/*
 * Builds the info dialog: a header row with three tab buttons and a close button above a content
 * area that shows a single tab at a time. A tab button's click goes to selectTab(), which discards
 * the old tab, makes the new one and repaints the buttons. The data does not pass through the
 * dialog: onFirstFrame() starts the loads on the app-wide history view model, and the tabs read
 * their rows from there. close() empties that view model and then takes the dialog's route off the
 * navigator.
 */
#include "games/lucky_card_16/info/lucky16_info_d.h"

#include "framework/async.h"
#include "framework/picture_store.h"
#include "framework/screen_metrics.h"
#include "games/common/info/card_info_tabs.h"
#include "games/common/info/info_kit.h"
#include "games/lucky_card_16/info/lucky16_info_tabs.h"
#include "games/lucky_card_16/view_model/lucky16_history_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace vg {

namespace {

using info::appWide;

const QString kBackground = QStringLiteral("assets/lucky_12/info_bg.png");
const QColor kSelected(145, 4, 1);
const QColor kUnselected(0x40, 0x18, 0x3A);

int px(double v) {
    return std::max(1, int(std::lround(v)));
}

// A tab's button: its label on a plain box of the tab's colour.
class TabButton : public QAbstractButton {
public:
    TabButton(const QString& label, double widthFraction, QColor labelColor)
        : m_labelColor(labelColor) {
        setObjectName(QStringLiteral("tabButton"));
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setFont(uiFont(QStringLiteral("roboto_bl"), 16, 700));
        setFixedSize(px(widthFraction * screenWidth), px(0.08 * screenHeight));
    }
    void setSelected(bool selected) {
        m_selected = selected;
        update();
    }
    bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_selected ? kSelected : kUnselected);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
        p.setPen(m_labelColor);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor m_labelColor;
    bool m_selected = false;
};

} // namespace

Lucky16InfoD::Lucky16InfoD(QWidget* parent)
    : Page(parent), m_close(new info::ImageButton(QStringLiteral("assets/lucky_12/close.png"), {}, this)),
      m_contentLayout(new QVBoxLayout) {
    setObjectName(QStringLiteral("lucky16Info"));
    // The panel is painted with rounded corners, so the area outside them must show what lies
    // behind.
    setAttribute(Qt::WA_TranslucentBackground);
    const int square = px(0.08 * screenHeight);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 10, 0);
    header->setSpacing(0);
    // As wide as the close button, so the stretches on either side keep the tabs near the middle
    // of the header.
    auto* blank = new QWidget(this);
    blank->setFixedSize(square, square);
    header->addWidget(blank);
    header->addStretch(1);
    const struct {
        const char* label;
        double width;
        QColor color;
    } tabs[] = {{"GAME HISTORY", 0.18, Qt::white},
                {"Today's Result", 0.2, QColor(0xFF, 0xFB, 0xFB)},
                {"REPORT DETAILS", 0.2, QColor(0xFF, 0xFB, 0xFB)}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new TabButton(QString::fromUtf8(tabs[i].label), tabs[i].width, tabs[i].color);
        b->setParent(this);
        connect(b, &QAbstractButton::clicked, this, [this, i] { selectTab(i + 1); });
        if (i > 0)
            header->addSpacing(20);
        header->addWidget(b);
        m_tabButtons.append(b);
    }
    header->addStretch(1);
    m_close->setObjectName(QStringLiteral("closeButton"));
    static_cast<info::ImageButton*>(m_close)->setBoxSize(QSize(square, square));
    connect(m_close, &QAbstractButton::clicked, this, [this] { close(); });
    header->addWidget(m_close);

    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout(this);
    // Below, the lists keep clear of the picture's frame.
    column->setContentsMargins(0, 2, 0, px(0.04 * screenHeight));
    column->setSpacing(0);
    column->addLayout(header);
    column->addSpacing(5);
    column->addLayout(m_contentLayout, 1);

    // m_selectedTab is still 0 here, so this call is not taken for a repeat and does build the
    // first tab.
    selectTab(1);
}

// An unknown number and the tab already shown are both ignored, so tapping the current tab keeps
// the dates picked in it.
void Lucky16InfoD::selectTab(int tab) {
    if (tab < 1 || tab > 3 || tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    if (m_current) {
        // The old tab has to leave the layout and be hidden before the new one goes in, since
        // deleteLater() keeps it alive until control is back in the event loop.
        m_contentLayout->removeWidget(m_current);
        m_current->hide();
        m_current->deleteLater();
    }
    // Each tab is built afresh: the report's picked dates go when it is left.
    switch (tab) {
    case 1:
        m_current = new lucky16::GameHistory;
        break;
    case 2:
        m_current = new lucky16::TodayResultHistory;
        break;
    default:
        m_current = new lucky16::ReportDetails;
        break;
    }
    // The tab was made without a parent; the layout gives it to this dialog, which then owns it.
    m_contentLayout->addWidget(m_current);
    updateButtons();
}

void Lucky16InfoD::updateButtons() {
    for (int i = 0; i < m_tabButtons.size(); ++i)
        static_cast<TabButton*>(m_tabButtons[i])->setSelected(i + 1 == m_selectedTab);
}

QAbstractButton* Lucky16InfoD::tabButton(int tab) const {
    return tab >= 1 && tab <= m_tabButtons.size() ? m_tabButtons[tab - 1] : nullptr;
}

QStringList Lucky16InfoD::tabLabels() const {
    QStringList out;
    for (const QAbstractButton* b : m_tabButtons)
        out.append(b->text());
    return out;
}

void Lucky16InfoD::close() {
    if (auto* vm = appWide<Lucky16HistoryViewModel>())
        vm->clearList();
    // Shown by a navigator, the dialog has its route as parent; without one, only the view model
    // is emptied.
    auto* route = qobject_cast<Route*>(parentWidget());
    if (Navigator* nav = Navigator::of(this); nav && route)
        nav->popIfTop(route);
}

void Lucky16InfoD::onFirstFrame() {
    auto* vm = appWide<Lucky16HistoryViewModel>();
    if (!vm)
        return;
    // All three loads start whichever tab is open, so switching tabs starts none. The report
    // covers the same span, two days back to today, that ReportDetails shows as its default dates.
    detach(vm->lucky16HistoryApi());
    detach(vm->lucky16TodayResultApi());
    detach(vm->lucky16GameReportApi(info::sendForm(lucky16::twoDaysBack()), info::sendForm(info::today())));
}

QSize Lucky16InfoD::sizeHint() const {
    return QSize(px(0.96 * screenWidth), px(0.9 * screenHeight));
}

void Lucky16InfoD::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 20, 20);
    // The clip rounds the picture's corners as well; the plain fill is for when the picture is not
    // bundled.
    p.setClipPath(path);
    if (info::isBundled(kBackground))
        pictures::draw(p, rect(), kBackground);
    else
        p.fillPath(path, QColor(40, 12, 36));
}

void Lucky16InfoD::mousePressEvent(QMouseEvent* event) {
    // A tap on the panel stays on it.
    event->accept();
}

Route* Lucky16InfoD::open(QWidget* from) {
    // Checked before the dialog is made, so a missing navigator leaves no dialog without an owner.
    Navigator* nav = from ? Navigator::of(from) : nullptr;
    if (!nav)
        return nullptr;
    return nav->showDialog(new Lucky16InfoD, QColor(0, 0, 0, 138), false);
}

Route* openLucky16Info(QWidget* page) {
    return Lucky16InfoD::open(page);
}

} // namespace vg
