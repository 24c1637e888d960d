/*
 * Carries calls between the host's C function table and PLGameAPI's static methods. Incoming
 * arguments are turned into engine values before the static method runs, and commands travel the
 * other way through the wrapped callback. Each entry point runs its work inside
 * BoundaryCall::capture, conversion included, so an exception from either ends up in the caller's
 * RtError.
 */
#include "gameapi/PLGameAPIEntryPoints.h"

#include "gameapi/PLGameAPI.h"
#include "runtime/module/BoundaryCall.h"

namespace gameapi {

using runtime::module::BoundaryCall;
using runtime::module::ModuleValue;

namespace {

Arguments fromC(const RtValue* args, uint32_t count) {
    Arguments out;
    for (const ModuleValue& v : ModuleValue::fromC(args, count))
        out.push_back(PLGameAPIEntryPoints::fromModuleValue(v));
    return out;
}

int32_t containerReady(PLContainerCallback callback, void* context, RtError* error) {
    return BoundaryCall::capture(error, [&] {
        ContainerCallback call;
        // The lambda outlives this call, so it copies the function pointer and context; the host
        // must keep whatever context points to valid while commands can still arrive. A null
        // callback leaves `call` empty, and it is still passed on.
        if (callback)
            call = [callback, context](const std::string& command, const std::string& gameId, const Arguments& args) {
                std::vector<ModuleValue> values;
                values.reserve(args.size());
                for (const auto& a : args) values.push_back(PLGameAPIEntryPoints::toModuleValue(a));
                // `values` and `list` stay in scope until the callback returns, because the host
                // receives a raw pointer from `list`.
                ModuleValue::List list(values);
                RtError failure{};
                BoundaryCall::raise(
                    callback(context, command.c_str(), gameId.c_str(), list.data(), list.size(), &failure), failure);
            };
        PLGameAPI::containerReady(std::move(call));
    });
}

int32_t onContainerMessage(const char* message, const RtValue* args, uint32_t count, RtError* error) {
    return BoundaryCall::capture(error,
                                 [&] { PLGameAPI::onContainerMessage(message ? message : "", fromC(args, count)); });
}

int32_t dispose(RtError* error) {
    return BoundaryCall::capture(error, [] { PLGameAPI::dispose(); });
}

// Positional initialisers: their order must follow the fields of PLGameApiEntryPoints.
const PLGameApiEntryPoints ENTRY_POINTS = {sizeof(PLGameApiEntryPoints), PLGAMEAPI_ENTRY_POINTS_VERSION,
                                           &containerReady, &onContainerMessage, &dispose};

} // namespace

const PLGameApiEntryPoints* PLGameAPIEntryPoints::table() { return &ENTRY_POINTS; }

ModuleValue PLGameAPIEntryPoints::toModuleValue(const engine::GameValue& value) {
    switch (value.kind()) {
    case engine::GameValue::Kind::Boolean: return ModuleValue(value.toBoolean());
    case engine::GameValue::Kind::Number: return ModuleValue(value.toNumber());
    case engine::GameValue::Kind::Text: return ModuleValue(value.toText());
    // Kinds other than these three lose their content and cross as absent.
    default: return ModuleValue();
    }
}

engine::GameValue PLGameAPIEntryPoints::fromModuleValue(const ModuleValue& value) {
    switch (value.kind()) {
    case ModuleValue::Kind::Boolean: return engine::GameValue(value.boolean());
    case ModuleValue::Kind::Number: return engine::GameValue(value.number());
    case ModuleValue::Kind::Text: return engine::GameValue(value.text());
    case ModuleValue::Kind::Absent: break;
    }
    return engine::GameValue();
}

} // namespace gameapi
