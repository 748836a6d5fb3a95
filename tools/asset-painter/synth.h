#pragma once

#include <QtGlobal>

#include <vector>

namespace painter {

// Mono PCM, full scale ±1.
struct Pcm {
    int sampleRate = 44100;
    std::vector<float> samples;

    double seconds() const { return double(samples.size()) / sampleRate; }
};

// One sine partial of a voice: frequency as a multiple of the note's, its level, and how
// fast it dies relative to the voice's decay (2 = twice as fast).
struct Partial {
    double ratio;
    double level;
    double decayFactor = 1.0;
};

struct Voice {
    std::vector<Partial> partials;
    double attack = 0.005; // seconds to full level
    double decay = 0.3;    // seconds for the level to fall to 1/e
    double release = 0.02; // fade at the end of the note, so it never clicks
};

Pcm silence(double seconds, int sampleRate = 44100);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiFrequency(int note);

// Mixes a note into pcm, growing it when the note runs past its end.
void addNote(Pcm &pcm, double start, double length, double frequency, double gain, const Voice &voice);

// A seeded burst of white noise with an exponential decay: the body of a click.
void addNoiseBurst(Pcm &pcm, double start, double length, double gain, double decay, quint32 seed);

void fadeOut(Pcm &pcm, double seconds);

// Scales so that the loudest sample sits at `peak`.
void normalize(Pcm &pcm, double peak);

} // namespace painter
