/*
 * Keeps two records side by side: a log of play, stop and volume requests in the order they came,
 * and a list with the state of each channel handed out. Requests find their channel by handle; an
 * unknown handle is still logged but changes no channel. Stopped channels stay in the list, so
 * their last state can still be read.
 */
#include "tests/support/RecordingSoundBackend.h"

namespace runtime::sound {

SoundBackend::Handle RecordingSoundBackend::play(const Sound& sound, double startMs, int loops, double volume,
                                                 core::DomainId domain) {
    Handle h = givesChannels ? next_++ : NO_CHANNEL;
    // Logged before the channel check, so a refused start appears in calls with NO_CHANNEL and
    // adds nothing to channels.
    calls.push_back({"play", h, &sound, startMs, loops, volume});
    if (h != NO_CHANNEL) channels.push_back({h, &sound, loops, volume, domain, true});
    return h;
}

RecordingSoundBackend::Channel* RecordingSoundBackend::find(Handle handle) {
    for (auto& c : channels)
        if (c.handle == handle) return &c;
    return nullptr;
}

const RecordingSoundBackend::Channel* RecordingSoundBackend::channel(Handle handle) const {
    return const_cast<RecordingSoundBackend*>(this)->find(handle);
}

void RecordingSoundBackend::stop(Handle handle) {
    calls.push_back({"stop", handle});
    if (auto* c = find(handle)) c->playing = false;
}

void RecordingSoundBackend::setVolume(Handle handle, double volume) {
    calls.push_back({"volume", handle, nullptr, 0, 0, volume});
    if (auto* c = find(handle); c && c->playing) c->volume = volume;
}

bool RecordingSoundBackend::isPlaying(Handle handle) const {
    const Channel* c = channel(handle);
    return c && c->playing;
}

void RecordingSoundBackend::setGlobalVolume(double volume) {
    calls.push_back({"global", NO_CHANNEL, nullptr, 0, 0, volume});
    globalVolume = volume;
}

// Changes channels without an entry in calls, as forget() does.
void RecordingSoundBackend::stopDomain(core::DomainId domain) {
    for (auto& c : channels)
        if (c.domain == domain) c.playing = false;
}

void RecordingSoundBackend::forget(const Sound& sound) {
    for (auto& c : channels)
        if (c.sound == &sound) {
            c.playing = false;
            // The entry may outlive the sound, so its pointer is dropped.
            c.sound = nullptr;
        }
}

std::vector<const RecordingSoundBackend::Channel*> RecordingSoundBackend::playing(const Sound* sound) const {
    std::vector<const Channel*> out;
    // These pointers lead into channels; a later play() that grows the vector can invalidate them.
    for (auto& c : channels)
        if (c.playing && c.sound == sound) out.push_back(&c);
    return out;
}

std::vector<RecordingSoundBackend::Call> RecordingSoundBackend::callsOf(const std::string& what) const {
    std::vector<Call> out;
    for (auto& c : calls)
        if (c.what == what) out.push_back(c);
    return out;
}

} // namespace runtime::sound
