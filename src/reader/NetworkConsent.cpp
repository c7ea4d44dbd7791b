/*
 * Keeps a reader's network answer as a boolean Registry value and holds one window's live consent
 * state. One mutex guards answer_, asked_ and hosts_, so Request on the engine's thread and Begin
 * or SetAnswer on the window's thread each see them whole. Begin opens each scope with the stored
 * answer. Request records the host and decides from the answer in force.
 */
#include "reader/NetworkConsent.h"

#include <algorithm>

namespace fw::reader {

NetworkAnswer LoadNetworkAnswer(const Registry& registry, std::string_view key,
                                std::string_view name) {
    // Only a boolean value is an answer; a value of another type is none.
    const std::optional<RegistryValue> answer = registry.Find(key, name);
    if (!answer || answer->Type != RegValueType::Boolean) return NetworkAnswer::Unasked;
    // Any nonzero number counts as Allowed.
    return answer->Number != 0 ? NetworkAnswer::Allowed : NetworkAnswer::Blocked;
}

void SaveNetworkAnswer(Registry& registry, std::string_view key, std::string_view name,
                       NetworkAnswer answer) {
    // Deleting rather than writing makes the next LoadNetworkAnswer return Unasked.
    if (answer == NetworkAnswer::Unasked)
        registry.DeleteValue(key, name);
    else
        registry.WriteBool(key, name, answer == NetworkAnswer::Allowed);
}

NetworkConsent::Decision NetworkConsent::Request(std::string_view host) {
    // The host is cut to 253 bytes before the duplicate check, so two longer hosts that share
    // their first 253 bytes are kept once.
    const std::string_view kept = host.substr(0, kLongestHost);
    std::lock_guard<std::mutex> guard(lock_);
    // After 16 distinct hosts, new hosts go unrecorded but are still decided. The linear search
    // keeps each host once.
    if (hosts_.size() < kHostsKept && std::find(hosts_.begin(), hosts_.end(), kept) == hosts_.end())
        hosts_.emplace_back(kept);
    Decision decision;
    decision.allowed = answer_ == NetworkAnswer::Allowed;
    // Under Unasked, the first request gives allowed=false, ask=true and later ones allowed=false,
    // ask=false. Blocked never asks.
    if (answer_ == NetworkAnswer::Unasked && !asked_) {
        asked_ = true;
        decision.ask = true;
    }
    return decision;
}

void NetworkConsent::Begin(NetworkAnswer stored) {
    std::lock_guard<std::mutex> guard(lock_);
    answer_ = stored;
    asked_ = false;
    hosts_.clear();
}

void NetworkConsent::SetAnswer(NetworkAnswer answer) {
    std::lock_guard<std::mutex> guard(lock_);
    answer_ = answer;
    // Back to unanswered: the next request asks again.
    if (answer == NetworkAnswer::Unasked) asked_ = false;
}

NetworkAnswer NetworkConsent::Answer() const {
    std::lock_guard<std::mutex> guard(lock_);
    return answer_;
}

std::vector<std::string> NetworkConsent::Hosts() const {
    std::lock_guard<std::mutex> guard(lock_);
    return hosts_;
}

} // namespace fw::reader
