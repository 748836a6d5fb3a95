// Backgrounds, boards, plates, buttons and banners of Triple Chance, Timer 36 and Spin to Win.

#include "catalog.h"
#include "game_kit.h"
#include "painters/painters.h"

#include <QPainter>

namespace painter {

namespace {

using Canvas = Catalog::Canvas;

// Shared base colours. The shades of navy in rules_bg, button_bg, close_bg and blue_neighbour are
// derived with lighter() and darker(), so a change here shifts all four together.
const QColor navy(0x10, 0x1c, 0x5a);
// Used by the Timer 36 table, its GAME HISTORY button and its RULES plate, so these three keep one
// blue. Being at namespace scope, it needs no capture in the painter lambdas.
const QColor tableBlue(0x1a, 0x4a, 0xb0);
const QColor violet(0x5a, 0x1c, 0x8a);
const QColor emerald(0x12, 0x8a, 0x3a);

// A square cell face: flat colour under a soft bevel.
void cellFace(QPainter &p, const QRectF &r, const QColor &base)
{
    // Runs corner to corner with the exact base colour through the middle. lighter() and darker()
    // scale the HSV value, so the face keeps its hue: 130 makes it 1.3 times as bright and 140
    // divides it by 1.4. A base of pure black would therefore show no highlight at all.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, base.lighter(130));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(140));
    p.fillRect(r, g);
    // Keeps the caller's pen and brush. The neighbour strip calls this repeatedly inside its own
    // saved state, and its clip stays in force because only the inner state is popped here.
    p.save();
    // The pen is as wide as the side inset and centred on the line, so a sliver of face stays
    // outside it. On a 120 px cell the pen and the inset are both 3.6 px, which leaves 1.8 px of
    // plain colour at the left and right edges. The floor of 1 keeps the bevel visible on tiny
    // cells.
    p.setPen(QPen(QColor(255, 255, 255, 70), std::max<qreal>(1, r.width() * 0.03)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(r.width() * 0.03, r.height() * 0.03, -r.width() * 0.03, -r.height() * 0.03));
    p.restore();
}

// Every painter here measures in shares of the rectangle it is given, so the canvas size in braces
// can change without touching the drawing as long as the aspect ratio holds. Counts and letter
// spacing are the exceptions, being plain numbers.
void addTripleChance(Catalog &c)
{
    c.image(QStringLiteral("assets/triple_chance/t_chance_bg.png"), {1600, 900},
            [](QPainter &p, const QRectF &r) {
                tableBackground(p, r, QColor(0x1a, 0x9a, 0x52), QColor(0x02, 0x24, 0x10), 0x73c1, false);
            },
            Canvas::Opaque);
    c.image(QStringLiteral("assets/triple_chance/t_win_bg.png"), {900, 460}, [](QPainter &p, const QRectF &r) {
        // The rays go down first, so the panel lies on top of them and they show round its edge.
        sunburst(p, r.center(), r.width() * 0.6, 32, QColor(255, 230, 150, 70));
        // On the 900 by 460 canvas these shares leave margins of 27 px at the sides and 23 px
        // above and below, nearly equal although the shares differ.
        framedPanel(p, r.adjusted(r.width() * 0.03, r.height() * 0.05, -r.width() * 0.03, -r.height() * 0.05),
                    QColor(0xff, 0xd8, 0x70), QColor(0xc0, 0x80, 0x10), 0.1, 0.035);
        // Scattered last and over the whole canvas, so they fall on the panel as well as on the
        // rays round it.
        sparkles(p, r, 40, 0x7e1, QColor(255, 255, 230, 220), r.height() * 0.05);
    });
    c.image(QStringLiteral("assets/triple_chance/t_c_result_bg.png"), {700, 150},
            [](QPainter &p, const QRectF &r) { framedPanel(p, r, QColor(0x1a, 0x5a, 0x30), QColor(0x02, 0x1a, 0x0a), 0.18, 0.06); });
    c.image(QStringLiteral("assets/triple_chance/place_chip_bg.png"), {640, 100},
            [](QPainter &p, const QRectF &r) { framedPanel(p, r, QColor(0x3a, 0x12, 0x12), QColor(0x12, 0x02, 0x02), 0.3, 0.06); });
    c.image(QStringLiteral("assets/triple_chance/g_btn_bg.png"), {400, 100},
            [](QPainter &p, const QRectF &r) { roundedButton(p, r, QColor(0x8a, 0xe0, 0x7a)); });
    c.image(QStringLiteral("assets/triple_chance/s_btn_bg.png"), {100, 54},
            [](QPainter &p, const QRectF &r) { roundedButton(p, r, QColor(0xe0, 0xa8, 0x20), {}, 0.3); });
    c.image(QStringLiteral("assets/triple_chance/s_h_btn_bg.png"), {100, 54},
            [](QPainter &p, const QRectF &r) { roundedButton(p, r, QColor(0xd0, 0x30, 0x20), {}, 0.3); });
    c.image(QStringLiteral("assets/triple_chance/bet_bg.png"), {120, 120},
            [](QPainter &p, const QRectF &r) { cellFace(p, r, QColor(0xe8, 0xb0, 0x20)); });
    c.image(QStringLiteral("assets/triple_chance/win_img.png"), {120, 120}, [](QPainter &p, const QRectF &r) {
        cellFace(p, r, QColor(0x1c, 0xc0, 0x40));
        // Placed 24 px in from the right edge and from the top of the 120 px cell, at (96, 24). It
        // must follow cellFace, which fills the whole rectangle and would cover it.
        glint(p, r.topRight() + QPointF(-r.width() * 0.2, r.height() * 0.2), r.width() * 0.16, QColor(255, 255, 230, 240));
    });
    c.image(QStringLiteral("assets/triple_chance/select_bg.png"), {100, 100}, [](QPainter &p, const QRectF &r) {
        const QPointF centre = r.center();
        // The gradient pads inwards with its first stop, so the halo is solid out to 60 % of the
        // radius and then fades to full transparency exactly at the canvas edge. Without that zero
        // stop the ellipse would end in a hard rim.
        QRadialGradient halo(centre, r.width() / 2);
        halo.setColorAt(0.6, QColor(255, 230, 120, 255));
        halo.setColorAt(0.8, QColor(255, 200, 60, 200));
        halo.setColorAt(1, QColor(255, 200, 60, 0));
        // With a pen set, drawEllipse would outline the halo just where it has faded out.
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(r);
        // The disc has a radius of 40 px against the halo's 50, so it hides the solid part and
        // leaves only the falling glow from alpha 200 to 0 as a 10 px border.
        p.setBrush(goldGradient(r));
        p.drawEllipse(centre, r.width() * 0.4, r.width() * 0.4);
    });
    c.image(QStringLiteral("assets/triple_chance/seconds_text.png"), {400, 80}, [](QPainter &p, const QRectF &r) {
        // The lettering gets a 368 by 67.2 px box, which keeps 16 px free at each side and 6.4 px
        // above and below.
        label(p, r.adjusted(r.width() * 0.04, r.height() * 0.08, -r.width() * 0.04, -r.height() * 0.08),
              QStringLiteral("SECONDS"), {.face = Face::Display, .fill = Fill::Gold, .letterSpacing = 6});
    });
    c.image(QStringLiteral("assets/triple_chance/triple_text.png"), {200, 140}, [](QPainter &p, const QRectF &r) {
        // The two boxes overlap on purpose of fit: this one ends at 0.52 of the height, 72.8 px of
        // 140, and the next starts at 0.5, 70 px. The later CHANCE lies on top in the shared 2.8
        // px.
        label(p, QRectF(r.left(), r.top() + r.height() * 0.06, r.width(), r.height() * 0.46), QStringLiteral("TRIPLE"),
              {.face = Face::Display, .fill = Fill::Red, .outline = QColor(0x30, 0x00, 0x02), .letterSpacing = 2});
        label(p, QRectF(r.left(), r.top() + r.height() * 0.5, r.width(), r.height() * 0.44), QStringLiteral("CHANCE"),
              {.face = Face::Display, .fill = Fill::Gold, .letterSpacing = 2});
    });
}

// Paths and canvas sizes are given one by one for single pictures, while the word buttons and the
// banners come from two small tables that are looped over. A new button or banner needs only a new
// row.
void addTimer36(Catalog &c)
{
    c.image(QStringLiteral("assets/timer_36/blue_36_bg.png"), {1600, 900},
            [](QPainter &p, const QRectF &r) { tableBackground(p, r, tableBlue, QColor(0x02, 0x08, 0x26), 0x36b1, false); },
            Canvas::Opaque);
    c.image(QStringLiteral("assets/timer_36/rules_bg.png"), {1600, 900},
            [](QPainter &p, const QRectF &r) { tableBackground(p, r, navy.lighter(150), QColor(0x02, 0x04, 0x14), 0x36b2, true); },
            Canvas::Opaque);
    c.image(QStringLiteral("assets/timer_36/red.png"), {120, 160},
            [](QPainter &p, const QRectF &r) { cellFace(p, r, QColor(0xc8, 0x16, 0x1e)); });
    // Slightly above pure black, because cellFace brightens by multiplication and zero would stay
    // zero, losing the bevel.
    c.image(QStringLiteral("assets/timer_36/black.png"), {120, 160},
            [](QPainter &p, const QRectF &r) { cellFace(p, r, QColor(0x1a, 0x1a, 0x20)); });
    c.image(QStringLiteral("assets/timer_36/green.png"), {120, 160},
            [](QPainter &p, const QRectF &r) { cellFace(p, r, QColor(0x0e, 0x8a, 0x3c)); });
    c.image(QStringLiteral("assets/timer_36/button_bg.png"), {300, 110}, [](QPainter &p, const QRectF &r) {
        // A light band for the dark label over a deep field for the white value. The label's
        // line is .02 of the screen width in a box .095 of its height: the top 28 to 37 %.
        framedPanel(p, r, navy.lighter(160), navy.darker(150), 0.16, 0.05);
        // Covers 5 to 39 % of the height, 5.5 to 42.9 px of 110, so it reaches just past the
        // label's lower limit of 37 %. If the label box moves, this share has to move with it.
        const QRectF band(r.left() + r.width() * 0.05, r.top() + r.height() * 0.05, r.width() * 0.9, r.height() * 0.34);
        p.fillPath(roundedRect(band, band.height() * 0.4), goldGradient(band));
    });
    c.image(QStringLiteral("assets/timer_36/close_bg.png"), {800, 540}, [](QPainter &p, const QRectF &r) {
        framedPanel(p, r, navy.lighter(170), QColor(0x04, 0x06, 0x22), 0.08, 0.025);
        sparkles(p, r, 30, 0xc105e, QColor(200, 220, 255, 160), r.height() * 0.03);
    });
    // One row per button: name is the file stem under assets/timer_36, word the lettering and base
    // the fill. Both strings are read as Latin-1, so other characters would come out wrong.
    const struct {
        const char *name;
        const char *word;
        QColor base;
    } buttons[] = {
        {"clear_bet", "CLEAR BET", QColor(0xc8, 0x16, 0x1e)},   {"double", "DOUBLE", QColor(0x1c, 0x8a, 0x3c)},
        {"remove", "REMOVE", QColor(0xd8, 0x70, 0x10)},         {"game_history", "GAME HISTORY", tableBlue},
        {"neighbour", "NEIGHBOURS", QColor(0x6a, 0x1f, 0xa0)},
    };
    // word and base become locals so that the capture by value gives each painter its own copies.
    // Nothing in the lambda refers back to the array, which ends with this function.
    for (const auto &b : buttons) {
        const QString word = QString::fromLatin1(b.word);
        const QColor base = b.base;
        c.image(QStringLiteral("assets/timer_36/%1.png").arg(QLatin1String(b.name)), {320, 130},
                [=](QPainter &p, const QRectF &r) { roundedButton(p, r, base, word, 0.26); });
    }
    c.image(QStringLiteral("assets/timer_36/leave_table.png"), {400, 80},
            [](QPainter &p, const QRectF &r) { wordPlate(p, r, QColor(0xc8, 0x16, 0x1e), QStringLiteral("LEAVE TABLE")); });
    c.image(QStringLiteral("assets/timer_36/rules_btn.png"), {400, 67},
            [](QPainter &p, const QRectF &r) { wordPlate(p, r, tableBlue, QStringLiteral("RULES")); });
    c.image(QStringLiteral("assets/timer_36/yes_btn.png"), {240, 96},
            [](QPainter &p, const QRectF &r) { roundedButton(p, r, QColor(0x1c, 0x8a, 0x3c), QStringLiteral("YES"), 0.3); });
    c.image(QStringLiteral("assets/timer_36/no_btn.png"), {240, 96},
            [](QPainter &p, const QRectF &r) { roundedButton(p, r, QColor(0xc8, 0x16, 0x1e), QStringLiteral("NO"), 0.3); });
    c.image(QStringLiteral("assets/timer_36/cancel.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, QColor(0xc8, 0x16, 0x1e), Glyph::Close); });
    c.image(QStringLiteral("assets/timer_36/watch_40.png"), {240, 200}, [](QPainter &p, const QRectF &r) {
        // A bezel; the countdown ring is drawn in its middle.
        const QPointF centre = r.center();
        // The height sets the radius because the canvas is wider than it is high: 0.48 of 200
        // gives 96 px, leaving 4 px free at top and bottom and 24 px at each side.
        const qreal R = r.height() * 0.48;
        QPainterPath ring;
        ring.addEllipse(centre, R, R);
        ring.addEllipse(centre, R * 0.8, R * 0.8);
        // Points inside both ellipses are crossed twice and stay empty, which makes the ring
        // hollow. With a winding fill the gold would cover the middle too and show through the
        // translucent disc drawn next.
        ring.setFillRule(Qt::OddEvenFill);
        p.fillPath(ring, goldGradient(r));
        p.setPen(Qt::NoPen);
        // At alpha 230 about a tenth of whatever lies behind the picture shows through. The disc
        // uses the same 0.8 R as the ring's hole, so the two shares must change together or a gap
        // appears.
        p.setBrush(QColor(0x0a, 0x10, 0x30, 230));
        p.drawEllipse(centre, R * 0.8, R * 0.8);
    });
    c.image(QStringLiteral("assets/timer_36/show_result.png"), {200, 240}, [](QPainter &p, const QRectF &r) {
        // The win marker: a gold dolly with a star on top.
        const qreal w = r.width(), h = r.height();
        // The foot spans 168 to 220.8 px of the 240 px height, and the body drawn afterwards ends
        // at 192 px, close to the foot's middle. This makes the body look as if it stands on the
        // foot.
        const QRectF base(w * 0.22, h * 0.7, w * 0.56, h * 0.22);
        p.setPen(Qt::NoPen);
        p.setBrush(goldGradient(base));
        p.drawEllipse(base);
        QPainterPath body;
        // A tapered body, 64 px wide where it meets the foot and 32 px at the top, listed
        // clockwise from the lower left corner.
        body.moveTo(w * 0.34, h * 0.8);
        body.lineTo(w * 0.42, h * 0.42);
        body.lineTo(w * 0.58, h * 0.42);
        body.lineTo(w * 0.66, h * 0.8);
        body.closeSubpath();
        p.fillPath(body, goldGradient(r));
        // Centred 62.4 px down with a reach of 52 px, so the upper tip stays 10.4 px below the
        // canvas edge.
        p.fillPath(starPath(QPointF(w * 0.5, h * 0.26), w * 0.26, w * 0.11, 5), goldGradient(r));
        // Takes the same arguments as the fill above and has to keep them, or the outline leaves
        // the shape. It comes second because half of the 3 px line lies inside the star and would
        // be painted over.
        p.strokePath(starPath(QPointF(w * 0.5, h * 0.26), w * 0.26, w * 0.11, 5), QPen(palette::goldShadow, 3));
    });
    c.image(QStringLiteral("assets/timer_36/blue_neighbour.png"), {1200, 260}, [](QPainter &p, const QRectF &r) {
        // The dialog lays four tap areas over the middle strip: .2, .18, .2 and .13 of the screen
        // width from .045 of it, in a picture .8 of the screen width wide; the sections follow.
        framedPanel(p, r, navy.lighter(170), QColor(0x04, 0x08, 0x24), 0.1, 0.03);
        const qreal w = r.width();
        // Picture and strip heights share one unit, 0.3 and 0.11, so the strip takes 0.11 / 0.3 of
        // the canvas and is centred: on 260 px it runs from about 82.3 to 177.7.
        const qreal top = r.height() * (0.3 - 0.11) / 2 / 0.3;
        const qreal bottom = r.height() - top;
        // Running sums of the widths from the left start: 0.045 + 0.2 = 0.245, + 0.18 = 0.425 and
        // so on. Dividing by 0.8 turns them into shares of the picture, giving 67.5, 367.5, 637.5,
        // 937.5 and 1132.5 px of 1200. There has to be one more edge than there are colours, as
        // the loop reads edge i + 1.
        const qreal edges[] = {0.045, 0.245, 0.425, 0.625, 0.755};
        const QColor colours[] = {QColor(0x1c, 0x8a, 0x3c), QColor(0xc8, 0x16, 0x1e), QColor(0x1f, 0x4f, 0xb8),
                                  QColor(0xd8, 0x70, 0x10)};
        const QRectF strip(w * edges[0] / 0.8, top, w * (edges[4] - edges[0]) / 0.8, bottom - top);
        const QPainterPath track = roundedRect(strip, strip.height() / 2);
        p.save();
        // The cells are plain rectangles; the clip gives the first and last their round ends,
        // since the track's corner radius is half its height.
        p.setClipPath(track);
        for (int i = 0; i < 4; ++i) {
            const QRectF section(w * edges[i] / 0.8, top, w * (edges[i + 1] - edges[i]) / 0.8, bottom - top);
            cellFace(p, section, colours[i]);
            // The side inset is taken from the height, not the width, so wide and narrow sections
            // have the same gap of 28.6 px. The narrowest, 195 px wide, still leaves about 138 px
            // for its text.
            label(p, section.adjusted(section.height() * 0.3, section.height() * 0.25, -section.height() * 0.3,
                                      -section.height() * 0.25),
                  QStringLiteral("NEIGHBOURS %1").arg(i + 1),
                  {.face = Face::Sans, .fill = Fill::White, .outlineRatio = 0.06, .shadow = false, .letterSpacing = 3});
        }
        // Drops the clip before the outline is stroked; otherwise the outer half of the 3 px line
        // would be cut away.
        p.restore();
        p.strokePath(track, QPen(Qt::white, 3));
        p.save();
        p.setPen(QPen(Qt::white, 3));
        // Inner edges only, 1 to 3, because the outline of the track already closes both ends.
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(w * edges[i] / 0.8, top), QPointF(w * edges[i] / 0.8, bottom));
        p.restore();
    });

    // Phase and refusal banners, drawn for the image banner's box: the window's width, a
    // twentieth of it high; one line each, so the lettering keeps the band's height.
    const struct {
        // name forms the path and line the lettering, and the two need not agree: gr_than_10
        // carries MINIMUM PLAY 10 ON OUTSIDE BETS. Rewording a banner therefore leaves its path
        // alone.
        const char *name;
        QString line;
        QColor base;
    } banners[] = {
        {"pace_your_bets", QStringLiteral("PLACE YOUR BETS"), QColor(0x1c, 0x8a, 0x3c)},
        {"last_call", QStringLiteral("LAST CALL"), QColor(0xd8, 0x70, 0x10)},
        {"no_more_bets", QStringLiteral("NO MORE BETS"), QColor(0xc8, 0x16, 0x1e)},
        {"bet_accepted", QStringLiteral("BET ACCEPTED"), QColor(0x1c, 0x8a, 0x3c)},
        {"wait_to_complete", QStringLiteral("PLEASE WAIT FOR THE ROUND TO COMPLETE"), QColor(0x1f, 0x4f, 0xb8)},
        {"please_select_chips", QStringLiteral("PLEASE SELECT CHIPS"), QColor(0x6a, 0x1f, 0xa0)},
        {"gr_than_10", QStringLiteral("MINIMUM PLAY 10 ON OUTSIDE BETS"), QColor(0xc8, 0x16, 0x1e)},
    };
    for (const auto &b : banners) {
        // banner takes a list of lines, and a single entry keeps the text on one row of the 2000
        // by 100 canvas. The list and the colour are copied into the lambda.
        const QStringList lines{b.line};
        const QColor base = b.base;
        c.image(QStringLiteral("assets/timer_36/%1.png").arg(QLatin1String(b.name)), {2000, 100},
                [=](QPainter &p, const QRectF &r) { banner(p, r, base, lines); });
    }
}

// The close glyph is registered under two paths, sp_cancel and cancel_spin_bg, with identical size
// and drawing; a change to one has to be repeated in the other to keep them alike.
void addSpin(Catalog &c)
{
    c.image(QStringLiteral("assets/spin/spin_bg.png"), {1600, 900},
            [](QPainter &p, const QRectF &r) { tableBackground(p, r, violet.lighter(140), QColor(0x0c, 0x02, 0x1a), 0x5b1, false); },
            Canvas::Opaque);
    c.image(QStringLiteral("assets/spin/rule_bg.png"), {1400, 860}, [](QPainter &p, const QRectF &r) {
        framedPanel(p, r, QColor(0xff, 0xf4, 0xe0), QColor(0xe8, 0xcc, 0x9c), 0.05, 0.02);
    });
    c.image(QStringLiteral("assets/spin/alert_bg.png"), {640, 120},
            [](QPainter &p, const QRectF &r) { framedPanel(p, r, QColor(0x3a, 0x10, 0x50), QColor(0x0c, 0x02, 0x14), 0.3, 0.06); });
    c.image(QStringLiteral("assets/spin/win_bg.png"), {500, 460}, [](QPainter &p, const QRectF &r) {
        // Rays, panel, then sparkles, the same layering as the Triple Chance win panel. The insets
        // come to 25 px at the sides and 23 px above and below.
        sunburst(p, r.center(), r.width() * 0.6, 28, QColor(255, 230, 150, 70));
        framedPanel(p, r.adjusted(r.width() * 0.05, r.height() * 0.05, -r.width() * 0.05, -r.height() * 0.05),
                    violet.lighter(130), QColor(0x10, 0x02, 0x20), 0.14, 0.04);
        sparkles(p, r, 30, 0x5b2, QColor(255, 240, 200, 220), r.height() * 0.05);
    });
    c.image(QStringLiteral("assets/spin/sp_cancel.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, QColor(0xc8, 0x16, 0x1e), Glyph::Close); });
    c.image(QStringLiteral("assets/spin/cancel_spin_bg.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, QColor(0xc8, 0x16, 0x1e), Glyph::Close); });
    c.image(QStringLiteral("assets/spin/sp_indicate.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, QColor(0x1f, 0x4f, 0xb8), Glyph::Info); });
    c.image(QStringLiteral("assets/spin/sp_sound.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, emerald, Glyph::Sound); });
    // Grey in place of emerald, on the same 128 px canvas as sp_sound, so the two states match in
    // size.
    c.image(QStringLiteral("assets/spin/spin_sound_off.png"), {128, 128},
            [](QPainter &p, const QRectF &r) { glyphIcon(p, r, QColor(0x60, 0x60, 0x68), Glyph::SoundOff); });
}

} // namespace

// The entry point, and the one function here with external linkage. The three helpers share
// nothing but the colour constants and the catalog, and each stays within its own asset folder, so
// none depends on another having run.
void addTableGamePanels(Catalog &c)
{
    addTripleChance(c);
    addTimer36(c);
    addSpin(c);
}

} // namespace painter
