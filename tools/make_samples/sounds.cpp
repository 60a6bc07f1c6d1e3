// SPDX-License-Identifier: MIT
// Sample sounds for the aircraft folder: short wave files synthesised here, named by the
// region code of the backgrounds they go with ("NE-HUM.WAV" plays with the NE pictures).
// Regions without a sound of their own show in silence. The names carry no other pair of
// letters that is a region code of the sample backgrounds.
//
// Sounds: the steady hum of engines at cruise, two jets passing overhead (the pitch falls
// as each goes by, by the Doppler shift of a moving source) and a turboprop passing low.
#include "registry.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSoundSpeed = 343.0;  // metres per second

// Deterministic noise, so the pack is the same on every machine.
struct Noise {
    uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483648.0 - 1.0;
    }
};

// One-pole low-pass filter.
struct LowPass {
    double y = 0;
    double Step(double x, double cutoffHz) {
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
        y += a * (x - y);
        return y;
    }
};

// Fades in and out over the given seconds.
double Envelope(double t, double length, double in, double out) {
    return std::clamp(std::min(t / in, (length - t) / out), 0.0, 1.0);
}

// 16-bit mono PCM in a RIFF wave container, scaled so the loudest sample reaches peak.
QByteArray WaveFile(const std::vector<double>& samples, double peak) {
    double loudest = 1e-9;
    for (double s : samples) loudest = std::max(loudest, std::fabs(s));
    const double scale = peak * 32767.0 / loudest;
    auto u32 = [](QByteArray& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 255));
    };
    auto u16 = [](QByteArray& b, uint16_t v) {
        b.append(char(v & 255));
        b.append(char(v >> 8));
    };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    QByteArray out;
    out.append("RIFF");
    u32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    u32(out, 16);
    u16(out, 1);            // PCM
    u16(out, 1);            // mono
    u32(out, kRate);
    u32(out, kRate * 2);    // bytes per second
    u16(out, 2);            // block align
    u16(out, 16);           // bits per sample
    out.append("data");
    u32(out, dataBytes);
    for (double s : samples) u16(out, uint16_t(int16_t(std::lround(std::clamp(s * scale, -32767.0, 32767.0)))));
    return out;
}

void WriteWave(const QString& path, const std::vector<double>& samples, double peak) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(WaveFile(samples, peak));
}

// Engines at cruise as heard in the cabin: two slightly detuned engines beating slowly, a
// low rumble and a faint fan whine.
std::vector<double> CruiseHum(double seconds) {
    std::vector<double> out(size_t(seconds * kRate));
    Noise noise{0x1234567u};
    LowPass rumble, rumble2;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double s = 0;
        for (int k = 1; k <= 4; ++k) {
            s += std::sin(2 * kPi * 98.0 * k * t) / (k * 1.4);
            s += std::sin(2 * kPi * 98.7 * k * t + 0.8) / (k * 1.6);
        }
        s *= 0.5;
        s += 1.6 * rumble2.Step(rumble.Step(noise.Next(), 260), 420);
        s += 0.03 * std::sin(2 * kPi * 1864.0 * t) * (1 + 0.3 * std::sin(2 * kPi * 0.4 * t));
        out[i] = s * Envelope(t, seconds, 0.8, 1.2);
    }
    return out;
}

// A source passing the listener in a straight line: speed in m/s, closest distance in
// metres, closest at `middle` seconds. For each sample the time of emission is found
// (the sound travels r / c), so tones and noise are both shifted as they really are.
struct Pass {
    double speed, distance, middle;
    // Emission time for a receive time, and the distance at that emission.
    double Emitted(double received, double& range) const {
        double t = received;
        for (int k = 0; k < 6; ++k) {
            const double x = speed * (t - middle);
            range = std::sqrt(x * x + distance * distance);
            t = received - range / kSoundSpeed;
        }
        return t;
    }
};

// A jet passing overhead: a broad roar, the whine of the turbines with two harmonics,
// the air taking the high notes away with distance.
std::vector<double> JetPass(double seconds, const Pass& pass, double whineHz, uint32_t seed) {
    const size_t n = size_t(seconds * kRate);
    // The emitted noise, read back at the emission times with interpolation.
    std::vector<double> source(n + kRate);
    Noise noise{seed};
    for (double& s : source) s = noise.Next();
    std::vector<double> out(n);
    LowPass air, body, body2;
    for (size_t i = 0; i < n; ++i) {
        const double T = double(i) / kRate;
        double range = 0;
        const double t = pass.Emitted(T, range);
        const double pos = std::clamp((t + 1.0) * kRate, 0.0, double(source.size() - 2));
        const size_t j = size_t(pos);
        const double frac = pos - double(j);
        const double roarIn = source[j] * (1 - frac) + source[j + 1] * frac;
        const double closeness = pass.distance / range;  // 1 when overhead
        double roar = body2.Step(body.Step(roarIn, 900 + 2400 * closeness), 1800 + 3000 * closeness);
        double whine = 0;
        for (int k = 1; k <= 3; ++k)
            whine += std::sin(2 * kPi * whineHz * k * t) / (k * k);
        // Ahead of the jet the whine is strong; behind it the roar of the exhaust.
        const double approaching = t < pass.middle ? 1.0 : 0.35;
        double s = 1.8 * roar + 0.3 * whine * approaching * closeness;
        s = air.Step(s, 600 + 7000 * closeness * closeness);
        out[i] = s * closeness * Envelope(T, seconds, 0.3, 0.6);
    }
    return out;
}

// A turboprop passing low: the buzz of the blades (a pulse train with rich harmonics) over
// the lower drone of the engine.
std::vector<double> PropPass(double seconds, const Pass& pass) {
    const size_t n = size_t(seconds * kRate);
    std::vector<double> out(n);
    Noise noise{0xBADC0DEu};
    LowPass buzz, air, wind;
    const double bladeHz = 86.0;
    for (size_t i = 0; i < n; ++i) {
        const double T = double(i) / kRate;
        double range = 0;
        const double t = pass.Emitted(T, range);
        const double closeness = pass.distance / range;
        const double phase = std::fmod(bladeHz * t, 1.0);
        const double pulse = phase < 0.18 ? std::sin(kPi * phase / 0.18) : 0.0;
        double s = buzz.Step(pulse - 0.11, 1400 + 1500 * closeness);
        s += 0.35 * std::sin(2 * kPi * bladeHz / 2 * t);
        s += 0.6 * wind.Step(noise.Next(), 700);
        s = air.Step(s, 500 + 5000 * closeness);
        out[i] = s * closeness * Envelope(T, seconds, 0.3, 0.6);
    }
    return out;
}

void WriteSounds(const QString& /*backgrounds*/, const QString& aircraft) {
    WriteWave(aircraft + "NE-HUM.WAV", CruiseHum(6.0), 0.6);
    WriteWave(aircraft + "AL-JET.WAV", JetPass(5.5, Pass{110, 70, 2.6}, 2950, 0xC0FFEEu), 0.85);
    WriteWave(aircraft + "NA-JET.WAV", JetPass(4.5, Pass{150, 45, 2.0}, 3400, 0xFACADEu), 0.85);
    WriteWave(aircraft + "ME-PROP.WAV", PropPass(6.0, Pass{62, 35, 2.8}), 0.8);
}

}  // namespace

REGISTER_SAMPLE_WRITER(sounds, WriteSounds);
