// The probe module: its calls into the Vorbis encoder and the fixture go through lazy stubs.

#include <vorbis/vorbisenc.h>

extern "C" double tolva_lazy_fixture_weigh(int, double, int, double, int, double, int, double, int, double,
                                           int, double, int, double, int, double, int, double);

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

// The nominal bit rate the encoder sets up for a quality, passed in a vector register; -1 when
// the set-up fails.
PROBE_EXPORT long LazyProbeNominalBitrate(float inQuality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    const long bitrate = vorbis_encode_init_vbr(&info, 2, 44100, inQuality) == 0 ? info.bitrate_nominal : -1;
    vorbis_info_clear(&info);
    return bitrate;
}

PROBE_EXPORT double LazyProbeWeigh()
{
    return tolva_lazy_fixture_weigh(1, 0.5, 2, 1.5, 3, 2.5, 4, 3.5, 5, 4.5, 6, 5.5, 7, 6.5, 8, 7.5, 9, 8.5);
}
