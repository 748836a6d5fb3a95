// The shared sound clips, synthesized note by note.

#include "catalog.h"
#include "painters/painters.h"
#include "synth.h"

namespace painter {

namespace {

// A soft electric-piano bell: bright attack, warm body.
const Voice bell{{{1, 1.0}, {2, 0.35, 1.8}, {3, 0.12, 2.6}, {4.01, 0.06, 3.5}}, 0.004, 0.32, 0.04};
const Voice bass{{{1, 1.0}, {2, 0.2, 1.5}}, 0.01, 0.7, 0.08};
// Struck metal: inharmonic partials that die at different speeds.
const Voice chime{{{1, 1.0}, {2.76, 0.45, 1.7}, {5.4, 0.22, 2.8}, {8.93, 0.08, 4}}, 0.002, 0.45, 0.06};

// Four bars of rising and falling arpeggios over I-vi-IV-V in C, sixteenth notes at 0.125 s.
Pcm spinMusic()
{
    const int chords[4][4] = {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};
    const int pattern[10] = {0, 1, 2, 3, 2, 1, 2, 3, 2, 1};
    const double step = 0.125;
    const double bar = step * 10;
    Pcm pcm = silence(bar * 4 + 0.2);
    for (int b = 0; b < 4; ++b) {
        const double barStart = b * bar;
        addNote(pcm, barStart, bar, midiFrequency(chords[b][0] - 24), 0.35, bass);
        for (int i = 0; i < 10; ++i) {
            const int note = chords[b][pattern[i]] + 12;
            const double accent = i == 0 ? 0.5 : 0.36;
            addNote(pcm, barStart + i * step, 0.4, midiFrequency(note), accent, bell);
        }
    }
    // A closing tonic so the clip ends on home.
    addNote(pcm, bar * 4 - step, 0.3, midiFrequency(84), 0.4, bell);
    pcm.samples.resize(static_cast<size_t>(pcm.sampleRate * (bar * 4 + 0.2)));
    fadeOut(pcm, 0.35);
    normalize(pcm, 0.8);
    return pcm;
}

// Two quick wooden ticks.
Pcm ticks()
{
    const Voice tick{{{1, 1.0}, {1.5, 0.5, 1.4}}, 0.0005, 0.008, 0.004};
    Pcm pcm = silence(0.3);
    for (int i = 0; i < 2; ++i) {
        const double at = 0.01 + i * 0.14;
        addNote(pcm, at, 0.05, 2100, 0.8, tick);
        addNoiseBurst(pcm, at, 0.02, 0.35, 0.003, 0x71c + i);
    }
    pcm.samples.resize(static_cast<size_t>(pcm.sampleRate * 0.3));
    normalize(pcm, 0.85);
    return pcm;
}

// A descending three-note chime that rings out: betting has closed.
Pcm closingChime()
{
    Pcm pcm = silence(1.3);
    const int notes[3] = {79, 76, 72};
    for (int i = 0; i < 3; ++i)
        addNote(pcm, i * 0.2, 1.3 - i * 0.2, midiFrequency(notes[i]), i == 2 ? 0.9 : 0.7, chime);
    addNote(pcm, 0.4, 0.9, midiFrequency(48), 0.25, bass);
    pcm.samples.resize(static_cast<size_t>(pcm.sampleRate * 1.3));
    fadeOut(pcm, 0.25);
    normalize(pcm, 0.8);
    return pcm;
}

} // namespace

void addSounds(Catalog &c)
{
    c.sound(QStringLiteral("assets/sound/musicOne.mp3"), spinMusic);
    c.sound(QStringLiteral("assets/sound/tic_tic.mp3"), ticks);
    c.sound(QStringLiteral("assets/sound/no_more_bet.mp3"), closingChime);
}

} // namespace painter
