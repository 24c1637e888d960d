// The sanitizers' settings for every program of the sanitizer build, whoever starts it: the
// build's own tools, test discovery, ctest or a developer. ASAN_OPTIONS, LSAN_OPTIONS and
// UBSAN_OPTIONS in the environment still add to these and take precedence.
#define MW_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

MW_SANITIZER_HOOK __asan_default_options() { return "detect_leaks=1:strict_init_order=1:check_initialization_order=1"; }
// Leaks inside the system libraries only; every entry of the file says why it is there.
MW_SANITIZER_HOOK __lsan_default_options() { return "suppressions=" MW_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
MW_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1"; }
