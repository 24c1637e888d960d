#pragma once
// The store builds of the host application.
namespace host::gamewrapper {

enum class PlatformType { NOOK = 0, AMAZON = 1, DESKTOP = 2 };

} // namespace host::gamewrapper
