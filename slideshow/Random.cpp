#include "slideshow/Random.h"

#include <QTime>
#include <cstring>

namespace {
constexpr quint32 StartSeed = 0x50000;
quint32 g_seed = StartSeed;
}

float Rnd()
{
    g_seed = (g_seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return float(g_seed) / 16777216.0f;
}

void Randomize() { Randomize(QTime::currentTime().msecsSinceStartOfDay() / 1000.0); }

void Randomize(double seed)
{
    // Mixes the seed's bits into the middle bytes of the state, as the original does.
    quint64 bits;
    std::memcpy(&bits, &seed, sizeof bits);
    const quint32 hi = quint32(bits >> 32);
    const quint32 mixed = (hi ^ (hi >> 16)) & 0xFFFF;
    g_seed = (g_seed & 0xFF0000FFu) | (mixed << 8);
    g_seed &= 0xFFFFFFu;
}

void ResetRandomSequence() { g_seed = StartSeed; }
