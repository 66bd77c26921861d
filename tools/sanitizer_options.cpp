// Linked into every program of a sanitizer build (KINEMAX_SANITIZE): a
// finding ends the program with status 86. The sanitizers' own default is
// 1, the status the program ends with on Escape, so a session or a test
// that expects 1 would pass with a finding unnoticed.
extern "C" const char* __asan_default_options()
{
    return "exitcode=86";
}

extern "C" const char* __ubsan_default_options()
{
    return "exitcode=86:print_stacktrace=1";
}
