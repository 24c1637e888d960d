#include "runtime/ResetForTests.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Domain.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/display/FilteredRenderer.h"
#include "runtime/display/LoaderInfo.h"
#include "runtime/module/ModuleFetch.h"
#include "runtime/net/AnalyticsClient.h"
#include "runtime/net/DownloadDecoder.h"
#include "runtime/net/ServiceSettings.h"
#include "runtime/net/UrlOpener.h"
#include "runtime/net/WebClient.h"
#include "runtime/sound/SoundMixer.h"
#include "runtime/storage/RecordFolder.h"
#include "runtime/text/Clipboard.h"
#include "runtime/tween/Tween.h"

namespace runtime {

void resetForTests() {
    // What runs on its own first, so that nothing moves while the stage is taken down.
    tween::Tween::reset();
    net::WebClient::reset();
    net::DownloadDecoder::reset();
    net::AnalyticsClient::reset();
    sound::SoundMixer::reset();
    // The old stage is emptied while its loop still exists, and what it held is freed now.
    clock::Loop::reset();
    core::Deferred::drain();
    core::Domain::reset();
    display::LoaderInfo::reset();
    module::ModuleFetch::reset();
    net::ServiceSettings::reset();
    net::UrlOpener::reset();
    text::Clipboard::reset();
    storage::RecordFolder::reset();
    display::FilteredRenderer::resetBuildCount();
    core::Random::reset();
    // Last, so that what the take-down wrote is gone too.
    core::Log::reset();
}

} // namespace runtime
