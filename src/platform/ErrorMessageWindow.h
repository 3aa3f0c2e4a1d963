// The modal error window: one message and an OK button.
#pragma once

// SDL's simple message box stands in for the interface file's error window. Main thread only.
class ErrorMessageWindow {
public:
    ErrorMessageWindow() = delete;

    // Shows the message (single-byte Mac Roman text) and returns once the person has pressed OK: true. False when
    // no window could be shown (no display, or the box failed); the caller has then to make the text known itself.
    static bool Show(const char* title, const char* message);
};
