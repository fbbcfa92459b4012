/*
 * Synthesizes a fixed set of named sounds as mono 16-bit clips. Make looks the name up in
 * kRecipes, and the recipe's draw function adds tones and filtered noise to a SynthBuffer, which
 * Finish scales to a set peak and converts. The amplitudes in a recipe therefore matter only
 * relative to each other. The noise is seeded from the name, so a name gives the same noise on
 * each call.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace fw {
namespace {

// Sections: building blocks (waves, notes, noise, buffer) · effects · music · weapons ·
// the name table.

constexpr double kRate = SoundSynth::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

enum class Wave { Sine, Triangle, Square, Saw };

// A tone: start and length in seconds, frequency in Hz (an exponential sweep to
// `to` when given), an attack ramp, then an exponential decay with time constant
// `decay` (0 holds the level), and a linear release over the note's last `release`
// seconds.
struct Note {
  // The recipes fill these fields with designated initializers, which C++ accepts only in
  // declaration order, so moving a field breaks them.
  double start = 0, length = 0.1;
  double from = 440, to = 0;
  Wave wave = Wave::Sine;
  float amp = 0.5f;
  double attack = 0.002, decay = 0, release = 0.01;
};

// Filtered white noise with the same envelope; two-pole low-pass cutoff sweeping
// `lowFrom` → `lowTo` Hz, optional one-pole high-pass at `high` Hz.
struct Noise {
  double start = 0, length = 0.1;
  float amp = 0.5f;
  double attack = 0.001, decay = 0, release = 0.005;
  double lowFrom = 10000, lowTo = 0, high = 0;
};

// Equal temperament with note 69 at 440 Hz; 12 steps double the frequency, so 81 is 880 Hz and 57
// is 220 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// The release multiplies whatever attack and decay give, reaching 0 at the note's end. With attack
// 0.002 and decay 0.05 the level at 0.052 s is exp(-1), about 0.37; with length 0.1 and release
// 0.01 the factor at 0.095 s is 0.5. An attack of 0 skips the ramp and its division.
double Envelope(double t, double length, double attack, double decay, double release) {
  double e = t < attack ? t / attack : (decay > 0 ? std::exp(-(t - attack) / decay) : 1.0);
  if (release > 0 && t > length - release) e *= std::max(0.0, (length - t) / release);
  return e;
}

// Gives one sample for a phase in 0..2π. The frequency does not move the phase here; it only
// limits how many harmonics a square or saw may have.
double WaveAt(Wave wave, double phase, double freq) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(phase);
    case Wave::Triangle: {
      double x = phase / kTwoPi;  // 0..1, sine-aligned
      // Rises to 1, falls to -1 and returns to 0: x = 0.125 gives 0.5, x = 0.5 gives 0 and x =
      // 0.75 gives -1.
      return x < 0.25 ? 4 * x : (x < 0.75 ? 2 - 4 * x : 4 * x - 4);
    }
    case Wave::Square:
    case Wave::Saw: {
      // Band-limited by summing harmonics below 0.45 × the sample rate.
      int top = std::clamp(static_cast<int>(0.45 * kRate / freq), 1, 15);
      // sin(kφ) by the recurrence sin(kφ) = 2 cos φ sin((k-1)φ) - sin((k-2)φ).
      double twoCos = 2.0 * std::cos(phase);
      // Starts the recurrence with sin(0) and sin(φ), so each further harmonic costs a
      // multiplication and a subtraction instead of a sine call.
      double previous = 0.0, current = std::sin(phase), sum = 0.0;
      for (int k = 1; k <= top; ++k) {
        // The saw takes all harmonics with alternating signs, sin φ - sin 2φ / 2 + sin 3φ / 3 and
        // so on; the square takes the odd ones only.
        if (wave == Wave::Saw) sum += (k % 2 == 0 ? -current : current) / k;
        else if (k % 2 == 1) sum += current / k;
        double next = twoCos * current - previous;
        previous = current;
        current = next;
      }
      // The factors 4/π and 2/π bring the endless series to a peak of 1. A series cut short
      // overshoots near its jumps, which the 0.8 makes up for.
      return (wave == Wave::Square ? 4.0 : 2.0) / 3.141592653589793 * sum * 0.8;
    }
  }
  return 0;
}

// The factor a in y += a * (x - y): close to 0 for a low cutoff and growing with it. The cutoff is
// held just under half the sample rate.
double OnePole(double cutoff) { return 1.0 - std::exp(-kTwoPi * std::min(cutoff, 0.49 * kRate) / kRate); }

// A mono mixing buffer in float, so layers may sum past 1 without clipping before Finish scales
// the total. Drawing adds to what is there. The order of Hiss calls matters, since they share one
// random sequence.
class SynthBuffer {
 public:
  // The generator would stay at 0 for ever if it started there, so a zero seed becomes 1.
  SynthBuffer(double seconds, bool wrap, uint32_t seed)
      : samples_(static_cast<size_t>(seconds * kRate), 0.0f), wrap_(wrap), rng_(seed ? seed : 1) {}

  void Tone(const Note& n) {
    size_t first = static_cast<size_t>(n.start * kRate);
    size_t count = static_cast<size_t>(n.length * kRate);
    double phase = 0;
    // The sweep multiplies the frequency by a fixed ratio each sample.
    double ratio = n.to > 0 ? std::pow(n.to / n.from, 1.0 / (n.length * kRate)) : 1.0;
    // For a sweep from 1800 to 1200 Hz the per-sample ratios multiply up to 2/3 over the note, so
    // f arrives at 1200 as it ends.
    double f = n.from;
    for (size_t i = 0; i < count; ++i, f *= ratio) {
      double t = i / kRate;
      double v = WaveAt(n.wave, phase, f) * Envelope(t, n.length, n.attack, n.decay, n.release);
      Add(first + i, static_cast<float>(v * n.amp));
      // The phase is accumulated from the current frequency, not computed from t, so a sweep has
      // no jumps. The fmod keeps it in 0..2π, which the triangle formula relies on.
      phase = std::fmod(phase + kTwoPi * f / kRate, kTwoPi);
    }
  }

  void Hiss(const Noise& n) {
    size_t first = static_cast<size_t>(n.start * kRate);
    size_t count = static_cast<size_t>(n.length * kRate);
    double lp1 = 0, lp2 = 0, hp = 0;
    double aHigh = n.high > 0 ? OnePole(n.high) : 0;
    double ratio = n.lowTo > 0 ? std::pow(n.lowTo / n.lowFrom, 1.0 / (n.length * kRate)) : 1.0;
    double cutoff = n.lowFrom;
    double a = OnePole(cutoff);
    for (size_t i = 0; i < count; ++i, cutoff *= ratio) {
      double t = i / kRate;
      // The coefficient needs an exp, so it is refreshed only every 32 samples while the cutoff
      // itself moves on each one.
      if (i % 32 == 0) a = OnePole(cutoff);
      double x = Random();
      lp1 += a * (x - lp1);
      lp2 += a * (lp1 - lp2);
      double v = lp2;
      if (aHigh > 0) {
        // hp follows the slow part of the signal; subtracting it leaves what lies above n.high.
        hp += aHigh * (v - hp);
        v -= hp;
      }
      Add(first + i, static_cast<float>(v * n.amp * Envelope(t, n.length, n.attack, n.decay, n.release)));
    }
  }

  // Scales to `peak` and converts to a mono Int16 clip.
  AudioClipPtr Finish(std::string name, float peak) const {
    float top = 0;
    for (float s : samples_) top = std::max(top, std::abs(s));
    // A loudest sample of 1.6 with peak 0.8 gives gain 0.5, and quiet drawings are raised in the
    // same way. Silence gets gain 0 instead of a division by zero.
    float gain = top > 0 ? peak / top : 0.0f;
    std::vector<int16_t> out(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) {
      out[i] = static_cast<int16_t>(std::lround(std::clamp(samples_[i] * gain, -1.0f, 1.0f) * 32767.0f));
    }
    return AudioClip::FromInt16(std::move(name), static_cast<int>(kRate), 1, std::move(out));
  }

 private:
  // On a wrapping buffer a tail past the end lands at the start, so a loop repeats without a cut:
  // in 8 s of music a note ending at 8.3 s sounds on in the first 0.3 s. Otherwise the excess is
  // dropped.
  void Add(size_t i, float v) {
    if (wrap_) samples_[i % samples_.size()] += v;
    else if (i < samples_.size()) samples_[i] += v;
  }
  // Uniform in -1..1 (xorshift32).
  double Random() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The state lies in 1..4294967295, so the quotient runs from just above 0 to 2 and the result
    // from about -1 to 1.
    return rng_ / 2147483647.5 - 1.0;
  }

  std::vector<float> samples_;
  bool wrap_;
  uint32_t rng_;
};

// --- effects -------------------------------------------------------------------------

void ButtonClick(SynthBuffer& c) {
  // A short falling blip, with a 10 ms burst of high-passed noise over its start to sharpen the
  // click.
  c.Tone({.length = 0.05, .from = 1800, .to = 1200, .amp = 0.6f, .attack = 0.001, .decay = 0.012});
  c.Hiss({.length = 0.01, .amp = 0.3f, .attack = 0.0005, .decay = 0.003, .lowFrom = 8000, .high = 2000});
}

void BackBtn(SynthBuffer& c) {
  // Two notes a fifth apart, going down; the second starts just as the first ends.
  c.Tone({.length = 0.07, .from = 660, .wave = Wave::Triangle, .amp = 0.5f, .decay = 0.03});
  c.Tone({.start = 0.07, .length = 0.08, .from = 440, .wave = Wave::Triangle, .amp = 0.5f, .decay = 0.035});
}

void PlayBtn(SynthBuffer& c) {
  // A fifth upwards, with a soft sine an octave above the second note. That note enters at 0.08 s,
  // as the first begins its 10 ms release, so no gap is heard.
  c.Tone({.length = 0.09, .from = Midi(72), .wave = Wave::Square, .amp = 0.3f, .decay = 0.05});
  c.Tone({.start = 0.08, .length = 0.16, .from = Midi(79), .wave = Wave::Square, .amp = 0.3f, .decay = 0.07});
  c.Tone({.start = 0.08, .length = 0.16, .from = Midi(91), .amp = 0.15f, .decay = 0.05});
}

void SettingBtn(SynthBuffer& c) {
  // Both layers rise by the same ratio, 1.125, so the upper one stays an octave above the lower
  // throughout.
  c.Tone({.length = 0.12, .from = 880, .to = 990, .wave = Wave::Triangle, .amp = 0.5f, .decay = 0.04});
  c.Tone({.length = 0.12, .from = 1760, .to = 1980, .amp = 0.15f, .decay = 0.03});
}

void StoreBtn(SynthBuffer& c) {
  c.Tone({.length = 0.07, .from = Midi(83), .wave = Wave::Square, .amp = 0.3f, .decay = 0.1});
  c.Tone({.start = 0.07, .length = 0.28, .from = Midi(88), .wave = Wave::Square, .amp = 0.3f, .decay = 0.12});
}

void LevelComplete(SynthBuffer& c) {
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    // The last note of the rising arpeggio is held twice as long and decays more slowly than the
    // others.
    bool last = i == 3;
    double start = 0.12 * i;
    double length = last ? 0.8 : 0.4;
    c.Tone({.start = start, .length = length, .from = Midi(notes[i]), .wave = Wave::Triangle,
            .amp = 0.4f, .decay = last ? 0.35 : 0.2, .release = 0.05});
    c.Tone({.start = start, .length = length, .from = Midi(notes[i] + 12), .amp = 0.12f,
            .decay = last ? 0.25 : 0.12, .release = 0.05});
  }
  // A quiet chord swells in under the last note. It ends at 0.48 + 0.8 = 1.28 s, just inside the
  // 1.3 s the table gives this sound.
  for (int n : {72, 76, 79}) {
    c.Tone({.start = 0.48, .length = 0.8, .from = Midi(n), .amp = 0.12f, .attack = 0.03, .decay = 0.4, .release = 0.1});
  }
}

void Levelfailed(SynthBuffer& c) {
  const int notes[] = {67, 63, 60};
  for (int i = 0; i < 3; ++i) {
    c.Tone({.start = 0.25 * i, .length = 0.35, .from = Midi(notes[i]), .wave = Wave::Triangle,
            .amp = 0.45f, .attack = 0.005, .decay = 0.2, .release = 0.05});
  }
  // The closing note slides down a semitone, doubled an octave lower. It ends at 1.5 s, exactly
  // the table's length, so a longer note needs a larger entry there.
  c.Tone({.start = 0.75, .length = 0.75, .from = Midi(55), .to = Midi(54), .wave = Wave::Triangle,
          .amp = 0.45f, .attack = 0.01, .decay = 0.35, .release = 0.1});
  c.Tone({.start = 0.75, .length = 0.75, .from = Midi(43), .to = Midi(42), .amp = 0.3f,
          .attack = 0.01, .decay = 0.4, .release = 0.1});
}

void EnemyDie(SynthBuffer& c) {
  // The noise cutoff falls along with the pitch, so the sound grows darker as it fades.
  c.Tone({.length = 0.5, .from = 380, .to = 70, .wave = Wave::Saw, .amp = 0.4f, .decay = 0.2, .release = 0.05});
  c.Hiss({.length = 0.3, .amp = 0.4f, .decay = 0.1, .lowFrom = 3000, .lowTo = 300});
}

void HeadShot(SynthBuffer& c) {
  c.Hiss({.length = 0.02, .amp = 0.5f, .attack = 0.0003, .decay = 0.005, .lowFrom = 10000, .high = 3000});
  // The partials at 1250, 1870 and 3170 Hz are not whole multiples of a common pitch in hearing
  // range, which makes the ring metallic. The higher a partial, the faster it decays.
  c.Tone({.length = 0.38, .from = 1250, .amp = 0.35f, .attack = 0.0005, .decay = 0.08, .release = 0.05});
  c.Tone({.length = 0.3, .from = 3170, .amp = 0.2f, .attack = 0.0005, .decay = 0.05, .release = 0.05});
  c.Tone({.length = 0.3, .from = 1870, .wave = Wave::Triangle, .amp = 0.2f, .attack = 0.0005, .decay = 0.06});
  c.Tone({.length = 0.08, .from = 180, .to = 90, .amp = 0.4f, .attack = 0.0005, .decay = 0.025});
}

void CounterSound(SynthBuffer& c) {
  c.Tone({.length = 0.03, .from = 2400, .amp = 0.5f, .attack = 0.0005, .decay = 0.006});
  c.Hiss({.length = 0.01, .amp = 0.3f, .attack = 0.0003, .decay = 0.002, .lowFrom = 10000, .high = 4000});
}

void Pickup(SynthBuffer& c) {
  c.Tone({.length = 0.16, .from = 600, .to = 1500, .amp = 0.45f, .decay = 0.1});
  // Enters while the first sweep is still rising, so the two overlap for 0.06 s.
  c.Tone({.start = 0.1, .length = 0.18, .from = 1200, .to = 2400, .wave = Wave::Triangle, .amp = 0.3f, .decay = 0.06});
}

void PlayerHurt(SynthBuffer& c) {
  c.Tone({.length = 0.25, .from = 160, .to = 70, .amp = 0.7f, .attack = 0.001, .decay = 0.08});
  c.Hiss({.length = 0.2, .amp = 0.4f, .decay = 0.05, .lowFrom = 1500, .lowTo = 400});
  c.Tone({.length = 0.12, .from = 220, .to = 140, .wave = Wave::Saw, .amp = 0.2f, .decay = 0.04});
}

void PlayerDie(SynthBuffer& c) {
  // The two voices start an octave apart and drift out of it, since 300 to 55 and 150 to 40 fall
  // by different ratios.
  c.Tone({.length = 1.3, .from = 300, .to = 55, .wave = Wave::Saw, .amp = 0.35f, .attack = 0.005, .decay = 0.6, .release = 0.2});
  c.Tone({.length = 1.3, .from = 150, .to = 40, .wave = Wave::Triangle, .amp = 0.35f, .attack = 0.005, .decay = 0.6, .release = 0.2});
  c.Hiss({.length = 0.5, .amp = 0.25f, .decay = 0.2, .lowFrom = 1200, .lowTo = 200});
}

// --- music (8 s, drawn on a wrapping buffer) -------------------------------------------

// Four chords of two seconds: a held pad, a bass root and an eighth-note arpeggio.
void ChordLoop(SynthBuffer& c, const int (&chords)[4][3], Wave arpWave, const int (&pattern)[8], float arpAmp) {
  for (int k = 0; k < 4; ++k) {
    double at = 2.0 * k;
    const int* chord = chords[k];
    for (int j = 0; j < 3; ++j) {
      // Each pad note lasts 2.3 s while chords come every 2 s, so its release overlaps the attack
      // of the next chord. The tail of the fourth chord wraps round to the first.
      c.Tone({.start = at, .length = 2.3, .from = Midi(chord[j]), .wave = Wave::Triangle, .amp = 0.1f,
              .attack = 0.25, .release = 0.4});
    }
    c.Tone({.start = at, .length = 2.0, .from = Midi(chord[0] - 12), .amp = 0.3f, .attack = 0.02,
            .decay = 1.2, .release = 0.1});
    // The values in pattern index this array and must be 0..3. For the chord {57, 60, 64} the
    // tones are 69, 72, 76 and 81.
    const int tones[4] = {chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[0] + 24};
    for (int i = 0; i < 8; ++i) {
      c.Tone({.start = at + 0.25 * i, .length = 0.3, .from = Midi(tones[pattern[i]]), .wave = arpWave,
              .amp = arpAmp, .attack = 0.005, .decay = 0.18, .release = 0.05});
    }
  }
}

void MainMenu(SynthBuffer& c) {
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};  // Am F C G
  const int pattern[8] = {0, 1, 2, 1, 3, 1, 2, 1};
  ChordLoop(c, chords, Wave::Sine, pattern, 0.18f);
}

void LevelSelection(SynthBuffer& c) {
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};  // C Am F G
  const int pattern[8] = {0, 2, 1, 3, 2, 1, 3, 2};
  ChordLoop(c, chords, Wave::Triangle, pattern, 0.14f);
}

// 120 beats a minute, four bars: kick, snare, hats, a saw bass in eighths and chord stabs.
void Gameplay(SynthBuffer& c) {
  const int chords[4][3] = {{52, 55, 59}, {48, 52, 55}, {50, 54, 57}, {47, 51, 54}};  // Em C D B
  // Semitones added to a bass root two octaves below the chord's: in the first bar 52 - 24 = 28,
  // with jumps to 40.
  const int bassOctave[8] = {0, 0, 12, 0, 0, 12, 0, 12};
  for (int bar = 0; bar < 4; ++bar) {
    double at = 2.0 * bar;
    const int* chord = chords[bar];
    for (int i = 0; i < 8; ++i) {
      c.Tone({.start = at + 0.25 * i, .length = 0.24, .from = Midi(chord[0] - 24 + bassOctave[i]),
              .wave = Wave::Saw, .amp = 0.22f, .attack = 0.003, .decay = 0.12, .release = 0.03});
      // The hats fall halfway between the bass notes, 0.125 s after each.
      c.Hiss({.start = at + 0.25 * i + 0.125, .length = 0.04, .amp = 0.12f, .attack = 0.0005,
              .decay = 0.012, .lowFrom = 10000, .high = 6000});
    }
    for (int beat = 0; beat < 4; ++beat) {
      double t = at + 0.5 * beat;
      c.Tone({.start = t, .length = 0.18, .from = 130, .to = 45, .amp = 0.6f, .attack = 0.001, .decay = 0.06});
      // The second and fourth beats get noise and a short tone for the snare, and the chord stab
      // follows half a beat later, at t + 0.25.
      if (beat % 2 == 1) {
        c.Hiss({.start = t, .length = 0.15, .amp = 0.25f, .decay = 0.05, .lowFrom = 5000, .high = 1000});
        c.Tone({.start = t, .length = 0.08, .from = 200, .amp = 0.15f, .attack = 0.001, .decay = 0.03});
        for (int j = 0; j < 3; ++j) {
          c.Tone({.start = t + 0.25, .length = 0.2, .from = Midi(chord[j]), .wave = Wave::Square,
                  .amp = 0.07f, .attack = 0.003, .decay = 0.08, .release = 0.03});
        }
      }
    }
  }
}

// --- weapons and hits -----------------------------------------------------------------

void ShotRifle(SynthBuffer& c) {
  // The falling cutoff turns a bright crack into a dull tail, while the sweep below adds the
  // thump.
  c.Hiss({.length = 0.28, .amp = 0.9f, .attack = 0.0005, .decay = 0.045, .lowFrom = 7000, .lowTo = 1200});
  c.Tone({.length = 0.12, .from = 140, .to = 55, .amp = 0.6f, .attack = 0.001, .decay = 0.04});
}

void ShotPistol(SynthBuffer& c) {
  c.Hiss({.length = 0.18, .amp = 0.8f, .attack = 0.0005, .decay = 0.03, .lowFrom = 9000, .lowTo = 2500, .high = 300});
  c.Tone({.length = 0.05, .from = 900, .to = 300, .wave = Wave::Triangle, .amp = 0.3f, .attack = 0.0005, .decay = 0.012});
}

void ShotShotgun(SynthBuffer& c) {
  c.Hiss({.length = 0.55, .amp = 1.0f, .attack = 0.001, .decay = 0.11, .lowFrom = 4500, .lowTo = 500});
  c.Tone({.length = 0.3, .from = 100, .to = 38, .amp = 0.8f, .attack = 0.001, .decay = 0.09});
  c.Hiss({.start = 0.01, .length = 0.2, .amp = 0.4f, .decay = 0.05, .lowFrom = 2000, .lowTo = 800});
}

void ShotSniper(SynthBuffer& c) {
  c.Hiss({.length = 0.03, .amp = 0.8f, .attack = 0.0003, .decay = 0.008, .lowFrom = 10000, .high = 2500});
  // The long tail starts 5 ms after the crack and ends at 0.955 s, within the table's 1.0 s.
  c.Hiss({.start = 0.005, .length = 0.95, .amp = 0.6f, .attack = 0.002, .decay = 0.28, .release = 0.1,
          .lowFrom = 3000, .lowTo = 300});
  c.Tone({.length = 0.3, .from = 90, .to = 35, .amp = 0.7f, .attack = 0.001, .decay = 0.1});
}

void Rocket(SynthBuffer& c) {
  // Here the cutoff rises and the attack takes 60 ms, so the noise swells into a rush instead of
  // cracking like the other shots.
  c.Hiss({.length = 0.95, .amp = 0.7f, .attack = 0.06, .decay = 0.45, .release = 0.2, .lowFrom = 600, .lowTo = 3500});
  c.Tone({.length = 0.9, .from = 70, .to = 130, .wave = Wave::Saw, .amp = 0.25f, .attack = 0.05, .decay = 0.5, .release = 0.2});
  c.Tone({.length = 0.15, .from = 110, .to = 50, .amp = 0.5f, .attack = 0.001, .decay = 0.05});
}

void Explosion(SynthBuffer& c) {
  // The low-pass closes to 120 Hz over the length, leaving a rumble; the short bright burst below
  // marks the onset.
  c.Hiss({.length = 1.55, .amp = 1.0f, .attack = 0.002, .decay = 0.45, .release = 0.2, .lowFrom = 3000, .lowTo = 120});
  c.Tone({.length = 1.2, .from = 62, .to = 28, .amp = 0.9f, .attack = 0.002, .decay = 0.4, .release = 0.2});
  c.Hiss({.length = 0.05, .amp = 0.6f, .attack = 0.0005, .decay = 0.015, .lowFrom = 8000});
}

void Reload(SynthBuffer& c) {
  // Three stages: a click at 0, a soft scrape from 0.06 s and a heavier clack at 0.3 s.
  c.Hiss({.length = 0.025, .amp = 0.6f, .attack = 0.0003, .decay = 0.006, .lowFrom = 10000, .high = 2500});
  c.Tone({.length = 0.02, .from = 2600, .wave = Wave::Triangle, .amp = 0.25f, .attack = 0.0003, .decay = 0.005});
  c.Hiss({.start = 0.06, .length = 0.12, .amp = 0.2f, .attack = 0.02, .decay = 0.05, .lowFrom = 2500, .high = 800});
  c.Hiss({.start = 0.3, .length = 0.04, .amp = 0.7f, .attack = 0.0003, .decay = 0.01, .lowFrom = 5000, .high = 600});
  c.Tone({.start = 0.3, .length = 0.05, .from = 1100, .to = 700, .wave = Wave::Triangle, .amp = 0.35f,
          .attack = 0.0005, .decay = 0.012});
}

void Hit(SynthBuffer& c) {
  c.Tone({.length = 0.1, .from = 210, .to = 85, .amp = 0.7f, .attack = 0.0005, .decay = 0.03});
  c.Hiss({.length = 0.06, .amp = 0.5f, .attack = 0.0005, .decay = 0.015, .lowFrom = 2500, .lowTo = 800});
}

void Empty(SynthBuffer& c) {
  c.Tone({.length = 0.02, .from = 3200, .wave = Wave::Triangle, .amp = 0.4f, .attack = 0.0002, .decay = 0.004});
  c.Hiss({.length = 0.015, .amp = 0.35f, .attack = 0.0002, .decay = 0.003, .lowFrom = 10000, .high = 3000});
}

// --- the name table ----------------------------------------------------------------------

struct Recipe {
  // seconds fixes the buffer's length, so it has to cover the latest start plus length drawn, or
  // the end is cut. With music set the buffer wraps instead, and Finish gets a lower peak.
  const char* name;
  double seconds;
  bool music;
  void (*draw)(SynthBuffer&);
};

const Recipe kRecipes[] = {
    {"ButtonClick", 0.06, false, ButtonClick},
    {"BackBtn", 0.16, false, BackBtn},
    {"PlayBtn", 0.25, false, PlayBtn},
    {"SettingBtn", 0.14, false, SettingBtn},
    {"StoreBtn", 0.36, false, StoreBtn},
    {"LevelComplete", 1.3, false, LevelComplete},
    {"Levelfailed", 1.5, false, Levelfailed},
    {"EnemyDie", 0.55, false, EnemyDie},
    {"HeadShot", 0.4, false, HeadShot},
    {"CounterSound", 0.05, false, CounterSound},
    {"Pickup", 0.3, false, Pickup},
    {"PlayerHurt", 0.3, false, PlayerHurt},
    {"PlayerDie", 1.4, false, PlayerDie},
    {"MainMenu", 8.0, true, MainMenu},
    {"Gameplay", 8.0, true, Gameplay},
    {"LevelSelection", 8.0, true, LevelSelection},
    {"Shot_Rifle", 0.3, false, ShotRifle},
    {"Shot_Pistol", 0.2, false, ShotPistol},
    {"Shot_Shotgun", 0.6, false, ShotShotgun},
    {"Shot_Sniper", 1.0, false, ShotSniper},
    {"Rocket", 1.0, false, Rocket},
    {"Explosion", 1.6, false, Explosion},
    {"Reload", 0.5, false, Reload},
    {"Hit", 0.12, false, Hit},
    {"Empty", 0.07, false, Empty},
};

const Recipe* Find(std::string_view name) {
  for (const Recipe& r : kRecipes) {
    // The match is exact, including case and underscores.
    if (name == r.name) return &r;
  }
  return nullptr;
}

// An FNV-1a hash of the name. Renaming a recipe therefore also changes its noise.
uint32_t Seed(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char ch : name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
  return h;
}

}  // namespace

// Null for an unknown name. Each call draws the sound anew, so a caller that plays it often should
// keep the clip.
AudioClipPtr SoundSynth::Make(std::string_view name) {
  const Recipe* r = Find(name);
  if (!r) return nullptr;
  SynthBuffer canvas(r->seconds, r->music, Seed(name));
  r->draw(canvas);
  return canvas.Finish(r->name, r->music ? 0.7f : 0.8f);
}

const std::vector<std::string>& SoundSynth::Names() {
  // Built on the first call, in table order; later calls return the same vector.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& r : kRecipes) out.emplace_back(r.name);
    return out;
  }();
  return names;
}

bool SoundSynth::IsMusic(std::string_view name) {
  const Recipe* r = Find(name);
  // An unknown name counts as not music.
  return r && r->music;
}

}  // namespace fw
