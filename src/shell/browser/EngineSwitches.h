#pragma once
// What the browser engine is told before the application object exists: the content
// scheme (RegisterContentScheme), and the switches of the engine the program needs, added
// to the ones its environment names (QTWEBENGINE_CHROMIUM_FLAGS):
//
// --disable-ipc-flooding-protection: without it the engine's page process drops, without a
//   word to the page or to the program, every navigation of a frame after the 200th within
//   ten seconds (history.pushState and replaceState count too). A page whose script walks
//   pages in a frame, going on at each load, then waits forever for a load that never
//   comes; the navigation is neither made nor refused, so nothing can end it. The program
//   asks for every navigation itself (acceptNavigationRequest) and answers every request,
//   so nothing is left unanswered with the switch on.
// --force-webrtc-ip-handling-policy=disable_non_proxied_udp: a page's peer connection
//   (WebRTC) sends UDP to any address it names (STUN, TURN, candidates) without a request
//   the program's interceptor sees. With the switch WebRTC uses no UDP socket that no proxy
//   carries, that is none at all; what it could still do over TCP is closed in the pages
//   (PeerConnectionGuard).
//
// --js-flags=--optimize-for-size: the page process's script engine collects the garbage of
//   left documents sooner (its heap grows by smaller steps). A page that walks pages in a
//   frame otherwise leaves documents uncollected for a long while, and the page process
//   swelled by hundreds of megabytes from lap to lap of such a walk; with it the whole
//   viewer grows by about ten megabytes over four laps (bench/viewer_memory.sh).
//
// A switch of the program that the environment names with another value takes the
// program's value, except --js-flags: the environment's script engine flags stand.

#include <string>
#include <string_view>

namespace fw::shell {

// Registers the scheme, sets the switches and lets the engine expose pages to assistive
// technology (QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY). Must run before the QApplication is
// created; a second call does nothing.
void PrepareBrowserEngine();

// The engine switches as they will be given: `environment` (the variable's value, may be
// empty; its words separated by single spaces) with the program's own switches added that
// it does not name yet, and its other values of them removed.
std::string EngineSwitches(std::string_view environment);

} // namespace fw::shell
