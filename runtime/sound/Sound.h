#pragma once
// A playable sound: decoded PCM (interleaved signed 16-bit samples) held in memory and shared
// by every channel that plays it. Sounds are data only; playing goes through the sound mixer's
// backend.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace runtime::sound {

class SoundChannel;

class Sound : public std::enable_shared_from_this<Sound> {
public:
    Sound(std::vector<int16_t> samples, int sampleRate, int channels);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::vector<int16_t>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frames() const { return channels_ > 0 ? samples_.size() / size_t(channels_) : 0; }
    // Milliseconds.
    double length() const;

    // Plays from `startMs`, `loops` times in all (0 counts as 1), at `volume` (0 to 1). Null when
    // the platform gives no channel (no audio device, every channel busy). Dropping the
    // channel does not stop the sound.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 1, double volume = 1);

private:
    std::vector<int16_t> samples_;
    int sampleRate_;
    int channels_;
};

using SoundPtr = std::shared_ptr<Sound>;

} // namespace runtime::sound
