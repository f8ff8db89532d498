// In the sanitizer build, what the leak check at the end is to know of the libraries the
// window display loads through SDL, so that it judges our own memory and nothing else.

#if defined(__SANITIZE_ADDRESS__)

extern "C" {

// libdbus, which SDL starts for the session bus, keeps a buffer of its own (about 1 KB, once)
// that nothing frees: the library's leak, not one of ours.
const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// A clean end says nothing, also of the known leak it passed over.
const char* __lsan_default_options() {
    return "print_suppressions=0";
}

// SDL unloads the X11 and GL libraries it loaded when it quits; the check then no longer sees
// their globals and takes what they still point to (240 bytes) for leaks. Left loaded to the
// end, they are seen.
int dlclose(void*) {
    return 0;
}

} // extern "C"

#endif
