/*
 * Builds sounds by adding sine partials and seeded noise into a float sample buffer. Times in
 * seconds become sample indexes at the buffer's own rate, and both mixers lengthen the buffer
 * before writing, so sounds can overlap or extend it. Sums are not clipped and may pass ±1 until
 * normalize rescales them. fadeOut works from the buffer's current end, so it belongs after the
 * last mix, with normalize following because a fade can lower the peak.
 */
#include "synth.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace painter {

namespace {

// Serves for positions and durations alike; negative times become 0.
size_t sampleAt(const Pcm &pcm, double seconds)
{
    return static_cast<size_t>(std::max(0.0, std::round(seconds * pcm.sampleRate)));
}

void ensureLength(Pcm &pcm, size_t count)
{
    if (pcm.samples.size() < count)
        pcm.samples.resize(count, 0.0f);
}

} // namespace

Pcm silence(double seconds, int sampleRate)
{
    Pcm pcm;
    pcm.sampleRate = sampleRate;
    pcm.samples.assign(sampleAt(pcm, seconds), 0.0f);
    return pcm;
}

double midiFrequency(int note)
{
    // Twelve semitones double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void addNote(Pcm &pcm, double start, double length, double frequency, double gain, const Voice &voice)
{
    const size_t first = sampleAt(pcm, start);
    const size_t count = sampleAt(pcm, length);
    ensureLength(pcm, first + count);
    const double rate = pcm.sampleRate;
    const double nyquist = rate / 2;
    for (size_t i = 0; i < count; ++i) {
        const double t = i / rate;
        const double left = length - t;
        double envelope = gain;
        if (t < voice.attack)
            envelope *= t / voice.attack;
        // Attack and release multiply, so a note shorter than their sum never reaches full gain.
        if (left < voice.release)
            envelope *= std::max(0.0, left / voice.release);
        double value = 0;
        for (const Partial &partial : voice.partials) {
            const double f = frequency * partial.ratio;
            // Partials at or above half the sample rate would alias: at 44100 Hz, 24000 Hz would
            // sound as 20100 Hz.
            if (f >= nyquist)
                continue;
            const double fall = std::exp(-t * partial.decayFactor / voice.decay);
            value += partial.level * fall * std::sin(2 * std::numbers::pi * f * t);
        }
        pcm.samples[first + i] += static_cast<float>(envelope * value);
    }
}

void addNoiseBurst(Pcm &pcm, double start, double length, double gain, double decay, quint32 seed)
{
    QRandomGenerator random(seed);
    const size_t first = sampleAt(pcm, start);
    const size_t count = sampleAt(pcm, length);
    ensureLength(pcm, first + count);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / pcm.sampleRate;
        // Maps [0, 1) to [-1, 1); the same seed repeats the same noise.
        const double noise = random.generateDouble() * 2 - 1;
        pcm.samples[first + i] += static_cast<float>(gain * noise * std::exp(-t / decay));
    }
}

void fadeOut(Pcm &pcm, double seconds)
{
    const size_t count = std::min(pcm.samples.size(), sampleAt(pcm, seconds));
    const size_t from = pcm.samples.size() - count;
    // Using i + 1 makes the last sample exactly zero: four samples get 0.75, 0.5, 0.25, 0.
    for (size_t i = 0; i < count; ++i)
        pcm.samples[from + i] *= static_cast<float>(1.0 - double(i + 1) / count);
}

void normalize(Pcm &pcm, double peak)
{
    float loudest = 0;
    for (float s : pcm.samples)
        loudest = std::max(loudest, std::abs(s));
    // An empty or silent buffer stays unchanged, avoiding a division by zero.
    if (loudest <= 0)
        return;
    const float scale = static_cast<float>(peak / loudest);
    for (float &s : pcm.samples)
        s *= scale;
}

} // namespace painter
