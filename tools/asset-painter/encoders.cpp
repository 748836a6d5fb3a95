/*
 * Turns images and sound samples into complete file bytes in memory, using Qt's image writers,
 * LAME and giflib. Each encoder is a free function that keeps no state between calls and either
 * returns the whole file or throws std::runtime_error. The GIF encoder goes over the frames twice:
 * once to count colours and choose the shared palette, once to turn pixels into palette indexes
 * and write them. The MP3 encoder writes its audio first and then goes back to fill in the first
 * frame.
 */
#include "encoders.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gif_lib.h>
#include <lame/lame.h>

#include <algorithm>
#include <limits>
#include <string>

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

    // Owned through lame_close, so the encoder is freed on each throw below as well as on return.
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
    // An automatic ID3 tag would sit ahead of the audio, and the info frame copied to byte 0 at
    // the end would then overwrite the tag.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0)
        throw std::runtime_error("the MP3 encoder rejected its settings");

    const int count = static_cast<int>(pcm.samples.size());
    // LAME's worst case for one call is 1.25 bytes a sample plus 7200: 48000 samples get 60000 +
    // 7200 = 67200 bytes. The flush reuses the buffer once the first part has been copied out.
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
    // Ask for the frame only after the flush, when the totals are known. LAME returns the size it
    // needs when the buffer is too small, so the size is checked before the copy; 0 copies
    // nothing.
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagSize > sizeof tag || tagSize > static_cast<size_t>(out.size()))
        throw std::runtime_error("MP3 info frame does not fit");
    std::memcpy(out.data(), tag, tagSize);
    return out;
}

} // namespace painter

namespace painter {

QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    // JPEG has no alpha channel, so the pixels are made opaque first.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        throw std::runtime_error("JPEG encoding failed: " + writer.errorString().toStdString());
    return bytes;
}

namespace {

// giflib's output callback. UserData is the QByteArray given to EGifOpen, and returning the full
// length reports success.
int gifWrite(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// 5 bits a channel: the key of a colour bin.
int binOf(QRgb c)
{
    // Three 5-bit parts give keys from 0 to 32767, which index the 32768-entry tables directly.
    // For (200, 22, 30) the parts are 25, 2 and 3, so the key is 25600 + 64 + 3 = 25667.
    return (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3);
}

QRgb binColour(int bin)
{
    // Repeating the top bits in the low ones stretches 0..31 over 0..255: 31 becomes 248 | 7 =
    // 255, where a plain shift would stop white at 248.
    const auto expand = [](int v) { return v << 3 | v >> 2; };
    return qRgb(expand(bin >> 10 & 31), expand(bin >> 5 & 31), expand(bin & 31));
}

void check(int status, GifFileType *gif, const char *step)
{
    if (status != GIF_OK)
        throw std::runtime_error(std::string("GIF encoding failed at ") + step + ": " +
                                 GifErrorString(gif ? gif->Error : 0));
}

} // namespace

QByteArray encodeGif(const std::vector<QImage> &input, int delayMs)
{
    if (input.empty())
        throw std::runtime_error("no frames to encode");
    const QSize size = input.front().size();
    std::vector<QImage> frames;
    for (const QImage &frame : input) {
        if (frame.size() != size)
            throw std::runtime_error("GIF frames differ in size");
        // ARGB32 has 4 bytes a pixel and colour not multiplied by alpha; the QRgb casts and the
        // colour counts below depend on both.
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    }

    // Index 0 is transparent; the palette takes the 255 busiest bins.
    std::vector<qint64> counts(32768, 0);
    for (const QImage &frame : frames)
        for (int y = 0; y < size.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                if (qAlpha(line[x]) >= 128)
                    ++counts[size_t(binOf(line[x]))];
        }
    std::vector<int> bins;
    for (int b = 0; b < 32768; ++b)
        if (counts[size_t(b)] > 0)
            bins.push_back(b);
    // The bins start in ascending key order, and a stable sort keeps that order among equal
    // counts.
    std::stable_sort(bins.begin(), bins.end(), [&](int a, int b) { return counts[size_t(a)] > counts[size_t(b)]; });
    if (bins.size() > 255)
        bins.resize(255);
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    for (int b : bins)
        palette.push_back(binColour(b));

    // Nearest palette entry per bin, found once.
    std::vector<int> nearest(32768, -1);
    // Measures from the bin's colour, not the pixel's, so the cached answer does not depend on
    // which pixel came first. It is called just for pixels that were also counted, so the palette
    // has at least one entry after index 0 and starting at 1 is valid.
    const auto indexOf = [&](QRgb c) {
        int &slot = nearest[size_t(binOf(c))];
        if (slot < 0) {
            const QRgb centre = binColour(binOf(c));
            int best = 1;
            long bestDistance = std::numeric_limits<long>::max();
            for (size_t i = 1; i < palette.size(); ++i) {
                const long dr = qRed(palette[i]) - qRed(centre), dg = qGreen(palette[i]) - qGreen(centre),
                           db = qBlue(palette[i]) - qBlue(centre);
                // Green differences weigh most and blue least: 8 steps of green cost 256, 8 of
                // blue 128. The strict comparison leaves a tie with the lower index.
                const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = int(i);
                }
            }
            slot = best;
        }
        return slot;
    };

    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                                  GifByteType(qBlue(palette[i]))};

    // Declared before the closer, so that on a throw the file is closed while its output array
    // still exists.
    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, gifWrite, &error);
    if (!gif)
        throw std::runtime_error(std::string("GIF encoder could not start: ") + GifErrorString(error));
    // Closed on every way out; the normal way closes it by hand to write the trailer.
    std::unique_ptr<GifFileType, void (*)(GifFileType *)> closer(gif, [](GifFileType *g) {
        int ignored = 0;
        EGifCloseFile(g, &ignored);
    });
    ColorMapObject *map = GifMakeMapObject(256, colours.data());
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> mapCloser(map, GifFreeMapObject);
    // Must precede the screen descriptor, which writes the file header with the version.
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, map), gif, "screen");

    // Loop for ever.
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "loop");
    check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), gif, "loop");
    const unsigned char loop[3] = {1, 0, 0};
    check(EGifPutExtensionBlock(gif, 3, loop), gif, "loop");
    check(EGifPutExtensionTrailer(gif), gif, "loop");

    std::vector<GifByteType> line(size_t(size.width()));
    for (const QImage &frame : frames) {
        GraphicsControlBlock control{};
        // Clears each frame before the next; otherwise old pixels would show through the next
        // frame's transparent ones.
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.UserInputFlag = false;
        // GIF counts in hundredths of a second: 84 ms gives 8 and 85 ms gives 9. The floor of 1
        // keeps 4 ms from becoming 0.
        control.DelayTime = std::max(1, (delayMs + 5) / 10);
        control.TransparentColor = 0;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension), gif, "frame control");
        check(EGifPutImageDesc(gif, 0, 0, size.width(), size.height(), false, nullptr), gif, "frame");
        for (int y = 0; y < size.height(); ++y) {
            const QRgb *pixels = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[size_t(x)] = GifByteType(qAlpha(pixels[x]) < 128 ? 0 : indexOf(pixels[x]));
            check(EGifPutLine(gif, line.data(), size.width()), gif, "pixels");
        }
    }
    // Released first so that the closer cannot close the same file again.
    if (EGifCloseFile(closer.release(), &error) != GIF_OK)
        throw std::runtime_error(std::string("GIF encoding failed at the end: ") + GifErrorString(error));
    return out;
}

} // namespace painter
