// Built into every test program of the sanitizer run. A finding then ends the
// program with a status of its own, so that a death test expecting the fatal
// stop's status 1 cannot take a finding in its child for a pass.

extern "C" const char* __asan_default_options() { return "exitcode=86"; }

extern "C" const char* __ubsan_default_options() { return "exitcode=86:print_stacktrace=1"; }
