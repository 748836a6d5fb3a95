#include "encoders.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <lame/lame.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace painter {

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw std::runtime_error("PNG encoding failed: " + writer.errorString().toStdString());
    return bytes;
}

QByteArray encodeMp3(const Pcm &pcm)
{
    if (pcm.samples.empty())
        throw std::runtime_error("no samples to encode");

    const std::unique_ptr<lame_global_flags, int (*)(lame_global_flags *)> lame(lame_init(), lame_close);
    if (!lame)
        throw std::runtime_error("the MP3 encoder could not start");
    lame_set_in_samplerate(lame.get(), pcm.sampleRate);
    lame_set_out_samplerate(lame.get(), pcm.sampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), 128);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0)
        throw std::runtime_error("the MP3 encoder rejected its settings");

    const int count = static_cast<int>(pcm.samples.size());
    std::vector<unsigned char> buffer(static_cast<size_t>(count) * 5 / 4 + 7200);
    QByteArray out;
    int written = lame_encode_buffer_ieee_float(lame.get(), pcm.samples.data(), pcm.samples.data(), count,
                                                buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0)
        throw std::runtime_error("MP3 encoding failed");
    out.append(reinterpret_cast<const char *>(buffer.data()), written);
    written = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0)
        throw std::runtime_error("MP3 encoding failed at the end");
    out.append(reinterpret_cast<const char *>(buffer.data()), written);

    // The encoder left a blank first frame for the info tag (frame count, delay, padding).
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagSize > sizeof tag || tagSize > static_cast<size_t>(out.size()))
        throw std::runtime_error("MP3 info frame does not fit");
    std::memcpy(out.data(), tag, tagSize);
    return out;
}

} // namespace painter
