#pragma once

#include <QByteArray>

#include <vector>

#include "synth.h"

class QImage;

namespace painter {

// PNG bytes; the same image gives the same bytes on every run (no time or text chunks).
QByteArray encodePng(const QImage &image);

// JPEG bytes at a fixed quality (the encoder is deterministic for the same pixels).
QByteArray encodeJpeg(const QImage &image, int quality = 88);

// An animated GIF that loops for ever, every frame shown for `delayMs` (rounded to 10 ms).
// One palette of at most 255 colours serves all frames: the most frequent colours of all
// frames at 5 bits a channel, ties broken by colour value, so equal frames give equal bytes.
// Pixels under half alpha become the transparent index. Throws std::runtime_error on failure.
QByteArray encodeGif(const std::vector<QImage> &frames, int delayMs);

// MPEG-1 Layer III, constant bit rate, with the encoder's info frame first so that players
// know the exact length. Throws std::runtime_error when the encoder refuses.
QByteArray encodeMp3(const Pcm &pcm);

} // namespace painter
