/*
 * A play opens the device if needed, converts the sound once into a cached chunk, finds an idle
 * mixer channel and records in its slot what it plays. Handles are numbers of their own, not
 * channel indices, and slotOf() maps them back while the sound still plays. Chunks only point at
 * sample memory held by the sound, or by its cache entry, so channels are halted before chunks or
 * samples go away. No callback reports the end of a sound, so finished slots are cleaned up later,
 * on reuse, on forget() or at destruction.
 */
#include "runtime/sound/SdlMixerBackend.h"

#include "runtime/core/Log.h"
#include "runtime/sound/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace runtime::sound {

namespace {
constexpr int DEVICE_RATE = 44100;
constexpr int DEVICE_CHANNELS = 2;
// At 44100 frames a second, one chunk lasts about 46 ms.
constexpr int DEVICE_CHUNK_FRAMES = 2048;
} // namespace

SdlMixerBackend::SdlMixerBackend() = default;

SdlMixerBackend::~SdlMixerBackend() {
    // A failed open() has already undone its own start, and an untried one has nothing to undo.
    if (state_ != State::OPEN) return;
    Mix_HaltChannel(-1);
    for (auto& slot : slots_) releasePart(slot);
    for (auto& [sound, p] : prepared_) Mix_FreeChunk(p.chunk);
    prepared_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::open() {
    if (state_ != State::UNTRIED) return state_ == State::OPEN;
    // Set in advance, so each early return below leaves the failure recorded and later calls do
    // not try again.
    state_ = State::FAILED;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        core::Log::write(std::string("sound: the audio system cannot start: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(DEVICE_RATE, AUDIO_S16SYS, DEVICE_CHANNELS, DEVICE_CHUNK_FRAMES) != 0) {
        core::Log::write(std::string("sound: no audio device opens: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int channels = 0;
    // Conversions and start offsets use the format reported here, not the one requested.
    Mix_QuerySpec(&deviceRate_, &deviceFormat_, &channels);
    deviceChannels_ = channels;
    // One slot for each channel the mixer grants, so slot and channel indices match.
    slots_.assign(size_t(Mix_AllocateChannels(CHANNELS)), Slot{});
    state_ = State::OPEN;
    // Applies a global volume that was set before the device opened.
    Mix_MasterVolume(mixerVolume(globalVolume_));
    return true;
}

int SdlMixerBackend::mixerVolume(double volume) {
    // SDL_mixer's scale ends at 128, so 0.5 becomes 64.
    return int(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

SdlMixerBackend::Prepared* SdlMixerBackend::prepare(const Sound& sound) {
    // The key is the sound's address, so forget() must run before that address can belong to
    // another sound.
    if (auto it = prepared_.find(&sound); it != prepared_.end()) return &it->second;
    Prepared p;
    const auto& samples = sound.samples();
    const int srcBytes = int(samples.size() * sizeof(int16_t));
    SDL_AudioCVT cvt;
    // Negative means failure, 0 that no conversion is needed, and 1 that one is.
    int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, uint8_t(sound.channels()), sound.sampleRate(), deviceFormat_,
                                  uint8_t(deviceChannels_), deviceRate_);
    if (built < 0) {
        core::Log::write(std::string("sound: a sound cannot be converted for the device: ") + SDL_GetError());
        return nullptr;
    }
    uint8_t* bytes;
    uint32_t length;
    if (built == 0) {
        // Same format: the chunk reads the sound's own samples (SDL never writes to them).
        bytes = reinterpret_cast<uint8_t*>(const_cast<int16_t*>(samples.data()));
        length = uint32_t(srcBytes);
    } else {
        // SDL converts in place, so the buffer must have room for the largest intermediate size;
        // it is trimmed to the real length afterwards.
        p.converted.resize(size_t(srcBytes) * size_t(cvt.len_mult));
        std::memcpy(p.converted.data(), samples.data(), size_t(srcBytes));
        cvt.buf = p.converted.data();
        cvt.len = srcBytes;
        if (SDL_ConvertAudio(&cvt) != 0) {
            core::Log::write(std::string("sound: a sound cannot be converted for the device: ") + SDL_GetError());
            return nullptr;
        }
        p.converted.resize(size_t(cvt.len_cvt));
        bytes = p.converted.data();
        length = uint32_t(cvt.len_cvt);
    }
    // 16-bit stereo gives 4 bytes per frame.
    p.bytesPerFrame = SDL_AUDIO_BITSIZE(deviceFormat_) / 8 * deviceChannels_;
    p.rate = deviceRate_;
    p.chunk = Mix_QuickLoad_RAW(bytes, length);
    if (!p.chunk) {
        core::Log::write(std::string("sound: the mixer refuses a sound: ") + Mix_GetError());
        return nullptr;
    }
    // Moving the vector keeps its storage in place, so the chunk's pointer stays valid. Map
    // elements do not move on a rehash either, so the returned pointer holds until the entry is
    // erased.
    return &prepared_.emplace(&sound, std::move(p)).first->second;
}

SoundBackend::Handle SdlMixerBackend::play(const Sound& sound, double startMs, int loops, double volume,
                                           core::DomainId domain) {
    if (!open()) return NO_CHANNEL;
    Prepared* p = prepare(sound);
    if (!p) return NO_CHANNEL;
    // Only this thread starts sounds, so a channel that is not playing stays free until used.
    int free = -1;
    for (int i = 0; i < int(slots_.size()); ++i)
        if (!Mix_Playing(i)) {
            free = i;
            break;
        }
    if (free < 0) return NO_CHANNEL;
    Slot& slot = slots_[size_t(free)];
    // A sound that ended by itself may have left its part chunk here.
    releasePart(slot);
    Mix_Chunk* chunk = p->chunk;
    // Cut to whole frames first, so the channels cannot swap: 500 ms at 44100 Hz and 4 bytes is
    // 22050 frames, byte 88200.
    const size_t offset = size_t(startMs / 1000.0 * p->rate) * size_t(p->bytesPerFrame);
    if (offset > 0) {
        // A start at or past the end plays nothing.
        if (offset >= chunk->alen) return NO_CHANNEL;
        slot.part = Mix_QuickLoad_RAW(chunk->abuf + offset, uint32_t(chunk->alen - offset));
        if (!slot.part) return NO_CHANNEL;
        chunk = slot.part;
    }
    // The volume is set before the start, so no sample plays louder than asked.
    Mix_Volume(free, mixerVolume(volume));
    // The mixer counts repeats after the first pass, so 1 loop is passed as 0. With a late start,
    // each repeat begins at that offset again, because the part is the whole chunk.
    if (Mix_PlayChannel(free, chunk, loops - 1) < 0) {
        core::Log::write(std::string("sound: the mixer cannot play a sound: ") + Mix_GetError());
        releasePart(slot);
        return NO_CHANNEL;
    }
    // Handles count upwards, so an old handle does not match a slot that was reused.
    slot.handle = nextHandle_++;
    slot.domain = domain;
    slot.sound = &sound;
    return slot.handle;
}

int SdlMixerBackend::slotOf(Handle channel) const {
    if (channel == NO_CHANNEL) return -1;
    // A finished sound leaves its handle in the slot, so a match counts only while the channel
    // plays.
    for (int i = 0; i < int(slots_.size()); ++i)
        if (slots_[size_t(i)].handle == channel) return Mix_Playing(i) ? i : -1;
    return -1;
}

void SdlMixerBackend::releasePart(Slot& slot) {
    if (slot.part) Mix_FreeChunk(slot.part);
    slot.part = nullptr;
}

void SdlMixerBackend::stop(Handle channel) {
    int i = slotOf(channel);
    if (i < 0) return;
    // Halted first, since the mixer may still be reading the part chunk.
    Mix_HaltChannel(i);
    releasePart(slots_[size_t(i)]);
    slots_[size_t(i)].handle = NO_CHANNEL;
}

void SdlMixerBackend::setVolume(Handle channel, double volume) {
    int i = slotOf(channel);
    if (i >= 0) Mix_Volume(i, mixerVolume(volume));
}

bool SdlMixerBackend::isPlaying(Handle channel) const { return slotOf(channel) >= 0; }

void SdlMixerBackend::setGlobalVolume(double volume) {
    globalVolume_ = volume;
    // Before the device opens the value is only kept; open() applies it.
    if (state_ == State::OPEN) Mix_MasterVolume(mixerVolume(volume));
}

void SdlMixerBackend::stopDomain(core::DomainId domain) {
    for (auto& slot : slots_)
        if (slot.handle != NO_CHANNEL && slot.domain == domain) stop(slot.handle);
}

void SdlMixerBackend::forget(const Sound& sound) {
    auto it = prepared_.find(&sound);
    if (it == prepared_.end()) return;
    for (int i = 0; i < int(slots_.size()); ++i) {
        Slot& slot = slots_[size_t(i)];
        // Slots keep their sound pointer after playback ends, so idle channels match too and their
        // leftover parts are freed.
        if (slot.sound != &sound) continue;
        Mix_HaltChannel(i);
        releasePart(slot);
        slot = Slot{};
    }
    // Freed last, once no channel of this sound can be reading it.
    Mix_FreeChunk(it->second.chunk);
    prepared_.erase(it);
}

} // namespace runtime::sound
