// In the sanitizer build: memory access is checked, leaks are not. Mesa's drivers are unloaded
// before the leak check and keep memory until exit; their reports carry no module name that a
// suppression could match.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

// Under the thread sanitizer: the first race reported fails the test.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
extern "C" const char* __tsan_default_options() { return "halt_on_error=1"; }
#endif
#endif
