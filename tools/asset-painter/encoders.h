#pragma once

#include <QByteArray>

#include "synth.h"

class QImage;

namespace painter {

// PNG bytes; the same image gives the same bytes on every run (no time or text chunks).
QByteArray encodePng(const QImage &image);

// MPEG-1 Layer III, constant bit rate, with the encoder's info frame first so that players
// know the exact length. Throws std::runtime_error when the encoder refuses.
QByteArray encodeMp3(const Pcm &pcm);

} // namespace painter
