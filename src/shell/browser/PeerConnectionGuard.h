#pragma once
// Peer connections (WebRTC) are no road out of the eBook. A page's RTCPeerConnection with
// an ICE server reaches it without any request the profile's interceptor sees: STUN over
// UDP, TURN over TCP, and connection checks to candidates the page names itself. The
// engine's switch (EngineSwitches) forbids every UDP socket of WebRTC that no proxy
// carries; what is left goes over TCP. So every document of the profile gets a small
// script in the page's own world, before its scripts run, that takes the peer connection's
// constructors away (RTCPeerConnection, webkitRTCPeerConnection), and again from the
// frames of the document each time its tree changes, so that a frame the page makes is
// cleaned before the page's next script. An eBook needs no peer connections, allowed to
// reach the network or not.
//
// What this cannot close (see docs/ARCHITECTURE.md): a script that makes a frame and takes
// the constructor from it in one go, before the frame's document is set up, still gets a
// peer connection over TCP. Only an engine built without WebRTC closes that.

#include <QString>

class QWebEngineProfile;

namespace fw::shell {

// Installs the script on every page of `profile`.
void InstallPeerConnectionGuard(QWebEngineProfile* profile);

// The script itself.
QString PeerConnectionGuardScript();

} // namespace fw::shell
