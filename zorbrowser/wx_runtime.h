// wxWidgets inside Zorbrowser: started once, on the first control, in the
// thread that creates it; the program around it stays plain Win32 and its
// message loop drives the html windows.
#pragma once

namespace zorbrowser_runtime {

// Starts wx (with logging off, so wx shows no message boxes of its own), the
// picture decoder and the http handler; true when wx runs.
bool startWx();

} // namespace zorbrowser_runtime
