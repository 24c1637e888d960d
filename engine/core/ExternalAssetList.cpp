/*
 * Fetches an optional XML list and turns it into game variables and queued image and sound
 * downloads. A start sets the progress variable to 0 and leaves the reply to arrived or failed.
 * The first sets the progress to 1 when the list queues nothing, the second when no download is
 * running; otherwise the queue finishes it. The address and the current fetch are static, so one
 * list is tracked at a time.
 */
#include "engine/core/ExternalAssetList.h"

#include "engine/GameState.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/DataXML.h"
#include "runtime/core/Log.h"

#include <pugixml.hpp>

namespace engine::core {

using runtime::core::Log;

void ExternalAssetList::startIfConfigured() {
    pugi::xml_node element = DataXML::getConfig("useExternalAssets");
    if (!element || std::string(element.attribute("value").as_string()) != "true") return;
    GameState::set("externalAssetDownloadPercent", 0.0);
    GameState::set("gameUsesExternalAssets", true);
    address_ = element.attribute("xmlPath").as_string();
    fetch_ = WebFetch::start(address_, [](const WebFetch::Outcome& outcome) {
        // The handle moves into a local, so the shared field is empty at once while this callback
        // still holds the fetch until it returns, on the early return too.
        auto keep = std::move(fetch_);
        if (!outcome.ok) return failed(outcome.error);
        // An error half-way leaves what the list queued so far to the queue, which ends the
        // loading's wait when it empties.
        try {
            arrived(outcome.body);
        } catch (const std::exception& e) {
            failed(std::string("reading the list failed: ") + e.what());
        } catch (...) {
            failed("reading the list failed");
        }
    });
}

std::string ExternalAssetList::sourcePrefix() {
    const std::string location = GameState::getText("imageListLocation");
    // "pics/list.xml" gives "pics/"; "list.xml" has no slash and gives "", so sources are then
    // used as written.
    const size_t slash = location.rfind('/');
    return slash == std::string::npos ? "" : location.substr(0, slash + 1);
}

void ExternalAssetList::arrived(const std::string& text) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed || !doc.document_element()) return failed(std::string("not an XML document: ") + parsed.description());
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node v : root.children("gameVar"))
        GameState::set(v.attribute("varName").as_string(), GameValue::fromConfig(v.attribute("varValue").as_string()));
    // Read after the list's variables are set: a list that sets imageListLocation changes the
    // folder of its own downloads.
    const std::string prefix = sourcePrefix();
    bool queued = false;
    for (pugi::xml_node image : root.children("image")) {
        AssetLibrary::downloadImage(image.attribute("name").as_string(),
                                    prefix + image.attribute("source").as_string());
        queued = true;
    }
    for (pugi::xml_node sound : root.children("sound")) {
        AssetLibrary::downloadSound(sound.attribute("name").as_string(),
                                    prefix + sound.attribute("source").as_string());
        queued = true;
    }
    // With only variables in the list, no download of its own would move the progress on from 0.
    if (!queued) countAsDone();
}

void ExternalAssetList::failed(const std::string& reason) {
    Log::write("ExternalAssetList: " + address_ + ": " + reason);
    Log::write("Failed to load external XML");
    // A running queue writes the progress itself and ends at 1.
    if (!AssetLibrary::runningDownload()) countAsDone();
}

void ExternalAssetList::countAsDone() { GameState::set("externalAssetDownloadPercent", 1.0); }

void ExternalAssetList::reset() {
    fetch_.reset();
    address_.clear();
}

} // namespace engine::core
