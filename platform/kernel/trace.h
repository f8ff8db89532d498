#pragma once

// The trace: what the platform does, one line a step, for a developer reading along. The
// program's setting TRACE names the channels, once, at the first line: "messages" (each call
// of a window procedure and its return), "paint" (invalidations and painting), "files" (files
// opened, read, written, removed, renamed and listed, with their host names); "all" is every
// one. Whenever any channel is on, a FIXME line tells of a service the program asked for that
// the platform does not provide. Lines go to the setting TRACE_FILE (<module>-trace.log in the
// working directory when unset), indented as deep as the traced procedure calls are nested.

#include <cstdarg>
#include <string>
#include <string_view>

namespace platform::trace {

enum class Channel : unsigned {
    Messages = 1,
    Paint = 2,
    Files = 4,
    Fixme = 8,
};

bool On(Channel channel);

// One line on the channel, printf's format.
void Line(Channel channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A service the program asked for that the platform does not provide: "FIXME service: text".
// Written whenever the trace is on.
void Fixme(const char* service, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A DOS name or a program's text as the trace shows it: UTF-8, with a byte that is no CP932
// as \xNN.
std::string Text(std::string_view cp932);

// While one lives, lines are indented a step deeper: a call made inside a traced call.
class Nested {
public:
    Nested();
    ~Nested();
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
};

// Starts the trace in `path` with the channels named as in the setting ("messages,paint"), or
// stops it (nullptr path), whatever the environment said: for tests.
void Start(const char* path, const char* channels);

} // namespace platform::trace
