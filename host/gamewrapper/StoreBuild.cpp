/*
 * Fixes the platform and its name together by macro at compile time; NOOK is tested first, and
 * AMAZON is what remains when neither macro is defined.
 */
#include "host/gamewrapper/StoreBuild.h"

namespace host::gamewrapper {

#if defined(MW_STORE_BUILD_NOOK)
PlatformType StoreBuild::platform() { return PlatformType::NOOK; }
const char* StoreBuild::name() { return "NOOK"; }
#elif defined(MW_STORE_BUILD_DESKTOP)
PlatformType StoreBuild::platform() { return PlatformType::DESKTOP; }
const char* StoreBuild::name() { return "DESKTOP"; }
#else
PlatformType StoreBuild::platform() { return PlatformType::AMAZON; }
const char* StoreBuild::name() { return "AMAZON"; }
#endif

} // namespace host::gamewrapper
