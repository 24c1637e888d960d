#pragma once
// The store build this program was built as, chosen when it is built (AMAZON unless the build
// says otherwise). StoreBuild.cpp is compiled into each program with its choice.
#include "host/gamewrapper/PlatformType.h"

namespace host::gamewrapper {

class StoreBuild {
public:
    static PlatformType platform();
    static const char* name();
};

} // namespace host::gamewrapper
