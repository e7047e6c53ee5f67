#pragma once
// The facades over the social network and the remote push service. The desktop has neither: their
// stand-ins only say in the log what the game asked of them.

#include <string>
#include <utility>

// Reports that the application was activated; nothing else is asked of the social network.
class SocialService {
public:
    // The live one; a second copy stays idle.
    static SocialService* instance;

    explicit SocialService(std::string appId);
    ~SocialService();
    SocialService(const SocialService&) = delete;
    SocialService& operator=(const SocialService&) = delete;

    // Initialises the network when it is not yet, then reports the activation.
    void Start();
    bool IsInitialized() const { return initialized; }
    int Activations() const { return activations; }
    // Whether the stand-in says what it was asked in the game's log.
    bool verbose = false;

private:
    std::string appId;
    bool initialized = false;
    int activations = 0;
};

// Registers with the push service at start; an opened notification does nothing.
class PushService {
public:
    explicit PushService(std::string id) : appId(std::move(id)) {}
    void Start();
    bool Started() const { return started; }
    bool verbose = false;

private:
    std::string appId;
    bool started = false;
};
